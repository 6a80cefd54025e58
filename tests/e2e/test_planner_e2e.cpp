/*
 * Seeds the settings with four locally stored events, starts the agenda service on them and waits
 * for its migration to the local service to finish. A second agenda service on the same settings
 * then fetches the reminders again, which shows both that the first run's upload reached the
 * service and that a restart does not repeat it.
 */
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "planner/agenda_service.h"
#include "robot/moxel_controller.h"

#include "ana_vinculada.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// An older installation's reminders, kept on the PC as calendar events, reach the
// service once: two future entries become reminders, the past one and the seed entry do not.
class TestPlannerE2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventosLocalesSubenUnaVez()
    {
        AnaVinculada ana;
        QVERIFY(ana.listo());
        QSettings &prefs = ana.prefs;
        prefs.setValue("provisioned", true);
        const QDateTime ahora = QDateTime::currentDateTime();
        auto evento = [](const char *id, const char *titulo, const QDateTime &inicio) {
            CalendarEvent e;
            e.id = QString::fromUtf8(id);
            e.title = QString::fromUtf8(titulo);
            e.start = inicio;
            return e.toJson();
        };
        const QJsonArray locales{evento("x1", "Cita antigua 1", ahora.addDays(2)),
                                 evento("x2", "Cita antigua 2", ahora.addDays(3)),
                                 evento("x0", "Ya pasó", ahora.addDays(-2)), evento("e1", "Semilla", ahora.addDays(4))};
        prefs.setValue("agenda.events", QString::fromUtf8(QJsonDocument(locales).toJson()));

        // Counts all four seeded titles, the two unwanted ones included, so an uploaded past or
        // seed entry would push the total above 2.
        auto contar = [](const AgendaService &c) {
            int n = 0;
            for (const Reminder &r : c.reminders())
                n += r.titulo.startsWith(u"Cita antigua"_s) || r.titulo == u"Ya pasó"_s || r.titulo == u"Semilla"_s;
            return n;
        };
        {
            // This scope ends the first run: its controller and agenda are destroyed before the
            // second pair opens the same settings.
            MoxelController robot(nullptr, &prefs);
            AgendaService c(&robot, &prefs);
            QTRY_COMPARE_WITH_TIMEOUT(contar(c), 2, 10000);
            QTRY_VERIFY(!c.migrandoAgenda());
            QVERIFY(c.localEvents().isEmpty());
        }
        MoxelController robot(nullptr, &prefs);
        AgendaService otra(&robot, &prefs);
        QCoro::waitFor(otra.fetchReminders());
        // Still 2: a second upload of the same events would have made it 4.
        QCOMPARE(contar(otra), 2);
    }
};

QTEST_GUILESS_MAIN(TestPlannerE2e)
#include "test_planner_e2e.moc"
