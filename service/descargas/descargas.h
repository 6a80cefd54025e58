#pragma once

#include <QByteArray>
#include <QString>

// The app's published builds: each platform's manifest and installer live as plain files
// in DATADIR/descargas and are served as "/descargas/<name>". Editing a file there is how
// a test publishes a damaged or foreign manifest.
namespace descargas {

// "workspace-windows.json" or "workspace-linux.json"; empty for an unknown platform.
[[nodiscard]] QString manifiesto(const QString &plataforma);
// "MoxelWorkspace-Setup-<version>.exe" (Windows) or ".deb" (Linux).
[[nodiscard]] QString instalador(const QString &version, const QString &plataforma);

// The file served for the last part of "/descargas/<nombre>", or empty when that name is
// not a plain file published there (no folders, no hidden names).
[[nodiscard]] QString archivo(const QString &datos, const QString &nombre);

struct Publicacion
{
    QString version; // major.minor.patch
    QString plataforma; // "windows" or "linux"
    QString origen; // the build to publish
    QString base; // the service's own base URL, as the app knows it
    QByteArray llave; // Ed25519 secret key to sign with; empty publishes unsigned
};

// Copies the build into DATADIR/descargas and writes its manifest {version, url, sha256},
// plus "firma" (base64 Ed25519 over version, file name and digest) when a key is given.
// Empty on success, else what went wrong.
[[nodiscard]] QString publicar(const QString &datos, const Publicacion &p);

// A new signing key pair in DIR: "actualizacion.llave" (secret, base64, owner-only) and
// "actualizacion.pub" (public, base64: the value of MOXEL_LLAVE_ACTUALIZACION). Empty on
// success, else what went wrong; an existing pair is never overwritten.
[[nodiscard]] QString crearLlaves(const QString &dir);
// The secret key kept in a file crearLlaves wrote, or empty with `error` set.
[[nodiscard]] QByteArray leerLlave(const QString &archivo, QString &error);

} // namespace descargas
