#pragma once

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
    explicit PcActions(QObject *parent = nullptr) : QObject(parent) {}
    explicit PcActions(PuertosPc puertos, QObject *parent = nullptr) : QObject(parent), _p(std::move(puertos)) {}
    // The ports of the real services.
    [[nodiscard]] static PuertosPc puertosDe(WorkspaceService &ws, CorreoWeb &correo, MailService &mail,
                                             PcOrganizer &organizador, QSettings *ajustes);

    bool teclaMediaEnviada = false;

    QCoro::Task<PcResultado> ejecutar(QString accion, QJsonObject args) override;

    // The address a known web service opens; none when the key is not one.
    [[nodiscard]] std::optional<QString> direccionWeb(const QString &clavePlana) const;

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
    QCoro::Task<PcResultado> buscar(QString q);
    QCoro::Task<PcResultado> abrir(QString q, QString tipo);
    QCoro::Task<PcResultado> abrirDireccion(QString url, QString titulo);
    QCoro::Task<bool> iniciarAplicacion(QString nombre);
    QCoro::Task<PcResultado> abrirRuta(QString ruta);
    [[nodiscard]] std::optional<QString> carpetaConocida(const QString &clavePlana) const;
    QCoro::Task<PcResultado> sistema(QString que);
    QCoro::Task<PcResultado> apagar(bool reiniciar);
    QCoro::Task<PcResultado> musica(QString que);
    QCoro::Task<PcResultado> correoA(QString para, QString asunto, QString cuerpo);
    QCoro::Task<bool> correr(std::optional<Comando> c, std::chrono::milliseconds limite);

    PuertosPc _p;
};
