// A whole process around `ws_linux::recorrer`, the walk the machine search falls back
// to without a desktop index, so that `busqueda_vs_find.sh` can time it against `find`.
// RAIZ plays the home folder: its user folders go first, as in the app.
#include "workspace/busqueda_linux.h"

#include <QByteArray>

#include <climits>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool sinLimites = argc == 4 && std::strcmp(argv[3], "--sin-limites") == 0;
    if (argc != 3 && !sinLimites) {
        std::fprintf(stderr, "uso: %s RAIZ TEXTO [--sin-limites]\n", argv[0]);
        return 2;
    }
    const QString raiz = QString::fromLocal8Bit(argv[1]);
    const QStringList primero = ws_linux::carpetasDeUsuario(raiz, ws_linux::leerUserDirs(raiz));
    ws_linux::Limites limites; // the app passes none, so the defaults are the app's
    if (sinLimites) {
        // Only to learn what the app's bounds leave out; the depth bound stays.
        limites.entradas = INT_MAX;
        limites.resultados = INT_MAX;
        limites.plazo = std::chrono::hours(1);
    }
    const QStringList hallados = ws_linux::recorrer(raiz, primero, QString::fromLocal8Bit(argv[2]), limites);
    QByteArray salida;
    for (const QString &ruta : hallados)
        salida += ruta.toLocal8Bit() + '\n';
    std::fwrite(salida.constData(), 1, size_t(salida.size()), stdout);
    return 0;
}
