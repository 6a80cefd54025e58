#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

class QWebSocket;
class Vinculacion;

// The live links of PCs to their robots over "/pc/link": at most one PC per robot,
// one JSON object per text frame. It relays what the service sends and reports
// what the PC answers; it keeps only the PC's last media report.
class EnlacePc : public QObject
{
    Q_OBJECT

public:
    // Far above any real message; a PC that sends more is cut off by QWebSocket.
    static constexpr qint64 kMaxMensaje = 64 * 1024;

    explicit EnlacePc(const Vinculacion &vinculacion, QObject *parent = nullptr);
    ~EnlacePc() override;

    // Takes over a socket the HTTP server upgraded. QtHttpServer 6.4 also hands over
    // connections its route refused, so device and token are checked again here; a
    // socket that fails is dropped. A good one replaces the robot's previous PC.
    void adoptar(QWebSocket *socket);

    // Robots with a PC linked right now, sorted.
    [[nodiscard]] QStringList robots() const;
    // False when the robot has no PC.
    bool enviar(const QString &robot, const QJsonObject &mensaje);
    // {} until the robot's PC reports, and again once it goes away: it describes that PC.
    [[nodiscard]] QJsonObject media(const QString &robot) const;

signals:
    void pcConectado(const QString &robot);
    // The robot's PC went away or was replaced; nothing it was asked will be answered.
    void pcPerdido(const QString &robot);
    // An answer to an order: the PC's object, with at least a string "id".
    void respuesta(const QString &robot, const QJsonObject &respuesta);

private:
    void recibir(const QString &robot, const QString &texto);
    void retirar(QWebSocket *socket, const QString &motivo);

    const Vinculacion &m_vinculacion;
    QHash<QString, QWebSocket *> m_pcs;
    QHash<QString, QJsonObject> m_media;
};
