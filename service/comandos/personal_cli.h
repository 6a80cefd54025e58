#pragma once

#include <QStringList>

// `moxel_service correo [--puerto N] [--datos DIR] [--robot ID] aviso|llega JSON`: puts
// a mail notice on a robot, or makes a mail arrive, through the running service, and
// prints the answer as one JSON line. Exit codes: 0 done, 2 no notice waits for that
// mail, 1 anything else. `argumentos` is the command line without the word "correo".
[[nodiscard]] int ejecutarCorreo(const QStringList &argumentos);

// `moxel_service musica [--puerto N] [--datos DIR] [--robot ID] pide JSON`: leaves a
// voice music request ({"titulo" or "q", "url"}) for the robot's PC. Exit 0 done, 1 not.
[[nodiscard]] int ejecutarMusica(const QStringList &argumentos);
