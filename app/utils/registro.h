#pragma once

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>

// One category per area, "moxel.<area>", so that QT_LOGGING_RULES can quiet or open
// one part of the program (e.g. "moxel.link.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcRobot)
Q_DECLARE_LOGGING_CATEGORY(lcAgent)
Q_DECLARE_LOGGING_CATEGORY(lcWorkspace)
Q_DECLARE_LOGGING_CATEGORY(lcMail)
Q_DECLARE_LOGGING_CATEGORY(lcIdeas)
Q_DECLARE_LOGGING_CATEGORY(lcMusic)
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcPlanner)
Q_DECLARE_LOGGING_CATEGORY(lcFinance)
Q_DECLARE_LOGGING_CATEGORY(lcIntegraciones)

namespace registro {

// Installs the process-wide message handler: every line goes to stderr and to the
// rotating log file, with anything that looks like a bearer token blanked out.
void instalar();
// The same, writing to `ruta` instead of the user's log file.
void instalar(const QString &ruta);

// A log file line: ISO time in UTC with milliseconds, the level, then the message with
// its secrets blanked, e.g. "2026-12-15T10:00:00.000Z W moxel_controller: ...".
[[nodiscard]] QByteArray lineaDeArchivo(QtMsgType tipo, const QDateTime &cuando, const QString &mensaje);

// Where the log lives: "Moxel/moxel.log" under the user's state folder.
[[nodiscard]] QString rutaArchivo();

// Blanks bearer tokens and "token" members so that a secret never reaches a log line.
[[nodiscard]] QString sinSecretos(const QString &linea);

// The longest message a log line keeps: one runaway value must not flood the log.
inline constexpr qsizetype kLineaMaxima = 2000;
// `linea` cut at `kLineaMaxima` characters, saying how long it was.
[[nodiscard]] QString recortada(const QString &linea);

} // namespace registro
