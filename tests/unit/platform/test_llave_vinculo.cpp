/*
 * Checks where the key that seals the link tokens comes from when a keyring and a key file may
 * each hold one, fail or be missing. Each row sets up one such combination, and llavero() seals a
 * token with the old key, asks proteccionConLlavero for a protection and looks at what it opens,
 * what it saved and whether the file is left. It then seals a second token and opens it with the
 * key from its final place, as the next start would.
 */
#include "platform/llave_vinculo.h"

#include "entorno_prueba.h"
#include "llavero_falso.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;
using Estado = LecturaLlave::Estado;

namespace {

// The two keys differ so that a result shows which source was used. Both have 32 bytes, the length
// the code asks of a key.
const QByteArray kLlaveArchivo(32, 'f');
const QByteArray kLlaveLlavero(32, 'k');

void escribir(const QString &ruta, const QByteArray &datos)
{
    // QVERIFY returns from this helper only, which is why it must be void; the failure is
    // recorded, but the calling test goes on. The data is on disk once f goes out of scope.
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

} // namespace

class TestLlaveVinculo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void llavero_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("enLlavero");
        QTest::addColumn<QString>("errorAlGuardar");
        QTest::addColumn<QByteArray>("enArchivo");
        QTest::addColumn<QByteArray>("selladoCon"); // the key the stored tokens were sealed with
        QTest::addColumn<QString>("aviso"); // the one "no disponible" reason, if any
        QTest::addColumn<QByteArray>("guardada"); // what the keyring was given ("nueva": a fresh key)
        QTest::addColumn<bool>("abre");
        QTest::addColumn<bool>("archivoAlFinal"); // after tokens are sealed again

        const int hallada = int(Estado::Hallada), ausente = int(Estado::Ausente), no = int(Estado::NoDisponible);
        const QByteArray nada;
        // An empty selladoCon means the old token was sealed with a random key kept nowhere, so it
        // is expected not to open.
        QTest::newRow("primera vez: la llave nace en el llavero")
            << ausente << nada << QString() << nada << nada << QString() << "nueva"_ba << false << false;
        QTest::newRow("llave en el llavero")
            << hallada << kLlaveLlavero << QString() << nada << kLlaveLlavero << QString() << nada << true << false;
        // The same key is copied to the keyring, so old tokens still open, and the file goes away
        // only once new ones have been sealed.
        QTest::newRow("la llave del archivo pasa al llavero")
            << ausente << nada << QString() << kLlaveArchivo << kLlaveArchivo << QString() << kLlaveArchivo << true
            << false;
        QTest::newRow("sin llavero: el archivo")
            << no << nada << QString() << kLlaveArchivo << kLlaveArchivo << u"sin bus"_s << nada << true << true;
        QTest::newRow("sin llavero ni archivo: se crea el archivo")
            << no << nada << QString() << nada << nada << u"sin bus"_s << nada << false << true;
        // The keyring answers the read but refuses the write. The file is then the only copy of
        // the key and must stay.
        QTest::newRow("llavero bloqueado al guardar: el archivo queda")
            << ausente << nada << u"bloqueado"_s << kLlaveArchivo << kLlaveArchivo << u"bloqueado"_s << nada << true
            << true;
        // corta has 5 bytes and not 32, so a fresh key replaces it and tokens sealed earlier are
        // lost. In the next row the file still has the right key, and that one is saved instead.
        QTest::newRow("entrada no válida: no abre nada")
            << hallada << "corta"_ba << QString() << nada << kLlaveLlavero << QString() << "nueva"_ba << false << false;
        QTest::newRow("entrada no válida, llave en archivo")
            << hallada << "corta"_ba << QString() << kLlaveArchivo << kLlaveArchivo << QString() << kLlaveArchivo
            << true << false;
        // Written on a day the keyring did not answer: both keys open until the next seal.
        QTest::newRow("archivo distinto junto al llavero") << hallada << kLlaveLlavero << QString() << kLlaveArchivo
                                                           << kLlaveArchivo << QString() << nada << true << false;
    }

    void llavero()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, enLlavero);
        QFETCH(QString, errorAlGuardar);
        QFETCH(QByteArray, enArchivo);
        QFETCH(QByteArray, selladoCon);
        QFETCH(QString, aviso);
        QFETCH(QByteArray, guardada);
        QFETCH(bool, abre);
        QFETCH(bool, archivoAlFinal);

        EntornoPrueba entorno;
        const QString ruta = entorno.ruta(u"llave-vinculo"_s);
        if (!enArchivo.isEmpty())
            escribir(ruta, enArchivo);
        const QByteArray llaveVieja = selladoCon.isEmpty() ? ProteccionConLlave::llaveNueva() : selladoCon;
        const QString sellado = *ProteccionConLlave(llaveVieja, QString()).proteger("tokens");

        LlaveroFalso falso;
        falso.respuesta = {Estado(estado), enLlavero, aviso};
        falso.errorAlGuardar = errorAlGuardar;
        // The expected messages have to be registered before the call. Qt Test also fails the row
        // if one of them never arrives, so this checks that the warning is given.
        if (!aviso.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(u"vinculo: llavero no disponible (%1)"_s.arg(aviso)));
        if (estado == int(Estado::Hallada) && enLlavero.size() != 32)
            QTest::ignoreMessage(QtWarningMsg, "vinculo: la llave del llavero no servía; se guarda otra");
        // Any warning other than those just registered fails the row, which keeps the quiet cases
        // quiet.
        QTest::failOnWarning(QRegularExpression(u"."_s));

        const auto proteccion = QCoro::waitFor(proteccionConLlavero(falso, ruta));
        QVERIFY(proteccion);
        QCOMPARE(proteccion->desproteger(sellado) == QByteArray("tokens"), abre);
        // A fresh key cannot be known beforehand, so only its length is checked and that it is not
        // the entry found. In other rows an empty guardada means the keyring must not have been
        // written.
        if (guardada == "nueva")
            QVERIFY(falso.guardada && falso.guardada->size() == 32 && *falso.guardada != enLlavero);
        else
            QCOMPARE(falso.guardada.value_or(QByteArray()), guardada);

        // The file is looked at only after this seal. Until then the stored tokens may still need
        // its key, so removing it any sooner could leave them closed for good.
        const auto nuevo = proteccion->proteger("otros");
        QVERIFY(nuevo);
        QCOMPARE(QFile::exists(ruta), archivoAlFinal);
        // The next start opens what this one sealed, from wherever the key now is.
        const QByteArray ahora = falso.guardada.value_or(enLlavero);
        // If the file stays, it has to open the new token on its own; if not, the key last saved
        // in the keyring does, or the one already there when nothing was saved.
        const auto siguiente = archivoAlFinal ? ProteccionConLlave(ruta).desproteger(*nuevo)
                                              : ProteccionConLlave(ahora, QString()).desproteger(*nuevo);
        QCOMPARE(siguiente, QByteArray("otros"));
    }
};

QTEST_GUILESS_MAIN(TestLlaveVinculo)
#include "test_llave_vinculo.moc"
