/*
 * Checks how a draft becomes the address that opens it in the system's mail program, Gmail,
 * Outlook or Yahoo, and how the chosen provider is remembered. correo_web::componer() depends only
 * on its arguments, so a table of exact addresses covers it. CorreoWeb adds the state: init()
 * reads the saved provider, elegir() saves a new one, and abrir() composes for the current one and
 * passes the result to an opener function. The tests supply that opener, so no browser starts.
 */
#include "mail/correo_web.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using correo_web::ProveedorCorreo;

class TestCorreo : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    // Each call opens the same file, so what a test writes through one object can be read by a
    // later one.
    std::unique_ptr<QSettings> preferencias() const
    {
        return std::make_unique<QSettings>(_dir.filePath(u"preferencias.ini"_s), QSettings::IniFormat);
    }

private Q_SLOTS:
    // Runs after each test and data row, when the test's own QSettings is already destroyed and
    // has written its file. Without the removal, a saved provider would leak into the next row.
    void cleanup() { QFile::remove(_dir.filePath(u"preferencias.ini"_s)); }

    void componer_data()
    {
        QTest::addColumn<ProveedorCorreo>("proveedor");
        QTest::addColumn<QString>("asunto");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QStringList>("para");
        QTest::addColumn<QString>("direccion");

        // Empty fields are left out along with their names: there is no body= here, and with
        // nothing filled in only the bare scheme remains.
        QTest::newRow("sistema solo asunto")
            << ProveedorCorreo::Sistema << u"Hola"_s << QString() << QStringList() << u"mailto:?subject=Hola"_s;
        QTest::newRow("sistema vacío") << ProveedorCorreo::Sistema << QString() << QString() << QStringList()
                                       << u"mailto:"_s;
        // Recipients with only spaces are dropped. In a mailto address the @, the + and the comma
        // between recipients stay as they are.
        QTest::newRow("sistema destinatarios") << ProveedorCorreo::Sistema << QString() << QString()
                                               << QStringList{u"ana@example.com"_s, u"  "_s, u"luis+casa@x.cl"_s}
                                               << u"mailto:ana@example.com,luis+casa@x.cl"_s;
        // Inside a recipient, characters with a meaning in the address are escaped, so ?bcc=
        // cannot begin a new field and the comma cannot begin a new recipient. Only commas between
        // list entries stay bare.
        QTest::newRow("sistema destinatario hostil")
            << ProveedorCorreo::Sistema << u"a"_s << QString() << QStringList{u"x@y.com?bcc=z@w.com&b#c, d%"_s}
            << u"mailto:x@y.com%3Fbcc%3Dz@w.com%26b%23c%2C%20d%25?subject=a"_s;
        // Text is escaped by its UTF-8 bytes: ñ gives %C3%B1 and a line break %0A. A space becomes
        // %20, since mail programs may show a + as it is.
        QTest::newRow("sistema todo")
            << ProveedorCorreo::Sistema << u"Año nuevo"_s << u"Línea 1\nL'2 & 100%"_s
            << QStringList{u"ana@example.com"_s}
            << u"mailto:ana@example.com?subject=A%C3%B1o%20nuevo&body=L%C3%ADnea%201%0AL'2%20%26%20100%25"_s;
        QTest::newRow("gmail") << ProveedorCorreo::Gmail << u"Año"_s << QString() << QStringList{u"ana@example.com"_s}
                               << u"https://mail.google.com/mail/?view=cm&fs=1&to=ana%40example.com&su=A%C3%B1o"_s;
        QTest::newRow("gmail vacío") << ProveedorCorreo::Gmail << QString() << QString() << QStringList()
                                     << u"https://mail.google.com/mail/?view=cm&fs=1"_s;
        // For the web providers the recipients are one query value, so even the joining comma is
        // escaped. The + must become %2B, because a query may read a bare + as a space.
        QTest::newRow("gmail varios") << ProveedorCorreo::Gmail << u"¿Sí?"_s << u"a+b=c"_s
                                      << QStringList{u"a@x.cl"_s, u"b@y.cl"_s}
                                      << u"https://mail.google.com/mail/?view=cm&fs=1&to=a%40x.cl%2Cb%40y.cl"
                                         u"&su=%C2%BFS%C3%AD%3F&body=a%2Bb%3Dc"_s;
        // The first field present takes the question mark, whichever it is; here that is body.
        QTest::newRow("outlook solo cuerpo") << ProveedorCorreo::Outlook << QString() << u"Hola!"_s << QStringList()
                                             << u"https://outlook.live.com/mail/0/deeplink/compose?body=Hola!"_s;
        // Brackets, asterisk and tilde stay readable, while # and / are escaped; a bare # would
        // end the query and lose the rest of the text.
        QTest::newRow("outlook todo") << ProveedorCorreo::Outlook << u"(Re) *x* ~y"_s << u"#1 /ruta"_s
                                      << QStringList{u"a@x.cl"_s}
                                      << u"https://outlook.live.com/mail/0/deeplink/compose?to=a%40x.cl"
                                         u"&subject=(Re)%20*x*%20~y&body=%231%20%2Fruta"_s;
        // The emoji takes two UTF-16 units but must come out as one four-byte UTF-8 sequence;
        // escaping each unit alone would give broken text.
        QTest::newRow("yahoo") << ProveedorCorreo::Yahoo << u"Hola"_s << u"😀"_s << QStringList{u"a@x.cl"_s}
                               << u"https://compose.mail.yahoo.com/?to=a%40x.cl&subject=Hola&body=%F0%9F%98%80"_s;
        // A list holding only blanks counts as no recipients, so not even the question mark is
        // written.
        QTest::newRow("yahoo vacío") << ProveedorCorreo::Yahoo << QString() << QString() << QStringList{u" "_s}
                                     << u"https://compose.mail.yahoo.com/"_s;
    }
    void componer()
    {
        QFETCH(ProveedorCorreo, proveedor);
        QFETCH(QString, asunto);
        QFETCH(QString, cuerpo);
        QFETCH(QStringList, para);
        QFETCH(QString, direccion);
        QCOMPARE(correo_web::componer(proveedor, asunto, cuerpo, para), direccion);
    }

    void nombres()
    {
        QCOMPARE(correo_web::nombre(ProveedorCorreo::Outlook), u"outlook"_s);
        QCOMPARE(correo_web::desdeNombre(u"yahoo"_s), ProveedorCorreo::Yahoo);
        // Stored names match exactly, capitals included: "gmail" is known, "Gmail" is not.
        QCOMPARE(correo_web::desdeNombre(u"Gmail"_s), std::nullopt);
        QCOMPARE(correo_web::nombreVisible(ProveedorCorreo::Sistema), u"App de correo del sistema"_s);
        QCOMPARE(correo_web::nombreVisible(ProveedorCorreo::Outlook), u"Outlook / Hotmail"_s);
    }

    void initLeeLaPreferencia_data()
    {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<ProveedorCorreo>("proveedor");
        // An invalid QVariant stands for a preference that was never written; the test then leaves
        // the key out.
        QTest::newRow("falta") << QVariant() << ProveedorCorreo::Sistema;
        QTest::newRow("gmail") << QVariant(u"gmail"_s) << ProveedorCorreo::Gmail;
        // A name that is not known, or a value that is no provider name, falls back on the
        // system's program instead of failing.
        QTest::newRow("desconocido") << QVariant(u"hotmail"_s) << ProveedorCorreo::Sistema;
        QTest::newRow("otro tipo") << QVariant(3) << ProveedorCorreo::Sistema;
    }
    void initLeeLaPreferencia()
    {
        QFETCH(QVariant, guardado);
        QFETCH(ProveedorCorreo, proveedor);
        auto p = preferencias();
        if (guardado.isValid())
            p->setValue(u"correo_proveedor"_s, guardado);
        CorreoWeb correo(p.get(), {});
        QSignalSpy aviso(&correo, &CorreoWeb::proveedorChanged);
        correo.init();
        QCOMPARE(correo.proveedor(), proveedor);
        // init() gives notice once even when the provider stays at its starting value.
        QCOMPARE(aviso.size(), 1);
    }

    void elegirGuardaYAvisa()
    {
        auto p = preferencias();
        CorreoWeb correo(p.get(), {});
        QSignalSpy aviso(&correo, &CorreoWeb::proveedorChanged);
        // Sistema is already the current provider, so choosing it neither gives notice nor writes
        // the key.
        correo.elegir(ProveedorCorreo::Sistema);
        QCOMPARE(aviso.size(), 0);
        QVERIFY(!p->contains(u"correo_proveedor"_s));
        correo.elegir(ProveedorCorreo::Yahoo);
        QCOMPARE(aviso.size(), 1);
        QCOMPARE(p->value(u"correo_proveedor"_s).toString(), u"yahoo"_s);
        // A new object over the same settings must find the choice, which shows that it was saved
        // and not just held in memory.
        CorreoWeb otro(p.get(), {});
        otro.init();
        QCOMPARE(otro.proveedor(), ProveedorCorreo::Yahoo);
    }

    void abrir()
    {
        auto p = preferencias();
        QList<QUrl> abiertas;
        bool respuesta = true;
        // The opener reads respuesta by reference, so the test can let the first call succeed and
        // the next one fail.
        CorreoWeb correo(p.get(), [&](const QUrl &u) {
            abiertas << u;
            return respuesta;
        });
        correo.elegir(ProveedorCorreo::Gmail);
        QVERIFY(QCoro::waitFor(correo.abrir(u"Año"_s, u"a&b"_s, {u"ana@example.com"_s})));
        QCOMPARE(abiertas.size(), 1);
        // Compared in fully encoded form: the & in the body has to reach the opener still escaped,
        // or it would split the body into two fields.
        QCOMPARE(abiertas.last().toString(QUrl::FullyEncoded),
                 correo.componer(u"Año"_s, u"a&b"_s, {u"ana@example.com"_s}));
        respuesta = false;
        QVERIFY(!QCoro::waitFor(correo.abrir(u"x"_s, {}, {})));
    }

    void abrirFallaComoFalso()
    {
        // There are no settings here either, so init() and abrir() must work without a store. The
        // exception from the opener has to end as false and not leave the coroutine.
        CorreoWeb correo(nullptr, [](const QUrl &) -> bool { throw std::runtime_error("sin navegador"); });
        correo.init();
        QVERIFY(!QCoro::waitFor(correo.abrir(u"x"_s, {}, {})));
        // An empty opener has the same outcome as one that fails.
        CorreoWeb sinAbridor(nullptr, {});
        QVERIFY(!QCoro::waitFor(sinAbridor.abrir(u"x"_s, {}, {})));
    }
};

QTEST_GUILESS_MAIN(TestCorreo)
#include "test_correo.moc"
