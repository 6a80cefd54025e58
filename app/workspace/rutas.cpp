/*
 * Judges paths by splitting them into an anchor and resolved components, then comparing piece by
 * piece instead of by string prefix. partir is the base: relativa splits both root and path with
 * it, and dentroDe only asks whether relativa found anything. The platform is a parameter there,
 * so those answers do not depend on the machine. conCarpetasReales and rutaLibre do ask the disk,
 * so their answers hold for the running machine at that moment.
 */
#include "workspace/rutas.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace ws_rutas {
namespace {

// ASCII only on purpose of the comparison in iguales: accented letters do not count as letters
// here.
bool esLetra(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

QString sinPrefijoLargo(QString ruta)
{
    // "\\?\UNC\server\share" names the same place as "\\server\share".
    if (ruta.startsWith(u"\\\\?\\UNC\\"_s, Qt::CaseInsensitive))
        return u"\\\\"_s + ruta.mid(8);
    // Tested after the UNC form, which starts with the same four characters: cutting only those
    // from "\\?\UNC\srv\docs" would leave "UNC\srv\docs", a path without an anchor.
    if (ruta.startsWith(u"\\\\?\\"_s) || ruta.startsWith(u"//?/"_s))
        return ruta.mid(4);
    return ruta;
}

// Applies "." and ".."; a ".." at the anchor stays at the anchor, as the OS does.
QStringList resolverPuntos(const QStringList &crudas)
{
    QStringList partes;
    for (const QString &p : crudas) {
        if (p.isEmpty() || p == u".")
            continue;
        if (p == u"..") {
            // With nothing left to remove the ".." is dropped, so "a/../../b" resolves to just
            // "b".
            if (!partes.isEmpty())
                partes.removeLast();
            continue;
        }
        partes << p;
    }
    return partes;
}

bool iguales(const QString &a, const QString &b, bool windows)
{
    if (!windows)
        return a == b;
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        // "Docs" equals "DOCS", but "É" and "é" differ, so a pair outside ASCII has to match
        // exactly.
        if (x != y && !(esLetra(x) && esLetra(y) && x.toLower() == y.toLower()))
            return false;
    }
    return true;
}

} // namespace

QString RutaPartida::texto() const
{
    // A bare anchor still needs its slash: "C:" becomes "C:/", while "/" is not doubled.
    if (partes.isEmpty())
        return ancla.endsWith(u'/') ? ancla : ancla + u'/';
    return (ancla.endsWith(u'/') ? ancla : ancla + u'/') + partes.join(u'/');
}

std::optional<RutaPartida> partir(const QString &ruta, bool windows)
{
    if (!windows) {
        if (!ruta.startsWith(u'/'))
            return std::nullopt;
        return RutaPartida{u"/"_s, resolverPuntos(ruta.split(u'/'))};
    }
    // The prefix goes first because its UNC form is recognised only with backslashes.
    const QString t = sinPrefijoLargo(ruta).replace(u'\\', u'/');
    if (t.startsWith(u"//"_s)) {
        QStringList crudas = t.mid(2).split(u'/');
        if (crudas.size() < 2 || crudas[0].isEmpty() || crudas[1].isEmpty())
            return std::nullopt;
        // The share belongs to the anchor, so ".." cannot climb out of it: "\\srv\a\..\b" gives
        // "//srv/a" and "b".
        const QString ancla = u"//"_s + crudas[0] + u'/' + crudas[1];
        return RutaPartida{ancla, resolverPuntos(crudas.mid(2))};
    }
    if (t.size() >= 2 && esLetra(t[0]) && t[1] == u':') {
        // "C:foo" is relative to the drive's current folder: not a place we can judge.
        if (t.size() > 2 && t[2] != u'/')
            return std::nullopt;
        return RutaPartida{t.left(2), resolverPuntos(t.mid(2).split(u'/'))};
    }
    // Rooted but without a drive: the anchor "/" never equals "C:", so such a path is not found
    // below a root that names a drive.
    if (t.startsWith(u'/'))
        return RutaPartida{u"/"_s, resolverPuntos(t.split(u'/'))};
    return std::nullopt;
}

QStringList relativa(const QString &raiz, const QString &ruta, bool windows)
{
    const auto r = partir(raiz, windows);
    const auto p = partir(ruta, windows);
    // A path with no more components than the root is the root itself or lies elsewhere. Different
    // drives or shares fail on the anchor.
    if (!r || !p || !iguales(r->ancla, p->ancla, windows) || p->partes.size() <= r->partes.size())
        return {};
    for (qsizetype i = 0; i < r->partes.size(); ++i) {
        if (!iguales(r->partes[i], p->partes[i], windows))
            return {};
    }
    // For the root "/home/u/ws" and "/home/u/ws/a/b.md" the first three components match and "a",
    // "b.md" remain.
    return p->partes.mid(r->partes.size());
}

bool dentroDe(const QString &raiz, const QString &ruta, bool windows)
{
    return !raiz.isEmpty() && !relativa(raiz, ruta, windows).isEmpty();
}

QString conCarpetasReales(const QString &ruta)
{
    if (!QDir::isAbsolutePath(ruta))
        return ruta;
    const QString limpia = QDir::cleanPath(ruta);
    const qsizetype corte = limpia.lastIndexOf(u'/');
    if (corte <= 0)
        return limpia;
    // The deepest folder that exists is resolved; what does not exist yet has no links.
    QString carpeta = limpia.left(corte);
    QString resto = limpia.mid(corte);
    // Climbs until a folder exists, moving each missing name into resto. If "/ws/link" points to
    // "/ext" and "nuevo" does not exist, "/ws/link/nuevo/a.md" turns into "/ext" plus
    // "/nuevo/a.md".
    while (!carpeta.isEmpty()) {
        const QString real = QFileInfo(carpeta).canonicalFilePath();
        // resto starts with a slash, so a folder resolving to "/" would give two; cleanPath merges
        // them.
        if (!real.isEmpty())
            return QDir::cleanPath(real + resto);
        const qsizetype c = carpeta.lastIndexOf(u'/');
        if (c <= 0)
            break;
        resto = carpeta.mid(c) + resto;
        carpeta = carpeta.left(c);
    }
    return limpia;
}

QString nativa(const QString &ruta, bool windows)
{
    if (!windows)
        return ruta;
    QString r = ruta;
    return r.replace(u'/', u'\\');
}

NombrePartido partirNombre(const QString &ruta)
{
    const qsizetype corte = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    const QString carpeta = corte >= 0 ? ruta.left(corte) : QString();
    const QString nombre = ruta.mid(corte + 1);
    const qsizetype punto = nombre.lastIndexOf(u'.');
    // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz", and ".env" stays whole.
    if (punto <= 0)
        return {carpeta, nombre, {}};
    return {carpeta, nombre.left(punto), nombre.mid(punto)};
}

namespace {

// A dangling link still occupies its name.
bool ocupada(const QString &ruta)
{
    const QFileInfo i(ruta);
    return i.exists() || i.isSymLink();
}

} // namespace

QString rutaLibre(const QString &deseada, qint64 ahoraMs)
{
    if (!ocupada(deseada))
        return deseada;
    const NombrePartido n = partirNombre(deseada);
    const QString prefijo = n.carpeta.isEmpty() ? QString() : n.carpeta + u'/';
    // Counting starts at 2 because the plain name is the first: with "nota.md" taken, "nota 2.md"
    // is tried next. The limit keeps this to 98 more disk checks.
    for (int i = 2; i <= 99; ++i) {
        const QString candidata = prefijo + n.base + u' ' + QString::number(i) + n.extension;
        if (!ocupada(candidata))
            return candidata;
    }
    return prefijo + n.base + u' ' + QString::number(ahoraMs) + n.extension;
}

} // namespace ws_rutas
