#pragma once

#include <QByteArray>
#include <QString>

// The few ways the service turns secrets into something it can store. Callers
// never keep a PIN, a code or a token itself; only what these return.

// Argon2id through libsodium's crypto_pwhash_str. `rapido` selects the MIN limits
// instead of INTERACTIVE (64 MiB, a tenth of a second or so), for tests only.
// Empty when libsodium fails (out of memory): an empty hash never verifies.
[[nodiscard]] QString hashSecreto(const QString &secreto, bool rapido);
[[nodiscard]] bool verificarSecreto(const QString &hash, const QString &secreto);

// 32 random bytes, base64url without padding (43 characters).
[[nodiscard]] QByteArray nuevoToken();
// Tokens are already high-entropy, so a plain SHA-256 is enough to store them.
[[nodiscard]] QByteArray hashToken(const QByteArray &token);

// Six decimal digits, uniformly drawn, with leading zeros kept.
[[nodiscard]] QString nuevoCodigo();
