/*
 * Publishes a catalogue file into the service's data folder. It has no port option because it
 * works on the folder: the file is opened, measured, read and handed to
 * catalogo_notificaciones::publicar(), whose returned text decides between an error and success.
 */
#include "catalogo_cli.h"

#include "admin.h"
#include "catalogo_notificaciones.h"
#include "integraciones.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

int ejecutarCatalogo(const QStringList &argumentos)
{
    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("moxel_service catalogo: revisa y publica el catálogo de apps del teléfono."));
    opciones.addHelpOption();
    const QCommandLineOption datos(QStringLiteral("datos"), QStringLiteral("Carpeta de datos del servicio."),
                                   QStringLiteral("DIR"));
    opciones.addOption(datos);
    opciones.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El catálogo en JSON."));
    opciones.process(argumentos);

    // Returns the exit code 1, so each check below can print and leave at once.
    const auto fallar = [](const QString &mensaje) {
        std::fprintf(stderr, "moxel_service catalogo: %s\n", mensaje.toUtf8().constData());
        return 1;
    };
    if (opciones.positionalArguments().size() != 1)
        return fallar(QStringLiteral("uso: moxel_service catalogo [--datos DIR] ARCHIVO"));
    QFile archivo(opciones.positionalArguments().first());
    if (!archivo.open(QIODevice::ReadOnly))
        return fallar(QStringLiteral("no pude leer %1: %2").arg(archivo.fileName(), archivo.errorString()));
    // Measured before reading, so a huge file is refused without loading it.
    if (archivo.size() > Integraciones::kMaxCatalogo)
        return fallar(QStringLiteral("el catálogo pasa de 2 MiB"));
    const QString carpeta = opciones.isSet(datos) ? opciones.value(datos) : Admin::carpetaPorDefecto();
    // An empty text means it was published. The read has its own bound in case the file grew after
    // the check, and the extra byte keeps content over the limit distinguishable from content
    // exactly at it.
    if (const QString error = catalogo_notificaciones::publicar(carpeta, archivo.read(Integraciones::kMaxCatalogo + 1));
        !error.isEmpty())
        return fallar(error);
    std::printf("moxel_service catalogo: publicado en %s\n",
                catalogo_notificaciones::archivo(carpeta).toUtf8().constData());
    return 0;
}
