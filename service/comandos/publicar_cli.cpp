/*
 * Publishes app builds for the updater and creates the keys that sign them. Both commands work on
 * files through the descargas functions, without contacting a running service, then print the file
 * that results: the manifest or the public key. The keys have to exist before a publication can be
 * signed.
 */
#include "publicar_cli.h"

#include "descargas/descargas.h"
#include "ordenes/admin.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>

#include <cstdio>

int ejecutarPublicar(const QStringList &argumentos)
{
    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("moxel_service publicar: publica una versión de la app para el actualizador "
                       "(copia el instalador y escribe el manifiesto con su SHA-256)."));
    opciones.addHelpOption();
    const QCommandLineOption datos(QStringLiteral("datos"), QStringLiteral("Carpeta de datos del servicio."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption plataforma(QStringLiteral("plataforma"),
                                        QStringLiteral("windows o linux (por defecto windows)."), QStringLiteral("P"),
                                        QStringLiteral("windows"));
    const QCommandLineOption puerto(QStringLiteral("puerto"),
                                    QStringLiteral("Puerto del servicio, para la url del manifiesto."),
                                    QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption base(QStringLiteral("base"),
                                  QStringLiteral("Dirección base del servicio tal como la ve la app "
                                                 "(en lugar de http://127.0.0.1:N)."),
                                  QStringLiteral("URL"));
    const QCommandLineOption firmar(QStringLiteral("firmar"),
                                    QStringLiteral("Firma la publicación con la llave secreta de "
                                                   "moxel_service llaves."),
                                    QStringLiteral("LLAVE"));
    opciones.addOptions({datos, plataforma, puerto, base, firmar});
    opciones.addPositionalArgument(QStringLiteral("VERSION"), QStringLiteral("mayor.menor.parche"));
    opciones.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El instalador."));
    // process() skips the first entry as the program name, so argumentos must still begin with it.
    // It also ends the program by itself on --help or an unknown option.
    opciones.process(argumentos);

    // Returns the exit code along with printing, so each check can leave with one statement.
    // Errors go to stderr, which keeps stdout for the manifest.
    const auto fallar = [](const QString &mensaje) {
        std::fprintf(stderr, "moxel_service publicar: %s\n", mensaje.toUtf8().constData());
        return 1;
    };
    const QStringList posicionales = opciones.positionalArguments();
    if (posicionales.size() != 2)
        return fallar(QStringLiteral("uso: moxel_service publicar [--plataforma P] VERSION ARCHIVO"));
    bool ok = false;
    const uint numero = opciones.value(puerto).toUInt(&ok);
    // The port only serves to build the default address, so it is not checked when --base is
    // given. Otherwise "abc" fails to parse, and 0 and 70000 fall outside 1 to 65535.
    if (!opciones.isSet(base) && (!ok || numero == 0 || numero > 65535))
        return fallar(QStringLiteral("puerto no válido: %1").arg(opciones.value(puerto)));

    const QString carpeta = opciones.isSet(datos) ? opciones.value(datos) : Admin::carpetaPorDefecto();
    descargas::Publicacion p;
    p.version = posicionales.at(0);
    p.plataforma = opciones.value(plataforma);
    p.origen = posicionales.at(1);
    p.base = opciones.isSet(base) ? opciones.value(base) : QStringLiteral("http://127.0.0.1:%1").arg(numero);
    if (opciones.isSet(firmar)) {
        QString error;
        p.llave = descargas::leerLlave(opciones.value(firmar), error);
        // A key that cannot be read stops the command before publishing, so a build meant to be
        // signed does not go out unsigned.
        if (p.llave.isEmpty())
            return fallar(error);
    }
    if (const QString error = descargas::publicar(carpeta, p); !error.isEmpty())
        return fallar(error);

    // Reads the manifest back from disk to show what was written. The build is already published
    // by now, so failing to open it does not change the exit code.
    QFile manifiesto(descargas::archivo(carpeta, descargas::manifiesto(p.plataforma)));
    if (manifiesto.open(QIODevice::ReadOnly))
        std::printf("%s", manifiesto.readAll().constData());
    return 0;
}

// Takes only the target folder. Errors go to stderr, so stdout can be captured as the public key
// alone.
int ejecutarLlaves(const QStringList &argumentos)
{
    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("moxel_service llaves: crea el par de llaves con que se firman las publicaciones. "
                       "Muestra la llave pública, el valor de MOXEL_LLAVE_ACTUALIZACION."));
    opciones.addHelpOption();
    opciones.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Dónde dejar las llaves."));
    opciones.process(argumentos);
    if (opciones.positionalArguments().size() != 1) {
        std::fprintf(stderr, "moxel_service llaves: uso: moxel_service llaves DIR\n");
        return 1;
    }
    const QString dir = opciones.positionalArguments().at(0);
    if (const QString error = descargas::crearLlaves(dir); !error.isEmpty()) {
        std::fprintf(stderr, "moxel_service llaves: %s\n", error.toUtf8().constData());
        return 1;
    }
    // Only the public half is printed; the secret one stays in the folder, to be named later with
    // --firmar.
    QFile publica(QDir(dir).filePath(QStringLiteral("actualizacion.pub")));
    if (publica.open(QIODevice::ReadOnly))
        std::printf("%s", publica.readAll().constData());
    return 0;
}
