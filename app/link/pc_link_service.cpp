/*
 * Keeps a WebSocket to the service open for one device id, runs the commands that arrive on it and
 * reports the PC's media state back. iniciar() leads to _conectar(), and an attempt ends in
 * abierto() or fallido(); an open link that drops goes to perdido(). Both failure paths retire the
 * socket and schedule a retry with a growing wait, until detener() is called. Attempts are
 * numbered, so callbacks and command answers that belong to an earlier one are dropped. While the
 * link is open, a timer polls the channel and a message goes out when the state has changed.
 */
#include "link/pc_link_service.h"

#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "utils/json_valor.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QWebSocket>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMensajeMaximo = 1024 * 1024;

// Accepts a real bool alone: QVariant::toBool() by itself would also turn a 1 or the text "true"
// into true.
bool esVerdadero(const QVariant &v) { return v.typeId() == QMetaType::Bool && v.toBool(); }

} // namespace

PcLinkService::PcLinkService(EjecutorPc &acciones, const CanalSeguro &canal, Reloj &reloj, QObject *parent)
    : QObject(parent)
    , _acciones(acciones)
    , _canal(canal)
    , _reloj(reloj)
{}

// Cancels the timers and disconnects the socket while the members their callbacks use still exist.
PcLinkService::~PcLinkService() { detener(); }

QUrl PcLinkService::direccion(const QString &servicioBase, const QString &id)
{
    QString base = servicioBase;
    if (const auto i = base.indexOf(u"https://"_s); i >= 0)
        base.replace(i, 8, u"wss://"_s);
    if (const auto i = base.indexOf(u"http://"_s); i >= 0)
        base.replace(i, 7, u"ws://"_s);
    return QUrl(base + u"/pc/link?device="_s + QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

void PcLinkService::iniciar(const QString &id)
{
    const QString limpio = id.trimmed();
    if (limpio == _deviceId && _abierto)
        return;
    _deviceId = limpio;
    _detenido = false;
    // The attempt starts right now, so a pending retry would only replace it later with another
    // one.
    _reloj.cancelar(_reintento);
    _reintento = 0;
    _conectar();
}

void PcLinkService::detener()
{
    // Set before the rest, because programarReintento() and _conectar() check it and then start
    // nothing new.
    _detenido = true;
    _reloj.cancelar(_reintento);
    _reintento = 0;
    pararMedios();
    retirarSocket();
    fijarConectado(false);
}

void PcLinkService::escucharEstado(QObject *contexto, std::function<void(const QJsonObject &)> oyente)
{
    // A listener that arrives late hears the last state at once, inside this call, instead of
    // waiting for the next message.
    if (_ultimoEstado)
        oyente(*_ultimoEstado);
    connect(this, &PcLinkService::estado, contexto, [oyente = std::move(oyente)](const QJsonObject &e) { oyente(e); });
}

void PcLinkService::_conectar()
{
    if (_detenido || _deviceId.isEmpty())
        return;
    // Opened once start-up has read the tokens: the service refuses a link without them.
    if (!Vinculo::i().listo()) {
        // Holding the connection keeps repeated calls from queuing several waits. When it fires,
        // _conectar() runs its checks again, so a detener() in the meantime still counts.
        if (!_esperaTokens)
            _esperaTokens = connect(
                &Vinculo::i(), &Vinculo::listoChanged, this,
                [this] {
                    _esperaTokens = {};
                    _conectar();
                },
                Qt::SingleShotConnection);
        return;
    }
    // Exactly one socket: an attempt in progress or an open link is retired first.
    retirarSocket();
    // The callbacks below carry this number. One that belongs to a replaced attempt no longer
    // matches `_intento` and does nothing.
    const quint64 intento = ++_intento;
    _socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    _socket->setMaxAllowedIncomingMessageSize(kMensajeMaximo);
    _socket->setMaxAllowedIncomingFrameSize(kMensajeMaximo);
    connect(_socket, &QWebSocket::connected, this, [this, intento] { abierto(intento); });
    // This signal covers both a lost link and a failed attempt, and `_abierto` tells which. A
    // failed attempt may raise error as well; whichever comes second finds `_socket` already null
    // in fallido() and returns.
    connect(_socket, &QWebSocket::disconnected, this, [this, intento] {
        if (_abierto)
            perdido(intento);
        else
            fallido(intento);
    });
    connect(_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, intento] {
        if (!_abierto)
            fallido(intento);
    });
    connect(_socket, &QWebSocket::textMessageReceived, this, &PcLinkService::mensaje);

    QNetworkRequest pedido(direccion(moxel_http::servicioBase(), _deviceId));
    const QString llaves = Vinculo::i().cabecera();
    if (!llaves.isEmpty())
        pedido.setRawHeader("Authorization", "Bearer " + llaves.toUtf8());
    // Ends an attempt that neither opens nor fails by itself. `_plazo` is zeroed first because the
    // timer has already fired and there is nothing left to cancel.
    _plazo = _reloj.despues(kPlazoApertura, this, [this, intento] {
        _plazo = 0;
        fallido(intento);
    });
    _socket->open(pedido);
}

void PcLinkService::abierto(quint64 intento)
{
    if (intento != _intento || !_socket)
        return;
    _reloj.cancelar(_plazo);
    _plazo = 0;
    _abierto = true;
    _abiertoDesde = _reloj.ahora();
    fijarConectado(true);
    iniciarMedios();
}

void PcLinkService::fallido(quint64 intento)
{
    if (intento != _intento || _abierto || !_socket)
        return;
    retirarSocket();
    fijarConectado(false);
    programarReintento();
}

void PcLinkService::perdido(quint64 intento)
{
    if (intento != _intento || !_abierto)
        return;
    // Only a link that held counts as a success: one the service keeps closing right
    // away gets the growing waits instead of a reconnect every second.
    if (_abiertoDesde.msecsTo(_reloj.ahora()) >= kVidaMinima.count())
        _espera = 1s;
    if (_socket)
        qCInfo(lcLink).noquote()
            << u"PcLinkService: enlace cerrado (%1) %2"_s.arg(_socket->closeCode()).arg(_socket->closeReason());
    // Retired after the log line, which still needs the socket's close code and reason.
    retirarSocket();
    pararMedios();
    _ultSonando.reset();
    _ultReunion.reset();
    fijarConectado(false);
    programarReintento();
}

void PcLinkService::programarReintento()
{
    // A nonzero `_reintento` means a retry is already waiting, and one is enough.
    if (_detenido || _reintento)
        return;
    _reintento = _reloj.despues(_espera, this, [this] {
        _reintento = 0;
        _conectar();
    });
    // Doubled after use: starting from 1 s the waits are 1, 2, 4 s and so on, up to kEsperaMaxima.
    // perdido() goes back to 1 s before it calls this, so the first retry after a link that held
    // comes quickly.
    _espera = std::min(_espera * 2, kEsperaMaxima);
}

void PcLinkService::retirarSocket()
{
    _reloj.cancelar(_plazo);
    _plazo = 0;
    if (_socket) {
        // Disconnected before closing, or the socket's own disconnected signal would come back as
        // perdido() or fallido() and schedule a retry.
        disconnect(_socket, nullptr, this, nullptr);
        if (_abierto)
            _socket->close();
        else
            _socket->abort();
        // Deleted later because this can run inside a slot called by the socket itself.
        _socket->deleteLater();
        _socket = nullptr;
    }
    // Cleared last, since the choice above between a proper close and an abort depends on it.
    _abierto = false;
}

void PcLinkService::fijarConectado(bool valor)
{
    if (_conectado == valor)
        return;
    _conectado = valor;
    Q_EMIT conectadoChanged();
}

void PcLinkService::mensaje(const QString &texto)
{
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject m = doc.object();
    const QString t = m.value(u"t"_s).toString();
    if (t == u"estado") {
        recibirEstado(m);
    } else if (t == u"orden") {
        const QJsonValue args = m.value(u"args"_s);
        // Absent "args" are fine and become an empty object below. Any other non-object, a JSON
        // null included, is reported and the command does not run.
        if (!args.isUndefined() && !args.isObject()) {
            tarea::reportar(u"PcLinkService: orden con \"args\" que no es un objeto: "_s
                            + json_valor::texto(m.value(u"accion"_s)));
            return;
        }
        // Started without waiting for it, so a slow command does not hold up later messages;
        // answers go out as the commands finish.
        tarea::lanzar(
            correrOrden(json_valor::texto(m.value(u"id"_s)), json_valor::texto(m.value(u"accion"_s)), args.toObject()));
    }
}

void PcLinkService::recibirEstado(const QJsonObject &m)
{
    const QJsonValue v = m.value(u"estado"_s);
    if (!v.isObject())
        return;
    QJsonObject copia = v.toObject();
    // The time stamp sits beside "estado" in the message and is moved inside:
    // {"estado":{"a":1},"updated_at":5} reaches listeners as {"a":1,"updated_at":5}.
    if (m.contains(u"updated_at"_s))
        copia.insert(u"updated_at"_s, m.value(u"updated_at"_s));
    _ultimoEstado = copia;
    Q_EMIT estado(copia);
}

QCoro::Task<> PcLinkService::correrOrden(QString id, QString accion, QJsonObject args)
{
    // The service can be destroyed while the command runs, so after the co_await `yo` is checked
    // before a member is touched.
    QPointer<PcLinkService> yo(this);
    const quint64 intento = _intento;
    PcResultado resultado;
    try {
        resultado = co_await _acciones.ejecutar(accion, args);
    } catch (...) {
        // An exception becomes an ordinary result, so the service still gets an answer to its
        // command.
        resultado = PcResultado::noPude();
    }
    // A link that dropped while the command ran has nobody to answer; a link opened since
    // then belongs to a new session, and the service would take the answer for another id.
    if (!yo || id.isEmpty())
        co_return;
    if (intento != _intento) {
        qCInfo(lcLink).noquote() << u"PcLinkService: respuesta a "_s + id + u" descartada: el enlace se reabrió"_s;
        co_return;
    }
    if (!_abierto)
        co_return;
    enviar(resultado.respuesta(id));
}

void PcLinkService::enviar(const QJsonObject &m)
{
    // Without an open link the message is dropped, not queued.
    if (_socket && _abierto)
        _socket->sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
}

void PcLinkService::iniciarMedios()
{
    pararMedios();
    // With no last value the first poll of a new link cannot match it, so the service gets the
    // current state even if nothing changed.
    _ultSonando.reset();
    _ultClase.reset();
    sondearMedios();
}

void PcLinkService::pararMedios()
{
    _reloj.cancelar(_audioTimer);
    _audioTimer = 0;
}

void PcLinkService::sondearMedios()
{
    // The next tick is scheduled before the checks below, so skipping one poll does not end the
    // polling; pararMedios() does that.
    _audioTimer = _reloj.despues(kPeriodoMedios, this, [this] {
        _audioTimer = 0;
        sondearMedios();
    });
    // A poll still on its way (a slow sound server) makes this tick's poll redundant.
    if (!_abierto || _sondeando)
        return;
    tarea::lanzar(sondear());
}

QCoro::Task<> PcLinkService::sondear()
{
    QPointer<PcLinkService> yo(this);
    _sondeando = true;
    const std::optional<QVariant> respuesta = co_await _canal.invocar(u"audioEstado"_s, QVariantMap());
    if (!yo)
        co_return;
    // Cleared before the check for a dropped link; otherwise the flag would stay set and block the
    // polls of the next one.
    _sondeando = false;
    // The link dropped meanwhile: nothing to report to.
    if (!_abierto)
        co_return;
    // A missing answer becomes an empty map, which reads as not playing and no meeting.
    const QVariantMap a = respuesta.value_or(QVariant()).toMap();
    const bool crudo = esVerdadero(a.value(u"sonando"_s));
    // Polls of true, true, true count 1, 2, 3, and `sonando` turns on at the third; a single false
    // then sets the count to 0 and turns it off.
    _sonandoSeguidos = crudo ? _sonandoSeguidos + 1 : 0;
    // Turning on needs three playing polls in a row; turning off takes one.
    const bool sonando = _ultSonando == true ? crudo : _sonandoSeguidos >= 3;
    const bool reunion = esVerdadero(a.value(u"reunion"_s));
    // During the first two playing polls the sound is not yet reported, so its class is held back
    // as "nada" to agree with `sonando`.
    const QString clase = crudo && !sonando ? u"nada"_s : a.value(u"clase"_s).toString();
    const QString app = sonando ? a.value(u"app"_s).toString() : QString();
    if (sonando == _ultSonando && reunion == _ultReunion && clase == _ultClase)
        co_return;
    _ultSonando = sonando;
    _ultReunion = reunion;
    _ultClase = clase;
    enviar(
        {{u"t"_s, u"media"_s}, {u"sonando"_s, sonando}, {u"reunion"_s, reunion}, {u"clase"_s, clase}, {u"app"_s, app}});
}
