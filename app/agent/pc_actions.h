#pragma once

#include "agent/acciones_abrir.h"
#include "agent/acciones_correo.h"
#include "agent/acciones_sistema.h"
#include "link/ejecutor_pc.h"
#include "platform/comando.h"
#include "platform/comandos_linux.h"
#include "platform/comandos_windows.h"
#include "platform/process_runner.h"
#include "workspace/ws_file.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class CorreoWeb;
class MailService;
class PcOrganizer;
class QSettings;
class WorkspaceService;

// What the agent reaches outside itself. Wired to the real services at start-up and to
// fakes in tests.
struct PuertosPc
{
    std::function<QCoro::Task<QList<WsFile>>(QString q)> buscarEnWorkspace;
    std::function<QCoro::Task<QList<WsFile>>(QString q, std::function<bool(const WsFile &)> sirve)> buscarTolerante;
    std::function<QCoro::Task<bool>(QString ruta)> abrirRuta;
    // The native channel; an absent answer for whatever failed.
    std::function<QCoro::Task<std::optional<QVariant>>(QString metodo, QVariantMap args)> canal;
    std::function<bool(QUrl url)> abrirUrl;
    std::function<QCoro::Task<bool>(QString asunto, QString cuerpo, QStringList para)> abrirCorreo;
    // An address, empty when nobody matched or Outlook is not there; none for other failures.
    std::function<QCoro::Task<std::optional<QString>>(QString nombre)> buscarContacto;
    std::function<QCoro::Task<PcResultado>(QString carpeta)> ordenar;
    std::function<QString(QString variable)> entorno = [](QString v) { return qEnvironmentVariable(v.toUtf8()); };
    std::function<bool(QString ruta)> existeCarpeta;
    // Linux: the 12-second shut-down warning of our own; 1 go on, 2 cancelled.
    std::function<QCoro::Task<int>(bool reiniciar)> confirmarApagado;
    ProcessRunner *runner = &ProcessRunner::real();
    Plataforma plataforma = plataformaActual();
    comandos_linux::EntornoLinux entornoLinux = comandos_linux::EntornoLinux::actual();
    // Windows: the Start-menu shortcuts and App Paths keys, read when an application is asked for.
    std::function<comandos_windows::Aplicaciones()> aplicacionesWindows = &comandos_windows::Aplicaciones::actual;
    QSettings *ajustes = nullptr; // web addresses may be overridden here ("web/youtube", ...)
};

// The single entry point for the commands the robot sends to this PC: picks the
// handler by action name and answers with the sentence the robot says.
class PcActions final
    : public QObject
    , public EjecutorPc
{
    Q_OBJECT

public:
    explicit PcActions(QObject *parent = nullptr) : PcActions(PuertosPc{}, parent) {}
    explicit PcActions(PuertosPc puertos, QObject *parent = nullptr);
    // The ports of the real services.
    [[nodiscard]] static PuertosPc puertosDe(WorkspaceService &ws, CorreoWeb &correo, MailService &mail,
                                             PcOrganizer &organizador, QSettings *ajustes);

    [[nodiscard]] bool teclaMediaEnviada() const { return _sistema.teclaMediaEnviada; }

    QCoro::Task<PcResultado> ejecutar(QString accion, QJsonObject args) override;

Q_SIGNALS:
    // What a search found, to be shown (in the panel).
    void resultadosEncontrados(const QList<WsFile> &archivos, const QString &q);
    // "abrir_pantalla": the section to show and the command's args. Listeners act before
    // the robot hears its answer.
    void pantallaPedida(const QString &pantalla, const QVariantMap &args);
    // "elegir_borrar": the user picks what to delete (in the panel) before the answer.
    void borrarPedido(const QString &titulo, const QList<QVariantMap> &opciones);

private:
    QCoro::Task<PcResultado> abrirPantalla(QJsonObject args);
    QCoro::Task<PcResultado> elegirBorrar(QJsonObject args);

    PuertosPc _p;
    AccionesAbrir _abrir;
    AccionesSistema _sistema;
    AccionesCorreo _correo;
};
