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

    Almacen();
    ~Almacen();
    Almacen(const Almacen &) = delete;
    Almacen &operator=(const Almacen &) = delete;

    // Opens (creating if needed) the database at `ruta` and brings the schema up to date.
    [[nodiscard]] bool abrir(const QString &ruta, QString *error = nullptr);
    [[nodiscard]] QString ultimoError() const { return m_error; }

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

    bool guardarToken(const QByteArray &hash, const QString &robot, const QString &telefono,
                      qint64 creado);
    bool revocarTokens(const QString &robot);
    [[nodiscard]] bool tokenVivo(const QByteArray &hash, const QString &robot) const;

    [[nodiscard]] Config config(const QString &robot) const;

    bool empezar();
    bool confirmar();
    void deshacer();

private:
    bool crearEsquema();

    QString m_conexion;
    mutable QString m_error;
};
