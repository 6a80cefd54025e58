/*
 * Rebuilds the signed text of an update and checks a detached Ed25519 signature over it with
 * libsodium. Key and signature come as base64 and must decode to their exact lengths before
 * libsodium reads them through raw pointers. A malformed input, a library that does not start and
 * a wrong signature all give the same false.
 */
#include "desktop/firma_actualizacion.h"

#include <sodium.h>

namespace actualizador {
namespace {

// Strict base64 of exactly `bytes` bytes, or nothing.
QByteArray decodificar(const QString &texto, qsizetype bytes)
{
    const auto r = QByteArray::fromBase64Encoding(texto.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return r && r.decoded.size() == bytes ? r.decoded : QByteArray();
}

} // namespace

// The three-argument arg() substitutes in one pass, so a "%2" inside `version` stays as text.
// Digests "AB12" and "ab12" give the same bytes.
QByteArray mensajeFirmado(const QString &version, const QString &archivo, const QString &digesto)
{
    // One field per line, under a label that no other signed text of the product uses.
    return QStringLiteral("moxel-actualizacion-1\n%1\n%2\n%3\n").arg(version, archivo, digesto.toLower()).toUtf8();
}

bool firmaValida(const QString &llavePublica, const QString &version, const QString &archivo, const QString &digesto,
                 const QString &firma)
{
    const QByteArray llave = decodificar(llavePublica, crypto_sign_PUBLICKEYBYTES);
    const QByteArray sello = decodificar(firma, crypto_sign_BYTES);
    // sodium_init() returns 1 when already initialised, so only a negative result is a failure.
    if (llave.isEmpty() || sello.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray mensaje = mensajeFirmado(version, archivo, digesto);
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sello.constData()),
                                       reinterpret_cast<const unsigned char *>(mensaje.constData()),
                                       static_cast<unsigned long long>(mensaje.size()),
                                       reinterpret_cast<const unsigned char *>(llave.constData()))
        == 0;
}

} // namespace actualizador
