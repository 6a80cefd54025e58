#pragma once

#include "platform/comando.h"
#include "platform/process_runner.h"

#include <QPointer>
#include <QString>

class WorkspaceService;

// How the panels open what they show: the Windows tools on Windows ("cmd /c start",
// "explorer"), the desktop's handler through the native channel elsewhere. Failures to
// run only make the button do nothing.
struct AccionesArchivo
{
    ProcessRunner *runner = &ProcessRunner::real();
    Plataforma plataforma = plataformaActual();
    QPointer<WorkspaceService> workspace;

    // The file or folder with its default handler; true when something was started.
    QCoro::Task<bool> abrir(QString ruta) const;
    // The folder that holds `ruta`, with the entry selected where the system can.
    void mostrarEnCarpeta(const QString &ruta) const;
    // The folder itself.
    void abrirCarpeta(const QString &carpeta) const;
};

// The folder part of a path, whichever slash separates it; empty for a bare name.
[[nodiscard]] QString carpetaDe(const QString &ruta);
