#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

// A D-Bus bus of the test's own (dbus-daemon with a minimal configuration: no service
// activation, so nothing of the machine's ever starts on it), and a thread in which the
// fake services live. Those must not share the test's thread: the code under test makes
// blocking calls, and a service in the same thread could not answer them.
class BusPrivado
{
public:
    BusPrivado()
    {
        const QString programa = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (programa.isEmpty())
            return;
        const QString config = _dir.filePath(QStringLiteral("bus.conf"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:dir="
                + _dir.path().toUtf8()
                + "</listen><auth>EXTERNAL</auth>"
                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        f.close();
        _daemon.start(programa,
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        // The address line is the daemon's sign that it listens.
        while (_daemon.waitForReadyRead(10000) && !_daemon.canReadLine()) {}
        _direccion = QString::fromUtf8(_daemon.readLine()).trimmed();
        _hilo.start();
    }

    ~BusPrivado()
    {
        // Destroyed in their own thread, as the thread ends.
        for (QObject *o : std::as_const(_objetos))
            o->deleteLater();
        _hilo.quit();
        _hilo.wait();
        for (const QString &n : std::as_const(_conexiones))
            QDBusConnection::disconnectFromBus(n);
        _daemon.kill();
        _daemon.waitForFinished();
    }

    [[nodiscard]] bool listo() const { return !_direccion.isEmpty(); }
    [[nodiscard]] QString direccion() const { return _direccion; }

    // A new connection of its own (a bus name can only be owned by one connection per
    // object path, so every fake service takes one).
    [[nodiscard]] QDBusConnection conectar(const QString &nombre)
    {
        _conexiones << nombre;
        return QDBusConnection::connectToBus(_direccion, nombre);
    }

    // Takes `objeto`, moves it into the services' thread and offers it on its own
    // connection.
    bool ofrecer(QObject *objeto, const QString &servicio, const QString &ruta)
    {
        _objetos << objeto;
        objeto->moveToThread(&_hilo);
        QDBusConnection c = conectar(servicio + ruta);
        return c.isConnected()
            && c.registerObject(ruta, objeto, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
            && c.registerService(servicio);
    }

    // Several objects under one name on one connection.
    bool ofrecer(const QList<std::pair<QObject *, QString>> &objetos, const QString &servicio)
    {
        QDBusConnection c = conectar(servicio);
        for (const auto &[objeto, ruta] : objetos) {
            _objetos << objeto;
            objeto->moveToThread(&_hilo);
            if (!c.registerObject(ruta, objeto, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties))
                return false;
        }
        return c.isConnected() && c.registerService(servicio);
    }

private:
    QTemporaryDir _dir;
    QProcess _daemon;
    QString _direccion;
    QThread _hilo;
    QStringList _conexiones;
    QList<QObject *> _objetos; // owned; they live in `_hilo`
};
