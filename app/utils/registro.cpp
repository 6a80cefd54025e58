/*
 * Installs a Qt message handler that writes to stderr and, when it could be opened, to a log file,
 * masking bearer values and "token" members and cutting long lines. instalar() opens the file and
 * publishes it through a shared pointer before installing the handler. One mutex guards that
 * pointer and the output, and the handler rotates the file under the same lock.
 */
#include "registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

Q_LOGGING_CATEGORY(lcCore, "moxel.core")
Q_LOGGING_CATEGORY(lcLink, "moxel.link")
Q_LOGGING_CATEGORY(lcRobot, "moxel.robot")
Q_LOGGING_CATEGORY(lcAgent, "moxel.agent")
Q_LOGGING_CATEGORY(lcWorkspace, "moxel.workspace")
Q_LOGGING_CATEGORY(lcMail, "moxel.mail")
Q_LOGGING_CATEGORY(lcIdeas, "moxel.ideas")
Q_LOGGING_CATEGORY(lcMusic, "moxel.music")
Q_LOGGING_CATEGORY(lcDesktop, "moxel.desktop")
Q_LOGGING_CATEGORY(lcPlatform, "moxel.platform")
Q_LOGGING_CATEGORY(lcPlanner, "moxel.planner")
Q_LOGGING_CATEGORY(lcFinance, "moxel.finance")
Q_LOGGING_CATEGORY(lcIntegraciones, "moxel.integrations")

namespace registro {
namespace {

// In bytes, checked after each write, so a file can pass it by its last line. With three old files
// the logs take about 4 MiB.
constexpr qint64 kTamanoMaximo = 1024 * 1024;
// Older files kept beside the current one ("moxel.log.1" the newest), so that a burst of
// lines does not wipe the history that explains it.
constexpr int kArchivosViejos = 3;

// Also keeps lines from different threads whole. It is not recursive: code that holds it must not
// log through Qt, or the handler would wait for itself.
QMutex g_mutex;
// Null until instalar() opens the file, and again if a later opening fails. It points to a static
// object and owns nothing.
QFile *g_archivo = nullptr;

// Call with g_mutex held.
void rotarSiHaceFalta()
{
    if (!g_archivo || g_archivo->size() < kTamanoMaximo)
        return;
    const QString ruta = g_archivo->fileName();
    g_archivo->close();
    const auto viejo = [&ruta](int n) { return ruta + u'.' + QString::number(n); };
    // Works from the oldest down, because QFile::rename() does not overwrite: ".3" is deleted,
    // ".2" becomes ".3", ".1" becomes ".2", and the current file becomes ".1".
    QFile::remove(viejo(kArchivosViejos));
    for (int n = kArchivosViejos - 1; n >= 1; --n)
        QFile::rename(viejo(n), viejo(n + 1));
    QFile::rename(ruta, viejo(1));
    // If this fails the file stays closed, and the handler's isOpen() check leaves only the
    // terminal output.
    g_archivo->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

char nivel(QtMsgType tipo)
{
    switch (tipo) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'C';
    case QtFatalMsg: return 'F';
    }
    return '?';
}

void manejador(QtMsgType tipo, const QMessageLogContext &, const QString &mensaje)
{
    // The terminal keeps the bare line; the file needs the time to line up with a report.
    const QString limpio = recortada(sinSecretos(mensaje));
    const QByteArray linea = limpio.toUtf8() + '\n';
    QMutexLocker lock(&g_mutex);
    std::fwrite(linea.constData(), 1, size_t(linea.size()), stderr);
    std::fflush(stderr);
    if (g_archivo && g_archivo->isOpen()) {
        // Gets the raw message because lineaDeArchivo() does its own masking and cutting.
        g_archivo->write(lineaDeArchivo(tipo, QDateTime::currentDateTimeUtc(), mensaje));
        g_archivo->flush();
        rotarSiHaceFalta();
    }
    // Comes after both flushes, so the fatal line has left the program's buffers before it ends.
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
    // The prefix is captured and put back, so "Bearer abc" becomes "Bearer ***".
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[^\\s\"']+"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression miembro(QStringLiteral("(\"token\"\\s*:\\s*\")[^\"]*"));
    QString limpio = linea;
    limpio.replace(bearer, QStringLiteral("\\1***"));
    limpio.replace(miembro, QStringLiteral("\\1***"));
    return limpio;
}

QString recortada(const QString &linea)
{
    if (linea.size() <= kLineaMaxima)
        return linea;
    qsizetype corte = kLineaMaxima;
    // Characters outside the basic plane take two UTF-16 units; cutting between them would leave
    // half a character, so the cut moves back by one.
    if (linea.at(corte - 1).isHighSurrogate())
        --corte;
    return linea.left(corte) + QStringLiteral("… (%1 caracteres)").arg(linea.size());
}

QByteArray lineaDeArchivo(QtMsgType tipo, const QDateTime &cuando, const QString &mensaje)
{
    return cuando.toUTC().toString(Qt::ISODateWithMs).toUtf8() + ' ' + nivel(tipo) + ' '
        + recortada(sinSecretos(mensaje)).toUtf8() + '\n';
}

void instalar() { instalar(rutaArchivo()); }

void instalar(const QString &ruta)
{
    // Opening a file does not create its missing folders.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // Lives until the process ends: the handler may still write from static destructors.
    static QFile archivo;
    QMutexLocker lock(&g_mutex);
    // A repeated call moves the log to another path, and a QFile must be closed before it takes a
    // new name.
    if (archivo.isOpen())
        archivo.close();
    archivo.setFileName(ruta);
    g_archivo = archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text) ? &archivo : nullptr;
    lock.unlock();
    qInstallMessageHandler(manejador);
}

} // namespace registro
