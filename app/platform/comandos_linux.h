#pragma once

#include "platform/comando.h"

#include <optional>

// The Linux counterparts of the Windows commands: programs started directly with their
// arguments, never through a shell. Which program serves depends on what is installed,
// so each builder looks at an `EntornoLinux` and answers none when nothing fits.
namespace comandos_linux {

// Where programs and desktop entries are looked for.
struct EntornoLinux
{
    QStringList datos; // XDG data folders, most important first
    QStringList path; // the folders of PATH, in order

    // From $XDG_DATA_HOME, $XDG_DATA_DIRS and $PATH.
    [[nodiscard]] static EntornoLinux actual();
    // The full path of the executable `nombre` in `path`, or empty.
    [[nodiscard]] QString programa(const QString &nombre) const;
    // The file "applications/<id>.desktop" of the first data folder holding it, or empty.
    [[nodiscard]] QString entradaEscritorio(const QString &id) const;
};

// Starts an application by desktop entry id ("gtk-launch ID", else "gio launch FILE"),
// else an executable of that name on PATH, started detached. The Windows names the
// application aliases hand over ("calc", "notepad", "explorer", "msedge", "wt",
// "ms-settings:") also try the usual Linux programs for the same job. None for a blank
// name, one with a control character or "/", or one starting with "-" or "."; the
// programs that power off or restart when started bare ("reboot", "poweroff", "halt",
// "shutdown", "init", "telinit", "kexec") are never started this way.
[[nodiscard]] std::optional<Comando> iniciar(const QString &nombre, const EntornoLinux &e);

// "systemctl" "poweroff"|"reboot".
[[nodiscard]] Comando apagar(bool reiniciar);

// Opens a file, folder or address with the default handler ("gio open", else
// "xdg-open"). None when the target is empty or starts with "-".
[[nodiscard]] std::optional<Comando> abrir(const QString &objetivo, const EntornoLinux &e);

// The media key with Windows virtual-key number `vk` (173…179): "playerctl" for the
// player keys, "wpctl" or else "pactl" for volume and mute.
[[nodiscard]] std::optional<Comando> teclaMedia(int vk, const EntornoLinux &e);

// A contact's e-mail addresses from the desktop address book tool "khard", which
// prints "address<TAB>name<TAB>type" lines. None when it is not installed.
[[nodiscard]] std::optional<Comando> buscarContacto(const QString &nombre, const EntornoLinux &e);

// The desktop's notice sound ("canberra-gtk-play -i dialog-information"), started
// detached. None when it is not installed.
[[nodiscard]] std::optional<Comando> sonido(const EntornoLinux &e);

} // namespace comandos_linux
