#pragma once

#include "link/pc_resultado.h"
#include "platform/comando.h"
#include "platform/comandos_linux.h"
#include "platform/comandos_windows.h"
#include "platform/process_runner.h"
#include "workspace/ws_file.h"

#include <QUrl>

#include <functional>
#include <optional>

class QSettings;

// "buscar_archivo", "abrir" and "abrir_url": finds what the user named (a known folder, a
// web service, an application, a file or folder of the workspace) and opens it.
struct AccionesAbrir
{
    std::function<QCoro::Task<QList<WsFile>>(QString q)> buscarEnWorkspace;
    std::function<QCoro::Task<QList<WsFile>>(QString q, std::function<bool(const WsFile &)> sirve)> buscarTolerante;
    std::function<QCoro::Task<bool>(QString ruta)> abrirRuta;
    std::function<bool(QUrl url)> abrirUrl;
    std::function<QString(QString variable)> entorno;
    std::function<bool(QString ruta)> existeCarpeta;
    ProcessRunner *runner = nullptr;
    Plataforma plataforma = plataformaActual();
    comandos_linux::EntornoLinux entornoLinux;
    std::function<comandos_windows::Aplicaciones()> aplicacionesWindows;
    QSettings *ajustes = nullptr;
    // Where several finds go for the user to choose from.
    std::function<void(const QList<WsFile> &archivos, const QString &q)> mostrar;

    QCoro::Task<PcResultado> buscar(QString q) const;
    // `tipo` narrows the search: "carpeta", "archivo" or empty for anything.
    QCoro::Task<PcResultado> abrir(QString q, QString tipo) const;
    // Only a web page opens; `titulo` is what the robot says when it did.
    QCoro::Task<PcResultado> abrirDireccion(QString url, QString titulo) const;
    // The address a known web service opens; none when the key is not one.
    [[nodiscard]] std::optional<QString> direccionWeb(const QString &clavePlana) const;

private:
    QCoro::Task<bool> iniciarAplicacion(QString nombre) const;
    QCoro::Task<PcResultado> abrirEn(QString ruta) const;
    [[nodiscard]] std::optional<QString> carpetaConocida(const QString &clavePlana) const;
};
