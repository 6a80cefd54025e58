/*
 * Asks the robot's service for mails to announce and holds the answer for the pop-up window.
 * iniciar and each return to the foreground start a round in revisar, which waits for a robot id
 * and then leaves the single HTTP request to _revisar. After mails are found, _revisando stays set
 * until cerrar, so no further request starts while the window is open.
 */
#include "mail/correo_popup.h"

#include "link/moxel_http.h"
#include "mail/correo_aviso.h"
#include "platform/abrir_web.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

CorreoPopup::CorreoPopup(IdRobot idRobot, Reloj &reloj, QObject *parent)
    : QObject(parent)
    , abridor(abrir_web::delSistema())
    , _idRobot(std::move(idRobot))
    , _reloj(reloj)
{
    _items.setParent(this);
}

void CorreoPopup::iniciar()
{
    // Without a QGuiApplication there is no state signal to follow, and only the check below runs.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
            if (estado == Qt::ApplicationActive)
                alVolver();
        });
    revisar(0);
}

void CorreoPopup::alVolver() { revisar(0); }

void CorreoPopup::revisar(int intento)
{
    // A new round replaces a pending retry, so two rounds never run side by side.
    _reloj.cancelar(_reintento);
    _reintento = 0;
    const QString id = _idRobot ? _idRobot() : QString();
    if (id.isEmpty()) {
        // intento runs from 0 to 20, so the id is asked for up to 21 times, the last about 60 s
        // after the first.
        if (intento < kReintentos)
            _reintento = _reloj.despues(kEsperaId, this, [this, intento] { revisar(intento + 1); });
        return;
    }
    if (_revisando || _mostrando)
        return;
    tarea::lanzar(_revisar(id));
}

QCoro::Task<> CorreoPopup::_revisar(QString id)
{
    QPointer<CorreoPopup> yo(this);
    _revisando = true;
    const moxel_http::Respuesta r = co_await moxel_http::get(moxel_http::urlDelRobot(u"/correo/popup"_s, id), 6s);
    if (!yo)
        co_return;
    // A body that is not a JSON object becomes an empty one here; "hay" is then missing and the
    // round ends below.
    const QJsonObject o = QJsonDocument::fromJson(r.cuerpo).object();
    const auto llegados = correo_avisos::leerLlegados(o.value(u"items"_s).toArray());
    if (r.fallo())
        qCDebug(lcMail).noquote() << u"correo popup: "_s + r.error;
    else if (r.status == 200 && !llegados)
        qCDebug(lcMail).noquote() << u"correo popup: respuesta ilegible"_s;
    // "hay" must be the JSON boolean true; a 1 or the text "true" does not count.
    if (r.status != 200 || o.value(u"hay"_s) != QJsonValue(true) || !llegados || llegados->isEmpty()) {
        _revisando = false;
        co_return;
    }
    QList<QVariantList> filas;
    for (const CorreoLlegado &c : *llegados)
        filas.append({c.asunto.isEmpty() ? u"(sin asunto)"_s : c.asunto, c.de, c.url});
    _items.poner(filas);
    _titulo = o.value(u"titulo"_s).toString(u"Correos"_s);
    _mostrando = true;
    qCDebug(lcMail).noquote() << u"correo popup: mostrando %1"_s.arg(filas.size());
    // Sent last, because titulo is announced by this same signal and must already hold its new
    // value.
    Q_EMIT visibleChanged();
}

void CorreoPopup::cerrar()
{
    // The check ends with the window: only then may the next one run.
    _revisando = false;
    if (!_mostrando)
        return;
    _mostrando = false;
    Q_EMIT visibleChanged();
}

void CorreoPopup::abrir(const QString &url) const { (void)abrir_web::abrir(url, abridor); }
