/*
 * Carries one admin order from the command line to the running service and turns the answer into
 * an exit code. ejecutarCorreo and ejecutarMusica only supply words, help text and path;
 * ejecutarAdmin checks the arguments, reads the secret from the data folder, posts the order over
 * loopback and waits. informar prints a successful answer on stdout, while failures go through
 * fallar to stderr, so scripts can parse stdout alone.
 */
#include "personal_cli.h"

#include "admin.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <cstdio>
#include <memory>

namespace {

// Set at the start of ejecutarAdmin, before anything can call fallar.
QString g_comando; // "correo" or "musica", for the messages

// Hands the code back so that callers can print and leave in one `return`.
int fallar(int codigo, const QString &mensaje)
{
    std::fprintf(stderr, "moxel_service %s: %s\n", g_comando.toUtf8().constData(), mensaje.toUtf8().constData());
    return codigo;
}

// Known error names are tested before the status, so "varios" reads the same whether it came with
// 400 or 409. Anything unrecognised falls through to the last line, which shows both status and
// name.
int informar(int estado, const QJsonObject &r)
{
    const QString error = r.value(QStringLiteral("error")).toString();
    if (estado == 200) {
        std::printf("%s\n", QJsonDocument(r).toJson(QJsonDocument::Compact).constData());
        return 0;
    }
    // The only case that exits with 2, so a script can tell mail nobody was waiting for from a
    // real failure.
    if (error == QLatin1String("sin_aviso"))
        return fallar(2, QStringLiteral("ningún aviso activo espera ese correo"));
    if (error == QLatin1String("varios"))
        return fallar(
            1,
            QStringLiteral("hay varios robots (%1); elige uno con --robot")
                .arg(r.value(QStringLiteral("robots")).toVariant().toStringList().join(QStringLiteral(", "))));
    if (error == QLatin1String("no_existe"))
        return fallar(1, QStringLiteral("ese robot no existe"));
    if (estado == 403)
        return fallar(1, QStringLiteral("el servicio rechazó el secreto de administración"));
    return fallar(1, QStringLiteral("el servicio respondió %1 %2").arg(estado).arg(error));
}

} // namespace

// One admin order through the running service: `acciones` are the words this command
// takes, `ruta` the admin path that carries them.
static int ejecutarAdmin(const QString &comando, const QString &descripcion, const QStringList &acciones,
                         const QString &ruta, const QStringList &argumentos)
{
    g_comando = comando;
    QCommandLineParser opciones;
    opciones.setApplicationDescription(descripcion);
    opciones.addHelpOption();
    const QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto del servicio."),
                                    QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption datos(QStringLiteral("datos"),
                                   QStringLiteral("Carpeta de datos del servicio, donde está admin-secreto."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption robot(QStringLiteral("robot"), QStringLiteral("Robot (si hay varios)."),
                                   QStringLiteral("ID"));
    opciones.addOptions({puerto, datos, robot});
    opciones.addPositionalArgument(acciones.join(u'|'), QStringLiteral("Qué hacer."));
    opciones.addPositionalArgument(QStringLiteral("JSON"), QStringLiteral("Sus datos."));
    // process() ends the program itself on --help or an unknown option, so the code below only
    // sees options that parsed.
    opciones.process(argumentos);

    const QStringList pos = opciones.positionalArguments();
    // Exactly two words are expected, so JSON left unquoted that the shell splits at spaces ends
    // up here with the usage line.
    if (pos.size() != 2 || !acciones.contains(pos.first()))
        return fallar(1,
                      QStringLiteral("uso: moxel_service %1 [--robot ID] %2 JSON").arg(comando, acciones.join(u'|')));
    const QJsonDocument args = QJsonDocument::fromJson(pos.at(1).toUtf8());
    // Text that fails to parse gives a null document, so this one test catches both broken JSON
    // and valid JSON of another kind, such as [1].
    if (!args.isObject())
        return fallar(1, QStringLiteral("JSON no es un objeto: %1").arg(pos.at(1)));
    bool ok = false;
    const uint numero = opciones.value(puerto).toUInt(&ok);
    // "-1" or "abc" clear `ok`; 70000 converts well but is above the highest port, 65535.
    if (!ok || numero == 0 || numero > 65535)
        return fallar(1, QStringLiteral("puerto no válido: %1").arg(opciones.value(puerto)));
    QString error;
    // Must be the folder the service itself uses, or the secret read here won't match the one it
    // holds.
    const QString carpeta = opciones.isSet(datos) ? opciones.value(datos) : Admin::carpetaPorDefecto();
    const QByteArray secreto = Admin::leerSecreto(carpeta, &error);
    if (secreto.isEmpty())
        return fallar(1, error);

    QJsonObject cuerpo{{QStringLiteral("accion"), pos.first()}, {QStringLiteral("args"), args.object()}};
    // Left out when not given, so that the service picks the robot or answers "varios".
    if (opciones.isSet(robot))
        cuerpo.insert(QStringLiteral("robot"), opciones.value(robot));
    // Declared before the reply so that it is destroyed after it: the manager is the reply's
    // parent and would otherwise delete it first, leaving the unique_ptr to delete it again.
    QNetworkAccessManager red;
    // A system proxy would receive the secret, and the request would no longer reach the service
    // from loopback, which Admin::permitido requires.
    red.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(numero) + ruta));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader(Admin::kCabecera, secreto);
    // After 30 seconds without progress the transfer is aborted; that also emits finished, so the
    // loop below cannot wait forever on a silent service.
    pedido.setTransferTimeout(30'000);
    // A blocking wait is fine here: this process does nothing else.
    std::unique_ptr<QNetworkReply> r(red.post(pedido, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact)));
    QEventLoop bucle;
    QObject::connect(r.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();
    // With no HTTP response the attribute is missing and converts to 0. The status is used rather
    // than the reply's error because a 4xx also counts as a network error, yet its JSON body is
    // what informar needs.
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonDocument respuesta = QJsonDocument::fromJson(r->readAll());
    if (estado == 0 || !respuesta.isObject())
        return fallar(
            1,
            QStringLiteral("no se pudo hablar con el servicio en el puerto %1: %2").arg(numero).arg(r->errorString()));
    return informar(estado, respuesta.object());
}

int ejecutarCorreo(const QStringList &argumentos)
{
    // Both words share one path; the service tells them apart by "accion".
    return ejecutarAdmin(
        QStringLiteral("correo"),
        QStringLiteral("moxel_service correo: pone un aviso de correo (aviso '{\"tipo\",\"valor\",\"modo\"?,"
                       "\"vence\"?}') o hace llegar un correo (llega '{\"de\",\"asunto\",\"url\"?}').\nSale con 0 "
                       "si se hizo, 2 si ningún aviso esperaba ese correo, 1 ante cualquier otro problema."),
        {QStringLiteral("aviso"), QStringLiteral("llega")}, QStringLiteral("/admin/correo"), argumentos);
}

int ejecutarMusica(const QStringList &argumentos)
{
    return ejecutarAdmin(QStringLiteral("musica"),
                         QStringLiteral("moxel_service musica: deja un pedido de música por voz para el PC "
                                        "(pide '{\"titulo\" o \"q\",\"url\"}').\nSale con 0 si se hizo, 1 si no."),
                         {QStringLiteral("pide")}, QStringLiteral("/admin/musica"), argumentos);
}
