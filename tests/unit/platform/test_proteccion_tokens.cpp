/*
 * Seals small texts with ProteccionConLlave, opens them again and follows what happens to the key
 * file. proteger creates the key when it is absent or unusable, while desproteger leaves the file
 * alone and returns nothing when the text cannot be opened. Since the key lives in the file,
 * separate instances on the same path understand each other and instances on different paths do
 * not.
 */
#include "platform/proteccion_tokens.h"

#include "entorno_prueba.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestProteccionTokens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idaYVuelta()
    {
        EntornoPrueba entorno;
        const QString ruta = entorno.ruta(QStringLiteral("config/Moxel/llave"));
        ProteccionConLlave p(ruta);
        const QByteArray claro = R"({"moxel-00aaaa":"secreto"})";
        const auto sellado = p.proteger(claro);
        QVERIFY(sellado);
        QVERIFY(!sellado->contains(QStringLiteral("secreto")));
        QVERIFY(p.proteger(claro) != sellado); // a fresh nonce each time
        QCOMPARE(p.desproteger(*sellado), claro);
        // Only the owner may read the key.
        QCOMPARE(QFile::permissions(ruta)
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        // A new instance (next start) reads the same key.
        QCOMPARE(ProteccionConLlave(ruta).desproteger(*sellado), claro);
    }

    void rechazaLoAjenoOAlterado()
    {
        EntornoPrueba entorno;
        ProteccionConLlave p(entorno.ruta(QStringLiteral("llave")));
        const QString sellado = *p.proteger("datos");
        QString alterado = sellado;
        // Puts in a different character whatever was there: A becomes B, anything else becomes A.
        // The length stays the same, so the refusal cannot come from the size.
        alterado[alterado.size() - 3] = alterado[alterado.size() - 3] == u'A' ? u'B' : u'A';
        QVERIFY(!p.desproteger(alterado));
        QVERIFY(!p.desproteger(QStringLiteral("{\"a\":\"b\"}")));
        QVERIFY(!p.desproteger(QStringLiteral("moxel-sellado:1:corto")));
        // Another user's key (another file) cannot open it.
        QVERIFY(!ProteccionConLlave(entorno.ruta(QStringLiteral("otra"))).desproteger(sellado));
    }

    void sinLlaveNoSeCreaAlLeer()
    {
        EntornoPrueba entorno;
        const QString ruta = entorno.ruta(QStringLiteral("llave"));
        QVERIFY(!ProteccionConLlave(ruta).desproteger(QStringLiteral("moxel-sellado:1:") + QString(80, u'A')));
        // A new key could not open an existing text, so a failed read must not leave one on disk.
        QVERIFY(!QFile::exists(ruta));
    }

    void llaveDanadaSeReemplaza()
    {
        EntornoPrueba entorno;
        const QString ruta = entorno.ruta(QStringLiteral("llave"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("corta");
        f.close();
        QVERIFY(!ProteccionConLlave(ruta).desproteger(QStringLiteral("moxel-sellado:1:") + QString(80, u'A')));
        QCOMPARE(QFileInfo(ruta).size(), 5); // reading alone never replaces it
        // Registered before proteger, which logs this when it replaces the 5-byte key; the test
        // fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "vinculo: la llave de los tokens no servía; se creó otra");
        const auto sellado = ProteccionConLlave(ruta).proteger("x");
        QVERIFY(sellado);
        // The replacement is 32 bytes long, and the checks below hold it to the same permissions
        // and reuse across instances as a first key.
        QCOMPARE(QFileInfo(ruta).size(), 32);
        QCOMPARE(QFile::permissions(ruta)
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QCOMPARE(ProteccionConLlave(ruta).desproteger(*sellado), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TestProteccionTokens)
#include "test_proteccion_tokens.moc"
