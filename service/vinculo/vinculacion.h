#pragma once

#include "http/respuesta.h"

#include <QString>

#include <functional>
#include <optional>

class Almacen;

// Linking a PC to a robot: claiming an unowned robot, signing in with the owner's
// PIN, and getting back in with an e-mailed code when the PIN is forgotten. Each
// success hands the PC a bearer token for that robot.
class Vinculacion
{
public:
    using Reloj = std::function<qint64()>; // seconds since the epoch
    using Registro = std::function<void(const QString &)>;

    struct Opciones
    {
        Reloj reloj; // empty: wall clock
        qint64 vidaCodigo = 15 * 60; // how long a recovery code stays usable
        Registro registro; // empty: stderr; the code goes here instead of an e-mail
        // Argon2 at libsodium's MIN limits instead of INTERACTIVE. Only tests want this:
        // a hash then takes microseconds instead of a tenth of a second.
        bool hashRapido = false;
    };

    static constexpr int kIntentosPin = 5;
    static constexpr qint64 kBloqueo = 15 * 60;
    static constexpr int kIntentosCodigo = 5;
    // Per robot and per sliding hour, whatever codes they were spread over: without
    // these, asking for fresh codes would give six-digit guessing no end.
    static constexpr qint64 kVentanaLimite = 60 * 60;
    static constexpr int kCodigosPorHora = 3;
    static constexpr int kFallosCodigoPorHora = 5;

    // Two overloads rather than a `= {}` default: GCC rejects a defaulted nested
    // aggregate with member initialisers inside its own enclosing class.
    explicit Vinculacion(Almacen &almacen);
    Vinculacion(Almacen &almacen, Opciones opciones);

    // Accepts what a person types: the full id in any case, or its last 4 to 6 hex
    // digits with or without the "moxel-" prefix, as long as that names one robot.
    [[nodiscard]] std::optional<QString> buscarRobot(const QString &tecleado) const;

    [[nodiscard]] Respuesta estado(const QString &device);
    [[nodiscard]] Respuesta reclamar(const QString &device, const QString &pin, const QString &email,
                                     const QString &telefono);
    [[nodiscard]] Respuesta entrar(const QString &device, const QString &pin, const QString &telefono);
    [[nodiscard]] Respuesta recuperar(const QString &device);
    [[nodiscard]] Respuesta restablecer(const QString &device, const QString &codigo, const QString &pin,
                                        const QString &telefono);

    // "Authorization: Bearer T1,T2,..." — a PC linked to several robots sends every
    // token it holds, and one live token of `robot` is enough.
    [[nodiscard]] bool autorizado(const Cabeceras &cabeceras, const QString &robot) const;
    // Like autorizado(), but names the PC: the "telefono" its live token was issued to.
    [[nodiscard]] std::optional<QString> pcAutorizado(const Cabeceras &cabeceras, const QString &robot) const;

    // The two robots a fresh local install shows; leaves existing ones untouched.
    bool sembrarDemo();
    // The service's clock (the one in Opciones, else the wall clock), in seconds.
    [[nodiscard]] qint64 ahora() const;

private:
    // Shared start of every call: a usable device field that names a stored robot.
    [[nodiscard]] std::optional<Respuesta> resolver(const QString &device, QString &id) const;
    [[nodiscard]] QString emitirToken(const QString &robot, const QString &telefono);
    [[nodiscard]] Respuesta interno() const;
    // Seconds until `robot` may spend one more `tipo` (0: now), at most `maximo` a window.
    [[nodiscard]] qint64 esperaLimite(const QString &robot, const QString &tipo, int maximo, qint64 t) const;
    void anotar(const QString &robot, const QString &tipo, qint64 t);
    void registrar(const QString &linea) const;

    Almacen &m_almacen;
    Opciones m_opciones;
};
