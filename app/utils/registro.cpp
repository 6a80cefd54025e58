#include "registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

Q_LOGGING_CATEGORY(lcMoxel, "moxel")

namespace registro {
namespace {

constexpr qint64 kTamanoMaximo = 1024 * 1024;

QMutex g_mutex;
QFile *g_archivo = nullptr;

void rotarSiHaceFalta()
{
    if (!g_archivo || g_archivo->size() < kTamanoMaximo)
        return;
    const QString ruta = g_archivo->fileName();
    g_archivo->close();
    QFile::remove(ruta + QStringLiteral(".1"));
    QFile::rename(ruta, ruta + QStringLiteral(".1"));
    g_archivo->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void manejador(QtMsgType tipo, const QMessageLogContext &, const QString &mensaje)
{
    const QByteArray linea = sinSecretos(mensaje).toUtf8() + '\n';
    QMutexLocker lock(&g_mutex);
    std::fwrite(linea.constData(), 1, size_t(linea.size()), stderr);
    std::fflush(stderr);
    if (g_archivo && g_archivo->isOpen()) {
        g_archivo->write(linea);
        g_archivo->flush();
        rotarSiHaceFalta();
    }
    if (tipo == QtFatalMsg)
        std::abort();
}

} // namespace

QString rutaArchivo()
{
#ifdef Q_OS_WIN
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/state");
#endif
    return base + QStringLiteral("/Moxel/moxel.log");
}

QString sinSecretos(const QString &linea)
{
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[^\\s\"']+"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression miembro(QStringLiteral("(\"token\"\\s*:\\s*\")[^\"]*"));
    QString limpio = linea;
    limpio.replace(bearer, QStringLiteral("\\1***"));
    limpio.replace(miembro, QStringLiteral("\\1***"));
    return limpio;
}

void instalar()
{
    const QString ruta = rutaArchivo();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    static QFile archivo(ruta);
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        g_archivo = &archivo;
    qInstallMessageHandler(manejador);
}

} // namespace registro
