/*
 * Checks how reminders and calendar events become the entries of a planner day, and how those
 * entries are laid out. Planificador takes events, reminders and a zone, and itemsDelDia() returns
 * the entries of one date with start and end in minutes since midnight. planner::bloques() turns
 * such entries into blocks with a lane, a top and a height, while lineasCelda() decides how many
 * entries fit in a month cell. The clock-change tests make sure positions follow the wall clock
 * and not the time elapsed since the day began.
 */
#include "planner/planner_items.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using planner::PItem;
using planner::Planificador;
using planner::Tipo;

class TestPlannerItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rutinaSemanal();
    void unaVez_data();
    void unaVez();
    void eventos();
    void desactivado();
    void horarioDeVerano_data();
    void horarioDeVerano();
    void carriles();
    void bloqueHastaMedianoche();
    void celdas_data();
    void celdas();
};

// A fixed zone, so that the expected minutes do not change with the machine running the tests.
static const QTimeZone kMadrid("Europe/Madrid");

// Builds a repeating reminder in which just the recurrence, days and hours vary. Days and hours
// are passed as the comma-separated text a Reminder holds.
static Reminder rutina(const QString &recurrencia, const QString &dias, const QString &horas)
{
    Reminder r;
    r.id = u"r1"_s;
    r.titulo = u"Clase"_s;
    r.tipo = u"alarma"_s;
    r.cat = u"clase"_s;
    r.recurrencia = recurrencia;
    r.dias = dias;
    r.horas = horas;
    return r;
}

// Keeps the order of the items, so comparing the result also checks that a day comes out sorted by
// start.
static QList<int> inicios(const QList<PItem> &items)
{
    QList<int> r;
    for (const PItem &p : items)
        r << p.inicio;
    return r;
}

void TestPlannerItems::rutinaSemanal()
{
    const Planificador semanal({}, {rutina(u"semanal"_s, u"1,3"_s, u"07:00,21:30"_s)}, kMadrid);
    // A Monday, day 1 in the routine's list. Two days later is Wednesday, day 3, and the day
    // before is a Sunday, which is not listed.
    const QDate lunes(2025, 3, 10);
    QCOMPARE(inicios(semanal.itemsDelDia(lunes)), (QList<int>{7 * 60, 21 * 60 + 30}));
    QCOMPARE(inicios(semanal.itemsDelDia(lunes.addDays(2))).size(), 2);
    QVERIFY(semanal.itemsDelDia(lunes.addDays(-1)).isEmpty());
    const PItem p = semanal.itemsDelDia(lunes).first();
    QCOMPARE(p.tipo, Tipo::rutina);
    // A reminder has no end of its own, so its entry is given 30 minutes.
    QCOMPARE(p.fin - p.inicio, 30);
    QCOMPARE(p.color, 0xFF3DB87Au);
    QCOMPARE(p.icono, u"school"_s);
    QCOMPARE(p.fuente, u"Rutina"_s);
    const Planificador diaria({}, {rutina(u"diaria"_s, QString(), u"07:00"_s)}, kMadrid);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(diaria.itemsDelDia(lunes.addDays(i)).size(), 1);
}

// The kind depends on both columns: a full-day recordatorio becomes a tarea, whereas a suceso is
// an evento either way.
void TestPlannerItems::unaVez_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("diaCompleto");
    QTest::addColumn<int>("esperado");
    QTest::addColumn<bool>("todoElDia");
    QTest::addColumn<QString>("fuente");
    QTest::newRow("recordatorio") << u"recordatorio"_s << false << int(Tipo::recordatorio) << false
                                  << u"Recordatorio"_s;
    QTest::newRow("tarea") << u"recordatorio"_s << true << int(Tipo::tarea) << true << u"Tarea"_s;
    QTest::newRow("suceso todo el día") << u"suceso"_s << true << int(Tipo::evento) << true << u"Evento"_s;
    QTest::newRow("suceso") << u"suceso"_s << false << int(Tipo::evento) << false << u"Evento"_s;
}

void TestPlannerItems::unaVez()
{
    QFETCH(QString, tipo);
    QFETCH(bool, diaCompleto);
    QFETCH(int, esperado);
    QFETCH(bool, todoElDia);
    QFETCH(QString, fuente);
    Reminder r;
    r.tipo = tipo;
    r.dia_completo = diaCompleto;
    r.at_s = fechas::segundosEn(QDate(2025, 3, 10), QTime(9, 15), kMadrid);
    r.next_s = fechas::segundosEn(QDate(2025, 3, 11), QTime(9, 45), kMadrid); // the next occurrence wins
    const auto items = Planificador({}, {r}, kMadrid).itemsDelDia(QDate(2025, 3, 11));
    QCOMPARE(items.size(), 1);
    QCOMPARE(int(items[0].tipo), esperado);
    QCOMPARE(items[0].todoElDia, todoElDia);
    QCOMPARE(items[0].fuente, fuente);
    // 9:45 from next_s is minute 585. The full-day rows keep this start too, so the flag and not
    // the start tells them apart.
    QCOMPARE(items[0].inicio, 9 * 60 + 45);
}

// Three events on one day: without an end, with an end before its start, and lasting all day.
void TestPlannerItems::eventos()
{
    CalendarEvent sinFin;
    sinFin.title = u"Sin fin"_s;
    sinFin.start = QDateTime(QDate(2025, 3, 10), QTime(10, 0), kMadrid);
    sinFin.source = CalSource::google;
    CalendarEvent alReves = sinFin;
    alReves.end = sinFin.start.addSecs(-60);
    CalendarEvent todoElDia = sinFin;
    todoElDia.allDay = true;
    // The later start puts this event third, so items 0 and 1 are the two with faulty ends.
    todoElDia.start = QDateTime(QDate(2025, 3, 10), QTime(11, 0), kMadrid);
    const auto items = Planificador({sinFin, alReves, todoElDia}, {}, kMadrid).itemsDelDia(QDate(2025, 3, 10));
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].fin - items[0].inicio, 30);
    // An end one minute before the start is treated like a missing one: the entry gets 30 minutes,
    // never a negative length.
    QCOMPARE(items[1].fin - items[1].inicio, 30);
    QCOMPARE(items[0].fuente, u"Google"_s);
    QCOMPARE(items[0].color, 0xFFF28B82u);
    QVERIFY(items[2].todoElDia);
}

// Switching a reminder off must hide it both as a routine and as a one-off, since the two are
// placed by different fields.
void TestPlannerItems::desactivado()
{
    Reminder r = rutina(u"diaria"_s, QString(), u"07:00"_s);
    r.enabled = false;
    Reminder unaVez;
    unaVez.enabled = false;
    unaVez.at_s = fechas::segundosEn(QDate(2025, 3, 10), QTime(9, 0), kMadrid);
    const Planificador p({}, {r, unaVez}, kMadrid);
    QVERIFY(p.itemsDelDia(QDate(2025, 3, 10)).isEmpty());
}

void TestPlannerItems::horarioDeVerano_data()
{
    QTest::addColumn<QByteArray>("zona");
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QString>("eventoUtc");
    QTest::addColumn<int>("minutoEvento");
    // 01:30Z is 03:30 on the clock, minute 210, although just 150 minutes of the day have passed.
    QTest::newRow("madrid 23 h") << "Europe/Madrid"_ba << QDate(2025, 3, 30) << u"2025-03-30T01:30:00Z"_s
                                 << 3 * 60 + 30;
    // The second 02:30 is drawn at minute 150, the same place as the first, though 210 minutes
    // have passed.
    QTest::newRow("madrid 25 h, segunda 02:30")
        << "Europe/Madrid"_ba << QDate(2025, 10, 26) << u"2025-10-26T01:30:00Z"_s << 2 * 60 + 30;
    // The day begins at 01:00, so 04:10Z is 01:10 and sits at minute 70, not 10.
    QTest::newRow("santiago sin medianoche")
        << "America/Santiago"_ba << QDate(2025, 9, 7) << u"2025-09-07T04:10:00Z"_s << 60 + 10;
    // At UTC-4 this is 23:30 on the 5th for the second time, so it still belongs to that day.
    QTest::newRow("santiago 23:30 repetida")
        << "America/Santiago"_ba << QDate(2025, 4, 5) << u"2025-04-06T03:30:00Z"_s << 23 * 60 + 30;
}

void TestPlannerItems::horarioDeVerano()
{
    QFETCH(QByteArray, zona);
    QFETCH(QDate, dia);
    QFETCH(QString, eventoUtc);
    QFETCH(int, minutoEvento);
    const QTimeZone z(zona);
    CalendarEvent e;
    e.start = QDateTime::fromString(eventoUtc, Qt::ISODate);
    // Routines keep their wall-clock times on the day the clocks change, even in the
    // hour that does not exist.
    const Planificador p({e}, {rutina(u"diaria"_s, QString(), u"00:00,02:30,23:30"_s)}, z);
    const auto items = p.itemsDelDia(dia);
    // Some rows have the event at the same minute as a routine. The value then appears twice,
    // because both entries must be kept.
    QList<int> esperados{0, 2 * 60 + 30, 23 * 60 + 30, minutoEvento};
    std::sort(esperados.begin(), esperados.end());
    QCOMPARE(inicios(items), esperados);
    // The following day has the three routine times and nothing else: the event must not spill
    // over.
    QVERIFY(p.itemsDelDia(dia.addDays(1)).size() == 3);
}

void TestPlannerItems::carriles()
{
    auto item = [](int inicio, int fin) {
        PItem p;
        p.inicio = inicio;
        p.fin = fin;
        return p;
    };
    // All three overlap between 11:00 and 11:30, so the group needs three lanes, handed out in
    // order of start.
    const auto tres = planner::bloques({item(600, 720), item(630, 700), item(660, 690)});
    QCOMPARE(tres.size(), 3);
    QCOMPARE(tres[0].carriles, 3);
    QCOMPARE((QList<int>{tres[0].carril, tres[1].carril, tres[2].carril}), (QList<int>{0, 1, 2}));
    // One ends at the minute the other starts. That is no overlap, so the second returns to lane 0
    // and keeps the full width.
    const auto seguidos = planner::bloques({item(600, 660), item(660, 720)});
    QCOMPARE(seguidos[1].carril, 0);
    QCOMPARE(seguidos[1].carriles, 1);
    // An hour is 56 units high, with one unit left free at the top and one at the bottom: 10:00
    // starts at 561, and an hour's block is 54 high.
    QCOMPARE(seguidos[0].top, 10 * 56 + 1.0);
    QCOMPARE(seguidos[0].alto, 56 - 2.0);
    PItem todo = item(0, 30);
    todo.todoElDia = true;
    // All-day entries get no block in the hour grid, even with a start and an end set.
    QVERIFY(planner::bloques({todo}).isEmpty());
    // One minute would be less than one unit high, so a minimum of 22 applies.
    QCOMPARE(planner::bloques({item(600, 601)})[0].alto, 22.0);
}

void TestPlannerItems::bloqueHastaMedianoche()
{
    CalendarEvent e;
    e.start = QDateTime(QDate(2025, 3, 10), QTime(22, 0), kMadrid);
    e.end = QDateTime(QDate(2025, 3, 11), QTime(2, 0), kMadrid);
    const auto items = Planificador({e}, {}, kMadrid).itemsDelDia(QDate(2025, 3, 10));
    // The entry keeps its true length: 02:00 on the next day is minute 1560, beyond the 1440 of a
    // normal day.
    QCOMPARE(items[0].fin, 26 * 60);
    const auto b = planner::bloques(items);
    // The block is cut at midnight, so just the two hours from 22:00 are drawn: 2 × 56 - 2 = 110.
    QCOMPARE(b[0].alto, 2 * 56 - 2.0);
}

void TestPlannerItems::celdas_data()
{
    QTest::addColumn<double>("alto");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("ocultos");
    QTest::newRow("caben") << 100.0 << 3 << 3 << 0;
    // There are four lines for five entries. The last line is given to the "+2 más" text, so three
    // entries are shown.
    QTest::newRow("una de más") << 100.0 << 5 << 3 << 2; // n = 4
    // When the entries fill the lines exactly, no line is given up for the counter.
    QTest::newRow("justo") << 100.0 << 4 << 4 << 0;
    // Height alone would allow more, but six lines is the limit: five entries and a counter for
    // the other four.
    QTest::newRow("máximo seis") << 500.0 << 9 << 5 << 4;
    // With no room for even one line nothing is reported as hidden either, because the counter
    // itself would not fit.
    QTest::newRow("sin sitio") << 30.0 << 2 << 0 << 0;
    // The single line goes to the counter, so no entry is shown and both are counted as hidden.
    QTest::newRow("una línea") << 37.0 << 2 << 0 << 2;
    // A height that is not a number is treated as no room at all.
    QTest::newRow("no finito") << std::numeric_limits<double>::quiet_NaN() << 2 << 0 << 0;
}

void TestPlannerItems::celdas()
{
    QFETCH(double, alto);
    QFETCH(int, total);
    QFETCH(int, items);
    QFETCH(int, ocultos);
    const auto l = planner::lineasCelda(alto, total);
    QCOMPARE(l.items, items);
    QCOMPARE(l.ocultos, ocultos);
    QCOMPARE(planner::masTexto(3), u"+3 más"_s);
}

QTEST_GUILESS_MAIN(TestPlannerItems)
#include "test_planner_items.moc"
