/*
 * Guards the admin orders with a secret kept in a file and turns accepted requests into orders for
 * a robot's PC. The data folder has to exist before prepararSecreto runs, and the secret it
 * returns goes to the constructor; permitido then compares request headers with that copy, so a
 * file changed later has no effect on a running Admin. orden and media don't check permission
 * themselves, so callers ask permitido first. Both settle which robot is meant through elegir
 * before they touch the PC link.
 */
#include "admin.h"

#include "ordenes.h"
#include "robots/enlace_pc.h"
#include "vinculo/vinculacion.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QStandardPaths>

#include <sodium.h>

#include <algorithm>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

bool secretoValido(const QByteArray &s)
{
    // Lowercase only, which is what toHex() writes: 32 bytes become 64 digits, and a file retyped
    // in capitals is refused.
    static const QByteArray hex("0123456789abcdef");
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return hex.contains(c); });
}

bool esLocal(const QHostAddress &origen)
{
    bool mapeada = false;
    const quint32 v4 = origen.toIPv4Address(&mapeada);
    return origen.isLoopback() || (mapeada && QHostAddress(v4).isLoopback());
}

} // namespace

// Keeps its own copy of the secret but only references to the other three, which must outlive this
// object.
Admin::Admin(QByteArray secreto, const Vinculacion &vinculacion, EnlacePc &enlace, Ordenes &ordenes)
    : m_secreto(std::move(secreto))
    , m_vinculacion(vinculacion)
    , m_enlace(enlace)
    , m_ordenes(ordenes)
{}

QString Admin::carpetaPorDefecto() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

bool Admin::prepararCarpeta(const QString &carpeta, QString *error)
{
    if (!QDir().mkpath(carpeta)) {
        *error = QStringLiteral("no se pudo crear la carpeta de datos %1").arg(carpeta);
        return false;
    }
    // Runs for a folder that already existed too, since mkpath also succeeds then.
    if (!QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("no se pudo proteger la carpeta de datos %1").arg(carpeta);
        return false;
    }
    return true;
}

QByteArray Admin::leerSecreto(const QString &carpeta, QString *error)
{
    QFile archivo(QDir(carpeta).filePath(clave(kArchivo)));
    if (!archivo.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no se pudo leer %1: %2").arg(archivo.fileName(), archivo.errorString());
        return {};
    }
    // The read is capped at 200 bytes, ample for 64 digits and a newline; trimming drops the
    // newline that prepararSecreto adds.
    QByteArray secreto = archivo.read(200).trimmed();
    if (!secretoValido(secreto)) {
        *error = QStringLiteral("%1 no contiene un secreto válido").arg(archivo.fileName());
        return {};
    }
    return secreto;
}

QByteArray Admin::prepararSecreto(const QString &carpeta, QString *error)
{
    QFile archivo(QDir(carpeta).filePath(clave(kArchivo)));
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    const QByteArray nuevo = QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex();
    sodium_memzero(bytes, sizeof bytes);
    // Created with its final permissions and only if absent, so it is never readable
    // by others, not even for a moment, and a second service cannot overwrite it.
    if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Digits plus newline make 65 bytes. QFile buffers writes, so a full disk may only show at
        // flush().
        const bool ok = archivo.write(nuevo + '\n') == nuevo.size() + 1 && archivo.flush();
        archivo.close();
        if (!ok) {
            // A truncated file left behind would make NewOnly fail at the next start, and its
            // contents would then be refused.
            archivo.remove();
            *error = QStringLiteral("no se pudo escribir %1").arg(archivo.fileName());
            return {};
        }
    } else if (!archivo.exists()) {
        *error = QStringLiteral("no se pudo crear %1: %2").arg(archivo.fileName(), archivo.errorString());
        return {};
    } else {
        // An older copy may have been left readable; tighten it before trusting it.
        archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Read back from disk in both cases: if another process created the file first, its secret is
    // the one returned and `nuevo` is dropped.
    return leerSecreto(carpeta, error);
}

bool Admin::permitido(const QHostAddress &origen, const Cabeceras &cabeceras) const
{
    // Without the empty check, a blank header would have the same length as an empty secret and
    // match it.
    if (m_secreto.isEmpty() || !esLocal(origen))
        return false;
    for (const auto &[nombre, valor] : cabeceras) {
        // HTTP header names ignore case. The first header with this name decides; a repeated one
        // later in the list is not looked at. Lengths are compared first because sodium_memcmp
        // reads the same number of bytes from both sides.
        if (nombre.compare(kCabecera, Qt::CaseInsensitive) != 0)
            continue;
        // Constant time, so the answer's timing tells nothing about the secret.
        return valor.size() == m_secreto.size()
            && sodium_memcmp(valor.constData(), m_secreto.constData(), static_cast<size_t>(m_secreto.size())) == 0;
    }
    return false;
}

// No value means success, with `id` filled in; otherwise the result is the error to send and `id`
// is left as it was.
std::optional<Respuesta> Admin::elegir(const QJsonValue &robot, QString &id) const
{
    if (!robot.isUndefined() && !robot.isNull()) {
        if (!robot.isString())
            return fallo(400, "robot");
        const auto encontrado = m_vinculacion.buscarRobot(robot.toString());
        if (!encontrado)
            return fallo(404, "no_existe");
        id = *encontrado;
        return std::nullopt;
    }
    // With no robot named, the choice is among those with a linked PC: none gives 404, one is
    // taken, and two give 409 with both ids so the caller can pick.
    const QStringList conectados = m_enlace.robots();
    if (conectados.isEmpty())
        return fallo(404, "sin_pc");
    if (conectados.size() > 1)
        return fallo(409, "varios", {{clave("robots"), QJsonArray::fromStringList(conectados)}});
    id = conectados.first();
    return std::nullopt;
}

void Admin::orden(const QJsonObject &cuerpo, const std::function<void(const Respuesta &)> &fin)
{
    const QJsonValue accion = cuerpo.value(clave("accion"));
    const QJsonValue args = cuerpo.value(clave("args"));
    if (!accion.isString() || accion.toString().trimmed().isEmpty())
        return fin(fallo(400, "accion"));
    // Unlike "robot" and "pc", an explicit null is refused here; only leaving "args" out counts as
    // having none.
    if (!args.isUndefined() && !args.isObject())
        return fin(fallo(400, "args"));
    const QJsonValue pc = cuerpo.value(clave("pc"));
    if (!pc.isUndefined() && !pc.isNull() && !pc.isString())
        return fin(fallo(400, "pc"));
    QString id;
    if (auto r = elegir(cuerpo.value(clave("robot")), id))
        return fin(*r);
    QJsonObject argumentos = args.toObject();
    // Options sent by the caller win, even an empty list, because only the key's presence is
    // tested.
    if (accion.toString() == QLatin1String("elegir_borrar") && !argumentos.contains(clave("opciones"))
        && opcionesParaBorrar)
        argumentos.insert(clave("opciones"), opcionesParaBorrar(id));
    m_ordenes.enviar(id, pc.toString(), accion.toString(), argumentos, fin);
}

Respuesta Admin::media(const QString &robot) const
{
    QString id;
    // elegir takes an empty string for a name to look up, not for a missing robot, so it is
    // answered here as a bad request.
    if (robot.trimmed().isEmpty())
        return fallo(400, "robot");
    if (auto r = elegir(robot, id))
        return *r;
    return {200, m_enlace.media(id)};
}
