/*
 * Checks one catalogue file given on the command line and publishes it into the service's data
 * folder. It works on that folder directly and sends nothing to a running service.
 */
#include "catalogo_cli.h"

#include "admin_cli.h"
#include "integraciones/catalogo_notificaciones.h"
#include "integraciones/integraciones.h"

#include <QFile>

#include <cstdio>

int ejecutarCatalogo(const QStringList &argumentos)
{
    AdminCli cli(QStringLiteral("catalogo"),
                 QStringLiteral("moxel_service catalogo: revisa y publica el catálogo de apps del teléfono."),
                 AdminCli::Opciones::Datos);
    cli.opciones().addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El catálogo en JSON."));
    cli.procesar(argumentos);

    if (cli.posicionales().size() != 1)
        return cli.fallar(QStringLiteral("uso: moxel_service catalogo [--datos DIR] ARCHIVO"));
    QFile archivo(cli.posicionales().first());
    if (!archivo.open(QIODevice::ReadOnly))
        return cli.fallar(QStringLiteral("no pude leer %1: %2").arg(archivo.fileName(), archivo.errorString()));
    // A file of exactly the limit still passes; one byte more is refused before its content is
    // read.
    if (archivo.size() > Integraciones::kMaxCatalogo)
        return cli.fallar(QStringLiteral("el catálogo pasa de 2 MiB"));
    const QString carpeta = cli.carpeta();
    // The read is capped at one byte past the limit, so a file that grew after the size check
    // cannot load without bound.
    if (const QString error = catalogo_notificaciones::publicar(carpeta, archivo.read(Integraciones::kMaxCatalogo + 1));
        !error.isEmpty())
        return cli.fallar(error);
    std::printf("moxel_service catalogo: publicado en %s\n",
                catalogo_notificaciones::archivo(carpeta).toUtf8().constData());
    return 0;
}
