/*
 * Draws an image by running an external program, one at a time: the prompt goes to its standard
 * input and a PNG is read from its output. generar starts it and returns; the process's signals,
 * the time limit or cancelar then lead to terminar, which logs the outcome, clears the state and
 * calls the waiting callback. A set m_proceso means busy. Everything relies on Qt's event loop, so
 * the signals and the timer arrive between other work.
 */
#include "imagen_ia.h"

#include "almacen/almacen.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

namespace {

ImagenIa::Resultado json(int estado, const QJsonObject &o)
{
    return {estado, QJsonDocument(o).toJson(QJsonDocument::Compact), "application/json"};
}

ImagenIa::Resultado error(int estado, const char *codigo)
{
    return json(estado, {{QStringLiteral("error"), QString::fromLatin1(codigo)}});
}

// Only the eight-byte PNG signature is compared; the rest of the image is not decoded.
bool esPng(const QByteArray &bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }

} // namespace

ImagenIa::ImagenIa(Almacen &almacen, Opciones opciones) : m_almacen(almacen), m_opciones(std::move(opciones))
{
    m_limite.setSingleShot(true);
    QObject::connect(&m_limite, &QTimer::timeout, [this] {
        // Only marks and kills. The answer comes from alTerminar once the process has ended, and
        // this flag makes it 504.
        m_vencio = true;
        terminarGrupo();
    });
}

ImagenIa::~ImagenIa()
{
    if (m_proceso) {
        // Signals are cut first, so that the kill cannot call back into an object being destroyed.
        // The waiting callback is not called.
        m_proceso->disconnect();
        terminarGrupo();
        m_proceso->waitForFinished(1000);
        delete m_proceso;
    }
}

void ImagenIa::terminarGrupo()
{
#ifdef Q_OS_UNIX
    // A negative id signals the whole process group. The test for above 0 matters: with 0, kill
    // would hit this service's own group.
    if (m_grupo > 0)
        ::kill(-pid_t(m_grupo), SIGKILL);
#endif
    if (m_proceso)
        m_proceso->kill();
}

ImagenIa::Resultado ImagenIa::salud() const
{
    if (m_opciones.programa.isEmpty())
        return error(503, "sin_modelo");
    return json(200,
                {{QStringLiteral("ok"), true}, {QStringLiteral("modelo"), QFileInfo(m_opciones.programa).fileName()}});
}

// The size is checked before parsing, so an oversized body costs no JSON work. The prompt is
// filled in even when it is refused, letting generar log its length; the busy check comes last, so
// a bad request gets 400 even during a drawing.
std::optional<ImagenIa::Resultado> ImagenIa::rechazo(const QByteArray &cuerpo, QString &prompt) const
{
    if (cuerpo.size() > kCuerpoMaximo)
        return error(413, "demasiado_grande");
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &e);
    prompt = doc.object().value(QStringLiteral("prompt")).toString();
    if (e.error != QJsonParseError::NoError || !doc.isObject() || prompt.trimmed().isEmpty()
        || prompt.size() > kPromptMaximo)
        return error(400, "prompt");
    if (m_opciones.programa.isEmpty())
        return error(503, "sin_modelo");
    if (m_proceso)
        return error(503, "ocupado");
    return std::nullopt;
}

// A refusal is logged and answered before this returns 0; otherwise the callback comes later and
// the result is the turn number that cancelar expects.
quint64 ImagenIa::generar(const QByteArray &cuerpo, Listo listo)
{
    QString prompt;
    if (const auto r = rechazo(cuerpo, prompt)) {
        anotar(*r, prompt.size(), 0);
        listo(*r);
        return 0;
    }
    m_listo = std::move(listo);
    m_salida.clear();
    m_desbordo = m_vencio = false;
    m_largoPrompt = prompt.size();
    m_reloj.start();
    // No shell and no arguments: the prompt reaches the program only as data.
    m_proceso = new QProcess;
    m_proceso->setProgram(m_opciones.programa);
    m_proceso->setProcessChannelMode(QProcess::SeparateChannels);
    m_proceso->setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // Its own group, so that ending the drawing also ends whatever the program started.
    m_proceso->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    QObject::connect(m_proceso, &QProcess::readyReadStandardOutput, m_proceso, [this] { leerSalida(); });
    QObject::connect(m_proceso, &QProcess::finished, m_proceso,
                     [this](int codigo, QProcess::ExitStatus estado) { alTerminar(codigo, estado); });
    QObject::connect(m_proceso, &QProcess::errorOccurred, m_proceso, [this](QProcess::ProcessError falla) {
        if (falla == QProcess::FailedToStart)
            terminar(error(502, "generador"));
    });
    m_proceso->start();
    m_grupo = m_proceso->processId();
    m_proceso->write(prompt.toUtf8());
    // Closing the input lets the program see the end of the prompt; one that reads to the end
    // would otherwise wait until the time limit.
    m_proceso->closeWriteChannel();
    m_limite.start(m_opciones.limite);
    return ++m_turno;
}

void ImagenIa::cancelar(quint64 turno)
{
    // A late cancel from an earlier request must not stop the drawing now running, so the turn has
    // to match.
    if (!m_proceso || turno != m_turno)
        return;
    // Cleared so that terminar still logs the 499 but calls nobody.
    m_listo = nullptr;
    m_proceso->disconnect();
    terminarGrupo();
    m_proceso->waitForFinished(1000);
    // 499, as web servers note a request whose client closed it first.
    terminar(error(499, "cliente"));
}

void ImagenIa::leerSalida()
{
    m_salida += m_proceso->readAllStandardOutput();
    if (m_salida.size() > kSalidaMaxima && !m_desbordo) {
        m_desbordo = true;
        // What was read is dropped at once to free the memory; the flag keeps the verdict.
        m_salida.clear();
        terminarGrupo();
    }
}

void ImagenIa::alTerminar(int codigo, QProcess::ExitStatus estado)
{
    if (!m_desbordo)
        m_salida += m_proceso->readAllStandardOutput();
    // The order of the checks decides the answer: a process killed for time or size also ends
    // abnormally, and would be reported as "generador" if that were tested first.
    if (m_vencio)
        return terminar(error(504, "tiempo"));
    if (m_desbordo || m_salida.size() > kSalidaMaxima)
        return terminar(error(502, "demasiado_grande"));
    if (estado != QProcess::NormalExit || codigo != 0 || !esPng(m_salida))
        return terminar(error(502, "generador"));
    terminar({200, m_salida, "image/png"});
}

void ImagenIa::anotar(const Resultado &r, qsizetype largoPrompt, qint64 ms)
{
    // The prompt's length, not its words: the log is for load and failures.
    m_almacen.anotarImagen(QDateTime::currentSecsSinceEpoch(), r.estado, largoPrompt,
                           r.estado == 200 ? r.cuerpo.size() : 0, ms);
}

// Every started drawing that ends while this object lives passes through here.
void ImagenIa::terminar(const Resultado &r)
{
    m_limite.stop();
    // Helpers the program left behind go with it.
#ifdef Q_OS_UNIX
    if (m_grupo > 0)
        ::kill(-pid_t(m_grupo), SIGKILL);
#endif
    m_grupo = 0;
    if (m_proceso) {
        m_proceso->disconnect();
        // Not deleted directly, because this may be running inside one of the process's own
        // signals.
        m_proceso->deleteLater();
        m_proceso = nullptr;
    }
    anotar(r, m_largoPrompt, m_reloj.elapsed());
    m_salida.clear();
    // Called last, with the callback taken out and m_proceso already null, so it may start a new
    // drawing from within.
    if (Listo listo = std::exchange(m_listo, nullptr))
        listo(r);
}
