#include "gestor_archivos.h"

#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace gestor_archivos {

namespace {

// Long enough for the bus to start a file manager that is not running yet.
constexpr int kPlazoMs = 5000;

} // namespace

bool mostrarElemento(const QDBusConnection &sesion, const QString &ruta)
{
    if (!sesion.isConnected())
        return false;
    const QString uri = QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()).toString(QUrl::FullyEncoded);
    QDBusMessage m =
        QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                       u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    m << QStringList{uri} << QString();
    return sesion.call(m, QDBus::Block, kPlazoMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace gestor_archivos
