#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// The machine-wide search on Linux: the desktop's file index when there is one
// ("localsearch", or "tracker3" before it was renamed), else a bounded walk.
namespace ws_linux {

// The index programs, in the order they are tried.
[[nodiscard]] const QStringList &programasDeIndice();
// "search ... -- texto": the text is one argument after "--", so it is never an option.
[[nodiscard]] QStringList argumentosIndice(const QString &texto);
// The local paths among the "file://" lines the index prints.
[[nodiscard]] QStringList rutasDelIndice(const QByteArray &salida);

// The name test of the Windows index, applied here too: "%" and "_" are wildcards and
// letter case does not count. Matched by hand rather than as a regular expression, so no
// text, however long or strange, can make an invalid pattern.
class PatronLike
{
public:
    explicit PatronLike(const QString &texto);
    // Whether the text occurs in `nombre`, wildcards included.
    [[nodiscard]] bool coincide(const QString &nombre) const;

private:
    QString _patron; // case-folded, with "%" at both ends
};

// The user's folders (desktop, documents, downloads, ...) as "user-dirs.dirs" names
// them, in a fixed order, those equal to the home folder left out; the usual English
// names when the file says nothing.
[[nodiscard]] QStringList carpetasDeUsuario(const QString &home, const QString &userDirs);
// The text of "user-dirs.dirs" in the user's config folder, or empty.
[[nodiscard]] QString leerUserDirs(const QString &home);

struct Limites
{
    int profundidad = 12; // folders below the root
    int entradas = 50000; // entries examined per root
    int resultados = 200; // names returned per root
    std::chrono::milliseconds plazo{8000}; // like one index query
};

// Breadth first from `primero` (the user's folders), then the rest of `raiz`; skips
// what the user-document rule would reject as a whole (dot names, "node_modules", project
// folders below the root, ...) and does not follow links. Names that match, in the
// order found. Safe on any thread.
[[nodiscard]] QStringList recorrer(const QString &raiz, const QStringList &primero, const QString &texto,
                                   const Limites &limites = {});

} // namespace ws_linux
