#pragma once

#include "platform/comando.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <optional>

// The Windows programs the PC agent starts, as exact argument lists. Pure: they run
// nothing, so they are tested on every platform.
namespace comandos_windows {

// "cmd" "/c" "start" "" NAME: starts an application, document or folder by name.
//
// cmd re-reads its own command line, so NAME must stay one quoted argument. QProcess on
// Windows wraps an argument in double quotes only when it is empty or holds a space or a
// tab. Hence none, rather than a command, for a NAME that
// - is blank after trimming, or starts with "/" (start would read it as its own switch);
// - holds a double quote (it would close the quoted argument), a percent sign (cmd
//   expands %VAR% even inside quotes, before it looks for operators) or any control
//   character, line break included;
// - holds no space or tab (so it is not quoted) and any of & | < > ^ ( ) , ; =, which
//   cmd reads as operators, escapes or separators outside quotes.
// Inside quotes those characters are plain text, so "R&D plan.docx" is accepted.
[[nodiscard]] std::optional<Comando> iniciar(const QString &nombre);

// What Windows itself lists as the user's applications.
struct Aplicaciones
{
    QStringList accesos; // full paths of the Start-menu shortcuts (".lnk"), the user's and everyone's
    QStringList appPaths; // the "App Paths" keys ("WINWORD.EXE"), the user's and the machine's
    // Read from the Start-menu folders and the registry; empty on other systems.
    [[nodiscard]] static Aplicaciones actual();
};

// What `iniciar` may receive for an application the user named: the path of a
// Start-menu shortcut whose name matches in plain form, an App Paths key (with or
// without ".exe"), or one of the system's own tools the application aliases name
// ("calc", "notepad", "explorer", "msedge", "wt", "ms-settings:"). None for anything
// else: a program that is only on PATH ("taskkill", "cmd", ...) is not an application
// the user sees, and reaching it by name would reach every system tool.
[[nodiscard]] std::optional<QString> aplicacion(const QString &nombre, const Aplicaciones &a);

// The warning before "apagar" or "reiniciar": a pop-up that closes by itself after
// 12 s; it prints 1 (OK), 2 (Cancel) or -1 (no answer).
[[nodiscard]] Comando avisoApagado(bool reiniciar);
constexpr std::chrono::milliseconds kLimiteAviso{20000};
// Whether the pop-up's output lets the shut-down go on: OK, or nobody answered.
[[nodiscard]] bool avisoDejaSeguir(const QByteArray &salida);

// "shutdown" "/s"|"/r" "/t" "0".
[[nodiscard]] Comando apagar(bool reiniciar);

// A single key-press of the virtual key `vk` from PowerShell, when the channel cannot.
[[nodiscard]] Comando teclaMedia(int vk);

// "explorer" with the folder as its single argument.
[[nodiscard]] Comando explorerCarpeta(const QString &carpeta);
// "explorer" "/select,<ruta>": the item's folder with the item selected.
[[nodiscard]] Comando explorerSeleccionar(const QString &ruta);

// The panel's sound, started without waiting.
[[nodiscard]] Comando sonido();

} // namespace comandos_windows
