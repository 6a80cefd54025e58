/*
 * Checks that the argument is a JSON object, pairs it with the robot and sends it to
 * /admin/calendario through AdminCli. The whole answer is printed on success. Otherwise the shared
 * explanations are tried before the one about a refused member.
 */
#include "calendario_cli.h"

#include "admin_cli.h"

#include <QJsonDocument>

using namespace std::chrono_literals;

int ejecutarCalendario(const QStringList &argumentos)
{
    AdminCli cli(QStringLiteral("calendario"),
                 QStringLiteral("moxel_service calendario: guarda un evento de calendario para un robot en el "
                                "servicio en marcha y lo muestra, con su \"id\", como una línea JSON.\n"
                                "EVENTO-JSON: {\"title\", \"startMs\", \"endMs\"?, \"allDay\"?, "
                                "\"prov\"? (\"google\", \"ms\" o \"moxel\")}."));
    const QCommandLineOption robot(QStringLiteral("robot"), QStringLiteral("Robot dueño del evento."),
                                   QStringLiteral("ID"));
    cli.opciones().addOption(robot);
    cli.opciones().addPositionalArgument(QStringLiteral("EVENTO-JSON"), QStringLiteral("El evento, como objeto JSON."));
    cli.procesar(argumentos);

    const QStringList posicionales = cli.posicionales();
    // --robot is mandatory although the parser treats it as an option, so its presence is checked
    // by hand.
    if (posicionales.size() != 1 || !cli.puesta(robot))
        return cli.fallar(
            QStringLiteral("uso: moxel_service calendario [--puerto N] [--datos DIR] --robot ID EVENTO-JSON"));
    QJsonParseError e{};
    const QJsonDocument evento = QJsonDocument::fromJson(posicionales.first().toUtf8(), &e);
    // Both halves are needed: broken text sets e.error, while a valid array such as [] passes the
    // parser but is not an object.
    if (e.error != QJsonParseError::NoError || !evento.isObject())
        return cli.fallar(QStringLiteral("EVENTO-JSON no es un objeto JSON: %1").arg(posicionales.first()));

    const QJsonObject cuerpo{{QStringLiteral("robot"), cli.valor(robot)}, {QStringLiteral("evento"), evento.object()}};
    // Unreadable answers are not accepted here, so past the next check cuerpo comes from a real
    // JSON object.
    const auto r = cli.enviar(QStringLiteral("/admin/calendario"), cuerpo, 20s);
    // The message is already on stderr; just the exit code remains.
    if (!r)
        return 1;
    if (r->estado == 200)
        return AdminCli::imprimir(r->cuerpo);
    const QString codigo = r->cuerpo.value(QStringLiteral("error")).toString();
    // An unknown robot or a 403 is settled here, which leaves codigo to be shown below as the name
    // of the refused member.
    if (const auto comun = AdminCli::explicarComun(r->estado, codigo))
        return cli.fallar(*comun);
    return cli.fallar(QStringLiteral("el servicio respondió %1: campo no válido \"%2\"").arg(r->estado).arg(codigo));
}
