#pragma once

#include <QStringList>

// `moxel_service calendario [--puerto N] [--datos DIR] --robot ID 'EVENTO-JSON'`: stores
// one calendar event for a robot in the running service and prints it, with its "id",
// as one compact JSON line. 0 on success, 1 with a message otherwise. `argumentos` is
// the command line without the word "calendario".
[[nodiscard]] int ejecutarCalendario(const QStringList &argumentos);
