#pragma once

#include <QString>
#include <QStringList>

// Whether an arriving mail is the one a notice waits for. Case and accents never
// matter: people say "Pérez" and write "perez".
namespace correo_reglas {

// Lower case without accents.
[[nodiscard]] QString normalizar(const QString &texto);
// The words of `texto`, normalised, split at anything that is not a letter or digit.
[[nodiscard]] QStringList palabras(const QString &texto);
// Edits (insert, delete, replace) between two texts, stopping early past `tope`.
[[nodiscard]] int distancia(const QString &a, const QString &b, int tope);

// "remitente": `valor` is an address (the sender's, or one within two edits of it) or
// a name whose every word is in the sender's name or address; "asunto": every word of
// `valor` is in the subject; any other tipo: every mail.
[[nodiscard]] bool coincide(const QString &tipo, const QString &valor, const QString &de, const QString &asunto);

} // namespace correo_reglas
