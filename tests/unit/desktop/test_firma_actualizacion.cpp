/*
 * Gives the updater manifests signed with key pairs generated on the spot and checks which of them
 * lead to an installation. The data rows sign true or altered details through Llaves; the test
 * then stores the row's key in the settings, serves manifest and package from a fake server and
 * runs one manual check. An accepted manifest shows as one program launched and no text, a refused
 * one as the invalid text after a single request.
 */
#include "desktop/actualizador_windows.h"
#include "desktop/firma_actualizacion.h"
#include "link/moxel_http.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"
#include "servidor_falso.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>

#include <sodium.h>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kPaquete = QByteArray("!<arch> paquete de prueba ").repeated(300);
const QString kDigesto = QString::fromLatin1(QCryptographicHash::hash(kPaquete, QCryptographicHash::Sha256).toHex());
const QString kArchivo = u"MoxelWorkspace-Setup-1.0.4.deb"_s;

struct Llaves
{
    // libsodium must be initialised before its other functions are used, and repeating the call
    // for the second pair is harmless. The two buffers already have their full size here, because
    // members are initialised before the constructor's body runs.
    Llaves()
    {
        [[maybe_unused]] const int listo = sodium_init();
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publica.data()),
                            reinterpret_cast<unsigned char *>(secreta.data()));
    }
    [[nodiscard]] QString firmar(const QString &version, const QString &archivo, const QString &digesto) const
    {
        // Signs the bytes the program itself builds for checking, so the test does not repeat the
        // message format.
        const QByteArray m = actualizador::mensajeFirmado(version, archivo, digesto);
        QByteArray firma(crypto_sign_BYTES, '\0');
        // A detached signature has a fixed 64 bytes, so its length is not asked for; in base64 it
        // takes 88 characters.
        crypto_sign_detached(reinterpret_cast<unsigned char *>(firma.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(m.constData()), m.size(),
                             reinterpret_cast<const unsigned char *>(secreta.constData()));
        return QString::fromLatin1(firma.toBase64());
    }
    // crypto_sign_keypair writes straight into these, so they must have their full length
    // beforehand: 32 bytes for the public key and 64 for the secret one.
    QByteArray publica{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secreta{crypto_sign_SECRETKEYBYTES, '\0'};
};

} // namespace

// Signed updates: with a key configured only what that key signed over this version, file
// name and digest is installed; without one, signatures are not looked at.
class TestFirmaActualizacion : public QObject
{
    Q_OBJECT

    Llaves _nuestra;
    // A valid pair that is never configured, for the row signed by the wrong key.
    Llaves _otra;

private Q_SLOTS:
    void firma_data()
    {
        QTest::addColumn<QString>("llave"); // what "actualizador_llave" holds
        QTest::addColumn<QString>("firma"); // the manifest's; empty leaves it out
        QTest::addColumn<bool>("instala");
        const QString nuestra = QString::fromLatin1(_nuestra.publica.toBase64());
        const QString buena = _nuestra.firmar(u"1.0.4"_s, kArchivo, kDigesto);
        QTest::newRow("good") << nuestra << buena << true;
        // Same data as the row above; the test recognises this row by its name and announces the
        // digest in upper case. The signature was made over the lower-case digest, so case must
        // not change the signed message.
        QTest::newRow("good, digest announced in upper case") << nuestra << buena << true;
        QTest::newRow("missing") << nuestra << QString() << false;
        QTest::newRow("forged") << nuestra << QString::fromLatin1(QByteArray(crypto_sign_BYTES, 'x').toBase64())
                                << false;
        QTest::newRow("not base64") << nuestra << u"%%%"_s << false;
        QTest::newRow("other key") << nuestra << _otra.firmar(u"1.0.4"_s, kArchivo, kDigesto) << false;
        // A genuine signature by the right key, but over another digest than the one the manifest
        // announces. The next two rows do the same with the version and the file name.
        QTest::newRow("changed digest") << nuestra << _nuestra.firmar(u"1.0.4"_s, kArchivo, QString(64, u'a')) << false;
        QTest::newRow("other version") << nuestra << _nuestra.firmar(u"1.0.5"_s, kArchivo, kDigesto) << false;
        QTest::newRow("other file") << nuestra
                                    << _nuestra.firmar(u"1.0.4"_s, u"MoxelWorkspace-Setup-1.0.4.exe"_s, kDigesto)
                                    << false;
        // A key that cannot be read refuses even a good signature; it does not count as having no
        // key.
        QTest::newRow("configured key unreadable") << u"no es una llave"_s << buena << false;
        QTest::newRow("no key: unsigned") << QString() << QString() << true;
        QTest::newRow("no key: forged ignored") << QString() << u"%%%"_s << true;
    }
    void firma()
    {
        QFETCH(QString, llave);
        QFETCH(QString, firma);
        QFETCH(bool, instala);
        EntornoPrueba entorno;
        ServidorFalso servidor;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        prefs.setValue(u"actualizador_llave"_s, llave);
        RunnerFalso runner;
        RelojFalso reloj;
        ActualizadorWindows actualizador(&prefs, runner, reloj, Plataforma::Linux);
        actualizador.carpeta = [&entorno] { return entorno.ruta(); };
        actualizador.salir = [](int) {};
        moxel_http::configurar({servidor.base(), {}});
        QJsonObject m{{u"version"_s, u"1.0.4"_s},
                      {u"url"_s, servidor.base() + u"/descargas/"_s + kArchivo},
                      {u"sha256"_s,
                       QTest::currentDataTag() == QByteArray("good, digest announced in upper case")
                           ? kDigesto.toUpper()
                           : kDigesto}};
        if (!firma.isEmpty())
            m.insert(u"firma"_s, firma);
        servidor.responder = [&](const ServidorFalso::Pedido &p) {
            return p.ruta.endsWith(".json") ? ServidorFalso::Guion{200, QJsonDocument(m).toJson()}
                                            : ServidorFalso::Guion{200, kPaquete};
        };

        bool lista = false;
        std::optional<QString> texto;
        // The lambda object is gone once the call returns, while the coroutine goes on. What it
        // needs is passed as parameters, since captures would be left dangling.
        [[maybe_unused]] auto tarea = [](ActualizadorWindows &a, bool &l, std::optional<QString> &t) -> QCoro::Task<> {
            t = co_await a.revisar(true);
            l = true;
        }(actualizador, lista, texto);
        // An accepted update launches first and ends its check only after the clock moves 2 s, so
        // waiting for lista alone would time out.
        QTRY_VERIFY(lista || !runner.llamadas.isEmpty());
        reloj.avanzar(2s);
        QTRY_VERIFY(lista);
        QCOMPARE(runner.llamadas.size(), instala ? 1 : 0);
        QCOMPARE(texto.value_or(u"(instalando)"_s),
                 instala ? u"(instalando)"_s : u"La actualización publicada no es válida."_s);
        // Refused before anything was downloaded.
        QCOMPARE(servidor.pedidos.size(), instala ? 2 : 1);
    }
};

QTEST_MAIN(TestFirmaActualizacion)
#include "test_firma_actualizacion.moc"
