/*
 * Publishes app builds as plain files in one folder and finds them again by name. publicar checks
 * its input, copies the build while hashing it, signs the digest if it has a key, and writes the
 * manifest last. crearLlaves makes the key pair, and leerLlave reads back the secret half that a
 * caller can put in Publicacion::llave. The only state is on disk, and the functions that write
 * return an empty text for success or the error to show.
 */
#include "descargas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <sodium.h>

namespace descargas {
namespace {

QString carpeta(const QString &datos) { return QDir(datos).filePath(QStringLiteral("descargas")); }

// Three groups of one to six digits: "1.20.3" passes, "1.2" and "1.2.3-beta" do not. The text
// becomes part of the installer's name and URL.
bool esVersion(const QString &version)
{
    static const QRegularExpression patron(QStringLiteral("^\\d{1,6}\\.\\d{1,6}\\.\\d{1,6}$"));
    return patron.match(version).hasMatch();
}

// Copies through a temporary file, so a failed copy never leaves half a build published.
QString copiar(const QString &origen, const QString &destino, QByteArray &digesto)
{
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return QStringLiteral("no se pudo leer %1: %2").arg(origen, entrada.errorString());
    QSaveFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly))
        return QStringLiteral("no se pudo escribir %1: %2").arg(destino, salida.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each chunk of up to 1 MiB is hashed and written in the same pass, so the digest describes
    // the very bytes published and a large build never sits whole in memory.
    while (!entrada.atEnd()) {
        const QByteArray trozo = entrada.read(1 << 20);
        // An empty read is a failure only when the file reports an error. Returning here destroys
        // `salida` without a commit, which leaves any earlier file at `destino` as it was.
        if (trozo.isEmpty() && entrada.error() != QFile::NoError)
            return QStringLiteral("no se pudo leer %1: %2").arg(origen, entrada.errorString());
        hash.addData(trozo);
        // The result needs no check here: QSaveFile remembers a failed write and commit() then
        // returns false.
        salida.write(trozo);
    }
    if (!salida.commit())
        return QStringLiteral("no se pudo escribir %1: %2").arg(destino, salida.errorString());
    digesto = hash.result().toHex();
    return {};
}

// The manifest also goes through QSaveFile, so a reader finds the old one or the new one, not a
// partial text.
QString escribir(const QString &destino, const QJsonObject &contenido)
{
    QSaveFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly))
        return QStringLiteral("no se pudo escribir %1: %2").arg(destino, salida.errorString());
    salida.write(QJsonDocument(contenido).toJson());
    return salida.commit() ? QString()
                           : QStringLiteral("no se pudo escribir %1: %2").arg(destino, salida.errorString());
}

// The app's actualizador::mensajeFirmado: the two must stay byte for byte the same.
QByteArray mensajeFirmado(const QString &version, const QString &archivo, const QString &digesto)
{
    // Version, file name and digest each take one line, and the last line ends in a newline too.
    // The three values are substituted in one pass, so a "%2" inside one of them would stay as
    // text.
    return QStringLiteral("moxel-actualizacion-1\n%1\n%2\n%3\n").arg(version, archivo, digesto.toLower()).toUtf8();
}

QString firmar(const QByteArray &llave, const QByteArray &mensaje)
{
    unsigned char firma[crypto_sign_BYTES];
    // The size comes first because crypto_sign_detached reads a fixed number of key bytes from a
    // bare pointer; a shorter key would be read past its end. sodium_init returns 1 when it has
    // already run, so only a negative result is a failure.
    if (llave.size() != crypto_sign_SECRETKEYBYTES || sodium_init() < 0
        || crypto_sign_detached(firma, nullptr, reinterpret_cast<const unsigned char *>(mensaje.constData()),
                                static_cast<unsigned long long>(mensaje.size()),
                                reinterpret_cast<const unsigned char *>(llave.constData()))
            != 0)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(firma), sizeof firma).toBase64());
}

} // namespace

QString manifiesto(const QString &plataforma)
{
    if (plataforma == QLatin1String("windows") || plataforma == QLatin1String("linux"))
        return QStringLiteral("workspace-%1.json").arg(plataforma);
    // publicar relies on this empty name to reject a platform.
    return {};
}

// Any platform other than "windows" gets ".deb", so the caller must have checked it first, as
// publicar does through manifiesto.
QString instalador(const QString &version, const QString &plataforma)
{
    return QStringLiteral("MoxelWorkspace-Setup-") + version
        + (plataforma == QLatin1String("windows") ? QStringLiteral(".exe") : QStringLiteral(".deb"));
}

QString archivo(const QString &datos, const QString &nombre)
{
    // The pattern admits no slash and no leading dot, so "../x" and ".x" are refused before the
    // disk is touched.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (!simple.match(nombre).hasMatch())
        return {};
    const QString ruta = QDir(carpeta(datos)).filePath(nombre);
    const QFileInfo info(ruta);
    // A symbolic link is refused because it could lead to a file outside the folder.
    return info.isFile() && !info.isSymLink() ? ruta : QString();
}

QString publicar(const QString &datos, const Publicacion &p)
{
    if (!esVersion(p.version))
        return QStringLiteral("versión no válida: %1 (se espera mayor.menor.parche)").arg(p.version);
    const QString nombreManifiesto = manifiesto(p.plataforma);
    if (nombreManifiesto.isEmpty())
        return QStringLiteral("plataforma no válida: %1 (windows o linux)").arg(p.plataforma);
    QString base = p.base.trimmed();
    // All trailing slashes go, since "/descargas/" is appended later and would otherwise follow a
    // second slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!QUrl(base, QUrl::StrictMode).isValid() || !base.startsWith(QLatin1String("http")))
        return QStringLiteral("base no válida: %1").arg(p.base);
    if (!QDir().mkpath(carpeta(datos)))
        return QStringLiteral("no se pudo crear %1").arg(carpeta(datos));

    const QString nombre = instalador(p.version, p.plataforma);
    QByteArray digesto;
    if (const QString error = copiar(p.origen, QDir(carpeta(datos)).filePath(nombre), digesto); !error.isEmpty())
        return error;
    // The manifest is built only after the installer is in place, so a failed copy leaves the
    // previous manifest untouched.
    QJsonObject contenido;
    contenido.insert(QStringLiteral("version"), p.version);
    contenido.insert(QStringLiteral("url"), base + QStringLiteral("/descargas/") + nombre);
    contenido.insert(QStringLiteral("sha256"), QString::fromLatin1(digesto));
    // The signature covers the file name and not the whole URL, so serving the same build from
    // another base does not invalidate it.
    if (!p.llave.isEmpty()) {
        const QString firma = firmar(p.llave, mensajeFirmado(p.version, nombre, QString::fromLatin1(digesto)));
        if (firma.isEmpty())
            return QStringLiteral("no se pudo firmar: la llave no es una llave secreta Ed25519");
        contenido.insert(QStringLiteral("firma"), firma);
    }
    return escribir(QDir(carpeta(datos)).filePath(nombreManifiesto), contenido);
}

QString crearLlaves(const QString &dir)
{
    const QString secreta = QDir(dir).filePath(QStringLiteral("actualizacion.llave"));
    const QString publica = QDir(dir).filePath(QStringLiteral("actualizacion.pub"));
    // One existing file is enough to refuse, because a new half beside an old one would not form a
    // pair.
    if (QFile::exists(secreta) || QFile::exists(publica))
        return QStringLiteral("ya hay llaves en %1: no las reemplazo").arg(dir);
    if (!QDir().mkpath(dir) || sodium_init() < 0)
        return QStringLiteral("no se pudo crear %1").arg(dir);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const QByteArray textoSecreto = QByteArray(reinterpret_cast<const char *>(sk), sizeof sk).toBase64() + '\n';
    sodium_memzero(sk, sizeof sk);
    // Owner-only before the secret goes in.
    QFile f(secreta);
    // NewOnly makes the open fail if the file appeared after the check above. The conditions run
    // left to right, which is what puts the permissions before the write, and flush brings out
    // errors that a buffered write has not yet met.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(textoSecreto) < 0
        || !f.flush())
        return QStringLiteral("no se pudo escribir %1: %2").arg(secreta, f.errorString());
    f.close();
    QFile g(publica);
    if (!g.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || g.write(QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64() + '\n') < 0)
        return QStringLiteral("no se pudo escribir %1: %2").arg(publica, g.errorString());
    return {};
}

QByteArray leerLlave(const QString &archivo, QString &error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("no se pudo leer %1: %2").arg(archivo, f.errorString());
        return {};
    }
    // trimmed() removes the newline crearLlaves adds, which strict decoding would reject.
    const auto r = QByteArray::fromBase64Encoding(f.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // The size tells the two halves apart: a public key decodes to 32 bytes, a secret one to 64.
    if (!r || r.decoded.size() != crypto_sign_SECRETKEYBYTES) {
        error = QStringLiteral("%1 no es una llave secreta de moxel_service llaves").arg(archivo);
        return {};
    }
    return r.decoded;
}

} // namespace descargas
