/*
 * Reads and writes one keyring entry through QtKeychain jobs wrapped as coroutines. leer and
 * guardar each prepare a job and hand it to terminar, which starts it and waits at most kPlazo;
 * only if it finished do they look at its error and data.
 */
#include "platform/llavero_qt.h"

#include <qt6keychain/keychain.h>

#include <qcorosignal.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kServicio = u"Moxel"_s;
const QString kEntrada = u"llave-vinculo"_s;
// Long enough for the user to answer an unlock prompt; after it the file serves.
constexpr auto kPlazo = 60s;

struct Borrar
{
    // The coroutine can resume from inside the job's own finished signal, where a plain delete
    // would destroy the emitter.
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
using Trabajo = std::unique_ptr<QKeychain::Job, Borrar>;

// False when the keyring never answered; the job then deletes itself whenever it ends.
QCoro::Task<bool> terminar(Trabajo &job)
{
    // Trabajo owns the job, and the callers still read its error and data after it finishes.
    job->setAutoDelete(false);
    job->start();
    const auto fin = co_await qCoro(job.get(), &QKeychain::Job::finished, kPlazo);
    if (fin)
        co_return true;
    // The caller's pointer is null from here on, so after false it must not touch the job.
    job.release()->setAutoDelete(true);
    co_return false;
}

QString motivoDe(const QKeychain::Job &job)
{
    // Never empty for a known error code, because guardar reports success as an empty text.
    return job.errorString().isEmpty() ? u"error %1"_s.arg(int(job.error())) : job.errorString();
}

} // namespace

QCoro::Task<LecturaLlave> LlaveroQt::leer()
{
    auto *lectura = new QKeychain::ReadPasswordJob(kServicio);
    Trabajo job(lectura);
    lectura->setKey(kEntrada);
    if (!co_await terminar(job))
        co_return LecturaLlave{LecturaLlave::Estado::NoDisponible, {}, u"sin respuesta"_s};
    switch (job->error()) {
    case QKeychain::NoError: co_return LecturaLlave{LecturaLlave::Estado::Hallada, lectura->binaryData(), {}};
    // Kept apart from NoDisponible: proteccionConLlavero answers a missing entry by storing a key,
    // and an unavailable keyring by using the file.
    case QKeychain::EntryNotFound: co_return LecturaLlave{LecturaLlave::Estado::Ausente, {}, {}};
    default: co_return LecturaLlave{LecturaLlave::Estado::NoDisponible, {}, motivoDe(*job)};
    }
}

QCoro::Task<QString> LlaveroQt::guardar(QByteArray llave)
{
    auto *escritura = new QKeychain::WritePasswordJob(kServicio);
    Trabajo job(escritura);
    escritura->setKey(kEntrada);
    escritura->setBinaryData(llave);
    if (!co_await terminar(job))
        co_return u"sin respuesta"_s;
    co_return job->error() == QKeychain::NoError ? QString() : motivoDe(*job);
}
