#pragma once

#include "link/ejecutor_pc.h"
#include "platform/canal_seguro.h"
#include "utils/reloj.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class QWebSocket;

// The one live WebSocket between this PC and the service for the linked robot: it
// receives the robot's state and the commands for this PC, answers each command, and
// reports every 2 s, when it changed, whether media plays here.
class PcLinkService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(bool conectado READ conectado NOTIFY conectadoChanged)

public:
    PcLinkService(EjecutorPc &acciones, const CanalSeguro &canal, Reloj &reloj = Reloj::real(),
                  QObject *parent = nullptr);
    ~PcLinkService() override;

    void iniciar(const QString &id);
    void detener();

    [[nodiscard]] bool conectado() const { return _conectado; }
    [[nodiscard]] QString deviceId() const { return _deviceId; }
    [[nodiscard]] std::optional<QJsonObject> ultimoEstado() const { return _ultimoEstado; }

    // A new listener hears the last pushed state at once, then every later one, for as
    // long as `contexto` lives.
    void escucharEstado(QObject *contexto, std::function<void(const QJsonObject &)> oyente);

    // "wss://host/pc/link?device=ID" from the service base.
    [[nodiscard]] static QUrl direccion(const QString &servicioBase, const QString &id);

    static constexpr std::chrono::milliseconds kPlazoApertura{15000};
    static constexpr std::chrono::milliseconds kPeriodoMedios{2000};
    static constexpr std::chrono::milliseconds kEsperaMaxima{20000};
    static constexpr std::chrono::milliseconds kVidaMinima{2000};

Q_SIGNALS:
    void conectadoChanged();
    void estado(const QJsonObject &estado);

private:
    void _conectar();
    void abierto(quint64 intento);
    void fallido(quint64 intento);
    void perdido(quint64 intento);
    void programarReintento();
    void retirarSocket();
    void fijarConectado(bool valor);
    void mensaje(const QString &texto);
    void recibirEstado(const QJsonObject &m);
    QCoro::Task<> correrOrden(QString id, QString accion, QJsonObject args);
    void enviar(const QJsonObject &m);
    void iniciarMedios();
    void pararMedios();
    void sondearMedios();
    QCoro::Task<> sondear();

    EjecutorPc &_acciones;
    const CanalSeguro &_canal;
    Reloj &_reloj;

    QString _deviceId;
    QWebSocket *_socket = nullptr;
    bool _abierto = false;
    quint64 _intento = 0; // which opening attempt callbacks belong to
    Reloj::Id _reintento = 0;
    Reloj::Id _plazo = 0;
    Reloj::Id _audioTimer = 0;
    bool _sondeando = false; // an "audioEstado" is on its way
    bool _detenido = false;
    QMetaObject::Connection _esperaTokens; // waiting for start-up to read the tokens
    std::chrono::milliseconds _espera{1000};
    QDateTime _abiertoDesde;
    bool _conectado = false;
    std::optional<QJsonObject> _ultimoEstado;

    std::optional<bool> _ultSonando, _ultReunion;
    std::optional<QString> _ultClase;
    int _sonandoSeguidos = 0;
};
