#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcMoxel)

namespace registro {

// Installs the process-wide message handler: every line goes to stderr and to the
// rotating log file, with anything that looks like a bearer token blanked out.
void instalar();

// Where the log lives: "Moxel/moxel.log" under the user's state folder.
[[nodiscard]] QString rutaArchivo();

// Blanks bearer tokens and "token" members so that a secret never reaches a log line.
[[nodiscard]] QString sinSecretos(const QString &linea);

} // namespace registro
