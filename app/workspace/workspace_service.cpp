// The workspace folder itself: where it lies, its structure and read-me, the folder
// icon, and the native channel.
#include "workspace/workspace_service.h"

#include "utils/registro.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

bool esVerdadero(const std::optional<QVariant> &v) { return v && v->typeId() == QMetaType::Bool && v->toBool(); }

QVariantMap conRuta(const QString &ruta) { return {{u"path"_s, ruta}}; }

QString usuarioDelSistema()
{
    const QString usuario = qEnvironmentVariable("USER");
    return usuario.isEmpty() ? qEnvironmentVariable("LOGNAME") : usuario;
}

} // namespace

WorkspaceService::WorkspaceService(QSettings *prefs, WorkspaceChannel &canal, ProcessRunner &runner, Reloj &reloj,
                                   QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
    , _canal(canal)
    , _runner(runner)
    , _reloj(reloj)
{
    _existeUnidad = [](const QString &unidad) { return QFileInfo(unidad).isDir(); };
    const QString usuario = usuarioDelSistema();
    if (!usuario.isEmpty())
        _basesDeVolumenes = {u"/media/"_s + usuario, u"/run/media/"_s + usuario};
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

void WorkspaceService::aplicarIcono()
{
    if (_prefs && _prefs->value(u"workspaceIcono"_s).toBool())
        return;
    // Anything but a plain true leaves the preference unset, so the next start retries.
    if (esVerdadero(invocarCanal(u"setFolderIcon"_s, conRuta(_root))) && _prefs)
        _prefs->setValue(u"workspaceIcono"_s, true);
}

QCoro::Task<> WorkspaceService::init()
{
    QPointer<WorkspaceService> yo(this);
    _root = elegirRoot();
    QString fallo = _root.isEmpty() ? u"No se encontró la carpeta personal (HOME o USERPROFILE)."_s : crearEstructura();
    if (fallo.isEmpty()) {
        aplicarIcono();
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

void WorkspaceService::dispose()
{
    _reloj.cancelar(_refresco);
    _refresco = 0;
    delete _observador;
    _observador = nullptr;
}

std::optional<QVariant> WorkspaceService::invocarCanal(const QString &metodo, const QVariantMap &args) const
{
    // The host must never take the module down: its failures become absent answers.
    try {
        return _canal.invocar(metodo, args);
    } catch (const std::exception &e) {
        qCDebug(lcWorkspace).noquote() << u"WS canal "_s + metodo + u": "_s + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

bool WorkspaceService::abrir(const QString &ruta) const
{
    return esVerdadero(invocarCanal(u"openPath"_s, conRuta(ruta)));
}

std::optional<bool> WorkspaceService::revelar(const QString &ruta) const
{
    const auto r = invocarCanal(u"reveal"_s, conRuta(ruta));
    if (!r)
        return std::nullopt;
    return esVerdadero(r);
}

QString WorkspaceService::anclarEnFinder() const
{
    const auto r = invocarCanal(u"addToSidebar"_s, conRuta(_root));
    return r && r->typeId() == QMetaType::QString ? r->toString() : u"error"_s;
}
