/*
 * Runs the mail and music commands, which differ only in their action words, admin path and help
 * text. Both entry points hand those to ejecutarAdmin, which checks the command line, posts the
 * order and passes the reply to informar for the message and exit code.
 */
#include "personal_cli.h"

#include "admin_cli.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

// Prints the body on estado 200; any other reply becomes a message chosen by its "error" word.
int informar(const AdminCli &cli, const RespuestaAdmin &r)
{
    const QString error = r.cuerpo.value(QStringLiteral("error")).toString();
    if (r.estado == 200)
        return AdminCli::imprimir(r.cuerpo);
    // CorreoAvisos::llega answers this when no active notice matches the mail. It gets code 2
    // because the order itself was sound.
    if (error == QLatin1String("sin_aviso"))
        return cli.fallar(QStringLiteral("ningún aviso activo espera ese correo"), 2);
    if (error == QLatin1String("varios"))
        return cli.fallar(
            QStringLiteral("hay varios robots (%1); elige uno con --robot")
                .arg(r.cuerpo.value(QStringLiteral("robots")).toVariant().toStringList().join(QStringLiteral(", "))));
    if (const auto comun = AdminCli::explicarComun(r.estado, error))
        return cli.fallar(*comun);
    return cli.fallar(QStringLiteral("el servicio respondió %1 %2").arg(r.estado).arg(error));
}

// One admin order through the running service: `acciones` are the words this command
// takes, `ruta` the admin path that carries them.
int ejecutarAdmin(const QString &comando, const QString &descripcion, const QStringList &acciones, const QString &ruta,
                  const QStringList &argumentos)
{
    AdminCli cli(comando, descripcion);
    const QCommandLineOption robot(QStringLiteral("robot"), QStringLiteral("Robot (si hay varios)."),
                                   QStringLiteral("ID"));
    cli.opciones().addOption(robot);
    cli.opciones().addPositionalArgument(acciones.join(u'|'), QStringLiteral("Qué hacer."));
    cli.opciones().addPositionalArgument(QStringLiteral("JSON"), QStringLiteral("Sus datos."));
    cli.procesar(argumentos);

    const QStringList pos = cli.posicionales();
    // Both words are required and the action must match exactly: "correo borra {}" ends in the
    // usage line without reaching the service.
    if (pos.size() != 2 || !acciones.contains(pos.first()))
        return cli.fallar(
            QStringLiteral("uso: moxel_service %1 [--robot ID] %2 JSON").arg(comando, acciones.join(u'|')));
    const QJsonDocument args = QJsonDocument::fromJson(pos.at(1).toUtf8());
    // Text that fails to parse gives a null document, so this one test refuses broken JSON as well
    // as arrays.
    if (!args.isObject())
        return cli.fallar(QStringLiteral("JSON no es un objeto: %1").arg(pos.at(1)));

    QJsonObject cuerpo{{QStringLiteral("accion"), pos.first()}, {QStringLiteral("args"), args.object()}};
    if (cli.puesta(robot))
        cuerpo.insert(QStringLiteral("robot"), cli.valor(robot));
    // Passes 30 s as the wait, where an order that needs a PC's answer allows 610 s.
    const auto r = cli.enviar(ruta, cuerpo, 30s);
    return r ? informar(cli, *r) : 1;
}

} // namespace

// "aviso" carries the fields read by CorreoAvisos::crearAviso and "llega" those read by
// CorreoAvisos::llega; they are checked there, not here.
int ejecutarCorreo(const QStringList &argumentos)
{
    return ejecutarAdmin(
        QStringLiteral("correo"),
        QStringLiteral("moxel_service correo: pone un aviso de correo (aviso '{\"tipo\",\"valor\",\"modo\"?,"
                       "\"vence\"?}') o hace llegar un correo (llega '{\"de\",\"asunto\",\"url\"?}').\nSale con 0 "
                       "si se hizo, 2 si ningún aviso esperaba ese correo, 1 ante cualquier otro problema."),
        {QStringLiteral("aviso"), QStringLiteral("llega")}, QStringLiteral("/admin/correo"), argumentos);
}

// Takes a single action word, so anything but "pide" gets the usage line.
int ejecutarMusica(const QStringList &argumentos)
{
    return ejecutarAdmin(QStringLiteral("musica"),
                         QStringLiteral("moxel_service musica: deja un pedido de música por voz para el PC "
                                        "(pide '{\"titulo\" o \"q\",\"url\"}').\nSale con 0 si se hizo, 1 si no."),
                         {QStringLiteral("pide")}, QStringLiteral("/admin/musica"), argumentos);
}
