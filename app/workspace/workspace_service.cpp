// The workspace folder itself: where it lies, its structure and read-me, the folder
// icon, the listing and the watch that keeps it current, and the native channel.
#include "workspace/workspace_service.h"

#include "utils/en_hilo.h"
#include "utils/registro.h"
#include "utils/tarea.h"
#include "workspace/rutas.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSaveFile>

#include <qcorofuture.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool esVerdadero(const std::optional<QVariant> &v) { return v && v->typeId() == QMetaType::Bool && v->toBool(); }

// The host's shell calls want the system's own separators; the app keeps "/" inside.
QVariantMap conRuta(const QString &ruta, Plataforma p)
{
    return {{u"path"_s, ws_rutas::nativa(ruta, p == Plataforma::Windows)}};
}

} // namespace

WorkspaceService::WorkspaceService(QSettings *prefs, WorkspaceChannel &canal, ProcessRunner &runner, Reloj &reloj,
                                   QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
    , _canal(canal)
    , _reloj(reloj)
    , _escritura(*this, reloj)
    , _busqueda(*this, runner)
{
    _avisos.tomar();
}

WorkspaceService::~WorkspaceService() { dispose(); }

QString WorkspaceService::carpetaPersonal()
{
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? qEnvironmentVariable("USERPROFILE") : home;
}

const QStringList &WorkspaceService::subcarpetas()
{
    static const QStringList lista = {u"Documentos"_s, u"Ideas"_s, u"Notas"_s, u"Imágenes"_s, u"Recibidos"_s};
    return lista;
}

QString WorkspaceService::textoLeeme()
{
    return u"# Workspace de Moxel\n"
           u"\n"
           u"Esta carpeta es el espacio de trabajo de Moxel. Todo lo que crea, guarda o recibe\n"
           u"queda acá, en archivos normales que puedes abrir con cualquier app.\n"
           u"\n"
           u"- **Documentos** — documentos, hojas de cálculo y presentaciones.\n"
           u"- **Ideas** — ideas sueltas y notas rápidas.\n"
           u"- **Notas** — apuntes, reuniones y bitácoras.\n"
           u"- **Imágenes** — imágenes y capturas.\n"
           u"- **Recibidos** — lo que traes desde otras carpetas.\n"
           u"\n"
           u"Moxel solo borra o modifica archivos que estén acá adentro. Puede *buscar* y\n"
           u"*abrir* archivos del resto de tus carpetas, pero no los toca.\n"_s;
}

QString WorkspaceService::elegirRoot() const
{
    const QString elegido = _prefs ? _prefs->value(u"workspaceRoot"_s).toString() : QString();
    if (!elegido.isEmpty())
        return QDir::cleanPath(QFileInfo(elegido).absoluteFilePath());
    const QString home = carpetaPersonal();
    // Without a home folder "Moxel" would land in whatever folder the app started in.
    return home.isEmpty() ? QString() : QDir::cleanPath(home + u"/Moxel"_s);
}

QString WorkspaceService::crearEstructura() const
{
    QDir dir;
    if (!dir.mkpath(_root))
        return u"No se pudo crear la carpeta "_s + _root;
    for (const QString &sub : subcarpetas()) {
        const QString ruta = _root + u'/' + sub;
        if (!QFileInfo(ruta).isDir() && !dir.mkpath(ruta))
            return u"No se pudo crear la carpeta "_s + ruta;
    }
    const QString leeme = _root + u"/Léeme.md"_s;
    if (QFileInfo::exists(leeme))
        return {};
    QSaveFile archivo(leeme);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(textoLeeme().toUtf8()) < 0 || !archivo.commit())
        return u"No se pudo escribir "_s + leeme + u": "_s + archivo.errorString();
    return {};
}

QCoro::Task<> WorkspaceService::aplicarIcono()
{
    if (_prefs && _prefs->value(u"workspaceIcono"_s).toBool())
        co_return;
    QPointer<WorkspaceService> yo(this);
    const auto r = co_await _canal.invocar(u"setFolderIcon"_s, conRuta(_root, _plataforma));
    // Anything but a plain true leaves the preference unset, so the next start retries.
    if (yo && esVerdadero(r) && _prefs)
        _prefs->setValue(u"workspaceIcono"_s, true);
}

QCoro::Task<> WorkspaceService::init()
{
    QPointer<WorkspaceService> yo(this);
    _root = elegirRoot();
    QString fallo = _root.isEmpty() ? u"No se encontró la carpeta personal (HOME o USERPROFILE)."_s : crearEstructura();
    if (fallo.isEmpty()) {
        // Not waited for: the listing does not depend on the file manager's answer.
        tarea::lanzar(aplicarIcono());
        co_await refrescar();
        if (!yo)
            co_return;
        observar();
    }
    if (!fallo.isEmpty())
        _error = fallo;
    _listo = true;
    avisar();
}

QCoro::Task<> WorkspaceService::reintentar()
{
    if (!_listo || !_error)
        co_return;
    _error.reset();
    _listo = false;
    avisar();
    co_await init();
}

void WorkspaceService::dispose()
{
    _reloj.cancelar(_refresco);
    _refresco = 0;
    delete _observador;
    _observador = nullptr;
}

QCoro::Task<bool> WorkspaceService::abrirRuta(QString ruta) const
{
    const auto r = co_await _canal.invocar(u"openPath"_s, conRuta(ruta, _plataforma));
    co_return esVerdadero(r);
}

void WorkspaceService::abrir(const QString &ruta) const
{
    tarea::lanzar(abrirRuta(ruta).then([](bool) {}));
}

QCoro::Task<std::optional<bool>> WorkspaceService::revelar(QString ruta) const
{
    const auto r = co_await _canal.invocar(u"reveal"_s, conRuta(ruta, _plataforma));
    if (!r)
        co_return std::nullopt;
    co_return esVerdadero(r);
}

QCoro::Task<QString> WorkspaceService::anclar() const
{
    const auto r = co_await _canal.invocar(u"addToSidebar"_s, conRuta(_root, _plataforma));
    co_return r && r->typeId() == QMetaType::QString ? r->toString() : u"error"_s;
}

void WorkspaceService::anclarEnFinder()
{
    tarea::lanzar([](QPointer<WorkspaceService> yo) -> QCoro::Task<> {
        const QString r = co_await yo->anclar();
        if (yo)
            Q_EMIT yo->anclado(r);
    }(this));
}

QList<WsFile> WorkspaceService::listar(const QString &raiz)
{
    return ws_listado::listar(raiz, kProfundidadMax, kMaxListado);
}

QCoro::Task<> WorkspaceService::refrescar()
{
    QPointer<WorkspaceService> yo(this);
    const QString raiz = _root;
    // Overlapping refreshes each build their own list; the last to finish wins.
    // (The future is a named local: g++ 12 mishandles temporaries inside co_await.)
    const QFuture<QList<WsFile>> futuro = hilo::enHilo([raiz] { return listar(raiz); });
    QList<WsFile> lista = co_await futuro;
    if (!yo)
        co_return;
    _archivos = std::move(lista);
    avisar();
}

void WorkspaceService::observar()
{
    delete _observador;
    _observador = new QFileSystemWatcher(this);
    // A watch that cannot start is not fatal: the listing then follows the app's own writes.
    if (!_observador->addPath(_root))
        return;
    connect(_observador, &QFileSystemWatcher::directoryChanged, this, &WorkspaceService::alCambiar);
}

void WorkspaceService::alCambiar()
{
    _reloj.cancelar(_refresco);
    _refresco = _reloj.despues(kEsperaRefresco, this, [this] {
        _refresco = 0;
        tarea::lanzar(refrescar());
    });
}

QList<WsFile> WorkspaceService::recientes() const
{
    QList<WsFile> r;
    for (const WsFile &f : _archivos) {
        if (r.size() == 3)
            break;
        // A link leading out is not the user's work here, and opening it would follow it.
        if (!f.isDir && !f.enlaceFuera)
            r << f;
    }
    return r;
}

QList<WsFile> WorkspaceService::contenidoDe(const QString &carpeta) const
{
    const QString padre = carpeta.isEmpty() ? _root : carpeta;
    QList<WsFile> r;
    for (const WsFile &f : _archivos) {
        if (f.path.left(f.path.lastIndexOf(u'/')) == padre)
            r << f;
    }
    return r;
}
