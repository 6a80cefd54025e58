/*
 * Opens files and folders for the panels. Windows uses its own commands; elsewhere the workspace
 * service does the work if there is one, and a Linux command otherwise. runner is dereferenced
 * without a test, so it must point to a live ProcessRunner, while workspace is a QPointer that
 * turns null when the service is destroyed.
 */
#include "agent/acciones_archivo.h"

#include "platform/comandos_linux.h"
#include "platform/comandos_windows.h"
#include "workspace/workspace_service.h"

namespace {

// False both when there is no command and when it did not start.
bool iniciar(ProcessRunner &runner, const std::optional<Comando> &c)
{
    return c && runner.iniciarSuelto(c->programa, c->args);
}

} // namespace

QCoro::Task<bool> AccionesArchivo::abrir(QString ruta) const
{
    if (plataforma == Plataforma::Windows)
        co_return iniciar(*runner, comandos_windows::iniciar(ruta));
    if (workspace)
        co_return co_await workspace->abrirRuta(ruta);
    co_return iniciar(*runner, comandos_linux::abrir(ruta, comandos_linux::EntornoLinux::actual()));
}

void AccionesArchivo::mostrarEnCarpeta(const QString &ruta) const
{
    if (plataforma == Plataforma::Windows) {
        iniciar(*runner, comandos_windows::explorerSeleccionar(ruta));
        return;
    }
    if (workspace) {
        (void)workspace->revelar(ruta);
        return;
    }
    abrirCarpeta(carpetaDe(ruta));
}

void AccionesArchivo::abrirCarpeta(const QString &carpeta) const
{
    if (plataforma == Plataforma::Windows) {
        iniciar(*runner, comandos_windows::explorerCarpeta(carpeta));
        return;
    }
    if (workspace)
        workspace->abrir(carpeta);
    else
        iniciar(*runner, comandos_linux::abrir(carpeta, comandos_linux::EntornoLinux::actual()));
}

QString carpetaDe(const QString &ruta)
{
    // The later slash of either kind wins, so "C:\a/b.txt" gives "C:\a".
    const qsizetype corte = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    if (corte < 0)
        return {};
    // The root keeps its slash ("/", "C:\").
    if (corte == 0 || (corte == 2 && ruta.at(1) == u':'))
        return ruta.left(corte + 1);
    return ruta.left(corte);
}
