#pragma once

#include "almacen/almacen.h"
#include "http/servidor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <QTcpSocket>

#include <memory>

// Runs the event loop until `listo` holds. Unlike QTest::qWaitFor, which sleeps 10 ms
// between looks, it wakes on every event, so a loopback round trip costs what it costs.
template<typename Condicion>
bool esperarHasta(Condicion listo, int ms = 5000)
{
    const QDeadlineTimer plazo(ms);
    QTimer despertador; // lets the loop notice the deadline when nothing else happens
    despertador.start(20);
    while (!listo()) {
        if (plazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A raw client, so the test decides exactly which bytes reach the service and when.
struct ClienteCrudo
{
    explicit ClienteCrudo(const QUrl &base)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { recibido += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { cerrado = true; });
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base.port()));
        esperarHasta([this] { return socket.state() == QAbstractSocket::ConnectedState || cerrado; });
    }

    // The status code of the first answer, once its line is in; 0 if none came.
    int estado(int ms = 3000)
    {
        esperarHasta([this] { return recibido.contains("\r\n") || cerrado; }, ms);
        return recibido.startsWith("HTTP/1.1 ") ? recibido.mid(9, 3).toInt() : 0;
    }

    // Waits for `n` whole answers (each with its Content-Length) and returns them.
    QList<QPair<int, QByteArray>> respuestas(int n)
    {
        QList<QPair<int, QByteArray>> r;
        esperarHasta([&] {
            r.clear();
            QByteArray resto = recibido;
            while (true) {
                const qsizetype fin = resto.indexOf("\r\n\r\n");
                if (fin < 0)
                    break;
                const QByteArray cabeza = resto.left(fin).toLower();
                const qsizetype cl = cabeza.indexOf("content-length: ");
                const qint64 largo = cl < 0 ? 0 : cabeza.mid(cl + 16).split('\r').first().toLongLong();
                if (resto.size() < fin + 4 + largo)
                    break;
                r.append({resto.mid(9, 3).toInt(), resto.mid(fin + 4, largo)});
                resto.remove(0, fin + 4 + largo);
            }
            return r.size() >= n || cerrado;
        });
        return r;
    }

    QTcpSocket socket;
    QByteArray recibido;
    bool cerrado = false;
};

// What a request got back: status and JSON object (0 and {} when nothing came).
struct Recibido
{
    int estado = 0;
    QJsonObject cuerpo;
};

inline const QString kAna = QStringLiteral("moxel-00c0de");
inline const QString kBea = QStringLiteral("moxel-00d9b4");
inline const QByteArray kSecreto(64, 'a');

// A PC's end of "/pc/link" that keeps every object the service sends it.
class PcPrueba
{
public:
    PcPrueba(const QUrl &base, const QString &device, const QByteArray &token)
    {
        QUrl url = base.resolved(QUrl(QStringLiteral("pc/link?device=") + device));
        url.setScheme(QStringLiteral("ws"));
        QNetworkRequest pedido(url);
        if (!token.isEmpty())
            pedido.setRawHeader("Authorization", "Bearer " + token);
        socket.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString &t) { recibidos << QJsonDocument::fromJson(t.toUtf8()).object(); });
        QObject::connect(&socket, &QWebSocket::connected, [this] { llegoAConectar = true; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { cerrado = true; });
        socket.open(pedido);
        // The test then checks which of the two happened.
        esperarHasta([this] { return abierto() || cerrado; });
    }

    [[nodiscard]] bool abierto() const { return socket.state() == QAbstractSocket::ConnectedState; }

    // The `n`-th object received (0-based), waiting for it; {} if it never comes.
    QJsonObject mensaje(qsizetype n)
    {
        esperarHasta([&] { return recibidos.size() > n || cerrado; });
        return recibidos.value(n);
    }

    void enviar(const QJsonObject &o)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }

    QWebSocket socket;
    QList<QJsonObject> recibidos;
    bool llegoAConectar = false;
    bool cerrado = false;
};

// The service in this process on a free loopback port, with Ana's robot (owned,
// PIN 481516) and Bea's (claimed here), and HTTP helpers.
class ServicioPrueba
{
public:
    explicit ServicioPrueba(Servidor::Opciones opciones)
    {
        red.setProxy(QNetworkProxy::NoProxy);
        opciones.vinculacion.hashRapido = true;
        if (opciones.secretoAdmin.isNull())
            opciones.secretoAdmin = kSecreto;
        if (opciones.musica.carpeta.isEmpty())
            opciones.musica.carpeta = dir.filePath(QStringLiteral("musica"));
        if (!opciones.inicio.isValid())
            opciones.inicio = QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC);
        listo = almacen.abrir(dir.filePath(QStringLiteral("moxel.db")));
        servidor = std::make_unique<Servidor>(almacen, std::move(opciones));
        listo = listo && servidor->vinculacion().sembrarDemo();
        const quint16 puerto = servidor->escuchar(QHostAddress::LocalHost, 0);
        listo = listo && puerto != 0;
        base = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(puerto));
        tokenAna = enviar("POST", QStringLiteral("vinculo/entrar"), R"({"device":"moxel-00c0de","pin":"481516"})")
                       .cuerpo.value("token")
                       .toString()
                       .toLatin1();
        tokenBea = enviar("POST", QStringLiteral("vinculo/reclamar"),
                          R"({"device":"moxel-00d9b4","pin":"246813","email":"bea@example.com"})")
                       .cuerpo.value("token")
                       .toString()
                       .toLatin1();
        listo = listo && !tokenAna.isEmpty() && !tokenBea.isEmpty();
    }
    ServicioPrueba() : ServicioPrueba(Servidor::Opciones{}) {}

    Recibido enviar(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {},
                    const QList<QPair<QByteArray, QByteArray>> &cabeceras = {})
    {
        QNetworkRequest pedido(base.resolved(QUrl(ruta)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        for (const auto &[nombre, valor] : cabeceras)
            pedido.setRawHeader(nombre, valor);
        std::unique_ptr<QNetworkReply> r(red.sendCustomRequest(pedido, metodo, cuerpo));
        if (!esperarHasta([&] { return r->isFinished(); }, 10000))
            return {};
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(r->readAll()).object()};
    }

    // Starts a request and leaves it running, for answers that come later.
    QNetworkReply *empezar(const QString &ruta, const QJsonObject &cuerpo, const QByteArray &secreto = kSecreto)
    {
        QNetworkRequest pedido(base.resolved(QUrl(ruta)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        pedido.setRawHeader("X-Moxel-Admin", secreto);
        return red.post(pedido, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact));
    }

    static Recibido terminar(QNetworkReply *r)
    {
        std::unique_ptr<QNetworkReply> dueno(r);
        if (!esperarHasta([&] { return r->isFinished(); }, 10000))
            return {};
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(r->readAll()).object()};
    }

    Recibido orden(const QJsonObject &cuerpo, const QByteArray &secreto = kSecreto)
    {
        return terminar(empezar(QStringLiteral("admin/orden"), cuerpo, secreto));
    }

    static QList<QPair<QByteArray, QByteArray>> bearer(const QByteArray &token)
    {
        return {{"Authorization", "Bearer " + token}};
    }

    QTemporaryDir dir;
    Almacen almacen;
    std::unique_ptr<Servidor> servidor;
    QNetworkAccessManager red;
    QUrl base;
    QByteArray tokenAna;
    QByteArray tokenBea;
    bool listo = false;
};
