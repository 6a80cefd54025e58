#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Path arithmetic for the workspace guard and the user-document rule, done on text only
// so that Windows paths can be judged on any machine.
namespace ws_rutas {

// An absolute path taken apart: the anchor ("/" on Linux; "C:", "//server/share" or
// "/" on Windows) and the components below it, with "." and ".." already resolved.
struct RutaPartida
{
    QString ancla;
    QStringList partes;

    // Anchor and components joined again with forward slashes.
    [[nodiscard]] QString texto() const;
};

// Windows: both slash kinds separate, "\\?\" long-path prefixes are dropped and a drive
// letter or a server share anchors the path. Linux: only "/" separates, since a
// backslash is an ordinary character in a file name there. Empty for a relative path.
[[nodiscard]] std::optional<RutaPartida> partir(const QString &ruta, bool windows);

// True only when `ruta` lies strictly below `raiz`: the root itself is not inside, and
// "/root/ws-evil" is not inside "/root/ws". Windows compares letters without regard to
// ASCII case; Linux compares them exactly, as its file systems do.
[[nodiscard]] bool dentroDe(const QString &raiz, const QString &ruta, bool windows);

// The components of `ruta` below `raiz` (the file's own name last), or empty when it
// does not lie strictly below it.
[[nodiscard]] QStringList relativa(const QString &raiz, const QString &ruta, bool windows);

// `ruta` with the links of its existing folders resolved, so that a link inside the
// workspace cannot lead a write outside it. The last component is kept as written: the
// operations act on the entry itself. Only for paths of the machine the app runs on.
[[nodiscard]] QString conCarpetasReales(const QString &ruta);

// `ruta` as the user's system writes it, for the native channel and for anything shown
// or copied: on Windows every "/" becomes a backslash (drive letters, server shares and names
// with spaces keep the rest as it is); on Linux it is unchanged, since a backslash is
// an ordinary character in a name there.
[[nodiscard]] QString nativa(const QString &ruta, bool windows);

// Folder, base name and extension (with its dot) of a file path; a name that only
// starts with a dot has no extension.
struct NombrePartido
{
    QString carpeta;
    QString base;
    QString extension;
};
[[nodiscard]] NombrePartido partirNombre(const QString &ruta);

// The duplicate-naming rule: `deseada` when nothing exists there, else "base N.ext" for
// N from 2 to 99, else the number `ahoraMs`.
[[nodiscard]] QString rutaLibre(const QString &deseada, qint64 ahoraMs);

} // namespace ws_rutas
