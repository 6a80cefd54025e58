/*
 * Uses a lock file to decide whether this is the user's first copy, and lets later copies call
 * that one forward. The constructor tries the lock and listens on a local socket only if it gets
 * it. A later copy's pedirMostrar just connects to that socket: the connection itself is the whole
 * message, and the first copy answers by emitting mostrar.
 */
#include "una_instancia.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// A per-user place: the runtime folder on Linux, the temporary folder elsewhere.
QString carpetaPrivada()
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    QDir().mkpath(carpeta);
    return carpeta;
}

} // namespace

UnaInstancia::UnaInstancia(const QString &nombre, QObject *parent) : QObject(parent)
{
#ifdef Q_OS_WIN
    _ruta = nombre;
#else
    _ruta = carpetaPrivada() + u'/' + nombre;
#endif
    _candado = std::make_unique<QLockFile>(carpetaPrivada() + u'/' + nombre + QStringLiteral(".lock"));
    // Zero means no waiting: a lock already held makes this a later copy at once.
    _primera = _candado->tryLock(0);
    if (!_primera)
        return;
    // A socket left behind by a copy that crashed would block listening.
    QLocalServer::removeServer(_ruta);
    _servidor.setSocketOptions(QLocalServer::UserAccessOption);
    _servidor.listen(_ruta);
    connect(&_servidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = _servidor.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // No data is read; closing here is what ends the second wait in pedirMostrar.
            s->disconnectFromServer();
            Q_EMIT mostrar();
        }
    });
}

void UnaInstancia::pedirMostrar() const
{
    QLocalSocket s;
    s.connectToServer(_ruta);
    if (s.waitForConnected(1000))
        s.waitForDisconnected(1000);
}
