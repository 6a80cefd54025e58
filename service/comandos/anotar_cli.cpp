/*
 * Turns a command line into one movement and sends it to /admin/finanzas through AdminCli, which
 * supplies the port, the folder, the secret and the wait. Local checks come before enviar(), so
 * bad arguments are refused without reading the secret or contacting the service. A refusal is put
 * into words by explicar(), and an accepted movement is printed on stdout.
 */
#include "anotar_cli.h"

#include "admin_cli.h"

#include <QDateTime>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

// What each refused member means to whoever typed the command.
QString explicar(int estado, const QString &error)
{
    // The names that belong to this command are tried first; those common to all admin orders are
    // left to explicarComun() at the end.
    if (error == QLatin1String("monto"))
        return QStringLiteral("el monto debe ser un número entero de 1 a 9999999999999");
    if (error == QLatin1String("ts"))
        return QStringLiteral("la fecha debe estar entre el 1 de enero de 2020 y mañana");
    if (error == QLatin1String("tipo"))
        return QStringLiteral("el tipo debe ser gasto o ingreso");
    if (error == QLatin1String("categoria"))
        return QStringLiteral("la categoría debe tener de 1 a 40 caracteres");
    if (error == QLatin1String("descripcion"))
        return QStringLiteral("la descripción puede tener hasta 200 caracteres");
    if (error == QLatin1String("sin_pc") || error == QLatin1String("varios"))
        return QStringLiteral("di a qué robot anotarlo con --robot");
    // Reached by names not listed above. A 403 gets the shared sentence, while a 500 with no error
    // name falls back to the bare status.
    return AdminCli::explicarComun(estado, error)
        .value_or(QStringLiteral("el servicio respondió %1 %2").arg(estado).arg(error));
}

} // namespace

int ejecutarAnotar(const QStringList &argumentos)
{
    AdminCli cli(
        QStringLiteral("anotar"),
        QStringLiteral("moxel_service anotar: anota un gasto o un ingreso como si se lo hubieran dicho al robot."));
    const QCommandLineOption robot(QStringLiteral("robot"), QStringLiteral("Robot al que se le dijo."),
                                   QStringLiteral("ID"));
    const QCommandLineOption fecha(QStringLiteral("fecha"), QStringLiteral("Cuándo (por defecto, ahora)."),
                                   QStringLiteral("AAAA-MM-DD[THH:MM]"));
    QCommandLineParser &opciones = cli.opciones();
    // Must come before procesar(), which would take an unregistered --robot or --fecha as an
    // unknown option and end the process.
    opciones.addOptions({robot, fecha});
    opciones.addPositionalArgument(QStringLiteral("TIPO"), QStringLiteral("gasto o ingreso."));
    opciones.addPositionalArgument(QStringLiteral("MONTO"), QStringLiteral("Pesos, entero."));
    opciones.addPositionalArgument(QStringLiteral("CATEGORIA"), QStringLiteral("comida, sueldo, …"));
    opciones.addPositionalArgument(QStringLiteral("DESCRIPCION"), QStringLiteral("Opcional."),
                                   QStringLiteral("[DESCRIPCION]"));
    cli.procesar(argumentos);

    const QStringList p = cli.posicionales();
    // The description is the optional fourth argument, so several unquoted words overflow the
    // count and lead to the usage line.
    if (p.size() < 3 || p.size() > 4)
        return cli.fallar(QStringLiteral("uso: moxel_service anotar [--robot ID] [--fecha AAAA-MM-DD[THH:MM]] "
                                         "gasto|ingreso MONTO CATEGORIA [DESCRIPCION]"));
    bool ok = false;
    const qint64 monto = p.at(1).toLongLong(&ok);
    // explicar() finds monto by name before it gets to the status, so the 400 does not show in the
    // message. Just the conversion is checked here: 0 or -5 is sent and left to the service.
    if (!ok)
        return cli.fallar(explicar(400, QStringLiteral("monto")));

    // value(3) tolerates a missing fourth argument and gives an empty description.
    QJsonObject cuerpo{{QStringLiteral("tipo"), p.at(0)},
                       {QStringLiteral("monto"), monto},
                       {QStringLiteral("categoria"), p.at(2)},
                       {QStringLiteral("descripcion"), p.value(3)}};
    // Sent just when given, so the service can tell an absent robot from an empty name.
    if (cli.puesta(robot))
        cuerpo.insert(QStringLiteral("robot"), cli.valor(robot));
    if (cli.puesta(fecha)) {
        const QString texto = cli.valor(fecha);
        QDateTime cuando = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
        // Second try, for a date without a time: 2024-05-03 is set to 12:00 local time. With
        // 2024-02-31 the date is invalid, the result stays invalid and the next check refuses it.
        if (!cuando.isValid())
            cuando = QDateTime(QDate::fromString(texto, QStringLiteral("yyyy-MM-dd")), QTime(12, 0));
        if (!cuando.isValid())
            return cli.fallar(QStringLiteral("fecha no válida: %1").arg(texto));
        // Local time becomes seconds since the epoch in UTC. Without --fecha the body has no ts.
        cuerpo.insert(QStringLiteral("ts"), cuando.toSecsSinceEpoch());
    }

    // A refusal the service could not put in JSON still has its status to tell.
    const auto r = cli.enviar(QStringLiteral("/admin/finanzas"), cuerpo, 20s, true);
    // enviar() has already printed the reason, so a second message would repeat it.
    if (!r)
        return 1;
    // With an unreadable body cuerpo is empty, the error is an empty string and the sentence is
    // chosen by status.
    if (r->estado != 200)
        return cli.fallar(explicar(r->estado, r->cuerpo.value(QStringLiteral("error")).toString()));
    return AdminCli::imprimir(r->cuerpo.value(QStringLiteral("movimiento")).toObject());
}
