#pragma once

#include "platform/comando.h"

#include <QList>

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
};

// An application as the desktop's menu shows it.
struct EntradaMenu
{
    QString id; // "org.gnome.Calculator"; a subfolder joins with "-"
    QString archivo;
    QStringList nombres; // Name and GenericName in every language, in plain form
    QString programa; // the program of Exec, without folder, in plain form
};

// The entries of the menu: one per id (the first data folder wins, so a user's copy
// hides the system's), of type Application, neither NoDisplay nor Hidden, and with their
// TryExec program present when they name one.
[[nodiscard]] QList<EntradaMenu> entradasDelMenu(const EntornoLinux &e);

// Starts an application the user can see in the menu ("gtk-launch ID", else "gio launch
// FILE"), found by its name, generic name, id or Exec program in plain form. A program
// that is only on PATH is never started: that would reach every system tool by name.
// The Windows names the application aliases hand over ("calc", "notepad", "explorer",
// "msedge", "wt", "ms-settings:") also try the usual Linux applications for the same
// job. None for a blank name, one with a control character or "/", or one starting with
// "-" or "."; entries whose program powers off or restarts ("reboot", "poweroff",
// "halt", "shutdown", "init", "telinit", "kexec") are never started this way.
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

// A new mail in the desktop's mail program, shown to the user with the files attached
// ("xdg-email --utf8 [--subject S] [--body B] [--attach F]… ADDRESS…"). Every text is
// one argument of its own; recipients are trimmed, and blank ones or ones starting with
// "-" (which xdg-email would read as an option) are dropped. None when xdg-email is not
// installed.
[[nodiscard]] std::optional<Comando> redactarCorreo(const QStringList &adjuntos, const QString &asunto,
                                                    const QString &cuerpo, const QStringList &para,
                                                    const EntornoLinux &e);

// "xdg-mime query default x-scheme-handler/mailto": prints the desktop entry of the mail
// program the desktop uses, or nothing when none is set. None when xdg-mime is missing.
[[nodiscard]] std::optional<Comando> programaDeCorreo(const EntornoLinux &e);

// The "Name" of desktop entry `id` ("thunderbird.desktop") in the first data folder that
// holds it; else the id without ".desktop".
[[nodiscard]] QString nombreDeEntrada(const QString &id, const EntornoLinux &e);

// The desktop's notice sound ("canberra-gtk-play -i dialog-information"), started
// detached. None when it is not installed.
[[nodiscard]] std::optional<Comando> sonido(const EntornoLinux &e);

} // namespace comandos_linux
