/*
 * Decides who may link a PC to a robot and hands out the tokens that prove it. The public calls
 * first turn the typed name into a stored robot id, then check owner, locks and limits, and only
 * then do the slow hashing. Claiming, signing in and resetting end in a transaction that stores
 * the owner's data and the new token together, so a failure leaves neither. PIN failures are
 * counted in the owner's record, while codes sent and wrong codes are counted as dated attempts in
 * a sliding window. Later requests are admitted by hashing the bearer tokens they carry.
 */
#include "vinculacion.h"

#include "agenda/agenda.h"
#include "almacen/almacen.h"
#include "personales/demo_personal.h"
#include "reglas.h"
#include "secretos.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sodium.h>

#include <cstdio>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

const QString kCodigoEnviado = QStringLiteral("codigo");
const QString kCodigoErrado = QStringLiteral("fallo_codigo");

Respuesta bloqueado(qint64 segundos) { return fallo(429, "bloqueado", {{clave("segundos"), segundos}}); }

// Whole minutes read as minutes, the rest as seconds: 900 gives "15 min", 90 gives "90 s" and 0
// gives "0 s".
QString duracion(qint64 segundos)
{
    if (segundos > 0 && segundos % 60 == 0)
        return QStringLiteral("%1 min").arg(segundos / 60);
    return QStringLiteral("%1 s").arg(segundos);
}

} // namespace

Vinculacion::Vinculacion(Almacen &almacen) : Vinculacion(almacen, Opciones{}) {}

Vinculacion::Vinculacion(Almacen &almacen, Opciones opciones) : m_almacen(almacen), m_opciones(std::move(opciones))
{
    // Idempotent; main() already checked that it works.
    [[maybe_unused]] const int listo = sodium_init();
}

qint64 Vinculacion::ahora() const { return m_opciones.reloj ? m_opciones.reloj() : QDateTime::currentSecsSinceEpoch(); }

void Vinculacion::registrar(const QString &linea) const
{
    if (m_opciones.registro) {
        m_opciones.registro(linea);
        return;
    }
    std::fprintf(stderr, "%s\n", linea.toUtf8().constData());
    std::fflush(stderr);
}

Respuesta Vinculacion::interno() const
{
    // The client only learns that it failed; whoever runs the service needs the reason.
    registrar(QStringLiteral("moxel_service: error de base de datos: %1").arg(m_almacen.ultimoError()));
    return fallo(500, "interno");
}

std::optional<QString> Vinculacion::buscarRobot(const QString &tecleado) const
{
    static const QRegularExpression canonico(QStringLiteral("^moxel-[0-9a-f]{6}$"));
    static const QRegularExpression corto(QStringLiteral("^[0-9a-f]{4,6}$"));

    // Ids are matched in lower case, so " MOXEL-00D9B4 " is found as "moxel-00d9b4". A full id
    // that is not stored still goes on to the search by ending, with its prefix cut off.
    const QString t = tecleado.trimmed().toLower();
    if (canonico.match(t).hasMatch() && m_almacen.existeRobot(t))
        return t;
    const QString resto = t.startsWith(QLatin1String("moxel-")) ? t.mid(6) : t;
    if (!corto.match(resto).hasMatch())
        return std::nullopt;
    const QStringList ids = m_almacen.robotsQueTerminanEn(resto);
    // No match and several matches give the same empty result, so an ambiguous ending never picks
    // a robot by chance.
    if (ids.size() != 1)
        return std::nullopt;
    return ids.first();
}

std::optional<Respuesta> Vinculacion::resolver(const QString &device, QString &id) const
{
    if (device.trimmed().isEmpty())
        return fallo(400, "device");
    const auto encontrado = buscarRobot(device);
    if (!encontrado)
        return fallo(404, "no_existe");
    // `id` is written only on success; callers must return the response, if there is one, before
    // using it.
    id = *encontrado;
    return std::nullopt;
}

// Only the token's hash is stored, so the returned text is the one chance to give it to the PC.
// Callers open a transaction first and roll it back when this returns empty.
QString Vinculacion::emitirToken(const QString &robot, const QString &telefono)
{
    const QByteArray token = nuevoToken();
    // The phone label is free text from the client; keep a runaway one out of the table.
    if (!m_almacen.guardarToken(hashToken(token), robot, telefono.left(200), ahora()))
        return {};
    return QString::fromLatin1(token);
}

qint64 Vinculacion::esperaLimite(const QString &robot, const QString &tipo, int maximo, qint64 t) const
{
    // The list has to come oldest first. With `maximo` 3, attempts at 100, 500 and 900 and t =
    // 1000, the entry at index 0 decides: 100 + 3600 - 1000 = 2700 seconds to wait.
    const QList<qint64> veces = m_almacen.intentos(robot, tipo, t - kVentanaLimite + 1);
    if (veces.size() < maximo)
        return 0;
    // Room comes back when the oldest of the last `maximo` leaves the window.
    return veces.at(veces.size() - maximo) + kVentanaLimite - t;
}

// A failed write is only logged, so the caller's answer to the client does not change.
void Vinculacion::anotar(const QString &robot, const QString &tipo, qint64 t)
{
    if (!m_almacen.anotarIntento(robot, tipo, t, t - kVentanaLimite))
        registrar(QStringLiteral("moxel_service: error de base de datos: %1").arg(m_almacen.ultimoError()));
}

bool Vinculacion::autorizado(const Cabeceras &cabeceras, const QString &robot) const
{
    return pcAutorizado(cabeceras, robot).has_value();
}

std::optional<QString> Vinculacion::pcAutorizado(const Cabeceras &cabeceras, const QString &robot) const
{
    static const QByteArray prefijo("bearer ");
    for (const auto &[nombre, valor] : cabeceras) {
        // The first Authorization header decides the outcome; later ones are not read, even when
        // it holds no live token.
        if (nombre.compare("authorization", Qt::CaseInsensitive) != 0)
            continue;
        if (valor.size() <= prefijo.size() || valor.left(prefijo.size()).compare(prefijo, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QList<QByteArray> tokens = valor.mid(prefijo.size()).split(',');
        // Bounded so one request cannot make us hash an arbitrary number of strings.
        if (tokens.size() > 64)
            return std::nullopt;
        for (const QByteArray &t : tokens) {
            // Spaces around a token and empty pieces, as in "T1, ,T2", are tolerated, but the
            // empty pieces still count towards the 64.
            const QByteArray limpio = t.trimmed();
            if (limpio.isEmpty())
                continue;
            if (auto telefono = m_almacen.telefonoDeToken(hashToken(limpio), robot))
                return telefono;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// A robot without an owner is a normal answer here, with "dueno" false and an empty "email". The
// address leaves only in masked form.
Respuesta Vinculacion::estado(const QString &device)
{
    QString id;
    if (auto r = resolver(device, id))
        return *r;
    const auto dueno = m_almacen.dueno(id);
    return {200,
            QJsonObject{{clave("device"), id},
                        {clave("dueno"), dueno.has_value()},
                        {clave("email"), dueno ? enmascararEmail(dueno->email) : QString()}}};
}

Respuesta Vinculacion::reclamar(const QString &device, const QString &pin, const QString &email,
                                const QString &telefono)
{
    QString id;
    if (auto r = resolver(device, id))
        return *r;
    if (m_almacen.dueno(id))
        return fallo(409, "tiene_dueno");
    if (pinDebil(pin))
        return fallo(400, "pin_debil");
    if (!emailPlausible(email))
        return fallo(400, "email");

    // The slow hash comes after the cheap checks, so a refused request does not pay for it, and
    // before empezar, so no transaction stays open while it runs.
    const QString hash = hashSecreto(pin, m_opciones.hashRapido);
    if (hash.isEmpty() || !m_almacen.empezar())
        return interno();
    // crearDueno fails if another claim got there first.
    if (!m_almacen.crearDueno(id, {hash, email, 0, 0})) {
        // After the rollback the owner is read again to tell a lost race (409) from a database
        // failure (500).
        m_almacen.deshacer();
        return m_almacen.dueno(id) ? fallo(409, "tiene_dueno") : interno();
    }
    // The token belongs to the same transaction as the owner: if it cannot be stored, the claim is
    // undone too, and the robot is not left owned with no PC linked to it.
    const QString token = emitirToken(id, telefono);
    if (token.isEmpty() || !m_almacen.confirmar()) {
        m_almacen.deshacer();
        return interno();
    }
    return {200, QJsonObject{{clave("ok"), true}, {clave("device"), id}, {clave("token"), token}}};
}

Respuesta Vinculacion::entrar(const QString &device, const QString &pin, const QString &telefono)
{
    QString id;
    if (auto r = resolver(device, id))
        return *r;
    auto dueno = m_almacen.dueno(id);
    if (!dueno)
        return fallo(409, "sin_dueno");

    const qint64 t = ahora();
    // Checked before the PIN, so during a lock-out even the right PIN is refused, and tries made
    // then neither count nor extend the lock.
    if (dueno->bloqueadoHasta > t)
        return bloqueado(dueno->bloqueadoHasta - t);
    // These changes live in memory until one of the branches below writes the record, whether the
    // PIN turns out right or wrong.
    if (dueno->bloqueadoHasta != 0) {
        // A served lock-out starts a fresh round of tries.
        dueno->bloqueadoHasta = 0;
        dueno->intentosFallidos = 0;
    }

    if (!verificarSecreto(dueno->pinHash, pin)) {
        dueno->intentosFallidos += 1;
        // With kIntentosPin at 5, the fourth wrong PIN answers "quedan" 1 and the fifth locks for
        // 900 seconds. The counter returns to 0 with the lock, which takes over from it.
        if (dueno->intentosFallidos >= kIntentosPin) {
            dueno->intentosFallidos = 0;
            dueno->bloqueadoHasta = t + kBloqueo;
            m_almacen.actualizarDueno(id, *dueno);
            return bloqueado(kBloqueo);
        }
        m_almacen.actualizarDueno(id, *dueno);
        return fallo(401, "pin", {{clave("quedan"), kIntentosPin - dueno->intentosFallidos}});
    }

    if (!m_almacen.empezar())
        return interno();
    dueno->intentosFallidos = 0;
    // An empty token stands for a failure of either write, so the one check below covers both.
    const QString token = m_almacen.actualizarDueno(id, *dueno) ? emitirToken(id, telefono) : QString();
    if (token.isEmpty() || !m_almacen.confirmar()) {
        m_almacen.deshacer();
        return interno();
    }
    return {200, QJsonObject{{clave("ok"), true}, {clave("device"), id}, {clave("token"), token}}};
}

Respuesta Vinculacion::recuperar(const QString &device)
{
    QString id;
    if (auto r = resolver(device, id))
        return *r;
    const auto dueno = m_almacen.dueno(id);
    if (!dueno)
        return fallo(409, "sin_dueno");
    const qint64 t = ahora();
    // A wait of 0 means there is room and skips the branch. With kCodigosPorHora at 3, the fourth
    // request within an hour is refused.
    if (const qint64 espera = esperaLimite(id, kCodigoEnviado, kCodigosPorHora, t))
        return bloqueado(espera);

    const QString codigo = nuevoCodigo();
    const QString hash = hashSecreto(codigo, m_opciones.hashRapido);
    // Asking again replaces the pending code, so only the latest e-mail works.
    if (hash.isEmpty() || !m_almacen.guardarCodigo(id, {hash, t + m_opciones.vidaCodigo, kIntentosCodigo}))
        return interno();
    // Counted only once the code is stored, so a database failure does not use up one of the
    // hour's codes.
    anotar(id, kCodigoEnviado, t);
    // The local service has no mail server; whoever runs it reads the code here.
    registrar(QStringLiteral("moxel_service: código de recuperación para %1: %2 (vence en %3)")
                  .arg(id, codigo, duracion(m_opciones.vidaCodigo)));
    return {200, QJsonObject{{clave("ok"), true}, {clave("email"), enmascararEmail(dueno->email)}}};
}

// The checks run from the widest to the narrowest: PIN lock, wrong codes in the last hour, the
// pending code's tries and expiry, the new PIN's strength, and last the code itself. Only a wrong
// code uses up a try.
Respuesta Vinculacion::restablecer(const QString &device, const QString &codigo, const QString &pin,
                                   const QString &telefono)
{
    QString id;
    if (auto r = resolver(device, id))
        return *r;
    auto dueno = m_almacen.dueno(id);
    if (!dueno)
        return fallo(409, "sin_dueno");
    // A locked PIN is not a way around the code's limits, nor the code a way around it.
    const qint64 t = ahora();
    if (dueno->bloqueadoHasta > t)
        return bloqueado(dueno->bloqueadoHasta - t);
    if (const qint64 espera = esperaLimite(id, kCodigoErrado, kFallosCodigoPorHora, t))
        return bloqueado(espera);
    auto pendiente = m_almacen.codigo(id);
    // A code that was never asked for, already used or out of tries gets the same answer, with 0
    // left.
    if (!pendiente || pendiente->quedan <= 0)
        return fallo(400, "codigo", {{clave("quedan"), 0}});
    // The limit itself is already too late: a code made at 1000 with a life of 900 works through
    // 1899 and has expired at 1900.
    if (t >= pendiente->vence) {
        m_almacen.borrarCodigo(id);
        return fallo(410, "codigo_vencido");
    }
    // Checked before the code so that a weak choice costs the person no try.
    if (pinDebil(pin))
        return fallo(400, "pin_debil");
    if (!verificarSecreto(pendiente->hash, codigo)) {
        // Noted before the limit is asked again, so this failure counts: the fifth wrong code
        // within an hour is itself answered with 429 and removes the pending code.
        anotar(id, kCodigoErrado, t);
        if (const qint64 espera = esperaLimite(id, kCodigoErrado, kFallosCodigoPorHora, t)) {
            m_almacen.borrarCodigo(id);
            return bloqueado(espera);
        }
        // Only the number of tries changes; the hash and expiry are written back as they were, so
        // a wrong guess does not prolong the code.
        pendiente->quedan -= 1;
        if (pendiente->quedan <= 0)
            m_almacen.borrarCodigo(id);
        else
            m_almacen.guardarCodigo(id, *pendiente);
        return fallo(401, "codigo", {{clave("quedan"), pendiente->quedan}});
    }

    const QString hash = hashSecreto(pin, m_opciones.hashRapido);
    if (hash.isEmpty() || !m_almacen.empezar())
        return interno();
    dueno->pinHash = hash;
    dueno->intentosFallidos = 0;
    dueno->bloqueadoHasta = 0;
    // A new PIN means whoever knew the old one (or holds a PC linked with it) is out.
    bool ok = m_almacen.actualizarDueno(id, *dueno) && m_almacen.borrarCodigo(id) && m_almacen.revocarTokens(id)
        && m_almacen.olvidarIntentos(id, kCodigoErrado);
    // Must come after revocarTokens, which would otherwise revoke this new token along with the
    // old ones.
    const QString token = ok ? emitirToken(id, telefono) : QString();
    if (token.isEmpty() || !m_almacen.confirmar()) {
        m_almacen.deshacer();
        return interno();
    }
    return {200, QJsonObject{{clave("ok"), true}, {clave("device"), id}, {clave("token"), token}}};
}

// Each later step puts its own call before `&& ok`, so it runs even when an earlier one failed,
// while the result still reports that failure.
bool Vinculacion::sembrarDemo()
{
    bool ok = true;
    if (!m_almacen.existeRobot(QStringLiteral("moxel-00d9b4")))
        ok = m_almacen.agregarRobot(QStringLiteral("moxel-00d9b4"), QStringLiteral("Moxel"));
    const QString ana = QStringLiteral("moxel-00c0de");
    if (!m_almacen.existeRobot(ana)) {
        const QString hashPin = hashSecreto(QStringLiteral("481516"), m_opciones.hashRapido);
        ok = m_almacen.agregarRobot(ana, QStringLiteral("Moxel de Ana"))
            && m_almacen.crearDueno(ana, {hashPin, QStringLiteral("ana@example.com"), 0, 0})
            && m_almacen.guardarNombreDueno(ana, QStringLiteral("Ana")) && ok;
    }
    // Something for the PC's delete panel to delete.
    ok = m_almacen.sembrarPorBorrar(QStringLiteral("moxel-00d9b4")) && m_almacen.sembrarPorBorrar(ana) && ok;
    ok = Agenda::sembrarDemo(m_almacen, ana, ahora()) && ok;
    ok = sembrarPersonalesDemo(m_almacen, *this, ana) && ok;
    return ok;
}
