#pragma once

#include "http/respuesta.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

class EnlacePc;
class Ordenes;
class QHostAddress;
class Vinculacion;

// The service's admin side: whoever runs it may order a robot's PC about and see its
// media state. A request counts as theirs when it comes from this machine and shows
// the secret from a file only their user can read.
class Admin
{
public:
    static constexpr const char *kCabecera = "X-Moxel-Admin";
    static constexpr const char *kArchivo = "admin-secreto";

    Admin(QByteArray secreto, const Vinculacion &vinculacion, EnlacePc &enlace, Ordenes &ordenes);

    // Reads DATADIR/admin-secreto, first creating it (mode 0600, 32 random bytes as
    // 64 hex digits) when it does not exist. Empty, with `error` set, on failure.
    [[nodiscard]] static QByteArray prepararSecreto(const QString &carpeta, QString *error);
    // Only reads; for the command line, which must not invent a secret.
    [[nodiscard]] static QByteArray leerSecreto(const QString &carpeta, QString *error);
    // Where the service keeps its files when --datos is not given.
    [[nodiscard]] static QString carpetaPorDefecto();
    // Creates the data folder if needed and makes it the user's alone (0700), whatever
    // the umask: it holds PIN hashes, e-mails and the admin secret.
    [[nodiscard]] static bool prepararCarpeta(const QString &carpeta, QString *error);

    [[nodiscard]] bool permitido(const QHostAddress &origen, const Cabeceras &cabeceras) const;

    // Body {"robot"?, "pc"?, "accion", "args"?}; `fin` gets the outcome, maybe much later.
    void orden(const QJsonObject &cuerpo, const std::function<void(const Respuesta &)> &fin);
    [[nodiscard]] Respuesta media(const QString &robot) const;

    // The robot's items waiting to be deleted, as "elegir_borrar" options; an
    // "elegir_borrar" order without "opciones" offers them.
    std::function<QJsonArray(const QString &robot)> opcionesParaBorrar;

    // The robot named by `robot`, or the only one with a PC when it is empty.
    [[nodiscard]] std::optional<Respuesta> elegir(const QJsonValue &robot, QString &id) const;

private:
    QByteArray m_secreto;
    const Vinculacion &m_vinculacion;
    EnlacePc &m_enlace;
    Ordenes &m_ordenes;
};
