/*
 * Runs the phone calendar panel through its permission and listing steps over a fake channel. Each
 * test scripts the answers by method name, puts a PhoneCalendarService on the channel and hands it
 * to the panel. comprobar() then asks whether permission exists, requests it if not, and lists the
 * calendars once it is granted. Held answers let the tests look at the state in between and answer
 * overlapping checks out of order.
 */
#include "integrations/calendario_movil_panel.h"

#include "canal_falso.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
using Guion = QList<std::pair<QString, QVariant>>;
// An invalid QVariant gives a calendar without a name, which the panel is expected to list as
// "Calendario".
QVariantMap calendario(const QVariant &nombre)
{
    return nombre.isValid() ? QVariantMap{{u"name"_s, nombre}, {u"id"_s, 1}} : QVariantMap{{u"id"_s, 2}};
}
} // namespace

// The phone calendar panel over the channel "moxel.calendar", scripted as a phone host
// would answer, and as a desktop host (which offers nothing) does.
class TestCalendarioMovil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comprobar_data()
    {
        QTest::addColumn<Guion>("guion");
        QTest::addColumn<CalendarioMovilPanel::Estado>("estado");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QStringList>("llamadas");
        // The full path of three calls, taken when permission is missing at first and granted on
        // request.
        const QStringList pedirYListar{u"hasPermissions"_s, u"requestPermissions"_s, u"retrieveCalendars"_s};
        // With nothing scripted, the missing answers count as a refusal: the panel still requests
        // permission, but never tries to list.
        QTest::newRow("escritorio: sin canal") << Guion{} << CalendarioMovilPanel::SinPermiso << QStringList{}
                                               << QStringList{u"hasPermissions"_s, u"requestPermissions"_s};
        QTest::newRow("negado") << Guion{{u"hasPermissions"_s, false}, {u"requestPermissions"_s, false}}
                                << CalendarioMovilPanel::SinPermiso << QStringList{}
                                << QStringList{u"hasPermissions"_s, u"requestPermissions"_s};
        // QVariant::toBool() would turn both "true" and 1 into true, so the answer's type has to
        // be checked before its value.
        QTest::newRow("un sí que no es bool")
            << Guion{{u"hasPermissions"_s, u"true"_s}, {u"requestPermissions"_s, 1}} << CalendarioMovilPanel::SinPermiso
            << QStringList{} << QStringList{u"hasPermissions"_s, u"requestPermissions"_s};
        // An empty list is a state of its own, apart from a refusal, because permission was
        // granted here.
        QTest::newRow("concedido al pedirlo, ninguno")
            << Guion{{u"hasPermissions"_s, false},
                     {u"requestPermissions"_s, true},
                     {u"retrieveCalendars"_s, QVariantList{}}}
            << CalendarioMovilPanel::SinCalendarios << QStringList{} << pedirYListar;
        // Permission is already there, so no request is made. The failed listing shows as having
        // no calendars, not as lacking permission.
        QTest::newRow("listar falla") << Guion{{u"hasPermissions"_s, true}} << CalendarioMovilPanel::SinCalendarios
                                      << QStringList{} << QStringList{u"hasPermissions"_s, u"retrieveCalendars"_s};
        // "suelto" is not a map and doesn't use up a place. "Personal" and the nameless calendar
        // fill the two places, so "Trabajo", the third map, is left out.
        QTest::newRow("solo los dos primeros mapas")
            << Guion{{u"hasPermissions"_s, true},
                     {u"retrieveCalendars"_s,
                      QVariantList{u"suelto"_s, calendario(u"Personal"_s), calendario({}), calendario(u"Trabajo"_s)}}}
            << CalendarioMovilPanel::ConCalendarios << QStringList{u"Personal"_s, u"Calendario"_s}
            << QStringList{u"hasPermissions"_s, u"retrieveCalendars"_s};
    }
    void comprobar()
    {
        QFETCH(Guion, guion);
        CanalFalso canal;
        // The answers must be in place before comprobar(): nothing is held here, and the state is
        // read as soon as it returns.
        for (const auto &[metodo, respuesta] : guion)
            canal.responder(metodo, respuesta);
        PhoneCalendarService servicio(canal);
        CalendarioMovilPanel panel;
        QAbstractItemModelTester t(panel.calendarios(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        panel.setServicio(&servicio);
        panel.comprobar();
        QTEST(panel.estado(), "estado");
        QTEST(panel.calendarios()->stringList(), "nombres");
        QStringList llamadas;
        // Only the method names are compared, in call order; the arguments are left out.
        for (const auto &[metodo, args] : std::as_const(canal.llamadas))
            llamadas << metodo;
        QTEST(llamadas, "llamadas");
    }

    // Only a spinner while the host thinks; the grant button asks again, and the newest
    // check is the one shown.
    void esperaYReintento()
    {
        CanalFalso canal;
        canal.responder(u"hasPermissions"_s, false);
        canal.responder(u"requestPermissions"_s, false);
        // Holds back the first step, so the panel stays in Comprobando until soltar().
        canal.retener(u"hasPermissions"_s);
        PhoneCalendarService servicio(canal);
        CalendarioMovilPanel panel;
        panel.setServicio(&servicio);
        panel.comprobar();
        QCOMPARE(panel.estado(), CalendarioMovilPanel::Comprobando);
        panel.comprobar();
        // These answers are replaced while the first step is still held, so a request made after
        // the release is granted and finds "Familia".
        canal.responder(u"requestPermissions"_s, true);
        canal.responder(u"retrieveCalendars"_s, QVariantList{calendario(u"Familia"_s)});
        canal.soltar();
        QCOMPARE(panel.estado(), CalendarioMovilPanel::ConCalendarios);
        QCOMPARE(panel.calendarios()->stringList(), QStringList{u"Familia"_s});
    }

    // A slow first check answering after the newer one must not overwrite what the newer
    // one found.
    void respuestaViejaTardia()
    {
        CanalFalso canal;
        canal.responder(u"requestPermissions"_s, false);
        canal.responder(u"retrieveCalendars"_s, QVariantList{calendario(u"Familia"_s)});
        canal.retener(u"hasPermissions"_s);
        PhoneCalendarService servicio(canal);
        CalendarioMovilPanel panel;
        panel.setServicio(&servicio);
        panel.comprobar();
        panel.comprobar();
        // The second check neither cancels the first nor waits for it: both questions are out on
        // the channel.
        QCOMPARE(canal.retenidas(), 2);
        // Index 1 is the newer check. Its yes skips the request and goes straight to listing.
        canal.soltarUna(1, true);
        QCOMPARE(panel.estado(), CalendarioMovilPanel::ConCalendarios);
        // The older check now hears no, requests permission and is refused. Shown on its own, that
        // would be SinPermiso with no names.
        canal.soltarUna(0, false);
        QCOMPARE(canal.llamadas.last().first, u"requestPermissions"_s); // the old check did finish
        QCOMPARE(panel.estado(), CalendarioMovilPanel::ConCalendarios);
        QCOMPARE(panel.calendarios()->stringList(), QStringList{u"Familia"_s});
    }

    // Without a service the panel settles on SinPermiso at once, and a repeated check must not
    // leave it in Comprobando.
    void sinServicio()
    {
        CalendarioMovilPanel panel;
        panel.comprobar();
        QCOMPARE(panel.estado(), CalendarioMovilPanel::SinPermiso);
        panel.comprobar();
        QCOMPARE(panel.estado(), CalendarioMovilPanel::SinPermiso);
    }
};

QTEST_GUILESS_MAIN(TestCalendarioMovil)
#include "test_calendario_movil.moc"
