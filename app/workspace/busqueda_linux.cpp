/*
 * Supplies the Linux side of the machine search: the command line for the desktop index, the
 * reading of its output, the name test and a folder walk. `BusquedaDeArchivos` tries the index
 * first and filters its paths by name with `PatronLike`. When no index answers it calls `recorrer`
 * for each root, giving the personal folder's walk the result of `carpetasDeUsuario` to start
 * from. Nothing is remembered between calls except constant tables.
 */
#include "workspace/busqueda_linux.h"

#include "utils/carpetas_usuario.h"
#include "workspace/documentos_usuario.h"
#include "workspace/rutas.h"
#include "workspace/ws_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QQueue>
#include <QSet>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace ws_linux {

const QStringList &programasDeIndice()
{
    static const QStringList lista = {u"localsearch"_s, u"tracker3"_s};
    return lista;
}

// The limit of 200 applies to what the index matches, words inside documents included, so fewer
// may remain after the caller's name test.
QStringList argumentosIndice(const QString &texto)
{
    return {u"search"_s, u"--files"_s, u"--disable-color"_s, u"--disable-snippets"_s, u"--limit"_s, u"200"_s,
            u"--"_s,     texto};
}

QStringList rutasDelIndice(const QByteArray &salida)
{
    QStringList rutas;
    for (const QString &linea : QString::fromUtf8(salida).split(u'\n')) {
        const QString t = linea.trimmed();
        if (t.startsWith(u"file://"_s))
            rutas << QUrl(t).toLocalFile();
    }
    return rutas;
}

PatronLike::PatronLike(const QString &texto) : _patron(u'%' + texto.toCaseFolded() + u'%') {}

// For "b_d" the pattern is "%b_d%". Against "abcd" the first "%" takes nothing, "b" fails on "a",
// and the walk returns with "%" holding "a"; then "b" matches, "_" takes "c", "d" matches and the
// last "%" is left over, which is a match.
bool PatronLike::coincide(const QString &nombre) const
{
    // The classic wildcard walk: on a mismatch go back to just after the last "%" and let
    // it take one more character. Linear for ordinary names, never worse than n × m.
    const QString texto = nombre.toCaseFolded();
    qsizetype p = 0, t = 0, estrella = -1, desde = 0;
    while (t < texto.size()) {
        // Tested before the plain comparison, so that a "%" in the pattern stays a wildcard even
        // where the name holds a "%" too.
        if (p < _patron.size() && _patron[p] == u'%') {
            estrella = p++;
            desde = t;
        } else if (p < _patron.size() && (_patron[p] == u'_' || _patron[p] == texto[t])) {
            ++p;
            ++t;
        } else if (estrella >= 0) {
            p = estrella + 1;
            t = ++desde;
        } else {
            return false;
        }
    }
    // The name is used up: leftover "%" may stand for nothing, but any other leftover character
    // means no match.
    while (p < _patron.size() && _patron[p] == u'%')
        ++p;
    return p == _patron.size();
}

QStringList carpetasDeUsuario(const QString &home, const QString &userDirs)
{
    static const QList<std::pair<QString, QString>> claves = {
        {u"XDG_DESKTOP_DIR"_s, u"Desktop"_s},    {u"XDG_DOCUMENTS_DIR"_s, u"Documents"_s},
        {u"XDG_DOWNLOAD_DIR"_s, u"Downloads"_s}, {u"XDG_MUSIC_DIR"_s, u"Music"_s},
        {u"XDG_PICTURES_DIR"_s, u"Pictures"_s},  {u"XDG_VIDEOS_DIR"_s, u"Videos"_s},
        {u"XDG_PUBLICSHARE_DIR"_s, u"Public"_s}, {u"XDG_TEMPLATES_DIR"_s, u"Templates"_s}};
    const QHash<QString, QString> leidas = carpetas_usuario::leer(home, userDirs);
    QStringList r;
    for (const auto &[clave, defecto] : claves) {
        // Present but empty: the file says the folder is not in use.
        const QString ruta = leidas.value(clave, QDir::cleanPath(home + u'/' + defecto));
        // Two keys may name the same folder; it is kept once, at its first place.
        if (!ruta.isEmpty() && !r.contains(ruta))
            r << ruta;
    }
    return r;
}

QString leerUserDirs(const QString &home) { return carpetas_usuario::texto(home); }

namespace {

bool esProyecto(const QFileInfoList &entradas)
{
    for (const QFileInfo &e : entradas) {
        if (ws_usuario::marcadoresDeProyecto().contains(e.fileName()))
            return true;
    }
    return false;
}

// What the user-document rule rejects whole is neither a hit nor walked into.
bool descartada(const QFileInfo &e)
{
    // "Library" passes this test even if the rule excludes the name, so it can be walked;
    // `sumarHallazgos` still applies the full rule to each hit.
    const QString nombre = e.fileName();
    if (ws_usuario::componenteExcluido(nombre) && nombre != u"Library")
        return true;
    // Only files are judged by extension; a folder with a dot in its name is not rejected for it.
    return !e.isDir() && ws_usuario::extensionExcluida(ws::extensionDe(e.fileName()));
}

} // namespace

QStringList recorrer(const QString &raiz, const QStringList &primero, const QString &texto, const Limites &limites)
{
    QStringList hallados;
    if (raiz.isEmpty() || !QFileInfo(raiz).isDir())
        return hallados;
    const PatronLike patron(texto);
    const QDeadlineTimer plazo(limites.plazo);
    QQueue<std::pair<QString, int>> pendientes;
    QSet<QString> encoladas;
    for (const QString &carpeta : primero) {
        // User folders outside this root are left out. The others enter with depth 1 however deep
        // they really lie, so the project test below applies to them.
        if (ws_rutas::dentroDe(raiz, carpeta, false) && QFileInfo(carpeta).isDir() && !encoladas.contains(carpeta)) {
            pendientes.enqueue({carpeta, 1});
            encoladas.insert(carpeta);
        }
    }
    // Queued after the user's folders but ahead of their subfolders, which join the queue only
    // when their parent is read.
    pendientes.enqueue({raiz, 0});
    int examinadas = 0;
    // Running out of entries or time is not an error: what was found so far is returned. The
    // deadline is looked at between folders, so a listing already begun is finished first.
    while (!pendientes.isEmpty() && examinadas < limites.entradas && !plazo.hasExpired()) {
        const auto [carpeta, profundidad] = pendientes.dequeue();
        const QFileInfoList entradas = QDir(carpeta).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        // The search root itself never makes a project.
        if (profundidad > 0 && esProyecto(entradas))
            continue;
        for (const QFileInfo &e : entradas) {
            // Leaves only the inner loop, but the counter is now past the limit, so the outer
            // condition ends the walk as well.
            if (++examinadas > limites.entradas)
                break;
            if (descartada(e))
                continue;
            // A folder whose name matches is a hit and is still entered below, so its contents can
            // match too.
            if (patron.coincide(e.fileName())) {
                hallados << e.filePath();
                if (hallados.size() >= limites.resultados)
                    return hallados;
            }
            // A link can be a hit by its name but is not entered, which keeps a link to a parent
            // folder from making the walk circle. With the default limit, folders at depth 12 are
            // listed but their subfolders are not queued.
            const bool entrar = e.isDir() && !e.isSymLink() && profundidad < limites.profundidad;
            // Keeps the user's folders, queued at the start, from being walked again when the
            // root's listing reaches them.
            if (entrar && !encoladas.contains(e.filePath())) {
                pendientes.enqueue({e.filePath(), profundidad + 1});
                encoladas.insert(e.filePath());
            }
        }
    }
    return hallados;
}

} // namespace ws_linux
