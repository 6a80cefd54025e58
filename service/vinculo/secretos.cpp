/*
 * Hashes and checks secrets with libsodium, and draws new tokens and codes from its random
 * generator. PINs and codes get a slow, salted hash, while a token gets a plain digest that is the
 * same each time, so it can be looked up by it.
 */
#include "secretos.h"

#include <QCryptographicHash>

#include <sodium.h>

QString hashSecreto(const QString &secreto, bool rapido)
{
    const QByteArray bytes = secreto.toUtf8();
    const auto ops = rapido ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = rapido ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char salida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(salida, bytes.constData(), static_cast<unsigned long long>(bytes.size()), ops, mem) != 0)
        return {};
    return QString::fromLatin1(salida);
}

bool verificarSecreto(const QString &hash, const QString &secreto)
{
    if (hash.isEmpty())
        return false;
    // The stored string carries its own salt and limits, so checking needs no `rapido` flag.
    const QByteArray h = hash.toLatin1();
    const QByteArray s = secreto.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), s.constData(), static_cast<unsigned long long>(s.size())) == 0;
}

QByteArray nuevoToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    const QByteArray token = QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    sodium_memzero(bytes, sizeof bytes);
    return token;
}

QByteArray hashToken(const QByteArray &token) { return QCryptographicHash::hash(token, QCryptographicHash::Sha256); }

// Padding to width 6 turns a draw of 42 into "000042".
QString nuevoCodigo() { return QStringLiteral("%1").arg(randombytes_uniform(1000000), 6, 10, QLatin1Char('0')); }
