/*
 * Gives QML one registry of the services built at start-up. The start-up publishes it first, and
 * `create` then hands that same object to the engine. The mail models are different: each call
 * builds a new one without a parent and starts its loading.
 */
#include "core/servicios.h"

#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "mail/mail_service.h"
#include "robot/moxel_controller.h"
#include "utils/tarea.h"
#include "workspace/archivos_texto.h"
#include "workspace/ws_file.h"

#include <QFileInfo>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {
// Does not own the registry, and becomes null by itself when that is destroyed.
QPointer<Servicios> g_registro;
}

Servicios::Servicios(MoxelServicios servicios, QSettings *prefs, QObject *parent)
    : QObject(parent)
    , _servicios(servicios)
    , _prefs(prefs)
    , _musica(new MusicaService(prefs, this))
    , _plugins(new Plugins(prefs, this))
{
    _musica->init();
}

Servicios::~Servicios() = default;

Servicios *Servicios::create(QQmlEngine *, QJSEngine *)
{
    // `publicar` must have run before QML first asks for the singleton.
    Q_ASSERT(g_registro);
    // The registry outlives the engine; QML must not take it over.
    QJSEngine::setObjectOwnership(g_registro, QJSEngine::CppOwnership);
    return g_registro;
}

void Servicios::publicar(Servicios *registro) { g_registro = registro; }

Vinculo *Servicios::vinculo() const
{
    Vinculo *v = &Vinculo::i();
    // The link is shared with C++ code, so the QML engine must not collect it.
    QJSEngine::setObjectOwnership(v, QJSEngine::CppOwnership);
    return v;
}

QString Servicios::servicioBase() const { return moxel_http::servicioBase(); }

EnviarCorreoModel *Servicios::correoPara(const QString &ruta) const
{
    // Without a mail service there is no model; callers must expect null.
    if (!_servicios.mail)
        return nullptr;
    const QFileInfo info(ruta);
    auto *modelo = new EnviarCorreoModel(*_servicios.mail, ruta, info.fileName(),
                                         info.fileName() + u" · "_s + tamanoLegible(info.size()));
    // The icon comes from the extension alone, without reading the file's content.
    modelo->setIcono(ws::icono(ws::kindPorExtension(ws::extensionDe(ruta))));
    tarea::lanzar(modelo->cargar());
    return modelo;
}

CuentasCorreoModel *Servicios::cuentasCorreo() const
{
    if (!_servicios.mail)
        return nullptr;
    auto *modelo = new CuentasCorreoModel(*_servicios.mail);
    // Loading is started, not awaited, so the model may be returned before its accounts are there.
    tarea::lanzar(modelo->cargar());
    return modelo;
}
