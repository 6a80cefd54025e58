/*
 * Starts either a one-off command or the service itself. A first word found in the command table
 * receives the remaining arguments, and its result becomes the exit code. Otherwise the options
 * are parsed and checked before the data folder, database and server are set up in that order,
 * with demo data added before listening if asked for. From then on a one-second timer moves the
 * simulation and the card forward inside the event loop. The explicit checks along the way report
 * through fallar() and end with code 1.
 */
#include "almacen/almacen.h"
#include "comandos/anotar_cli.h"
#include "comandos/calendario_cli.h"
#include "comandos/catalogo_cli.h"
#include "comandos/orden_cli.h"
#include "comandos/personal_cli.h"
#include "comandos/publicar_cli.h"
#include "http/servidor.h"
#include "ordenes/admin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>

#include <sodium.h>

#include <cstdio>

namespace {

// The commands besides running the service; each gets the command line without its word.
struct Subcomando
{
    QLatin1String nombre;
    int (*ejecutar)(const QStringList &argumentos);
};
// The first match wins, so names must be unique. The help text in main() lists the commands
// separately, so a new row needs a line there too.
constexpr Subcomando kSubcomandos[] = {
    {QLatin1String("orden"), ejecutarOrden},       {QLatin1String("calendario"), ejecutarCalendario},
    {QLatin1String("anotar"), ejecutarAnotar},     {QLatin1String("correo"), ejecutarCorreo},
    {QLatin1String("musica"), ejecutarMusica},     {QLatin1String("publicar"), ejecutarPublicar},
    {QLatin1String("catalogo"), ejecutarCatalogo}, {QLatin1String("llaves"), ejecutarLlaves},
};

// Returns the exit code as well as printing, so main() can report and leave in one statement.
int fallar(const QString &mensaje)
{
    std::fprintf(stderr, "moxel_service: %s\n", mensaje.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // No organisation name: the default data folder is then ~/.local/share/moxel_service.
    QCoreApplication::setApplicationName(QStringLiteral("moxel_service"));

    // A first word names a command that runs on its own and ends the process.
    if (QStringList argumentos = QCoreApplication::arguments(); argumentos.size() > 1) {
        // The program name stays in front: "moxel_service orden --robot X" is passed on as
        // "moxel_service --robot X". A first argument such as "--demo" matches no name and falls
        // through to the service's own options.
        for (const Subcomando &s : kSubcomandos) {
            if (argumentos.at(1) == s.nombre) {
                argumentos.removeAt(1);
                return s.ejecutar(argumentos);
            }
        }
    }

    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("Servicio Moxel local: vinculación de robots, su configuración y el "
                       "enlace con el PC.\n\nTambién: moxel_service orden [--puerto N] "
                       "[--datos DIR] [--robot ID] [--pc NOMBRE] ACCION [ARGS-JSON] "
                       "(ver moxel_service orden --help).\n"
                       "Y: moxel_service calendario [--puerto N] [--datos DIR] --robot ID EVENTO-JSON.\n"
                       "Y: moxel_service anotar [--robot ID] [--fecha AAAA-MM-DD[THH:MM]] gasto|ingreso "
                       "MONTO CATEGORIA [DESCRIPCION] (ver moxel_service anotar --help).\n"
                       "Y: moxel_service correo [--puerto N] [--datos DIR] [--robot ID] aviso|llega JSON "
                       "(ver moxel_service correo --help).\n"
                       "Y: moxel_service musica [--puerto N] [--datos DIR] [--robot ID] pide JSON.\n"
                       "Y: moxel_service publicar [--datos DIR] [--plataforma windows|linux] "
                       "[--firmar LLAVE] VERSION ARCHIVO (ver moxel_service publicar --help).\n"
                       "Y: moxel_service llaves DIR (crea la llave para firmar publicaciones).\n"
                       "Y: moxel_service catalogo [--datos DIR] ARCHIVO (publica el catálogo de apps)."));
    opciones.addHelpOption();
    const QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto TCP (0 elige uno libre)."),
                                    QStringLiteral("N"), QStringLiteral("8787"));
    // No default value here, because the fallback folder is worked out later and only when the
    // option is not set.
    const QCommandLineOption datos(
        QStringLiteral("datos"), QStringLiteral("Carpeta de datos (moxel.db y admin-secreto)."), QStringLiteral("DIR"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Crea los robots de demostración si faltan."));
    const QCommandLineOption direccion(QStringLiteral("direccion"), QStringLiteral("Dirección en la que escuchar."),
                                       QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption venceCodigo(QStringLiteral("vence-codigo"),
                                         QStringLiteral("Vida de un código de recuperación, en segundos."),
                                         QStringLiteral("SEGUNDOS"), QStringLiteral("900"));
    const QCommandLineOption intervaloEstado(
        QStringLiteral("intervalo-estado"), QStringLiteral("Cada cuántos segundos se envía el estado del robot al PC."),
        QStringLiteral("S"), QStringLiteral("5"));
    const QCommandLineOption esperaOrden(
        QStringLiteral("espera-orden"),
        QStringLiteral("Segundos que /admin/orden espera la respuesta del PC (máx. 600)."), QStringLiteral("S"),
        QStringLiteral("30"));
    const QCommandLineOption generadorImagen(
        QStringLiteral("generador-imagen"),
        QStringLiteral("Programa que dibuja un PNG: lee la descripción por su entrada y escribe la imagen."),
        QStringLiteral("PROGRAMA"));
    const QCommandLineOption limiteImagen(QStringLiteral("limite-imagen"),
                                          QStringLiteral("Segundos que puede tardar una imagen (máx. 600)."),
                                          QStringLiteral("S"), QStringLiteral("60"));
    const QCommandLineOption pasoMusica(
        QStringLiteral("paso-musica"),
        QStringLiteral("Segundos que una canción enviada pasa en cada estado antes de llegar a la tarjeta."),
        QStringLiteral("S"), QStringLiteral("2"));
    const QCommandLineOption tarjetaMb(QStringLiteral("tarjeta-mb"),
                                       QStringLiteral("Capacidad de la tarjeta SD de cada robot, en MB."),
                                       QStringLiteral("N"), QStringLiteral("4096"));
    opciones.addOptions({puerto, datos, demo, direccion, venceCodigo, intervaloEstado, esperaOrden, generadorImagen,
                         limiteImagen, pasoMusica, tarjetaMb});
    // Handles --help and unknown options by ending the process itself, so the code below sees only
    // options that were declared.
    opciones.process(app);

    // Shared by all the numeric conversions. Each one overwrites it, so it has to be tested before
    // the next value is read.
    bool ok = false;
    // Read wider than a port so that the range can be tested: 70000 converts and is then refused,
    // while "-1" already fails to convert. The check also makes the later cast to quint16
    // lossless.
    const uint numeroPuerto = opciones.value(puerto).toUInt(&ok);
    if (!ok || numeroPuerto > 65535)
        return fallar(QStringLiteral("puerto no válido: %1").arg(opciones.value(puerto)));
    const qint64 vida = opciones.value(venceCodigo).toLongLong(&ok);
    if (!ok || vida < 0)
        return fallar(QStringLiteral("--vence-codigo no válido: %1").arg(opciones.value(venceCodigo)));
    const int intervalo = opciones.value(intervaloEstado).toInt(&ok);
    if (!ok || intervalo < 1 || intervalo > 3600)
        return fallar(QStringLiteral("--intervalo-estado no válido: %1").arg(opciones.value(intervaloEstado)));
    const double espera = opciones.value(esperaOrden).toDouble(&ok);
    // Written as !(espera > 0) because "nan" converts to a number that compares false with
    // everything; "espera <= 0" would let it through. An infinite value is caught by the upper
    // bound.
    if (!ok || !(espera > 0) || espera > 600)
        return fallar(QStringLiteral("--espera-orden no válido: %1").arg(opciones.value(esperaOrden)));
    const double limite = opciones.value(limiteImagen).toDouble(&ok);
    if (!ok || !(limite > 0) || limite > 600)
        return fallar(QStringLiteral("--limite-imagen no válido: %1").arg(opciones.value(limiteImagen)));
    const qint64 paso = opciones.value(pasoMusica).toLongLong(&ok);
    if (!ok || paso < 1 || paso > 3600)
        return fallar(QStringLiteral("--paso-musica no válido: %1").arg(opciones.value(pasoMusica)));
    const qint64 capacidad = opciones.value(tarjetaMb).toLongLong(&ok);
    // The largest value, 1048576 MB, becomes 2^40 bytes further down, well inside a qint64.
    if (!ok || capacidad < 1 || capacidad > 1024 * 1024)
        return fallar(QStringLiteral("--tarjeta-mb no válido: %1").arg(opciones.value(tarjetaMb)));
    // Takes a literal IP address and resolves no names, so a host name gives a null address and is
    // refused.
    const QHostAddress escucha(opciones.value(direccion));
    if (escucha.isNull())
        return fallar(QStringLiteral("dirección no válida: %1").arg(opciones.value(direccion)));

    // Must come before any other libsodium call. It returns 0 on the first start and 1 if already
    // started, so only a negative value is a failure.
    if (sodium_init() < 0)
        return fallar(QStringLiteral("no se pudo iniciar libsodium"));

    const QString carpeta = opciones.isSet(datos) ? opciones.value(datos) : Admin::carpetaPorDefecto();
    QString error;
    // Comes before the database is opened, since moxel.db lives inside this folder.
    if (!Admin::prepararCarpeta(carpeta, &error))
        return fallar(error);
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("moxel.db"));

    // Declared before the server that is built on it, so it is destroyed after that server.
    Almacen almacen;
    if (!almacen.abrir(ruta, &error))
        return fallar(QStringLiteral("no se pudo abrir la base de datos %1: %2").arg(ruta, error));

    Servidor::Opciones deServidor;
    deServidor.vinculacion.vidaCodigo = vida;
    deServidor.intervaloEstado = intervalo;
    // Fractions of a second survive: 2.5 becomes 2500 ms. The 600-second bound keeps the result at
    // 600000 or less.
    deServidor.esperaOrden = std::chrono::milliseconds(qRound64(espera * 1000));
    // An empty result signals failure. It is tested after the remaining fields are filled in, and
    // nothing in between touches the error text.
    deServidor.secretoAdmin = Admin::prepararSecreto(carpeta, &error);
    deServidor.carpetaDatos = carpeta;
    deServidor.musica.paso = paso;
    // The multiplication is done in 64 bits, as the default 4096 MB is 4294967296 bytes, too much
    // for a 32-bit integer.
    deServidor.musica.capacidad = capacidad * 1024 * 1024;
    // Without --generador-imagen the program name is empty, while the time limit is still set.
    deServidor.imagen = {opciones.value(generadorImagen), std::chrono::milliseconds(qRound64(limite * 1000))};
    if (deServidor.secretoAdmin.isEmpty())
        return fallar(error);
    Servidor servidor(almacen, deServidor);
    // The steps run in order and the chain stops at the first that fails, so later ones are not
    // tried. All of it happens before listening, so no client connects while the demo data is
    // still being created.
    if (opciones.isSet(demo)
        && !(servidor.vinculacion().sembrarDemo() && servidor.finanzas().sembrarDemo(QStringLiteral("moxel-00c0de"))
             && servidor.integraciones().sembrarDemo()
             && servidor.tarjeta().sembrarDemo(QStringLiteral("moxel-00c0de"))))
        return fallar(QStringLiteral("no se pudieron crear los robots de demostración: %1").arg(almacen.ultimoError()));

    // The port really in use, which differs from the requested one when that was 0. A return of 0
    // means that listening failed.
    const quint16 enUso = servidor.escuchar(escucha, static_cast<quint16>(numeroPuerto));
    if (enUso == 0)
        return fallar(QStringLiteral("no se pudo escuchar en %1:%2").arg(escucha.toString()).arg(numeroPuerto));

    const QString anfitrion = escucha.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(escucha.toString())
        : escucha.toString();
    // Tests and scripts read the port from this line, so it must reach them right away.
    std::printf("moxel_service: escuchando en http://%s:%u\n", anfitrion.toUtf8().constData(),
                static_cast<unsigned>(enUso));
    // Output to a pipe is usually buffered in blocks, so the newline alone would not send the line
    // out.
    std::fflush(stdout);

    // The robots live on wall-clock time: each tick moves them by the whole seconds
    // that really passed, so a late tick loses nothing.
    QElapsedTimer reloj;
    reloj.start();
    qint64 contados = 0;
    QTimer tic;
    // Counts whole seconds since the start, not ticks. Ticks at 1002, 1998 and 3001 ms read 1, 1
    // and 3, so they advance by 1, 0 and 2, which adds up to the 3 seconds elapsed. The simulation
    // and the card get the same step, and contados moves only after both. The captured locals stay
    // alive because main() does not leave its scope while the event loop runs.
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.elapsed() / 1000;
        servidor.simulacion().avanzar(ahora - contados);
        servidor.tarjeta().avanzar(ahora - contados);
        contados = ahora;
    });
    tic.start(1000);

    // Blocks until the application quits. The locals are then destroyed in reverse order: the
    // timer first, the server later, and the store after the server.
    return app.exec();
}
