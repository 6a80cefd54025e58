#pragma once

#include <QStringList>

// `moxel_service orden [--puerto N] [--datos DIR] [--robot ID] ACCION [ARGS-JSON]`:
// hands one order to the running service and prints the PC's answer as one compact
// JSON line. Exit codes: 0 answered, 2 no PC or no answer, 1 anything else.
// `argumentos` is the command line without the word "orden".
[[nodiscard]] int ejecutarOrden(const QStringList &argumentos);
