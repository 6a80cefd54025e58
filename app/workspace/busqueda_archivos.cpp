// Finding files by name: in the workspace listing, or among the user's own documents
// anywhere on the machine.
#include "workspace/busqueda_archivos.h"

#include "utils/en_hilo.h"
#include "workspace/busqueda_linux.h"
#include "workspace/indice_windows.h"
#include "workspace/workspace_service.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <qcorofuture.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Splits on runs of line ends, so a "\r\n" pair counts as one break and blank lines vanish.
QStringList lineas(const QByteArray &salida)
{
    static const QRegularExpression fin(u"[\r\n]+"_s);
    return QString::fromUtf8(salida).split(fin, Qt::SkipEmptyParts);
}

// An empty `sirve` accepts everything; calling an empty `std::function` would throw, hence the
// test before the call.
QList<WsFile> aceptados(const QList<WsFile> &lista, const std::function<bool(const WsFile &)> &sirve)
{
    QList<WsFile> r;
    for (const WsFile &f : lista) {
        if (!sirve || sirve(f))
            r << f;
    }
    return r;
}

} // namespace

// The folder and the runner are kept by reference, so both must outlive this object and its
// searches.
BusquedaDeArchivos::BusquedaDeArchivos(const WorkspaceService &carpeta, ProcessRunner &runner)
    : _carpeta(carpeta)
    , _runner(runner)
    , _usuario(carpeta)
{}

bool BusquedaDeArchivos::windows() const { return _carpeta.plataforma() == Plataforma::Windows; }

QString BusquedaDeArchivos::raizDeLaPalabra(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype largo = t.size();
    if (largo <= 4 || std::any_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); }))
        return {};
    // 70 per cent rounded up in whole numbers: in floating point 10 × 0.7 rounds up to 8.
    const qsizetype n = (largo * 7 + 9) / 10;
    // From five letters up this gives at least four and always fewer than the whole, so a retry is
    // really broader: 5 letters keep 4, and "informes", with 8, keeps (56 + 9) / 10 = 6, "inform".
    return n >= 4 && n < largo ? t.left(n) : QString();
}

QCoro::Task<QList<WsFile>> BusquedaDeArchivos::buscar(QString texto, WsScope alcance)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        co_return QList<WsFile>();
    // The workspace scope filters the listing the service already holds, with no process and no
    // wait; only the machine scope suspends.
    if (alcance == WsScope::Workspace)
        co_return filtrar(_carpeta.archivos(), t);
    auto enMaquina = buscarEnMaquina(t);
    co_return co_await enMaquina;
}

// Hits that `sirve` turns down count as nothing found, so they lead to the retry too. `yo` is
// checked after the first wait because the object may be destroyed meanwhile and the second search
// needs it; after that one only locals and parameters are used.
QCoro::Task<QList<WsFile>> BusquedaDeArchivos::buscarTolerante(QString texto, std::function<bool(const WsFile &)> sirve)
{
    QPointer<BusquedaDeArchivos> yo(this);
    auto busqueda = buscar(texto, WsScope::Maquina);
    const QList<WsFile> todos = co_await busqueda;
    const QList<WsFile> primero = aceptados(todos, sirve);
    if (!primero.isEmpty() || !yo)
        co_return primero;
    const QString corta = raizDeLaPalabra(texto);
    if (corta.isEmpty())
        co_return primero;
    auto otra = buscar(corta, WsScope::Maquina);
    const QList<WsFile> segundos = co_await otra;
    co_return aceptados(segundos, sirve);
}

// Each wait is followed by a look at `yo` before any member is touched, since the object can go
// away while the search is suspended. Raw paths from either platform pass through
// `sumarHallazgos`, which applies the user-document rule and the limit; the sort comes last, over
// all roots together.
QCoro::Task<QList<WsFile>> BusquedaDeArchivos::buscarEnMaquina(QString texto)
{
    QPointer<BusquedaDeArchivos> yo(this);
    QList<WsFile> hallados;
    const QStringList raices = _usuario.raicesDeBusqueda();
    if (raices.isEmpty())
        co_return hallados;
    if (windows()) {
        // One root after the other; a root that fails or is slow only loses its own hits.
        for (const QString &raiz : raices) {
            auto consulta = buscarEnIndiceWindows(_runner, raiz, texto);
            const ResultadoProceso r = co_await consulta;
            if (!yo)
                co_return QList<WsFile>();
            if (r.ok())
                sumarHallazgos(lineas(r.salida), raices, hallados);
        }
        ordenarRecientesPrimero(hallados);
        co_return hallados;
    }
    auto consulta = consultarIndiceLinux(texto);
    const std::optional<QStringList> indice = co_await consulta;
    if (!yo)
        co_return QList<WsFile>();
    // An empty list is an answer, "the index knows no such name", and is final. Only no value at
    // all, when no index could reply, leads to the walk.
    if (indice) {
        sumarHallazgos(*indice, raices, hallados);
    } else {
        const QString home = WorkspaceService::carpetaPersonal();
        for (const QString &raiz : raices) {
            // The limit is shared by all the roots: once it is reached another walk could add
            // nothing. Leaving the loop still sorts and returns what was gathered.
            if (!yo || hallados.size() >= kMaxResultados)
                break;
            const QStringList primero =
                raiz == home ? ws_linux::carpetasDeUsuario(home, ws_linux::leerUserDirs(home)) : QStringList();
            // The walk receives copies and no `this`, so it can run to its end even if this object
            // is destroyed meanwhile.
            const QFuture<QStringList> futuro =
                hilo::enHilo([raiz, primero, texto] { return ws_linux::recorrer(raiz, primero, texto); });
            const QStringList lista = co_await futuro;
            if (yo)
                sumarHallazgos(lista, raices, hallados);
        }
    }
    ordenarRecientesPrimero(hallados);
    co_return hallados;
}

// Asks the index programs in order and takes the first that starts. No value means that none could
// answer, which `buscarEnMaquina` takes as the signal to walk the folders.
QCoro::Task<std::optional<QStringList>> BusquedaDeArchivos::consultarIndiceLinux(QString texto)
{
    QPointer<BusquedaDeArchivos> yo(this);
    const ws_linux::PatronLike patron(texto);
    for (const QString &programa : ws_linux::programasDeIndice()) {
        if (_indicesAusentes.contains(programa))
            continue;
        // Starting a program that is not installed costs the whole deadline: look first,
        // once per run.
        if (!_indicesMirados.contains(programa)) {
            _indicesMirados.insert(programa);
            const QString instalado =
                _buscarPrograma ? _buscarPrograma(programa) : QStandardPaths::findExecutable(programa);
            if (instalado.isEmpty()) {
                _indicesAusentes.insert(programa);
                continue;
            }
        }
        auto corrida = _runner.correr(programa, ws_linux::argumentosIndice(texto), kPlazoIndice);
        const ResultadoProceso r = co_await corrida;
        if (!yo)
            co_return std::nullopt;
        // Found but impossible to start: it is remembered as absent and the next program gets its
        // turn.
        if (!r.iniciado) {
            _indicesAusentes.insert(programa);
            continue;
        }
        // A program that started and then failed ends the attempt without trying the next one. It
        // is not marked absent, so a later search asks it again.
        if (!r.ok())
            co_return std::nullopt;
        // The index also matches words inside documents; only names count here.
        QStringList rutas;
        for (const QString &ruta : ws_linux::rutasDelIndice(r.salida)) {
            if (patron.coincide(ws::nombreDe(ruta)))
                rutas << ruta;
        }
        co_return rutas;
    }
    co_return std::nullopt;
}

// Adds to `hallados` until it holds `kMaxResultados`, counting what earlier calls put there. The
// name and user-document tests come before the disk is asked about the path.
void BusquedaDeArchivos::sumarHallazgos(const QStringList &rutas, const QStringList &raices, QList<WsFile> &hallados)
{
    for (const QString &linea : rutas) {
        if (hallados.size() >= kMaxResultados)
            return;
        const QString ruta = linea.trimmed();
        if (ruta.isEmpty())
            continue;
        // A backslash separates folders only on Windows; on Linux it is a legal character in a
        // name and must stay in it. With no separator `corte` is -1 and the whole text is the
        // name.
        const qsizetype corte =
            windows() ? std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\')) : ruta.lastIndexOf(u'/');
        const QString nombre = ruta.mid(corte + 1);
        if (nombre.startsWith(u'.') || nombre == u"Icon" || nombre == u"Icon\r" || !_usuario.esDelUsuario(ruta, raices))
            continue;
        const QFileInfo info(ruta);
        // An index can still list files that have since been deleted or moved; these are dropped,
        // as are links whose target is gone.
        if (!info.exists())
            continue;
        // The path is stored with forward slashes, a folder gets size 0, and the last value tells
        // whether the hit lies inside the workspace.
        hallados << WsFile{QDir::fromNativeSeparators(ruta), info.isDir(), info.isDir() ? 0 : info.size(),
                           info.lastModified(), _carpeta.escritura().dentroDelRoot(ruta)};
    }
}

// Blank text returns nothing, because every name contains the empty string. The match is literal:
// "%" and "_" are ordinary characters here, unlike in the machine search on Linux.
QList<WsFile> BusquedaDeArchivos::filtrar(const QList<WsFile> &lista, const QString &texto)
{
    const QString buscado = texto.trimmed().toLower();
    QList<WsFile> r;
    if (buscado.isEmpty())
        return r;
    for (const WsFile &f : lista) {
        if (f.name().toLower().contains(buscado))
            r << f;
    }
    return r;
}

// Not a coroutine itself: it hands on the runner's task, with the arguments built at once. The
// runner must live until that task ends.
QCoro::Task<ResultadoProceso> BusquedaDeArchivos::buscarEnIndiceWindows(ProcessRunner &runner, QString raiz,
                                                                        QString texto, bool soloCarpetas)
{
    return runner.correr(u"powershell"_s, ws_indice::argumentos(raiz, texto, soloCarpetas), kPlazoIndice);
}
