#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Persistence for the service: robots, their owners, pending recovery codes,
// link tokens and per-robot settings, all in one SQLite file. Every value that
// comes from a request is bound as a parameter, never spliced into SQL.
class Almacen
{
public:
    struct Dueno
    {
        QString pinHash;
        QString email;
        int intentosFallidos = 0;
        qint64 bloqueadoHasta = 0;
    };

    struct Codigo
    {
        QString hash;
        qint64 vence = 0;
        int quedan = 0;
    };

    struct Config
    {
        QString city;
        QString country = QStringLiteral("colombia");
    };

    struct ModoNino
    {
        bool activo = false;
        QString nombre;
        int edad = 0;
    };

    // One item the robot may offer to delete ("elegir_borrar"): a finance entry ("fin"),
    // a mail notice ("correo") or a reminder.
    struct PorBorrar
    {
        QString id;
        QString dom;
        QString label;
        QString cuando;
    };

    static constexpr int kAvisoMinDefecto = 10;

    Almacen();
    ~Almacen();
    Almacen(const Almacen &) = delete;
    Almacen &operator=(const Almacen &) = delete;

    // Opens (creating if needed) the database at `ruta` and brings the schema up to date.
    [[nodiscard]] bool abrir(const QString &ruta, QString *error = nullptr);
    [[nodiscard]] QString ultimoError() const { return m_error; }
    // The database connection's name, for the areas that keep their own tables in the
    // same file.
    [[nodiscard]] QString conexion() const { return m_conexion; }

    bool agregarRobot(const QString &id, const QString &nombre);
    [[nodiscard]] bool existeRobot(const QString &id) const;
    [[nodiscard]] QStringList robotsQueTerminanEn(const QString &sufijo) const;

    [[nodiscard]] std::optional<Dueno> dueno(const QString &robot) const;
    // Fails when the robot already has an owner, so two racing claims cannot both win.
    bool crearDueno(const QString &robot, const Dueno &dueno);
    bool actualizarDueno(const QString &robot, const Dueno &dueno);

    [[nodiscard]] std::optional<Codigo> codigo(const QString &robot) const;
    bool guardarCodigo(const QString &robot, const Codigo &codigo);
    bool borrarCodigo(const QString &robot);

    // Moments (seconds) at which `robot` used up something limited per hour, such as a
    // recovery code sent or a wrong one typed. Stored, so a restart resets no limit.
    bool anotarIntento(const QString &robot, const QString &tipo, qint64 cuando, qint64 olvidarAntes);
    // Those at or after `desde`, oldest first.
    [[nodiscard]] QList<qint64> intentos(const QString &robot, const QString &tipo, qint64 desde) const;
    bool olvidarIntentos(const QString &robot, const QString &tipo);

    bool guardarToken(const QByteArray &hash, const QString &robot, const QString &telefono, qint64 creado);
    bool revocarTokens(const QString &robot);
    [[nodiscard]] bool tokenVivo(const QByteArray &hash, const QString &robot) const;
    // The "telefono" the token was issued to (the PC's name); none when it is not live.
    [[nodiscard]] std::optional<QString> telefonoDeToken(const QByteArray &hash, const QString &robot) const;

    [[nodiscard]] QString nombreRobot(const QString &id) const;
    // "" when nobody gave the owner a name; linking asks for an e-mail, not a name.
    [[nodiscard]] QString nombreDueno(const QString &robot) const;
    bool guardarNombreDueno(const QString &robot, const QString &nombre);

    // Per-robot settings the PC reads and writes (almacen_ajustes.cpp). Each getter
    // answers the default when nothing was stored.
    [[nodiscard]] Config config(const QString &robot) const;
    // An absent `city` keeps the stored one: the PC only sends it when it has one.
    bool guardarConfig(const QString &robot, const QString &country, const std::optional<QString> &city);
    [[nodiscard]] QStringList temas(const QString &robot) const;
    bool guardarTemas(const QString &robot, const QStringList &temas);
    [[nodiscard]] ModoNino modoNino(const QString &robot) const;
    bool guardarModoNino(const QString &robot, const ModoNino &modo);
    // Puts `robots` together in a new group, taking each out of any earlier one.
    bool guardarGrupo(const QStringList &robots);
    // The robots grouped with `robot` (itself included), sorted; empty when none.
    [[nodiscard]] QStringList grupo(const QString &robot) const;
    [[nodiscard]] int avisoMin(const QString &robot) const;
    bool guardarAvisoMin(const QString &robot, int minutos);

    // Items waiting to be deleted (almacen_borrar.cpp), in the order they were added.
    [[nodiscard]] QList<PorBorrar> porBorrar(const QString &robot) const;
    // Gives `robot` the demo items when it has none left.
    bool sembrarPorBorrar(const QString &robot);
    // How many of `ids` were there and are gone now; none when the store failed.
    [[nodiscard]] std::optional<int> borrarElegidos(const QString &robot, const QStringList &ids);

    // The connection, for the stores of each area that keep their own tables here.
    [[nodiscard]] QSqlDatabase db() const { return QSqlDatabase::database(m_conexion); }
    // Image requests (almacen_imagen.cpp): when, the answer's status, sizes and time taken.
    bool anotarImagen(qint64 cuando, int estado, qint64 largoPrompt, qint64 bytes, qint64 ms);
    [[nodiscard]] QList<int> estadosImagen() const;

    bool empezar();
    bool confirmar();
    void deshacer();

private:
    bool crearEsquema();

    QString m_conexion;
    mutable QString m_error;
};
