#pragma once

#include "audio_linux.h"
#include "platform/comandos_linux.h"
#include "platform/workspace_channel.h"
#include "valor.h"

#include <QDBusConnection>

#include <functional>
#include <string>

class ProcessRunner;

// The native channel on a freedesktop session: the sound server for the audio state and
// the volume, MPRIS for the player keys, logind for lock and sleep, the file manager's
// interfaces and GTK's bookmarks for the folder, /proc for running programs. Whatever
// the desktop lacks (no session bus, no sound server, no file manager) answers the
// method's negative result, never an error. Nothing here waits on the GUI thread: D-Bus
// calls and programs are awaited, the sound server is asked on a thread of its own, and
// the file dialog is not modal.
class CanalLinux final : public WorkspaceChannel
{
public:
    // What the channel reaches; the defaults are this user's session. Tests hand
    // private buses, a fake /proc, a fake dialog and a fake runner.
    struct Piezas
    {
        ProcessRunner *runner = nullptr;
        comandos_linux::EntornoLinux entorno = comandos_linux::EntornoLinux::actual();
        QDBusConnection sesion = QDBusConnection::sessionBus();
        QDBusConnection sistema = QDBusConnection::systemBus();
        std::string servidorSonido; // libpulse's default when empty
        std::string pantallaX11; // $DISPLAY when empty
        std::string raizProc = "/proc";
        QString marcadores; // the user's GTK bookmarks file when empty
        std::function<QCoro::Task<QStringList>(bool multiple)> elegirArchivos;
        // The folder icon's file; none when empty.
        std::function<QString()> icono;
    };

    explicit CanalLinux(Piezas piezas);
    // The user's own session, with `runner` for the programs it starts and `icono` for
    // the folder icon's file.
    CanalLinux(ProcessRunner &runner, std::function<QString()> icono);

    QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap args) override;

private:
    bool abrirCon(const QString &objetivo);
    QCoro::Task<bool> ponerIcono(canal::Argumentos a);
    QString fijarEnBarra(const canal::Argumentos &a);
    QCoro::Task<bool> revelar(canal::Argumentos a);
    QCoro::Task<bool> pulsarTecla(canal::Argumentos a);
    QCoro::Task<bool> sistema(canal::Argumentos a);

    Piezas _p;
    AudioLinux _audio;
};
