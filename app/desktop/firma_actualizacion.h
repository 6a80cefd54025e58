#pragma once

#include <QByteArray>
#include <QString>

// Signed updates: whoever publishes a build signs, with an Ed25519 key of its own, the
// version, the file name and the SHA-256 the manifest announces; a program built with
// the public key installs only what that key signed. A key pair comes from
// `moxel_service llaves DIR`.
namespace actualizador {

// The bytes that are signed. `moxel_service publicar --firmar` writes the same.
[[nodiscard]] QByteArray mensajeFirmado(const QString &version, const QString &archivo, const QString &digesto);

// `firma` (base64, 64 bytes) is a signature by `llavePublica` (base64, 32 bytes) over that
// message. False for anything malformed.
[[nodiscard]] bool firmaValida(const QString &llavePublica, const QString &version, const QString &archivo,
                               const QString &digesto, const QString &firma);

} // namespace actualizador
