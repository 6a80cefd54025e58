/*
 * Turns a command line into one movement and posts it to the service on this machine. Arguments
 * are checked first, then the secret is read from the data folder, and then the request goes out,
 * so a typing mistake costs no network call. Every failure leaves through fallar() with exit code
 * 1, and refusals from the service pass through explicar() to become a sentence.
 */
#include "anotar_cli.h"

#include "admin.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <cstdio>
#include <memory>

namespace {

// Gives back the exit code, so a caller can print and leave with a single return.
int fallar(const QString &mensaje)
{
    std::fprintf(stderr, "moxel_service anotar: %s\n", mensaje.toUtf8().constData());
    return 1;
}

// What each refused member means to whoever typed the command.
QString explicar(int estado, const QString &error)
{
    // Error names are compared before the status, so a 403 that carries a known name gets the more
    // precise sentence.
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
    if (error == QLatin1String("no_existe"))
        return QStringLiteral("ese robot no existe");
    if (error == QLatin1String("sin_pc") || error == QLatin1String("varios"))
        return QStringLiteral("di a qué robot anotarlo con --robot");
    if (estado == 403)
        return QStringLiteral("el servicio rechazó el secreto de administración");
    // The error text goes in with the last arg(), so a percent marker inside it is not replaced by
    // anything.
    return QStringLiteral("el servicio respondió %1 %2").arg(estado).arg(error);
}

} // namespace

int ejecutarAnotar(const QStringList &argumentos)
{
    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("moxel_service anotar: anota un gasto o un ingreso como si se lo hubieran dicho al robot."));
    opciones.addHelpOption();
    const QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto del servicio."),
                                    QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption datos(QStringLiteral("datos"), QStringLiteral("Carpeta de datos del servicio."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption robot(QStringLiteral("robot"), QStringLiteral("Robot al que se le dijo."),
                                   QStringLiteral("ID"));
    const QCommandLineOption fecha(QStringLiteral("fecha"), QStringLiteral("Cuándo (por defecto, ahora)."),
                                   QStringLiteral("AAAA-MM-DD[THH:MM]"));
    opciones.addOptions({puerto, datos, robot, fecha});
    opciones.addPositionalArgument(QStringLiteral("TIPO"), QStringLiteral("gasto o ingreso."));
    opciones.addPositionalArgument(QStringLiteral("MONTO"), QStringLiteral("Pesos, entero."));
    opciones.addPositionalArgument(QStringLiteral("CATEGORIA"), QStringLiteral("comida, sueldo, …"));
    opciones.addPositionalArgument(QStringLiteral("DESCRIPCION"), QStringLiteral("Opcional."),
                                   QStringLiteral("[DESCRIPCION]"));
    // The parser skips the first element as the program's name, so argumentos must begin with it.
    // An unknown option or --help ends the process here.
    opciones.process(argumentos);

    const QStringList p = opciones.positionalArguments();
    // A description with spaces needs quotes: gasto 4500 comida café con Ana makes six arguments
    // and gets the usage line.
    if (p.size() < 3 || p.size() > 4)
        return fallar(QStringLiteral("uso: moxel_service anotar [--robot ID] [--fecha AAAA-MM-DD[THH:MM]] "
                                     "gasto|ingreso MONTO CATEGORIA [DESCRIPCION]"));
    bool ok = false;
    // Text such as 12.5 or $4500 fails here. Zero and negative numbers convert well and go on to
    // the service, whose monto error has its sentence in explicar().
    const qint64 monto = p.at(1).toLongLong(&ok);
    if (!ok)
        return fallar(explicar(400, QStringLiteral("monto")));
    const uint numero = opciones.value(puerto).toUInt(&ok);
    // toUInt() accepts 70000, so the range needs its own check.
    if (!ok || numero == 0 || numero > 65535)
        return fallar(QStringLiteral("puerto no válido: %1").arg(opciones.value(puerto)));

    // p.value(3) gives an empty string when the description was left out, where p.at(3) would be
    // out of range.
    QJsonObject cuerpo{{QStringLiteral("tipo"), p.at(0)},
                       {QStringLiteral("monto"), monto},
                       {QStringLiteral("categoria"), p.at(2)},
                       {QStringLiteral("descripcion"), p.value(3)}};
    // The member is left out, not sent empty, when --robot is missing; the sin_pc and varios
    // answers then ask for the option.
    if (opciones.isSet(robot))
        cuerpo.insert(QStringLiteral("robot"), opciones.value(robot));
    if (opciones.isSet(fecha)) {
        const QString texto = opciones.value(fecha);
        QDateTime cuando = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
        // A date alone does not match the first pattern and is taken as noon, local time:
        // 2024-05-03 becomes 2024-05-03 12:00. An invalid date stays invalid and is caught below.
        if (!cuando.isValid())
            cuando = QDateTime(QDate::fromString(texto, QStringLiteral("yyyy-MM-dd")), QTime(12, 0));
        if (!cuando.isValid())
            return fallar(QStringLiteral("fecha no válida: %1").arg(texto));
        cuerpo.insert(QStringLiteral("ts"), cuando.toSecsSinceEpoch());
    }

    QString error;
    const QString carpeta = opciones.isSet(datos) ? opciones.value(datos) : Admin::carpetaPorDefecto();
    const QByteArray secreto = Admin::leerSecreto(carpeta, &error);
    // An empty secret is the sign of failure, and error then holds the text to show.
    if (secreto.isEmpty())
        return fallar(error);

    // Declared before r so that it is destroyed after it. The manager is the reply's parent and
    // would delete it first otherwise, leaving r to delete it again.
    QNetworkAccessManager red;
    // The address is this same machine, so a proxy set for the application must not get in
    // between.
    red.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1/admin/finanzas").arg(numero)));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader(Admin::kCabecera, secreto);
    // In milliseconds. A silent service makes the request abort, which also emits finished and so
    // ends the wait below.
    pedido.setTransferTimeout(20'000);
    // A blocking wait is fine here: this process does nothing else.
    std::unique_ptr<QNetworkReply> r(red.post(pedido, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact)));
    QEventLoop bucle;
    QObject::connect(r.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();

    // Without an HTTP answer the attribute is absent and toInt() gives 0, which is told apart
    // below from a refusal.
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A body that is not a JSON object becomes an empty one, so a refusal without JSON is still
    // reported by its status.
    const QJsonObject respuesta = QJsonDocument::fromJson(r->readAll()).object();
    if (estado == 0)
        return fallar(
            QStringLiteral("no se pudo hablar con el servicio en el puerto %1: %2").arg(numero).arg(r->errorString()));
    if (estado != 200)
        return fallar(explicar(estado, respuesta.value(QStringLiteral("error")).toString()));
    std::printf("%s\n",
                QJsonDocument(respuesta.value(QStringLiteral("movimiento")).toObject())
                    .toJson(QJsonDocument::Compact)
                    .constData());
    return 0;
}
