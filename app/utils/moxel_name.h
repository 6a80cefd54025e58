#pragma once

#include <QString>

// "Moxel-D9B4": how the user sees a robot id on screen.
[[nodiscard]] QString moxelIdCorto(const QString &id);
