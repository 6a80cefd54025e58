/*
 * Checks the planner functions behind the agenda screen with a fixed Monday at noon in Madrid, so
 * results don't depend on the machine's date or zone. Small builders make reminders and events, a
 * Planificador joins them with the time zone, and the planner's functions turn that, or the plain
 * lists, into rows, counters and sources. The agenda cases come from a table in which each row
 * changes the filter, the completed switch or the hidden sources over the same data.
 */
#include "planner/agenda_dias.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using planner::Momento;
using planner::Planificador;

// The agenda's fourteen days, the summary's counters, the next reminders and the
// recommendations still current.
class TestAgendaDias : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agenda_data();
    void agenda();
    void secciones();
    void resumen();
    void recos();
    void fuentes();
};

static const QTimeZone kMadrid("Europe/Madrid");
static const QDate kHoy(2025, 3, 10); // a Monday
// The time is in minutes since midnight, so 12 * 60 is noon. It copies kHoy and must stay below
// it, since statics in one file are initialised in the order written.
static const Momento kAhora{kHoy, 12 * 60};

// Two times a day, 08:00 and 20:00, so at noon one of today's is past and the other is still to
// come. No at_s or next_s is set.
static Reminder diaria()
{
    Reminder r;
    r.id = u"d"_s;
    r.titulo = u"Medicina"_s;
    r.recurrencia = u"diaria"_s;
    r.horas = u"08:00,20:00"_s;
    return r;
}

// The id doubles as the title, which lets tests recognise rows by it. at_s and next_s start equal,
// so a test that moves one must move the other too.
static Reminder unaVez(const QString &id, QDate dia, int h, bool diaCompleto = false)
{
    Reminder r;
    r.id = id;
    r.titulo = id;
    r.dia_completo = diaCompleto;
    r.at_s = fechas::segundosEn(dia, QTime(h, 0), kMadrid);
    r.next_s = r.at_s;
    return r;
}

// The hour goes into the title, so an event at 10:00 is found as "Google 10".
static CalendarEvent google(QDate dia, int h)
{
    CalendarEvent e;
    e.title = u"Google %1"_s.arg(h);
    e.start = QDateTime(dia, QTime(h, 0), kMadrid);
    e.source = CalSource::google;
    return e;
}

void TestAgendaDias::agenda_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<bool>("verCompletados");
    QTest::addColumn<QStringList>("ocultas");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<int>("todos");
    const QStringList nada;
    // Today 08:00 (past), 09:00 all-day task, 11:30 one-off ended at 12:00 (past), 20:00 routine,
    // tomorrow 10:00 Google, in three days 09:00 reminder; the routine also every other day.
    QTest::newRow("por defecto") << u"todos"_s << false << nada
                                 << QStringList{u"tarea"_s, u"Medicina"_s, u"Google 10"_s, u"r3"_s} << 4;
    // The two rows added to the default four are today's 08:00 dose and the finished one-off. The
    // day stays in time order, with the 09:00 task between them.
    QTest::newRow("ver completados") << u"todos"_s << true << nada
                                     << QStringList{u"Medicina"_s, u"tarea"_s,     u"pasado"_s,
                                                    u"Medicina"_s, u"Google 10"_s, u"r3"_s}
                                     << 6;
    // Fourteen days with two doses make 28, less today's 08:00, which is past: 27 rows. The total
    // adds the task, the Google event and r3 to reach 30. Under the other filters the routine
    // shows only for today.
    QTest::newRow("rutinas todos los días") << u"rutina"_s << false << nada << QStringList(27, u"Medicina"_s) << 30;
    // A filter narrows the rows but not the total, which stays at 4; hiding a source, as in the
    // next case, does lower it, to 3.
    QTest::newRow("eventos") << u"evento"_s << false << nada << QStringList{u"Google 10"_s} << 4;
    QTest::newRow("sin google") << u"todos"_s << false << QStringList{u"Google"_s}
                                << QStringList{u"tarea"_s, u"Medicina"_s, u"r3"_s} << 3;
    QTest::newRow("sin moxel") << u"todos"_s << false << QStringList{u"Moxel"_s} << QStringList{u"Google 10"_s} << 1;
}

void TestAgendaDias::agenda()
{
    QFETCH(QString, filtro);
    QFETCH(bool, verCompletados);
    QFETCH(QStringList, ocultas);
    QFETCH(QStringList, titulos);
    QFETCH(int, todos);
    Reminder pasado = unaVez(u"pasado"_s, kHoy, 11);
    // 30 * 60 - 60 adds 29 minutes to 11:00, which places its end just before kAhora.
    pasado.at_s += 30 * 60 - 60; // 11:29 → ends 11:59, a minute ago
    pasado.next_s = pasado.at_s;
    const Planificador p({google(kHoy.addDays(1), 10)},
                         {diaria(), unaVez(u"tarea"_s, kHoy, 9, true), pasado, unaVez(u"r3"_s, kHoy.addDays(3), 9)},
                         kMadrid);
    const QSet<QString> ocultasSet(ocultas.begin(), ocultas.end());
    const auto a = planner::agenda(p, kHoy, kAhora, filtro, verCompletados, ocultasSet);
    QStringList obtenidos;
    for (const auto &f : a.filas)
        obtenidos << f.item.titulo;
    QCOMPARE(obtenidos, titulos);
    QCOMPARE(a.cuentas.value(u"todos"_s), todos);
}

void TestAgendaDias::secciones()
{
    // r3 is given before t on purpose: the rows must come out by date, not in the order of the
    // list.
    const Planificador p({google(kHoy.addDays(1), 10)},
                         {unaVez(u"r3"_s, kHoy.addDays(3), 9), unaVez(u"t"_s, kHoy, 9, true)}, kMadrid);
    auto a = planner::agenda(p, kHoy, kAhora, u"todos"_s, false, {});
    QCOMPARE(a.titulos[0], u"Hoy"_s);
    QCOMPARE(a.titulos[1], u"Mañana · Mar, 11 de mar"_s);
    QCOMPARE(a.filas[0].linea, u"Todo el día"_s);
    QCOMPARE(a.filas[1].seccion, 1);
    // The mark for what comes next goes to the first entry with a time; the all-day task is
    // earlier in the list but doesn't take it.
    QVERIFY(a.filas[1].proximo);
    QVERIFY(!a.filas[0].proximo);
    // The last section can span several days, so its rows carry the date as well as the time.
    QCOMPARE(a.filas[2].linea, u"Jue, 13 de mar · 09:00"_s);
    QCOMPARE(a.filas[2].seccion, 2);
    // Seen from Saturday the 15th, everything is already behind, the latest being on the 13th. The
    // titles are still filled in, with the date in place of "Hoy".
    a = planner::agenda(p, kHoy.addDays(5), kAhora, u"todos"_s, false, {});
    QVERIFY(a.filas.isEmpty());
    QCOMPARE(a.titulos[0], u"Sáb, 15 de mar"_s);
    QVERIFY(a.titulos[1].startsWith(u"Siguiente · "_s));
    // The completed switch has to be on here, or the 08:00 entry would be left out and filas[0]
    // would not exist.
    const auto pasado =
        planner::agenda(Planificador({}, {unaVez(u"x"_s, kHoy, 8)}, kMadrid), kHoy, kAhora, u"todos"_s, true, {});
    QCOMPARE(pasado.filas[0].linea, u"Ya pasó · 08:00"_s);
    QVERIFY(pasado.filas[0].pasado);
}

void TestAgendaDias::resumen()
{
    Reminder apagado = unaVez(u"apagado"_s, kHoy.addDays(1), 9);
    apagado.enabled = false;
    Reminder rutinaApagada = diaria();
    rutinaApagada.enabled = false;
    Reminder sinProxima = unaVez(u"viejo"_s, kHoy.addDays(-2), 9);
    sinProxima.next_s = 0;
    Reminder suceso = unaVez(u"suceso"_s, kHoy, 15);
    suceso.tipo = u"suceso"_s;
    const QList<Reminder> rs{diaria(), rutinaApagada, apagado, sinProxima, suceso, unaVez(u"b"_s, kHoy.addDays(2), 9)};
    const Planificador p({google(kHoy, 10)}, rs, kMadrid);
    // Today holds the Google event, the suceso and the routine's two doses, yet only two count as
    // events. Of the two routines, the disabled one is not counted.
    const auto c = planner::contadores(p, kHoy, rs);
    QCOMPARE(c.eventosHoy, 2);
    QCOMPARE(c.pendientes, 2);
    QCOMPARE(c.rutinas, 1);
    // Sorted by when they are due: suceso, today at 15:00, comes ahead of apagado, tomorrow at
    // 09:00, although it stands later in rs.
    const auto prox = planner::proximas(rs);
    QCOMPARE(prox.size(), 3);
    QCOMPARE(prox[0].id, u"suceso"_s);
    QCOMPARE(prox[1].id, u"apagado"_s); // disabled ones are listed, dimmed
}

void TestAgendaDias::recos()
{
    // This is in milliseconds while vence_s is in seconds: the current second is 1'000'000'000, so
    // id 1 ended one second ago and id 3 has one second left. The value 1e300 is far beyond a
    // 64-bit integer, so expiry can't be cast to one without a range check.
    const qint64 ahoraMs = 1'000'000'000'000;
    const QList<QJsonObject> recos{{{"id", 1}, {"vence_s", 999'999'999}},
                                   {{"id", 2}},
                                   {{"id", 3}, {"vence_s", 1'000'000'001}},
                                   {{"id", 4}, {"vence_s", "1000000001"}},
                                   {{"id", 5}, {"vence_s", 1e300}}};
    const auto v = planner::recosVigentes(recos, ahoraMs);
    QCOMPARE(v.size(), 2);
    QCOMPARE(v[0].value("id").toInt(), 3);
    QCOMPARE(planner::colorDeReco(u"choque"_s), 0xFFEF5350u);
    // An unknown kind falls back to a default colour, so a new one still gets drawn.
    QCOMPARE(planner::colorDeReco(u"otro"_s), 0xFF9B7FE8u);
    QCOMPARE(planner::masAbajo(0), QString());
    QCOMPARE(planner::masAbajo(1), u"y 1 más ↓"_s);
    QCOMPARE(planner::masAbajo(2), u"y 2 más ↓"_s);
}

void TestAgendaDias::fuentes()
{
    CalendarEvent outlook = google(kHoy, 9);
    outlook.source = CalSource::outlook;
    CalendarEvent propio = google(kHoy, 9);
    propio.source = CalSource::local;
    // Repeated sources collapse into one entry, in order of first appearance, and Moxel is added
    // at the end even with no event of its own.
    auto f = planner::fuentes({outlook, google(kHoy, 10), outlook});
    QCOMPARE(f.size(), 3);
    QCOMPARE(f[0].first, u"Outlook"_s);
    QCOMPARE(f[2].first, u"Moxel"_s);
    // When a local event is present Moxel keeps the place where it first appeared and is not added
    // a second time.
    f = planner::fuentes({propio, google(kHoy, 10)});
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].first, u"Moxel"_s);
}

QTEST_GUILESS_MAIN(TestAgendaDias)
#include "test_agenda_dias.moc"
