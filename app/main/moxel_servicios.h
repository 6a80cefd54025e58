#pragma once

#include <QPointer>

class MoxelDevice;
class PcLinkService;

// The long-lived services built once at start-up by `_armar`. They live for the whole
// process; services join this record as they are built.
struct MoxelServicios
{
    QPointer<MoxelDevice> device;
    QPointer<PcLinkService> link;
};
