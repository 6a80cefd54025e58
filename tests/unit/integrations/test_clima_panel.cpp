/*
 * Saves a weather city through the panel and checks four things for each kind of answer: the
 * message, the city the controller holds, the city in the settings file and the requests sent.
 * Each row starts from the stored city "Cali" and gives the typed text together with the server's
 * status and body. The panel reports through one of two signals, aviso or terminado, and the test
 * accepts the message from whichever arrives.
 */
#include "integrations/clima_panel.h"
#include "link/moxel_http.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Saving the weather city: kept here in every case, the service's answer told apart.
class TestClimaPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void guardar_data()
    {
        QTest::addColumn<QString>("robot");
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<int>("status"); // -1: nobody listening
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<int>("pedidos");
        const QString ana = u"moxel-00c0de"_s;
        // Blank text is turned down before anything is stored or sent, so "Cali" stays.
        QTest::newRow("en blanco") << ana << u"   "_s << 200 << QByteArray("{}")
                                   << u"Escribe el nombre de una ciudad."_s << u"Cali"_s << 0;
        // The city is trimmed and kept locally, but without a robot id there is nothing to send.
        QTest::newRow("sin robot")
            << QString() << u" Pereira "_s << 200 << QByteArray("{}")
            << u"Guardada en la app. Moxel no está vinculado, así que el clima no va a funcionar "
               u"hasta que se conecte."_s
            << u"Pereira"_s << 0;
        // The service's spelling, trimmed, replaces the typed one both in the message and in the
        // settings.
        QTest::newRow("otra forma") << ana << u"bogota"_s << 200 << QByteArray(R"({"ok":true,"city":" Bogotá "})")
                                    << u"Ciudad \"Bogotá\" guardada. Moxel ya conoce el clima de tu ubicación."_s
                                    << u"Bogotá"_s << 1;
        // A 200 with an unreadable body is still a success; with no spelling offered, the typed
        // one stays.
        QTest::newRow("igual") << ana << u"Lima"_s << 200 << QByteArray("no es json")
                               << u"Ciudad \"Lima\" guardada. Moxel ya conoce el clima de tu ubicación."_s << u"Lima"_s
                               << 1;
        // Even a city the service doesn't know stays saved; only the message tells the person to
        // check it.
        QTest::newRow("400") << ana << u"Atlántida"_s << 400 << QByteArray(R"({"error":"ciudad"})")
                             << u"No encontré esa ciudad en el servidor. Revisa cómo está escrita."_s << u"Atlántida"_s
                             << 1;
        QTest::newRow("500") << ana << u"Quito"_s << 500 << QByteArray("{}")
                             << u"Guardada en Moxel (servidor código 500)."_s << u"Quito"_s << 1;
        // The count is 0 because the request goes to a closed port and never reaches servidor.
        QTest::newRow("sin red") << ana << u"Quito"_s << -1 << QByteArray()
                                 << u"Guardada en la app, pero no llegó al servidor. Revisa la conexión."_s
                                 << u"Quito"_s << 0;
    }
    void guardar()
    {
        QFETCH(QString, robot);
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        prefs.setValue(u"robotDeviceId"_s, robot);
        // A starting city different from the typed ones tells an untouched setting apart from a
        // saved one.
        prefs.setValue(u"proactivity.city"_s, u"Cali"_s);
        ServidorFalso servidor;
        servidor.responder = [&](const ServidorFalso::Pedido &p) {
            return p.ruta == "/device/config" && p.metodo == "POST" ? ServidorFalso::Guion{status, respuesta}
                                                                    : ServidorFalso::Guion{404, "{}"};
        };
        // Listening without naming a port gets a free one from the system. Once closed, nobody
        // answers there, so the connection is refused quickly instead of timing out.
        QTcpServer cerrado;
        cerrado.listen(QHostAddress::LocalHost);
        const quint16 libre = cerrado.serverPort();
        cerrado.close();
        moxel_http::configurar({status < 0 ? u"http://127.0.0.1:%1"_s.arg(libre) : servidor.base(), {}});
        RelojFalso reloj;
        DispositivoFalso device;
        MoxelController controller(&device, &prefs, reloj);
        QCOMPARE(controller.proactivity().city, u"Cali"_s);

        ClimaPanel panel;
        panel.setController(&controller);
        QSignalSpy aviso(&panel, &ClimaPanel::aviso);
        QSignalSpy terminado(&panel, &ClimaPanel::terminado);
        QFETCH(QString, tecleada);
        panel.guardar(tecleada);
        // The sum must be 1: a save ends in exactly one of the two signals.
        QTRY_COMPARE(aviso.size() + terminado.size(), 1);
        QVERIFY(!panel.guardando());
        QTEST((aviso.isEmpty() ? terminado : aviso).first().first().toString(), "mensaje");
        QTEST(controller.proactivity().city, "guardada");
        // Reads the city through a second settings object, which shows it was written under this
        // key and not just kept in the controller.
        QSettings otra(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        QTEST(otra.value(u"proactivity.city"_s).toString(), "guardada");
        int posts = 0;
        for (const auto &p : servidor.pedidos) {
            if (p.ruta != "/device/config" || p.metodo != "POST")
                continue;
            ++posts;
            const QJsonObject cuerpo = QJsonDocument::fromJson(p.cuerpo).object();
            // The body carries the typed city, trimmed, not the service's later spelling. The
            // country is "colombia" because the settings hold none.
            QCOMPARE(cuerpo, (QJsonObject{{"device", robot}, {"country", "colombia"}, {"city", tecleada.trimmed()}}));
        }
        QTEST(posts, "pedidos");
    }
};

QTEST_GUILESS_MAIN(TestClimaPanel)
#include "test_clima_panel.moc"
