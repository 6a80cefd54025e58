#pragma once

#include <QStringList>

// `moxel_service anotar [--puerto N] [--datos DIR] [--robot ID] [--fecha AAAA-MM-DD[THH:MM]]
// gasto|ingreso MONTO CATEGORIA [DESCRIPCION]`: a movement as if told to the robot by
// voice. Prints it as one compact JSON line (exit 0) or a Spanish sentence (exit 1).
// `argumentos` is the command line without the word "anotar".
[[nodiscard]] int ejecutarAnotar(const QStringList &argumentos);
