/*
 * Runs the "orden" command: it sends one action to the service on this machine as an authenticated
 * HTTP POST and turns the answer into output and an exit code. ejecutarOrden checks the arguments
 * and reads the secret before it touches the network, so a mistake there costs no request. It then
 * blocks until the reply ends and hands status and body to informar. Success prints one JSON line
 * on stdout and returns 0; the other endings go through fallar, with 2 for no PC or no answer in
 * time and 1 for the rest.
 */
#include "orden_cli.h"

#include "admin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <cstdio>
#include <memory>

namespace {

// The service never waits longer than this for a PC (see --espera-orden).
constexpr int kEsperaMaximaMs = 610'000;

// Writes to stderr, which keeps stdout for the JSON reply, and returns the code so that a caller
// can report and leave in one statement.
int fallar(int codigo, const QString &mensaje)
{
    std::fprintf(stderr, "moxel_service orden: %s\n", mensaje.toUtf8().constData());
    return codigo;
}

// Valid JSON is not enough: "[1]" parses but is an array, so it gives nullopt just as broken text
// does.
std::optional<QJsonObject> objeto(const QByteArray &texto)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The named errors are tested before the bare status, so a reply that carries one gets its own
// sentence whatever its number. A body without "error" reads as "" and falls through to the status
// checks.
int informar(int estado, const QJsonObject &respuesta)
{
    const QString error = respuesta.value(QStringLiteral("error")).toString();
    if (estado == 200) {
        // Compact output has no line breaks, and those inside strings are escaped, so the reply
        // always takes a single line.
        std::printf("%s\n", QJsonDocument(respuesta).toJson(QJsonDocument::Compact).constData());
        return 0;
    }
    const QStringList pcs = respuesta.value(QStringLiteral("pcs")).toVariant().toStringList();
    // With a list of PCs the robot does have some connected, just not the one named; without it,
    // the plain message below applies.
    if (error == QLatin1String("sin_pc") && !pcs.isEmpty())
        return fallar(2,
                      QStringLiteral("ningún PC con ese nombre está conectado (conectados: %1)")
                          .arg(pcs.join(QStringLiteral(", "))));
    if (error == QLatin1String("sin_pc"))
        return fallar(2, QStringLiteral("no hay ningún PC conectado para ese robot"));
    if (error == QLatin1String("sin_respuesta"))
        return fallar(2, QStringLiteral("el PC no respondió a tiempo"));
    if (error == QLatin1String("varios"))
        return fallar(
            1,
            QStringLiteral("hay varios PC conectados (%1); elige uno con --robot")
                .arg(respuesta.value(QStringLiteral("robots")).toVariant().toStringList().join(QStringLiteral(", "))));
    if (error == QLatin1String("no_existe"))
        return fallar(1, QStringLiteral("ese robot no existe"));
    if (estado == 403)
        return fallar(1, QStringLiteral("el servicio rechazó el secreto de administración"));
    return fallar(1, QStringLiteral("el servicio respondió %1 %2").arg(estado).arg(error));
}

} // namespace

int ejecutarOrden(const QStringList &argumentos)
{
    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("moxel_service orden: envía una orden al PC conectado a un robot y muestra "
                       "su respuesta como una línea JSON.\nSale con 0 si el PC respondió, 2 si no "
                       "hay PC o no respondió a tiempo, 1 ante cualquier otro problema."));
    opciones.addHelpOption();
    const QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto del servicio."),
                                    QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption datos(QStringLiteral("datos"),
                                   QStringLiteral("Carpeta de datos del servicio, donde está admin-secreto."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption robot(QStringLiteral("robot"),
                                   QStringLiteral("Robot destinatario (si hay varios PC conectados)."),
                                   QStringLiteral("ID"));
    const QCommandLineOption pc(QStringLiteral("pc"),
                                QStringLiteral("PC destinatario, por su nombre, si el robot tiene varios "
                                               "(por defecto, el último que se conectó)."),
                                QStringLiteral("NOMBRE"));
    opciones.addOptions({puerto, datos, robot, pc});
    opciones.addPositionalArgument(QStringLiteral("ACCION"), QStringLiteral("Nombre de la acción."));
    opciones.addPositionalArgument(QStringLiteral("ARGS-JSON"),
                                   QStringLiteral("Objeto JSON con los argumentos (por defecto {})."),
                                   QStringLiteral("[ARGS-JSON]"));
    // For --help or an unknown option this prints its text and ends the process itself, so nothing
    // below runs.
    opciones.process(argumentos);

    const QStringList posicionales = opciones.positionalArguments();
    if (posicionales.isEmpty() || posicionales.size() > 2)
        return fallar(1, QStringLiteral("uso: moxel_service orden [--robot ID] [--pc NOMBRE] ACCION [ARGS-JSON]"));
    // Left-out arguments become {}, while text that is not an object stays nullopt and is refused
    // next. The two must remain distinct, or a typing error would be sent as an action without
    // arguments.
    const auto args =
        posicionales.size() == 2 ? objeto(posicionales.at(1).toUtf8()) : std::optional<QJsonObject>(QJsonObject{});
    if (!args)
        return fallar(1, QStringLiteral("ARGS-JSON no es un objeto JSON: %1").arg(posicionales.at(1)));
    bool ok = false;
    const uint numero = opciones.value(puerto).toUInt(&ok);
    // toUInt accepts numbers beyond the range of a port: "70000" converts well and is stopped by
    // the last test, while "abc" fails the first.
    if (!ok || numero == 0 || numero > 65535)
        return fallar(1, QStringLiteral("puerto no válido: %1").arg(opciones.value(puerto)));

    QString error;
    const QString carpeta = opciones.isSet(datos) ? opciones.value(datos) : Admin::carpetaPorDefecto();
    const QByteArray secreto = Admin::leerSecreto(carpeta, &error);
    if (secreto.isEmpty())
        return fallar(1, error);

    QJsonObject cuerpo{{QStringLiteral("accion"), posicionales.first()}, {QStringLiteral("args"), *args}};
    // Sent only when given, so that the service can tell a missing choice from an empty one and
    // answer "varios" when it needs it.
    if (opciones.isSet(robot))
        cuerpo.insert(QStringLiteral("robot"), opciones.value(robot));
    if (opciones.isSet(pc))
        cuerpo.insert(QStringLiteral("pc"), opciones.value(pc));

    QNetworkAccessManager red;
    // Keeps a proxy configured on the machine from getting a request, with the secret in its
    // header, that is meant for the loopback address.
    red.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1/admin/orden").arg(numero)));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader(Admin::kCabecera, secreto);
    // When this expires the reply is aborted but still emits finished, so the loop below ends and
    // the case is reported as a failed connection.
    pedido.setTransferTimeout(kEsperaMaximaMs);
    // A blocking wait is fine here: this process does nothing else.
    std::unique_ptr<QNetworkReply> r(red.post(pedido, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact)));
    QEventLoop bucle;
    QObject::connect(r.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();

    // Without an HTTP response the attribute is an invalid QVariant, which converts to 0.
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto respuesta = objeto(r->readAll());
    // An HTTP error with a JSON object as its body is not caught here: a 403 of that kind goes on
    // to informar. What stops is a missing response or a body that is no object, such as one from
    // another program on that port.
    if (estado == 0 || !respuesta)
        return fallar(
            1,
            QStringLiteral("no se pudo hablar con el servicio en el puerto %1: %2").arg(numero).arg(r->errorString()));
    return informar(estado, *respuesta);
}
