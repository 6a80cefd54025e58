/*
 * Sends one calendar event, given as JSON text, to the service on this machine for a named robot.
 * The text is parsed here to make sure it is an object, wrapped together with the robot and posted
 * with the secret from the data folder. A 200 answer is printed whole on stdout; anything else
 * ends in a sentence on stderr and exit code 1.
 */
#include "calendario_cli.h"

#include "admin.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <cstdio>
#include <memory>

namespace {

// Returns 1 so that a failing path can print and leave in one statement.
int fallar(const QString &mensaje)
{
    std::fprintf(stderr, "moxel_service calendario: %s\n", mensaje.toUtf8().constData());
    return 1;
}

} // namespace

int ejecutarCalendario(const QStringList &argumentos)
{
    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("moxel_service calendario: guarda un evento de calendario para un robot en el "
                       "servicio en marcha y lo muestra, con su \"id\", como una línea JSON.\n"
                       "EVENTO-JSON: {\"title\", \"startMs\", \"endMs\"?, \"allDay\"?, "
                       "\"prov\"? (\"google\", \"ms\" o \"moxel\")}."));
    opciones.addHelpOption();
    const QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto del servicio."),
                                    QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption datos(QStringLiteral("datos"),
                                   QStringLiteral("Carpeta de datos del servicio, donde está admin-secreto."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption robot(QStringLiteral("robot"), QStringLiteral("Robot dueño del evento."),
                                   QStringLiteral("ID"));
    opciones.addOptions({puerto, datos, robot});
    opciones.addPositionalArgument(QStringLiteral("EVENTO-JSON"), QStringLiteral("El evento, como objeto JSON."));
    // Expects the program's name as first element and skips it. Ends the process by itself on
    // --help or on an option it does not know.
    opciones.process(argumentos);

    const QStringList posicionales = opciones.positionalArguments();
    // The robot is an option in form but required in practice, and the JSON must reach the program
    // as one quoted argument.
    if (posicionales.size() != 1 || !opciones.isSet(robot))
        return fallar(
            QStringLiteral("uso: moxel_service calendario [--puerto N] [--datos DIR] --robot ID EVENTO-JSON"));
    QJsonParseError e{};
    const QJsonDocument evento = QJsonDocument::fromJson(posicionales.first().toUtf8(), &e);
    // Valid JSON is not enough: [1,2] parses without error but is an array, so it is refused too.
    // The members of the event are not looked at here.
    if (e.error != QJsonParseError::NoError || !evento.isObject())
        return fallar(QStringLiteral("EVENTO-JSON no es un objeto JSON: %1").arg(posicionales.first()));
    bool ok = false;
    const uint numero = opciones.value(puerto).toUInt(&ok);
    // ok covers text and negative numbers; the two comparisons cover 0 and values such as 70000,
    // which convert without error.
    if (!ok || numero == 0 || numero > 65535)
        return fallar(QStringLiteral("puerto no válido: %1").arg(opciones.value(puerto)));
    QString error;
    const QString carpeta = opciones.isSet(datos) ? opciones.value(datos) : Admin::carpetaPorDefecto();
    const QByteArray secreto = Admin::leerSecreto(carpeta, &error);
    // No secret means no request; error carries the reason.
    if (secreto.isEmpty())
        return fallar(error);

    const QJsonObject cuerpo{{QStringLiteral("robot"), opciones.value(robot)},
                             {QStringLiteral("evento"), evento.object()}};
    // Must outlive r, because the manager owns its replies as children and would delete the same
    // object a second time.
    QNetworkAccessManager red;
    red.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1/admin/calendario").arg(numero)));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader(Admin::kCabecera, secreto);
    // Twenty seconds. Running out aborts the request, and finished then releases the loop.
    pedido.setTransferTimeout(20'000);
    // A blocking wait is fine here: this process does nothing else.
    std::unique_ptr<QNetworkReply> r(red.post(pedido, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact)));
    QEventLoop bucle;
    // The signal arrives through the event loop, so connecting after the post but before exec()
    // does not miss it.
    QObject::connect(r.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();

    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonDocument respuesta = QJsonDocument::fromJson(r->readAll());
    // Stricter than a check of the status alone: an HTML error page with status 502 also counts as
    // not having talked to the service.
    if (estado == 0 || !respuesta.isObject())
        return fallar(
            QStringLiteral("no se pudo hablar con el servicio en el puerto %1: %2").arg(numero).arg(r->errorString()));
    if (estado == 200) {
        std::printf("%s\n", respuesta.toJson(QJsonDocument::Compact).constData());
        return 0;
    }
    const QString codigo = respuesta.object().value(QStringLiteral("error")).toString();
    // Looked at before the status, so an unknown robot is named as such whatever status came with
    // it.
    if (codigo == QLatin1String("no_existe"))
        return fallar(QStringLiteral("ese robot no existe"));
    if (estado == 403)
        return fallar(QStringLiteral("el servicio rechazó el secreto de administración"));
    // The refused member's name is taken from the answer's error; it shows as empty quotes if the
    // answer has none.
    return fallar(QStringLiteral("el servicio respondió %1: campo no válido \"%2\"").arg(estado).arg(codigo));
}
