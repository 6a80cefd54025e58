/*
 * Gives the admin commands their shared options, messages and one blocking POST to the service on
 * this machine. A command builds an AdminCli, adds its own options, calls procesar() and then
 * reads values or calls enviar(). enviar() prints its own failures and returns none, so its caller
 * has just an exit code left to give.
 */
#include "admin_cli.h"

#include "ordenes/admin.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <cstdio>
#include <memory>

AdminCli::AdminCli(QString comando, const QString &descripcion, Opciones opciones)
    : _comando(std::move(comando))
    , _puerto(QStringLiteral("puerto"), QStringLiteral("Puerto del servicio."), QStringLiteral("N"),
              QStringLiteral("8787"))
    , _datos(QStringLiteral("datos"),
             opciones == Opciones::Datos ? QStringLiteral("Carpeta de datos del servicio.")
                                         : QStringLiteral("Carpeta de datos del servicio, donde está admin-secreto."),
             QStringLiteral("DIR"))
{
    _opciones.setApplicationDescription(descripcion);
    _opciones.addHelpOption();
    // Without this registration enviar() finds no port at all, not even the default 8787, and
    // gives up. A command that sends orders therefore needs PuertoYDatos.
    if (opciones == Opciones::PuertoYDatos)
        _opciones.addOption(_puerto);
    _opciones.addOption(_datos);
}

// Options must be registered before this call, since the parser ends the process on an unknown
// one. carpeta() and enviar() read what it parsed.
void AdminCli::procesar(const QStringList &argumentos) { _opciones.process(argumentos); }

QString AdminCli::carpeta() const
{
    return _opciones.isSet(_datos) ? _opciones.value(_datos) : Admin::carpetaPorDefecto();
}

int AdminCli::fallar(const QString &mensaje, int codigo) const
{
    std::fprintf(stderr, "moxel_service %s: %s\n", _comando.toUtf8().constData(), mensaje.toUtf8().constData());
    return codigo;
}

int AdminCli::imprimir(const QJsonObject &o)
{
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
    return 0;
}

std::optional<QString> AdminCli::explicarComun(int estado, const QString &error)
{
    if (error == QLatin1String("no_existe"))
        return QStringLiteral("ese robot no existe");
    if (estado == 403)
        return QStringLiteral("el servicio rechazó el secreto de administración");
    // None lets the caller choose its own words.
    return std::nullopt;
}

std::optional<RespuestaAdmin> AdminCli::enviar(const QString &ruta, const QJsonObject &cuerpo,
                                               std::chrono::milliseconds plazo, bool aceptarIlegible) const
{
    bool ok = false;
    const uint numero = _opciones.value(_puerto).toUInt(&ok);
    // Zero and numbers above 65535 convert well, so ok alone would let them through.
    if (!ok || numero == 0 || numero > 65535) {
        fallar(QStringLiteral("puerto no válido: %1").arg(_opciones.value(_puerto)));
        return std::nullopt;
    }
    QString error;
    const QByteArray secreto = Admin::leerSecreto(carpeta(), &error);
    if (secreto.isEmpty()) {
        fallar(error);
        return std::nullopt;
    }

    // Lives longer than r, which would otherwise be deleted twice: by the manager as its parent
    // and by the pointer.
    QNetworkAccessManager red;
    red.setProxy(QNetworkProxy::NoProxy);
    // ruta must begin with a slash, or it would run into the port number. It is added after arg(),
    // so a percent sign in it is left alone.
    QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(numero) + ruta));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader(Admin::kCabecera, secreto);
    // The call takes milliseconds as an int: 20s arrives as 20000.
    pedido.setTransferTimeout(int(plazo.count()));
    // A blocking wait is fine here: this process does nothing else.
    std::unique_ptr<QNetworkReply> r(red.post(pedido, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact)));
    QEventLoop bucle;
    QObject::connect(r.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();

    RespuestaAdmin respuesta;
    // Stays 0 when no HTTP answer came, for instance on a refused connection or a timeout.
    respuesta.estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(r->readAll(), &e);
    respuesta.legible = e.error == QJsonParseError::NoError && doc.isObject();
    respuesta.cuerpo = doc.object();
    // A 500 with a plain text body gives none by default; with aceptarIlegible it is returned with
    // legible false and an empty cuerpo. Status 0 gives none in both cases.
    if (respuesta.estado == 0 || !(respuesta.legible || aceptarIlegible)) {
        fallar(
            QStringLiteral("no se pudo hablar con el servicio en el puerto %1: %2").arg(numero).arg(r->errorString()));
        return std::nullopt;
    }
    return respuesta;
}
