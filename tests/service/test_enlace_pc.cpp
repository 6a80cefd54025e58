/*
 * Connects real WebSocket clients to the service and checks both ends: the frames a client
 * receives, and the links the server holds through enlace(). Time moves by simulacion().avanzar(),
 * so a test decides when a push is due instead of waiting for it. Frames are read by position,
 * with mensaje(0) being the one sent on connection, and an unexpected extra frame would therefore
 * shift the later ones and fail the test.
 */
#include "servicio_prueba.h"

#include <QSet>
#include <QSignalSpy>

// The PC's WebSocket against the service running in this process: who may connect,
// what the first frames look like, and that nothing a PC sends can break the link.
class TestEnlacePc : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServicioPrueba> m_s;

    // The reference points into the service owned by m_s, so it is valid only until cleanup().
    Simulacion &simulacion() { return m_s->servidor->simulacion(); }

private slots:
    void init()
    {
        m_s = std::make_unique<ServicioPrueba>();
        QVERIFY(m_s->listo);
    }

    void cleanup() { m_s.reset(); }

    void quienConecta_data()
    {
        QTest::addColumn<QString>("device");
        // Holds the words "ana" and "bea" in place of real tokens, because Qt Test runs this data
        // function before init(), when there is no service to ask for them.
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("estado"); // 0: the upgrade goes through
        QTest::newRow("sin-token") << kAna << "" << 401;
        QTest::newRow("token-inventado") << kAna << "inventado" << 401;
        // A genuine token for the wrong robot gets the same status as a made-up one.
        QTest::newRow("token-de-otro-robot") << kAna << "bea" << 401;
        QTest::newRow("robot-desconocido") << "moxel-abcdef"
                                           << "ana" << 404;
        QTest::newRow("sin-device") << ""
                                    << "ana" << 400;
        QTest::newRow("token-propio") << kAna << "ana" << 0;
        // Covers two things at once: the short id is matched without regard to case, and a list of
        // tokens is enough if one of them opens the robot.
        QTest::newRow("id-corto-y-varios-tokens") << "C0DE"
                                                  << "bea,ana" << 0;
    }

    void quienConecta()
    {
        QFETCH(QString, device);
        QFETCH(QString, token);
        QFETCH(int, estado);
        // Swaps the placeholder words for this run's tokens. "bea,ana" becomes both tokens with
        // the comma kept, and "inventado" contains neither word and passes through unchanged.
        const QByteArray t = token.toLatin1().replace("ana", m_s->tokenAna).replace("bea", m_s->tokenBea);
        // Created before any client connects, so that no signal can be missed.
        QSignalSpy conectados(&m_s->servidor->enlace(), &EnlacePc::pcConectado);
        PcPrueba pc(m_s->base, device, t);
        if (estado != 0) {
            // QTRY_VERIFY keeps the event loop running while it waits, which the socket needs in
            // order to report its closing.
            QTRY_VERIFY(pc.cerrado);
            QVERIFY(!pc.llegoAConectar);
            // QWebSocket names the status for 401 and 404 only; 400 is an "unknown error".
            if (estado != 400)
                QVERIFY2(pc.socket.errorString().contains(QString::number(estado)),
                         qPrintable(pc.socket.errorString()));
            // QtHttpServer 6.4 hands the refused socket over anyway; it must not count. A
            // good link opened after the refusal is the marker: by the time it is in, the
            // service is done with the refused one, so the good one is all it has.
            PcPrueba marca(m_s->base, kAna, m_s->tokenAna);
            QVERIFY(marca.abierto());
            // Exactly one signal, the marker's. A second one would mean the refused socket had
            // been counted as a PC.
            QCOMPARE(conectados.size(), 1);
            QCOMPARE(m_s->servidor->enlace().robots(), QStringList{kAna});
            QCOMPARE(m_s->servidor->enlace().pcs(kAna).size(), 1);
            return;
        }
        QVERIFY(pc.abierto());
        // The link is registered under the full id even when the client connected with "C0DE".
        QCOMPARE(m_s->servidor->enlace().robots(), QStringList{kAna});
    }

    void getSinUpgrade_data()
    {
        QTest::addColumn<bool>("conToken");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("error");
        QTest::newRow("sin-token") << false << 401 << "token";
        // The token is checked before the missing upgrade: only a caller with access learns that a
        // WebSocket is expected, through 426 Upgrade Required.
        QTest::newRow("con-token") << true << 426 << "websocket";
    }

    void getSinUpgrade()
    {
        QFETCH(bool, conToken);
        QFETCH(int, estado);
        QFETCH(QString, error);
        const Recibido r =
            m_s->enviar("GET", QStringLiteral("pc/link?device=c0de"), {},
                        conToken ? ServicioPrueba::bearer(m_s->tokenAna) : QList<QPair<QByteArray, QByteArray>>{});
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", error}}));
    }

    void primerMensajeEsEstado()
    {
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        const QJsonObject m = pc.mensaje(0);
        QCOMPARE(m.value("t").toString(), QStringLiteral("estado"));
        // A fixed date can match only if the time stamp comes from the simulation's clock and not
        // from the machine's.
        QCOMPARE(m.value("updated_at").toInteger(),
                 QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC).toSecsSinceEpoch());
        const QJsonObject e = m.value("estado").toObject();
        // Checks presence only, whatever the value. The key is passed as the message, so a failure
        // names the one that is missing.
        for (const char *clave : {"dev",   "name",  "owner", "batt", "chg",   "mood", "e",    "b",   "s",  "x",  "wifi",
                                  "wrssi", "place", "home",  "fw",   "color", "ancs", "next", "slp", "up", "ram"})
            QVERIFY2(e.contains(QLatin1StringView(clave)), clave);
        QCOMPARE(e.value("dev").toString(), kAna);
        QCOMPARE(e.value("name").toString(), QStringLiteral("Moxel de Ana"));
        QCOMPARE(e.value("owner").toString(), QStringLiteral("Ana"));
        QCOMPARE(e.value("next").toInt(), 5);
        QCOMPARE(e.value("slp").toBool(), false);
        QCOMPARE(e.value("fw").toString(), QStringLiteral("1.4.2"));
    }

    void empujaCadaIntervaloYAlCambiar()
    {
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        QCOMPARE(pc.mensaje(0).value("t").toString(), QStringLiteral("estado"));
        // Serves as the baseline. The checks below use differences from it, so the starting uptime
        // does not matter.
        const int up = pc.mensaje(0).value("estado").toObject().value("up").toInt();
        // One quiet second pushes nothing: the next frame is the one at the interval.
        simulacion().avanzar(1);
        simulacion().avanzar(4);
        // Had the first second pushed a frame, this one would show up + 1 instead of up + 5.
        QCOMPARE(pc.mensaje(1).value("estado").toObject().value("up").toInt(), up + 5);

        // A battery change is pushed on the next simulated second, without waiting for the rest of
        // the five-second interval.
        simulacion().robot(kAna)->fijarBateria(42, false);
        simulacion().avanzar(1);
        const QJsonObject e = pc.mensaje(2).value("estado").toObject();
        QCOMPARE(e.value("up").toInt(), up + 6);
        QCOMPARE(e.value("batt").toInt(), 42);
    }

    void nuevaConexionReemplaza()
    {
        PcPrueba viejo(m_s->base, kAna, m_s->tokenAna);
        QVERIFY(viejo.abierto());
        PcPrueba nuevo(m_s->base, kAna, m_s->tokenAna);
        QVERIFY(nuevo.abierto());
        // A robot keeps one PC link at a time, and the newer connection closes the older.
        QTRY_VERIFY(viejo.cerrado);
        QCOMPARE(nuevo.mensaje(0).value("t").toString(), QStringLiteral("estado"));

        simulacion().avanzar(5);
        QCOMPARE(nuevo.mensaje(1).value("t").toString(), QStringLiteral("estado"));
        // Just the frame from its own connection: the push at five seconds went to the new link
        // alone.
        QCOMPARE(viejo.recibidos.size(), 1);
        QCOMPARE(m_s->servidor->enlace().robots(), QStringList{kAna});
    }

    void basuraIgnorada()
    {
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        QVERIFY(pc.abierto());
        // Mixes text that is not JSON, JSON that is not an object, and objects whose members are
        // unknown or of the wrong type. fromUtf8() turns the invalid bytes of the last one into
        // replacement characters, so it still travels as a legal text frame.
        for (const char *basura :
             {"", "no es json", "[1,2]", "42", "null", "\"texto\"", "{", R"({"t":"raro"})", R"({"t":5})",
              R"({"id":5,"ok":true})", R"({"t":"media","sonando":"si","clase":7})", "\xff\xfe"})
            pc.socket.sendTextMessage(QString::fromUtf8(basura));
        pc.socket.sendBinaryMessage(QByteArray(100, '\0'));
        // The link still works afterwards, in both directions.
        simulacion().avanzar(5);
        // The scheduled push is the second frame, so none of the junk got a reply.
        QCOMPARE(pc.mensaje(1).value("t").toString(), QStringLiteral("estado"));
        QVERIFY(pc.abierto());
        // The "media" message with wrongly typed members changed nothing: "si" was not taken as
        // true, nor 7 as a class.
        QCOMPARE(m_s->servidor->enlace().media(kAna),
                 (QJsonObject{{"sonando", false}, {"reunion", false}, {"clase", ""}, {"app", ""}}));
    }

    void mensajeEnormeCortaSoloEseEnlace()
    {
        PcPrueba grande(m_s->base, kAna, m_s->tokenAna);
        PcPrueba otro(m_s->base, kBea, m_s->tokenBea);
        // One character over the limit. Each 'x' is a single byte in UTF-8, so the length is the
        // same in characters and in bytes.
        grande.socket.sendTextMessage(QString(EnlacePc::kMaxMensaje + 1, QLatin1Char('x')));
        QTRY_VERIFY(grande.cerrado);
        simulacion().avanzar(5);
        QCOMPARE(otro.mensaje(1).value("t").toString(), QStringLiteral("estado"));
        // The closed link has also been removed from the server's list, not just cut on the
        // client's side.
        QCOMPARE(m_s->servidor->enlace().robots(), QStringList{kBea});
    }
};

QTEST_GUILESS_MAIN(TestEnlacePc)
#include "test_enlace_pc.moc"
