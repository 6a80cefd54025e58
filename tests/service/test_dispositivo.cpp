/*
 * Drives the service's device, group and reminder endpoints with real requests and compares both
 * the status and the JSON that comes back. A new service is started before a test function or data
 * row and destroyed after it, so stored values do not carry over. Most requests go through
 * comoAna(), while pideToken() and grupo() pick their own tokens. Some tests also write or read
 * the store directly, to tie what HTTP shows to what is stored.
 */
#include "servicio_prueba.h"

// The per-robot settings a linked PC reads and writes, over HTTP against the service
// running in this process.
class TestDispositivo : public QObject
{
    Q_OBJECT

private:
    // Owns the service under test. Tokens, store and server are reached through it, so nothing
    // taken from it may be kept past cleanup().
    std::unique_ptr<ServicioPrueba> m_s;

    Recibido comoAna(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {})
    {
        return m_s->enviar(metodo, ruta, cuerpo, ServicioPrueba::bearer(m_s->tokenAna));
    }

private slots:
    void init()
    {
        m_s = std::make_unique<ServicioPrueba>();
        // A failed check here makes Qt Test skip the test function, so no request goes to a
        // service that did not start.
        QVERIFY(m_s->listo);
    }

    // Also runs between data rows. aviso() relies on that: one row stores 25, and the next expects
    // to read the default again.
    void cleanup() { m_s.reset(); }

    void pideToken_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("cuerpo");
        // Converts the literals to the exact types declared by addColumn(), because Qt Test checks
        // the type of each value streamed into a row.
        const auto fila = [](const char *nombre, const char *metodo, const char *ruta, const char *cuerpo = "") {
            QTest::newRow(nombre) << QByteArray(metodo) << QString::fromLatin1(ruta) << QByteArray(cuerpo);
        };
        fila("config-get", "GET", "device/config?device=c0de");
        fila("config-post", "POST", "device/config", R"({"device":"c0de","country":"chile"})");
        fila("proactivo", "GET", "device/proactivo?device=c0de");
        fila("nino", "GET", "device/nino?device=c0de");
        fila("grupo", "POST", "grupo", R"({"devices":["moxel-00c0de"]})");
        fila("aviso-get", "GET", "reminders/aviso?device=c0de");
        fila("aviso-post", "POST", "reminders/aviso", R"({"device":"c0de","aviso_min":5})");
    }

    void pideToken()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QByteArray, cuerpo);
        const QJsonObject error{{"error", "token"}};
        // No header, a made-up token, and a valid token for a different robot must be
        // indistinguishable: same status, same body.
        for (const QByteArray &token : {QByteArray(), QByteArray("inventado"), m_s->tokenBea}) {
            const Recibido r =
                m_s->enviar(metodo, ruta, cuerpo,
                            token.isEmpty() ? QList<QPair<QByteArray, QByteArray>>{} : ServicioPrueba::bearer(token));
            QCOMPARE(r.estado, 401);
            QCOMPARE(r.cuerpo, error);
        }
        // The identical request passes with Ana's token, which shows the refusals above came from
        // the token and not from a bad route or body.
        QCOMPARE(comoAna(metodo, ruta, cuerpo).estado, 200);
        // An unknown robot is a 404 whatever the token says.
        QCOMPARE(comoAna(metodo, QString(ruta).replace("c0de", "beef"),
                         QByteArray(cuerpo).replace("c0de", "beef").replace("00c0de", "00beef"))
                     .estado,
                 404);
    }

    // Writes with the full id and reads with the short one, so it also checks that both forms
    // reach the same robot.
    void config()
    {
        const QString ruta = QStringLiteral("device/config?device=c0de");
        QCOMPARE(comoAna("POST", "device/config", R"({"device":"moxel-00c0de","country":"chile","city":"Valparaíso"})")
                     .cuerpo,
                 (QJsonObject{{"ok", true}, {"city", "Valparaíso"}}));
        QCOMPARE(comoAna("GET", ruta).cuerpo,
                 (QJsonObject{{"ok", true}, {"city", "Valparaíso"}, {"country", "chile"}}));
        // Without "city" the stored city stays.
        QCOMPARE(comoAna("POST", "device/config", R"({"device":"c0de","country":"peru"})").estado, 200);
        QCOMPARE(comoAna("GET", ruta).cuerpo, (QJsonObject{{"ok", true}, {"city", "Valparaíso"}, {"country", "peru"}}));
        // The country is required on each write: missing, empty and non-text values are refused
        // under the same error name.
        for (const char *malo :
             {R"({"device":"c0de"})", R"({"device":"c0de","country":""})", R"({"device":"c0de","country":3})"})
            QCOMPARE(comoAna("POST", "device/config", malo).cuerpo.value("error").toString(),
                     QStringLiteral("country"));
        // The city may be left out, but when present it must be text. The country is valid here,
        // so the error can only be about the city.
        QCOMPARE(comoAna("POST", "device/config", R"({"device":"c0de","country":"peru","city":1})")
                     .cuerpo.value("error")
                     .toString(),
                 QStringLiteral("city"));
    }

    void temasYModoNino()
    {
        QCOMPARE(comoAna("GET", "device/proactivo?device=c0de").cuerpo,
                 (QJsonObject{{"temas", QJsonArray{"news", "clima"}}}));
        QCOMPARE(comoAna("GET", "device/nino?device=c0de").cuerpo,
                 (QJsonObject{{"activo", false}, {"nombre", ""}, {"edad", 0}}));
        // Changes the store behind the service's back. The reads below must show the new values,
        // so the endpoints may not answer from a copy taken earlier.
        QVERIFY(m_s->almacen.guardarTemas(kAna, {"musica"}));
        QVERIFY(m_s->almacen.guardarModoNino(kAna, {true, "Leo", 7}));
        QCOMPARE(comoAna("GET", "device/proactivo?device=c0de").cuerpo, (QJsonObject{{"temas", QJsonArray{"musica"}}}));
        QCOMPARE(comoAna("GET", "device/nino?device=c0de").cuerpo,
                 (QJsonObject{{"activo", true}, {"nombre", "Leo"}, {"edad", 7}}));
    }

    void grupo()
    {
        // One bearer header can carry several tokens separated by commas, and the request then has
        // the access of all of them.
        const auto bearer = ServicioPrueba::bearer(m_s->tokenAna + "," + m_s->tokenBea);
        // The third id belongs to no robot of these tokens. It is dropped without an error, and
        // the other two still form the group.
        QCOMPARE(m_s->enviar("POST", "grupo", R"({"devices":["c0de","d9b4","moxel-abcdef"]})", bearer).cuerpo,
                 (QJsonObject{{"ok", true}}));
        QCOMPARE(m_s->almacen.grupo(kAna), (QStringList{kAna, kBea}));
        // Only the robots these tokens open join: Ana alone cannot pull Bea's robot in.
        QCOMPARE(comoAna("POST", "grupo", R"({"devices":["d9b4","c0de"]})").estado, 200);
        // The second request replaced the group instead of adding to it, so Bea's robot is gone
        // from Ana's list.
        QCOMPARE(m_s->almacen.grupo(kAna), QStringList{kAna});
        for (const char *malo : {"{}", R"({"devices":[]})", R"({"devices":"c0de"})"})
            QCOMPARE(comoAna("POST", "grupo", malo).cuerpo.value("error").toString(), QStringLiteral("devices"));
    }

    void aviso_data()
    {
        // Raw JSON text, not a parsed value, so that a row can hold a string, a bool or null. An
        // empty value means the member is left out.
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<int>("estado");
        QTest::newRow("cero") << QByteArray("0") << 200;
        QTest::newRow("entero") << QByteArray("25") << 200;
        QTest::newRow("un-dia") << QByteArray("1440") << 200;
        QTest::newRow("decimal") << QByteArray("10.5") << 400;
        QTest::newRow("texto") << QByteArray("\"10\"") << 400;
        QTest::newRow("bool") << QByteArray("true") << 400;
        QTest::newRow("null") << QByteArray("null") << 400;
        QTest::newRow("negativo") << QByteArray("-5") << 400;
        // A whole number, but far beyond a 32-bit int, so it has to be refused before any
        // narrowing.
        QTest::newRow("enorme") << QByteArray("1e12") << 400;
        QTest::newRow("falta") << QByteArray() << 400;
    }

    void aviso()
    {
        QFETCH(QByteArray, valor);
        QFETCH(int, estado);
        const QString ruta = QStringLiteral("reminders/aviso?device=c0de");
        QCOMPARE(comoAna("GET", ruta).cuerpo, (QJsonObject{{"aviso_min", 10}}));
        // With 25 the body is {"device":"c0de","aviso_min":25}.
        const QByteArray cuerpo =
            valor.isEmpty() ? QByteArray(R"({"device":"c0de"})") : R"({"device":"c0de","aviso_min":)" + valor + "}";
        const Recibido r = comoAna("POST", "reminders/aviso", cuerpo);
        QCOMPARE(r.estado, estado);
        const QJsonObject esperado = estado == 200 ? QJsonObject{{"ok", true}} : QJsonObject{{"error", "aviso_min"}};
        QCOMPARE(r.cuerpo, esperado);
        // A refused value must leave the default of 10 in place, while an accepted one is read
        // back unchanged.
        QCOMPARE(comoAna("GET", ruta).cuerpo.value("aviso_min").toInt(), estado == 200 ? valor.toInt() : 10);
    }
};

// Creates a QCoreApplication, which gives the network code its event loop without needing a
// display. The moc include below is required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDispositivo)
#include "test_dispositivo.moc"
