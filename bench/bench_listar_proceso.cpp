// A whole process around the workspace listing (what `WorkspaceService::listar` runs), so
// that `listado_vs_find.sh` can time it against a whole `find` process: both sides then
// pay for start-up and output.
#include "workspace/listado.h"

#include <cstdio>

int main(int argc, char **argv)
{
    // As the app itself does on Linux: the C library caches the zone only when TZ names it.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s RAIZ\n", argv[0]);
        return 2;
    }
    const QList<WsFile> lista =
        ws_listado::listar(QString::fromLocal8Bit(argv[1]), ws_listado::kProfundidadMax, ws_listado::kMaxEntradas);
    // One write instead of one per line, as `find` buffers its own output.
    QByteArray salida;
    for (const WsFile &f : lista)
        salida += f.path.toLocal8Bit() + '\n';
    std::fwrite(salida.constData(), 1, size_t(salida.size()), stdout);
    return 0;
}
