/*
 * Asks the file manager over D-Bus to show an item, and reports whether a normal reply came back.
 */
#include "gestor_archivos.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QUrl>

#include <qcorodbus.h>

using namespace Qt::Literals::StringLiterals;

namespace gestor_archivos {

namespace {

// Long enough for the bus to start a file manager that is not running yet.
constexpr int kPlazoMs = 5000;

} // namespace

QCoro::Task<bool> mostrarElemento(QDBusConnection sesion, QString ruta)
{
    if (!sesion.isConnected())
        co_return false;
    const QString uri = QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()).toString(QUrl::FullyEncoded);
    QDBusMessage m =
        QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                       u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    // ShowItems takes a list of URIs and a startup id; the id is left empty.
    m << QStringList{uri} << QString();
    const QDBusPendingCall llamada = sesion.asyncCall(m, kPlazoMs);
    const QDBusMessage r = co_await llamada;
    // An error reply, which is also how Qt reports the deadline passing, gives false.
    co_return r.type() == QDBusMessage::ReplyMessage;
}

} // namespace gestor_archivos
