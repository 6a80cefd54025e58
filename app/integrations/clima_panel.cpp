/*
 * Saves the weather city in two steps: first on the controller, then with a POST to the service,
 * whose spelling replaces the local one when it differs. The shared coroutine reports through its
 * result, which is empty when there is nothing to warn about and otherwise holds the text to show.
 * The panel checks the input, runs one save at a time and passes that text, or its own success
 * message, on in a signal.
 */
#include "integrations/clima_panel.h"

#include "link/moxel_http.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {
QByteArray cuerpoConfig(const QString &device, const QString &country, const QString &city)
{
    return QJsonDocument(QJsonObject{{u"device"_s, device}, {u"country"_s, country}, {u"city"_s, city}})
        .toJson(QJsonDocument::Compact);
}
} // namespace

QCoro::Task<std::optional<QString>> guardarCiudadEnServidor(QPointer<MoxelController> controller, QString ciudad)
{
    if (!controller)
        co_return std::nullopt;
    ciudad = ciudad.trimmed();
    // Set before the request, so none of the failures below undoes it, not even a 400 for an
    // unknown city.
    controller->setCity(ciudad);
    const QString id = controller->deviceId();
    if (id.isEmpty())
        co_return u"Guardada en la app. Moxel no está vinculado, así que el clima no va a funcionar hasta que se conecte."_s;
    const QByteArray cuerpo = cuerpoConfig(id, controller->proactivity().country, ciudad);
    const moxel_http::Cabeceras cabeceras{{"Content-Type", "application/json"}};
    const auto r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + u"/device/config"_s), cabeceras, cuerpo);
    if (r.fallo()) {
        qCDebug(lcIntegraciones).noquote() << u"moxel_controller: error guardando ciudad "_s + r.error;
        co_return u"Guardada en la app, pero no llegó al servidor. Revisa la conexión."_s;
    }
    if (r.status == 400)
        co_return u"No encontré esa ciudad en el servidor. Revisa cómo está escrita."_s;
    if (r.status != 200)
        co_return u"Guardada en Moxel (servidor código %1)."_s.arg(r.status);
    // If "bogota" was sent and the answer says "Bogotá", the controller takes "Bogotá". An
    // unreadable body gives an empty text, and the city stays as sent. The controller is tested
    // again because it may have gone during the request.
    const QString suya = QJsonDocument::fromJson(r.cuerpo).object().value(u"city"_s).toString().trimmed();
    if (controller && !suya.isEmpty() && suya != ciudad)
        controller->setCity(suya);
    co_return std::nullopt;
}

void ClimaPanel::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    _controller = c;
    Q_EMIT controllerChanged();
}

QString ClimaPanel::ciudadActual() const { return _controller ? _controller->proactivity().city : QString(); }

void ClimaPanel::setGuardando(bool guardando)
{
    if (guardando == _guardando)
        return;
    _guardando = guardando;
    Q_EMIT guardandoChanged();
}

void ClimaPanel::guardar(const QString &ciudad)
{
    // A second press during a save is ignored; the flag falls when guardarEnServidor resumes.
    if (_guardando || !_controller)
        return;
    if (ciudad.trimmed().isEmpty()) {
        Q_EMIT aviso(u"Escribe el nombre de una ciudad."_s);
        return;
    }
    tarea::lanzar(guardarEnServidor(ciudad.trimmed()));
}

QCoro::Task<> ClimaPanel::guardarEnServidor(QString ciudad)
{
    QPointer<ClimaPanel> yo(this);
    setGuardando(true);
    const auto mensaje = co_await guardarCiudadEnServidor(_controller, ciudad);
    // Closing the panel does not stop the save, which holds its own weak pointer to the
    // controller; only the signals are skipped.
    if (!yo)
        co_return;
    setGuardando(false);
    // The message names the controller's city, which may by now be the service's spelling, and
    // falls back to the typed one if there is none.
    Q_EMIT terminado(mensaje.value_or(u"Ciudad \"%1\" guardada. Moxel ya conoce el clima de tu ubicación."_s.arg(
        ciudadActual().isEmpty() ? ciudad : ciudadActual())));
}
