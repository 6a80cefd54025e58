#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A tiny HTTP server on 127.0.0.1 for unit tests: records every request and answers
// what the test scripts, or nothing at all (to exercise deadlines).
class ServidorFalso : public QObject
{
public:
    struct Pedido
    {
        QByteArray metodo;
        QByteArray ruta; // path and query as sent
        QMap<QByteArray, QByteArray> cabeceras; // names in lower case
        QByteArray cuerpo;
    };
    struct Guion
    {
        int status = 200;
        QByteArray cuerpo = "{}";
        bool callar = false; // keep the connection open and never answer
        bool cortar = false; // answer, announce one byte more than the body and keep the connection open
        QByteArray ubicacion; // a "Location" header, for redirects
        QByteArray tipo = "application/json";
        bool retener = false; // keep the answer until the test calls soltar(), to order replies
    };

    ServidorFalso()
    {
        _servidor.listen(QHostAddress::LocalHost, 0);
        connect(&_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = _servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { leer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(_servidor.serverPort()); }

    std::function<Guion(const Pedido &)> responder = [](const Pedido &) { return Guion{}; };
    QList<Pedido> pedidos;

    // Answers held back by `retener`, oldest first.
    [[nodiscard]] qsizetype retenidos() const { return _retenidos.size(); }
    // Sends the `i`-th held answer now; the others keep waiting.
    void soltar(qsizetype i)
    {
        const auto [s, g] = _retenidos.takeAt(i);
        if (s)
            contestar(s, g);
    }

private:
    void leer(QTcpSocket *s)
    {
        QByteArray &buf = _buffers[s];
        buf += s->readAll();
        const qsizetype fin = buf.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        Pedido p;
        const QList<QByteArray> lineas = buf.left(fin).split('\n');
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        p.metodo = primera.value(0);
        p.ruta = primera.value(1);
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const qsizetype dos = lineas[i].indexOf(':');
            if (dos > 0)
                p.cabeceras.insert(lineas[i].left(dos).trimmed().toLower(), lineas[i].mid(dos + 1).trimmed());
        }
        const qsizetype largo = p.cabeceras.value("content-length").toLongLong();
        if (buf.size() < fin + 4 + largo)
            return;
        p.cuerpo = buf.mid(fin + 4, largo);
        _buffers.remove(s);
        pedidos.append(p);
        const Guion g = responder(p);
        if (g.callar)
            return;
        if (g.retener)
            _retenidos.append({s, g});
        else
            contestar(s, g);
    }

    static void contestar(QTcpSocket *s, const Guion &g)
    {
        s->write("HTTP/1.1 " + QByteArray::number(g.status) + " X\r\nContent-Type: " + g.tipo + "\r\n"
                 + (g.ubicacion.isEmpty() ? QByteArray() : "Location: " + g.ubicacion + "\r\n")
                 + "Connection: close\r\nContent-Length: " + QByteArray::number(g.cuerpo.size() + (g.cortar ? 1 : 0))
                 + "\r\n\r\n" + g.cuerpo);
        if (!g.cortar)
            s->disconnectFromHost();
    }

    QTcpServer _servidor;
    QMap<QTcpSocket *, QByteArray> _buffers;
    QList<std::pair<QPointer<QTcpSocket>, Guion>> _retenidos;
};
