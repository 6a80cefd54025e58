/*
 * Sends one order to the running service over its admin path and turns the reply into printed
 * output and an exit code. The command line becomes a JSON body with the action, its arguments
 * and, when given, the robot and PC; the reply then goes to informar, which picks the message and
 * code. Bad input ends the command before anything is sent.
 */
#include "orden_cli.h"

#include "admin_cli.h"

#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

// The service never waits longer than this for a PC (see --espera-orden).
constexpr auto kEsperaMaxima = 610s;

// Gives nothing both for broken JSON and for valid JSON of another kind, such as [1], because an
// order's arguments must be an object.
std::optional<QJsonObject> objeto(const QByteArray &texto)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Only estado 200 counts as answered. Otherwise the "error" word picks the message, and code 2 is
// kept for a missing or silent PC so that scripts can tell it from other failures.
int informar(const AdminCli &cli, const RespuestaAdmin &r)
{
    const QString error = r.cuerpo.value(QStringLiteral("error")).toString();
    if (r.estado == 200)
        return AdminCli::imprimir(r.cuerpo);
    const QStringList pcs = r.cuerpo.value(QStringLiteral("pcs")).toVariant().toStringList();
    // Must come before the plain "sin_pc" case: a non-empty list means PCs are connected but none
    // has the requested name.
    if (error == QLatin1String("sin_pc") && !pcs.isEmpty())
        return cli.fallar(QStringLiteral("ningún PC con ese nombre está conectado (conectados: %1)")
                              .arg(pcs.join(QStringLiteral(", "))),
                          2);
    if (error == QLatin1String("sin_pc"))
        return cli.fallar(QStringLiteral("no hay ningún PC conectado para ese robot"), 2);
    if (error == QLatin1String("sin_respuesta"))
        return cli.fallar(QStringLiteral("el PC no respondió a tiempo"), 2);
    if (error == QLatin1String("varios"))
        return cli.fallar(
            QStringLiteral("hay varios PC conectados (%1); elige uno con --robot")
                .arg(r.cuerpo.value(QStringLiteral("robots")).toVariant().toStringList().join(QStringLiteral(", "))));
    // Reasons shared by the admin commands are tried after this command's own, and the raw estado
    // and error are the last resort.
    if (const auto comun = AdminCli::explicarComun(r.estado, error))
        return cli.fallar(*comun);
    return cli.fallar(QStringLiteral("el servicio respondió %1 %2").arg(r.estado).arg(error));
}

} // namespace

int ejecutarOrden(const QStringList &argumentos)
{
    AdminCli cli(QStringLiteral("orden"),
                 QStringLiteral("moxel_service orden: envía una orden al PC conectado a un robot y muestra "
                                "su respuesta como una línea JSON.\nSale con 0 si el PC respondió, 2 si no "
                                "hay PC o no respondió a tiempo, 1 ante cualquier otro problema."));
    const QCommandLineOption robot(QStringLiteral("robot"),
                                   QStringLiteral("Robot destinatario (si hay varios PC conectados)."),
                                   QStringLiteral("ID"));
    const QCommandLineOption pc(QStringLiteral("pc"),
                                QStringLiteral("PC destinatario, por su nombre, si el robot tiene varios "
                                               "(por defecto, el último que se conectó)."),
                                QStringLiteral("NOMBRE"));
    cli.opciones().addOptions({robot, pc});
    cli.opciones().addPositionalArgument(QStringLiteral("ACCION"), QStringLiteral("Nombre de la acción."));
    cli.opciones().addPositionalArgument(QStringLiteral("ARGS-JSON"),
                                         QStringLiteral("Objeto JSON con los argumentos (por defecto {})."),
                                         QStringLiteral("[ARGS-JSON]"));
    cli.procesar(argumentos);

    const QStringList posicionales = cli.posicionales();
    if (posicionales.isEmpty() || posicionales.size() > 2)
        return cli.fallar(QStringLiteral("uso: moxel_service orden [--robot ID] [--pc NOMBRE] ACCION [ARGS-JSON]"));
    // A missing ARGS-JSON becomes {}, so an empty optional can only mean that a second word was
    // given and is not an object. That is why the message below can use at(1).
    const auto args =
        posicionales.size() == 2 ? objeto(posicionales.at(1).toUtf8()) : std::optional<QJsonObject>(QJsonObject{});
    if (!args)
        return cli.fallar(QStringLiteral("ARGS-JSON no es un objeto JSON: %1").arg(posicionales.at(1)));

    QJsonObject cuerpo{{QStringLiteral("accion"), posicionales.first()}, {QStringLiteral("args"), *args}};
    // Robot and PC go into the body only when given, which leaves the choice to the service.
    if (cli.puesta(robot))
        cuerpo.insert(QStringLiteral("robot"), cli.valor(robot));
    if (cli.puesta(pc))
        cuerpo.insert(QStringLiteral("pc"), cli.valor(pc));
    const auto r = cli.enviar(QStringLiteral("/admin/orden"), cuerpo, kEsperaMaxima);
    return r ? informar(cli, *r) : 1;
}
