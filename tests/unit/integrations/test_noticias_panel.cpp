/*
 * Follows the choice of a news country from the panel to the controller, the settings file and the
 * request sent to the service. The server answers 404 to everything, so whatever holds after the
 * choice holds without the service's agreement. The test runs as one sequence: the defaults, a
 * valid choice, the request it caused, the stored value and finally an unknown country.
 */
#include "integrations/noticias_panel.h"
#include "link/moxel_http.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The news panel: the country chips and what choosing one sends.
class TestNoticiasPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elegirPais()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        prefs.setValue(u"robotDeviceId"_s, u"moxel-00c0de"_s);
        // The city is stored beforehand because choosing a country sends both together.
        prefs.setValue(u"proactivity.city"_s, u"Pereira"_s);
        ServidorFalso servidor;
        servidor.responder = [](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{404, "{}"}; };
        moxel_http::configurar({servidor.base(), {}});
        RelojFalso reloj;
        DispositivoFalso device;
        MoxelController controller(&device, &prefs, reloj);

        NoticiasPanel panel;
        panel.setController(&controller);
        QCOMPARE(panel.paises(), (QStringList{u"colombia"_s, u"mexico"_s, u"argentina"_s, u"peru"_s, u"chile"_s}));
        // No country is stored, so this is the default.
        QCOMPARE(panel.actual(), u"colombia"_s);
        QCOMPARE(panel.nota(), u"Noticias configuradas para Colombia."_s);
        // The title is just the key with a capital first letter, so it carries no accent.
        QCOMPARE(NoticiasPanel::titulo(u"mexico"_s), u"Mexico"_s);

        QSignalSpy cambio(&panel, &NoticiasPanel::actualChanged);
        panel.elegir(u"chile"_s);
        QTRY_COMPARE(panel.actual(), u"chile"_s);
        QVERIFY(!cambio.isEmpty());
        QCOMPARE(panel.nota(), u"Noticias configuradas para Chile."_s);
        // Sent without waiting; the 404 only reaches the log, the choice stays.
        ServidorFalso::Pedido enviado;
        // QTRY_VERIFY calls the lambda again until it finds the request, and the lambda leaves a
        // copy in enviado for the comparison below.
        QTRY_VERIFY([&] {
            for (const auto &p : servidor.pedidos) {
                if (p.metodo == "POST" && p.ruta == "/device/config") {
                    enviado = p;
                    return true;
                }
            }
            return false;
        }());
        QCOMPARE(QJsonDocument::fromJson(enviado.cuerpo).object(),
                 (QJsonObject{{"device", "moxel-00c0de"}, {"country", "chile"}, {"city", "Pereira"}}));
        // The choice is on file although the service answered 404.
        QSettings otra(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        QCOMPARE(otra.value(u"proactivity.country"_s).toString(), u"chile"_s);

        // An unknown country is ignored, so the earlier choice remains.
        panel.elegir(u"atlantida"_s); // not one of the five
        QCOMPARE(panel.actual(), u"chile"_s);
    }
};

QTEST_GUILESS_MAIN(TestNoticiasPanel)
#include "test_noticias_panel.moc"
