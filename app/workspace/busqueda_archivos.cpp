// Finding files by name: in the workspace listing, or among the user's own documents
// anywhere on the machine, and the rule that says which files those are.
#include "workspace/busqueda_archivos.h"

#include "workspace/busqueda_linux.h"
#include "workspace/documentos_usuario.h"
#include "workspace/en_hilo.h"
#include "workspace/indice_windows.h"
#include "workspace/rutas.h"
#include "workspace/workspace_service.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <qcorofuture.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList lineas(const QByteArray &salida)
{
    static const QRegularExpression fin(u"[\r\n]+"_s);
    return QString::fromUtf8(salida).split(fin, Qt::SkipEmptyParts);
}

QList<WsFile> aceptados(const QList<WsFile> &lista, const std::function<bool(const WsFile &)> &sirve)
{
    QList<WsFile> r;
    for (const WsFile &f : lista) {
        if (!sirve || sirve(f))
            r << f;
    }
    return r;
}

QString usuarioDelSistema()
{
    const QString usuario = qEnvironmentVariable("USER");
    return usuario.isEmpty() ? qEnvironmentVariable("LOGNAME") : usuario;
}

} // namespace

BusquedaDeArchivos::BusquedaDeArchivos(const WorkspaceService &carpeta, ProcessRunner &runner)
    : _carpeta(carpeta)
    , _runner(runner)
{
    _existeUnidad = [](const QString &unidad) { return QFileInfo(unidad).isDir(); };
    const QString usuario = usuarioDelSistema();
    if (!usuario.isEmpty())
        _basesDeVolumenes = {u"/media/"_s + usuario, u"/run/media/"_s + usuario};
}

bool BusquedaDeArchivos::windows() const { return _carpeta.plataforma() == Plataforma::Windows; }

QString BusquedaDeArchivos::raizDeLaPalabra(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype largo = t.size();
    if (largo <= 4 || std::any_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); }))
        return {};
    // 70 per cent rounded up in whole numbers: in floating point 10 × 0.7 rounds up to 8.
    const qsizetype n = (largo * 7 + 9) / 10;
    return n >= 4 && n < largo ? t.left(n) : QString();
}

QCoro::Task<QList<WsFile>> BusquedaDeArchivos::buscar(QString texto, WsScope alcance)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        co_return QList<WsFile>();
    if (alcance == WsScope::Workspace)
        co_return filtrar(_carpeta.archivos(), t);
    auto enMaquina = buscarEnMaquina(t);
    co_return co_await enMaquina;
}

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

QCoro::Task<QList<WsFile>> BusquedaDeArchivos::buscarEnMaquina(QString texto)
{
    QPointer<BusquedaDeArchivos> yo(this);
    QList<WsFile> hallados;
    const QStringList raices = raicesDeBusqueda();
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
    if (indice) {
        sumarHallazgos(*indice, raices, hallados);
    } else {
        const QString home = WorkspaceService::carpetaPersonal();
        for (const QString &raiz : raices) {
            if (!yo || hallados.size() >= kMaxResultados)
                break;
            const QStringList primero =
                raiz == home ? ws_linux::carpetasDeUsuario(home, ws_linux::leerUserDirs(home)) : QStringList();
            const QFuture<QStringList> futuro =
                ws_hilo::enHilo([raiz, primero, texto] { return ws_linux::recorrer(raiz, primero, texto); });
            const QStringList lista = co_await futuro;
            if (yo)
                sumarHallazgos(lista, raices, hallados);
        }
    }
    ordenarRecientesPrimero(hallados);
    co_return hallados;
}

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
        if (!r.iniciado) {
            _indicesAusentes.insert(programa);
            continue;
        }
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

void BusquedaDeArchivos::sumarHallazgos(const QStringList &rutas, const QStringList &raices, QList<WsFile> &hallados)
{
    for (const QString &linea : rutas) {
        if (hallados.size() >= kMaxResultados)
            return;
        const QString ruta = linea.trimmed();
        if (ruta.isEmpty())
            continue;
        const qsizetype corte =
            windows() ? std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\')) : ruta.lastIndexOf(u'/');
        const QString nombre = ruta.mid(corte + 1);
        if (nombre.startsWith(u'.') || nombre == u"Icon" || nombre == u"Icon\r" || !esDelUsuario(ruta, raices))
            continue;
        const QFileInfo info(ruta);
        if (!info.exists())
            continue;
        hallados << WsFile{QDir::fromNativeSeparators(ruta), info.isDir(), info.isDir() ? 0 : info.size(),
                           info.lastModified(), _carpeta.escritura().dentroDelRoot(ruta)};
    }
}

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

QCoro::Task<ResultadoProceso> BusquedaDeArchivos::buscarEnIndiceWindows(ProcessRunner &runner, QString raiz,
                                                                        QString texto, bool soloCarpetas)
{
    return runner.correr(u"powershell"_s, ws_indice::argumentos(raiz, texto, soloCarpetas), kPlazoIndice);
}

QStringList BusquedaDeArchivos::raicesDeBusqueda() const
{
    QStringList raices;
    if (const QString home = WorkspaceService::carpetaPersonal(); !home.isEmpty())
        raices << home;
    if (windows()) {
        // Drive C is reached through the home folder, never searched whole.
        for (char letra = 'D'; letra <= 'Z'; ++letra) {
            const QString unidad = QChar::fromLatin1(letra) + u":\\"_s;
            if (_existeUnidad && _existeUnidad(unidad))
                raices << unidad;
        }
        return raices;
    }
    // The Linux counterpart of data drives: volumes the desktop mounted for this user.
    for (const QString &base : _basesDeVolumenes) {
        const auto montados = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &v : montados)
            raices << v.filePath();
    }
    return raices;
}

QString BusquedaDeArchivos::raizQueContiene(const QString &ruta, const QStringList &raices) const
{
    QString mejor;
    for (const QString &raiz : raices) {
        if (raiz.size() > mejor.size() && ws_rutas::dentroDe(raiz, ruta, windows()))
            mejor = raiz;
    }
    return mejor;
}

bool BusquedaDeArchivos::esArchivoDelUsuario(const QString &ruta) { return esDelUsuario(ruta, raicesDeBusqueda()); }

// A search asks for the roots once, not once per hit: examining drives can be slow.
bool BusquedaDeArchivos::esDelUsuario(const QString &ruta, const QStringList &raices)
{
    const QString raiz = raizQueContiene(ruta, raices);
    if (raiz.isEmpty() || ws_usuario::enCacheDePaquetes(ruta))
        return false;
    const QString home = WorkspaceService::carpetaPersonal();
    const bool enLaNube = !home.isEmpty() && ws_rutas::dentroDe(home + u"/Library/Mobile Documents"_s, ruta, windows());
    for (const QString &componente : ws_rutas::relativa(raiz, ruta, windows())) {
        if (ws_usuario::componenteExcluido(componente) && !(componente == u"Library" && enLaNube))
            return false;
    }
    if (ws_usuario::extensionExcluida(ws::extensionDe(ruta)))
        return false;
    return !dentroDeUnProyecto(ruta, raiz);
}

bool BusquedaDeArchivos::dentroDeUnProyecto(const QString &ruta, const QString &raizDeBusqueda)
{
    const QString raiz = raizDeBusqueda.isEmpty() ? raizQueContiene(ruta, raicesDeBusqueda()) : raizDeBusqueda;
    const auto partida = ws_rutas::partir(ruta, windows());
    if (raiz.isEmpty() || !partida || partida->partes.isEmpty())
        return false;
    ws_rutas::RutaPartida carpeta = *partida;
    // The search root itself is never examined: a home folder with a stray
    // "package.json" must not hide every document.
    for (carpeta.partes.removeLast(); ws_rutas::dentroDe(raiz, carpeta.texto(), windows());
         carpeta.partes.removeLast()) {
        if (tieneMarcador(carpeta.texto()))
            return true;
    }
    return false;
}

bool BusquedaDeArchivos::tieneMarcador(const QString &carpeta)
{
    const auto visto = _proyectos.constFind(carpeta);
    if (visto != _proyectos.cend())
        return *visto;
    bool hay = false;
    for (const QString &marcador : ws_usuario::marcadoresDeProyecto()) {
        if (QFileInfo::exists(carpeta + u'/' + marcador)) {
            hay = true;
            break;
        }
    }
    _proyectos.insert(carpeta, hay);
    return hay;
}
