#pragma once

#include <QStringList>

// `moxel_service publicar [--datos DIR] [--plataforma windows|linux] [--puerto N | --base URL]
// [--firmar LLAVE] VERSION ARCHIVO`: publishes a build of the app for the updater. Copies
// ARCHIVO into DIR/descargas and writes the platform's manifest, whose url points at the
// service's own base (http://127.0.0.1:N by default), signed with LLAVE when given. Prints
// the manifest; exit 0 on success, 1 otherwise.
// `argumentos` is the command line without the word "publicar".
[[nodiscard]] int ejecutarPublicar(const QStringList &argumentos);

// `moxel_service llaves DIR`: a new signing key pair in DIR; prints the public key.
[[nodiscard]] int ejecutarLlaves(const QStringList &argumentos);
