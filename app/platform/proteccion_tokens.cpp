/*
 * Turns bytes into a prefixed Base64 text fit for storing, and back again. ProteccionConLlave
 * seals with XChaCha20-Poly1305 under a key that llave supplies: the one given at construction, or
 * one read from a file on first use and, outside Windows, created there when sealing needs it.
 * desproteger can also try the key in an older file. ProteccionDpapi leaves the key to Windows,
 * and proteccionDelSistema chooses between the two classes. Failures come back as an empty
 * optional.
 */
#include "proteccion_tokens.h"

#include "utils/registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dpapi.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kPrefijoSellado = QStringLiteral("moxel-sellado:1:");
// Authenticated along with each sealed value but not stored in it: with another text here, nothing
// sealed before would open.
const QByteArray kDatosAsociados = QByteArrayLiteral("vinculo_tokens");
constexpr auto kLargoLlave = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr auto kLargoNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr auto kLargoEtiqueta = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Key lengths are checked against the class's constant while libsodium reads its own, so the two
// must agree.
static_assert(ProteccionConLlave::kLargoLlave == qsizetype(kLargoLlave));

std::optional<QByteArray> abrir(const QByteArray &datos, const QByteArray &llave)
{
    // Layout: 24 bytes of nonce, the ciphertext, 16 bytes of tag. 60 bytes of input thus hold 20
    // of content. The caller must have checked for at least 40, or the size below turns negative,
    // and the key must have its full length.
    const auto *nonce = reinterpret_cast<const unsigned char *>(datos.constData());
    QByteArray claro(datos.size() - qsizetype(kLargoNonce + kLargoEtiqueta), Qt::Uninitialized);
    unsigned long long largo = 0;
    // Fails when the tag does not match, through altered data or another key; desproteger relies
    // on that to know when to try the older key.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(claro.data()), &largo, nullptr, nonce + kLargoNonce,
            datos.size() - kLargoNonce, reinterpret_cast<const unsigned char *>(kDatosAsociados.constData()),
            kDatosAsociados.size(), nonce, reinterpret_cast<const unsigned char *>(llave.constData()))
        != 0)
        return std::nullopt;
    claro.resize(qsizetype(largo));
    return claro;
}

#ifndef Q_OS_WIN
// Creates the key file with owner-only rights from the start, so that there is no
// moment in which another user could read it.
bool escribirLlaveNueva(const QString &ruta, const QByteArray &llave)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const QByteArray nativa = QFile::encodeName(ruta);
    // O_EXCL refuses a path that already exists, even as a symbolic link, so a key in place is
    // never overwritten here.
    const int fd = ::open(nativa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, llave.constData(), size_t(llave.size())) == llave.size();
    ::close(fd);
    // A partly written key would be found later and taken for a damaged one.
    if (!ok)
        QFile::remove(ruta);
    return ok;
}

// Written beside the old one and renamed over it, so that a crash leaves either key whole.
bool reemplazarLlave(const QString &ruta, const QByteArray &llave)
{
    const QString temporal = ruta + QStringLiteral(".nueva");
    // A leftover from an interrupted attempt would make the exclusive creation fail.
    QFile::remove(temporal);
    if (!escribirLlaveNueva(temporal, llave))
        return false;
    // Where the old path is a symbolic link, rename replaces the link and leaves its target alone.
    if (::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0) {
        QFile::remove(temporal);
        return false;
    }
    return true;
}
#endif

} // namespace

ProteccionConLlave::ProteccionConLlave(QString rutaLlave) : _rutaLlave(std::move(rutaLlave)) {}

ProteccionConLlave::ProteccionConLlave(QByteArray llave, QString archivoViejo)
    : _llave(std::move(llave))
    , _archivoViejo(std::move(archivoViejo))
{
    // The file path below never runs for this key, so libsodium is readied here.
    (void)sodium_init();
}

std::optional<QByteArray> ProteccionConLlave::leerLlave(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asking for one byte too many exposes a file that is too long: it yields 33 bytes instead of
    // 32 and is refused, as a short one is.
    const QByteArray leida = archivo.read(kLargoLlave + 1);
    return leida.size() == qsizetype(kLargoLlave) ? std::optional(leida) : std::nullopt;
}

QByteArray ProteccionConLlave::llaveNueva()
{
    (void)sodium_init();
    QByteArray nueva(kLargoLlave, Qt::Uninitialized);
    crypto_aead_xchacha20poly1305_ietf_keygen(reinterpret_cast<unsigned char *>(nueva.data()));
    return nueva;
}

std::optional<QByteArray> ProteccionConLlave::llave(bool crear)
{
    // A key given at construction always returns here; one from the file does after its first use.
    if (!_llave.isEmpty())
        return _llave;
    // sodium_init gives 1 when the library was ready already, so only a negative result is a
    // failure.
    if (sodium_init() < 0 || _rutaLlave.isEmpty())
        return std::nullopt;
    if (const auto leida = leerLlave(_rutaLlave)) {
        _llave = *leida;
        return _llave;
    }
    // Reading must not create a key: a new one could not open anything sealed earlier.
    if (!crear)
        return std::nullopt;
#ifdef Q_OS_WIN
    return std::nullopt;
#else
    // A key file that is there but cannot serve is replaced: whatever it sealed is lost
    // already, and keeping it would leave every later link unsaved.
    const bool danada = QFileInfo::exists(_rutaLlave) || QFileInfo(_rutaLlave).isSymLink();
    const QByteArray nueva = llaveNueva();
    // On failure nothing is cached, so the next call to proteger starts again from the file.
    if (danada ? !reemplazarLlave(_rutaLlave, nueva) : !escribirLlaveNueva(_rutaLlave, nueva))
        return std::nullopt;
    if (danada)
        qCWarning(lcPlatform) << "vinculo: la llave de los tokens no servía; se creó otra";
    _llave = nueva;
    return _llave;
#endif
}

std::optional<QString> ProteccionConLlave::proteger(const QByteArray &claro)
{
    const auto k = llave(true);
    if (!k)
        return std::nullopt;
    // 100 bytes of content take 24 + 100 + 16 = 140 bytes, before Base64.
    QByteArray salida(qsizetype(kLargoNonce + claro.size() + kLargoEtiqueta), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(salida.data());
    // A nonce must not repeat under one key. 24 random bytes make that practically impossible
    // without a counter, and sealing the same content twice gives different texts.
    randombytes_buf(nonce, kLargoNonce);
    unsigned long long largo = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kLargoNonce, &largo, reinterpret_cast<const unsigned char *>(claro.constData()), claro.size(),
        reinterpret_cast<const unsigned char *>(kDatosAsociados.constData()), kDatosAsociados.size(), nullptr, nonce,
        reinterpret_cast<const unsigned char *>(k->constData()));
    salida.resize(qsizetype(kLargoNonce + largo));
    // Everything stored is now sealed under the keyring's key: the old file has no use left.
    if (!_archivoViejo.isEmpty() && QFile::remove(_archivoViejo))
        _archivoViejo.clear();
    return kPrefijoSellado + QString::fromLatin1(salida.toBase64());
}

std::optional<QByteArray> ProteccionConLlave::desproteger(const QString &guardado)
{
    // Text without this prefix, such as one sealed by DPAPI, is refused before any key is looked
    // up.
    if (!guardado.startsWith(kPrefijoSellado))
        return std::nullopt;
    const QByteArray datos = QByteArray::fromBase64(guardado.mid(kPrefijoSellado.size()).toLatin1());
    // Exactly 40 bytes is valid: it opens to an empty array, which is not the same as no result.
    if (datos.size() < qsizetype(kLargoNonce + kLargoEtiqueta))
        return std::nullopt;
    const auto k = llave(false);
    if (!k)
        return std::nullopt;
    if (auto claro = abrir(datos, *k))
        return claro;
    // The older file is read only after the current key has failed, and it never becomes the key
    // for sealing.
    const auto vieja = _archivoViejo.isEmpty() ? std::nullopt : leerLlave(_archivoViejo);
    return vieja ? abrir(datos, *vieja) : std::nullopt;
}

#ifdef Q_OS_WIN
namespace {
const QString kPrefijoDpapi = QStringLiteral("dpapi:1:");
}

std::optional<QString> ProteccionDpapi::proteger(const QByteArray &claro)
{
    // DATA_BLOB has no const form, hence the cast; CryptProtectData only reads its input.
    DATA_BLOB entrada{DWORD(claro.size()), reinterpret_cast<BYTE *>(const_cast<char *>(claro.constData()))};
    DATA_BLOB salida{};
    // The flag makes the call fail rather than show a prompt.
    if (!CryptProtectData(&entrada, L"Moxel", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &salida))
        return std::nullopt;
    // Copied because the system allocated the buffer, which must go back through LocalFree.
    const QByteArray bytes(reinterpret_cast<const char *>(salida.pbData), qsizetype(salida.cbData));
    LocalFree(salida.pbData);
    return kPrefijoDpapi + QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> ProteccionDpapi::desproteger(const QString &guardado)
{
    if (!guardado.startsWith(kPrefijoDpapi))
        return std::nullopt;
    QByteArray datos = QByteArray::fromBase64(guardado.mid(kPrefijoDpapi.size()).toLatin1());
    DATA_BLOB entrada{DWORD(datos.size()), reinterpret_cast<BYTE *>(datos.data())};
    DATA_BLOB salida{};
    if (!CryptUnprotectData(&entrada, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &salida))
        return std::nullopt;
    QByteArray claro(reinterpret_cast<const char *>(salida.pbData), qsizetype(salida.cbData));
    // Wipes the system's plain copy before freeing it; the returned array still holds the content
    // and is the caller's to handle.
    SecureZeroMemory(salida.pbData, salida.cbData);
    LocalFree(salida.pbData);
    return claro;
}
#endif

QString rutaLlaveDelVinculo()
{
    // The generic location has no application folder of its own, so it is spelled out. Under
    // another path the existing key would not be found, nor what it sealed be opened.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Moxel/llave-vinculo");
}

std::unique_ptr<ProteccionTokens> proteccionDelSistema()
{
#ifdef Q_OS_WIN
    return std::make_unique<ProteccionDpapi>();
#else
    // Touches no file yet; the key is looked for when something is first sealed or opened.
    return std::make_unique<ProteccionConLlave>(rutaLlaveDelVinculo());
#endif
}
