#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

class QWebSocket;
class Vinculacion;

// The live links of PCs to their robots over "/pc/link", one JSON object per text
// frame. A robot may have several PCs at once: each hears the robot's state, and an
// order goes to one of them, the most recently linked unless the admin names another.
// It keeps each PC's last media report.
class EnlacePc : public QObject
{
    Q_OBJECT

public:
    // The app's own limit; a PC that sends more is cut off by QWebSocket.
    static constexpr qint64 kMaxMensaje = 1024 * 1024;
    // A token leaked to many machines must not pile up sockets; the oldest link goes.
    static constexpr int kMaxPcsPorRobot = 8;

    explicit EnlacePc(const Vinculacion &vinculacion, QObject *parent = nullptr);
    ~EnlacePc() override;

    // Takes over a socket the HTTP server upgraded. QtHttpServer 6.4 also hands over
    // connections its route refused, so device and token are checked again here; a
    // socket that fails is dropped. A good one joins the robot's other PCs, replacing
    // only an earlier link of the same PC (same token), which is a stale one.
    void adoptar(QWebSocket *socket);

    // Robots with a PC linked right now, sorted.
    [[nodiscard]] QStringList robots() const;
    // The names (the "telefono" each was linked with) of the robot's PCs, oldest first.
    [[nodiscard]] QStringList pcs(const QString &robot) const;
    // To every PC of the robot; false when it has none.
    bool enviar(const QString &robot, const QJsonObject &mensaje);
    // To the newest PC of the robot with that name (any name when `pc` is empty);
    // which link got it, or 0 when none matched.
    quint64 enviarA(const QString &robot, const QString &pc, const QJsonObject &mensaje);
    // The newest PC's last report: {} until it reports.
    [[nodiscard]] QJsonObject media(const QString &robot) const;

signals:
    void pcConectado(const QString &robot);
    // The link went away or was replaced; nothing it was asked will be answered.
    void pcPerdido(const QString &robot, quint64 enlace);
    // An answer to an order: the PC's object, with at least a string "id".
    void respuesta(const QString &robot, quint64 enlace, const QJsonObject &respuesta);

private:
    struct Pc
    {
        QWebSocket *socket = nullptr;
        quint64 numero = 0;
        QString nombre;
        QByteArray llave; // digest of what it authenticated with
        QJsonObject media;
    };

    void recibir(const QString &robot, quint64 numero, const QString &texto);
    void soltar(const QString &robot, quint64 numero);
    void retirar(QWebSocket *socket, int codigo, const QString &motivo);
    Pc *buscar(const QString &robot, quint64 numero);

    const Vinculacion &m_vinculacion;
    QHash<QString, QList<Pc>> m_pcs; // oldest first
    quint64 m_ultimo = 0;
};
