/*
 * Checks the pure date functions of fechas: wall-clock times turned into UTC seconds, day lengths,
 * Spanish labels, week and month navigation, parsing of day and hour lists, and the next
 * occurrence of a routine. Most tests come in pairs in which the _data slot lists the rows and the
 * slot of the same name fetches and compares them. Zones are passed explicitly, so the results do
 * not depend on the machine's own zone. Madrid stands for a clock change in the small hours, and
 * Santiago for one at midnight, where a day can lack its 00:00.
 */
#include "planner/fechas.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using fechas::Vista;

// Qt Test pairs slots by name: segundosEn_data() fills the table for segundosEn(). Renaming one
// without the other leaves the test without its rows.
class TestFechas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void segundosEn_data();
    void segundosEn();
    void largoDelDia_data();
    void largoDelDia();
    void textos_data();
    void textos();
    void titulo_data();
    void titulo();
    void lunesYMover();
    void cuadricula();
    void listas_data();
    void listas();
    void siguiente_data();
    void siguiente();
    void segundosLeidos();
};

// Tests that fetch a column named zona hide this function behind the local variable, and therefore
// build the QTimeZone themselves.
static QTimeZone zona(const char *nombre) { return QTimeZone(QByteArray(nombre)); }

void TestFechas::segundosEn_data()
{
    QTest::addColumn<QByteArray>("zona");
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QString>("utc");
    QTest::newRow("madrid invierno") << "Europe/Madrid"_ba << QDate(2025, 1, 10) << QTime(8, 0)
                                     << u"2025-01-10T07:00:00Z"_s;
    // 02:30 does not exist on this day. It is read with the offset from before the jump, UTC+1,
    // giving 01:30Z, which the clock shows as 03:30. It is therefore later than 03:00 in the next
    // row, which is 01:00Z.
    QTest::newRow("madrid hora saltada") << "Europe/Madrid"_ba << QDate(2025, 3, 30) << QTime(2, 30)
                                         << u"2025-03-30T01:30:00Z"_s;
    QTest::newRow("madrid tras el salto")
        << "Europe/Madrid"_ba << QDate(2025, 3, 30) << QTime(3, 0) << u"2025-03-30T01:00:00Z"_s;
    // 02:30 happens twice on this day, and the first one counts: at UTC+2 it is 00:30Z, while the
    // second would be 01:30Z.
    QTest::newRow("madrid hora repetida")
        << "Europe/Madrid"_ba << QDate(2025, 10, 26) << QTime(2, 30) << u"2025-10-26T00:30:00Z"_s;
    // Clocks jump from 00:00 to 01:00, so midnight is missing. Read at the earlier UTC-4 it
    // becomes 04:00Z, the very moment the day begins at 01:00.
    QTest::newRow("santiago medianoche saltada")
        << "America/Santiago"_ba << QDate(2025, 9, 7) << QTime(0, 0) << u"2025-09-07T04:00:00Z"_s;
    // Clocks go back at midnight, so 23:30 comes twice on the 5th. The first, at UTC-3, is 02:30Z
    // on the 6th.
    QTest::newRow("santiago hora repetida")
        << "America/Santiago"_ba << QDate(2025, 4, 5) << QTime(23, 30) << u"2025-04-06T02:30:00Z"_s;
    QTest::newRow("santiago verano") << "America/Santiago"_ba << QDate(2025, 1, 1) << QTime(12, 0)
                                     << u"2025-01-01T15:00:00Z"_s;
}

void TestFechas::segundosEn()
{
    QFETCH(QByteArray, zona);
    QFETCH(QDate, dia);
    QFETCH(QTime, hora);
    QFETCH(QString, utc);
    const qint64 s = fechas::segundosEn(dia, hora, QTimeZone(zona));
    // Compared as UTC text so that a failure shows a readable time and not a count of seconds.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(s, Qt::UTC).toString(Qt::ISODate), utc);
}

void TestFechas::largoDelDia_data()
{
    QTest::addColumn<QByteArray>("zona");
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<int>("horas");
    QTest::newRow("madrid normal") << "Europe/Madrid"_ba << QDate(2025, 3, 29) << 24;
    QTest::newRow("madrid 23") << "Europe/Madrid"_ba << QDate(2025, 3, 30) << 23;
    QTest::newRow("madrid 25") << "Europe/Madrid"_ba << QDate(2025, 10, 26) << 25;
    // The repeated hour from 23:00 to 24:00 belongs to the 5th, so that day has 25 hours, not the
    // 6th.
    QTest::newRow("santiago 25") << "America/Santiago"_ba << QDate(2025, 4, 5) << 25;
    QTest::newRow("santiago sin medianoche") << "America/Santiago"_ba << QDate(2025, 9, 7) << 23;
}

// Measures a day as the distance between its start and the next day's start. Adding 86400 seconds
// would be wrong on change days: the 23-hour day has 82800.
void TestFechas::largoDelDia()
{
    QFETCH(QByteArray, zona);
    QFETCH(QDate, dia);
    QFETCH(int, horas);
    const QTimeZone z(zona);
    const qint64 inicio = fechas::inicioDelDia(dia, z);
    QCOMPARE(fechas::inicioDelDia(dia.addDays(1), z) - inicio, qint64(horas) * 3600);
    // The start must fall in its own day again. This matters most in Santiago on 7 September,
    // where the day starts at 01:00.
    QCOMPARE(fechas::diaDe(inicio, z), dia);
}

// The functions under test are called here, while the table is being filled; textos() merely
// compares the two strings.
void TestFechas::textos_data()
{
    QTest::addColumn<QString>("obtenido");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("fecha corta") << fechas::fechaCorta(QDate(2026, 1, 5)) << u"Lun, 5 de ene"_s;
    QTest::newRow("miércoles") << fechas::fechaCorta(QDate(2025, 12, 31)) << u"Mié, 31 de dic"_s;
    QTest::newRow("reloj") << fechas::reloj(QTime(7, 5)) << u"07:05"_s;
    // The overload that takes minutes since midnight: 21 × 60 + 30 = 1290 gives 21:30.
    QTest::newRow("reloj minutos") << fechas::reloj(21 * 60 + 30) << u"21:30"_s;
    QTest::newRow("cap") << fechas::cap(u"sáb"_s) << u"Sáb"_s;
    QTest::newRow("cap vacío") << fechas::cap(QString()) << QString();
    // Just the first letter is changed; the rest is not lowered, so hOY becomes HOY.
    QTest::newRow("cap resto igual") << fechas::cap(u"hOY"_s) << u"HOY"_s;
    QTest::newRow("mes largo") << fechas::mesLargo(9) << u"Septiembre"_s;
    // Months count from 1 to 12, and a number beyond that gives an empty string.
    QTest::newRow("mes fuera") << fechas::mesLargo(13) << QString();
}

void TestFechas::textos()
{
    QFETCH(QString, obtenido);
    QFETCH(QString, esperado);
    QCOMPARE(obtenido, esperado);
}

// The view travels as an int and is cast back in titulo(). The day and week titles leave out the
// year, even when the week crosses into a new one; the month title shows it.
void TestFechas::titulo_data()
{
    QTest::addColumn<int>("vista");
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QString>("texto");
    QTest::newRow("día") << int(Vista::Dia) << QDate(2025, 1, 1) << u"Mié, 1 de ene"_s;
    QTest::newRow("semana de un mes") << int(Vista::Semana) << QDate(2025, 3, 5) << u"3 – 9 de mar"_s;
    // 1 May 2025 is a Thursday, so its week runs from Monday 28 April to Sunday 4 May, and both
    // months are named.
    QTest::newRow("semana entre meses") << int(Vista::Semana) << QDate(2025, 5, 1) << u"28 abr – 4 may"_s;
    QTest::newRow("semana entre años") << int(Vista::Semana) << QDate(2026, 1, 1) << u"29 dic – 4 ene"_s;
    QTest::newRow("mes") << int(Vista::Mes) << QDate(2025, 1, 31) << u"Enero 2025"_s;
    QTest::newRow("diciembre") << int(Vista::Mes) << QDate(2025, 12, 1) << u"Diciembre 2025"_s;
}

void TestFechas::titulo()
{
    QFETCH(int, vista);
    QFETCH(QDate, dia);
    QFETCH(QString, texto);
    QCOMPARE(fechas::titulo(Vista(vista), dia), texto);
}

void TestFechas::lunesYMover()
{
    // 1 January 2025 is a Wednesday, so the Monday of its week lies in the previous year.
    QCOMPARE(fechas::lunes(QDate(2025, 1, 1)), QDate(2024, 12, 30));
    QCOMPARE(fechas::lunes(QDate(2025, 3, 9)), QDate(2025, 3, 3)); // a Sunday belongs to the week before
    QCOMPARE(fechas::lunes(QDate(2025, 3, 3)), QDate(2025, 3, 3));
    // Weekday numbers run from Sunday 0 to Saturday 6, although weeks start on Monday. The two
    // conventions must not be mixed.
    QCOMPARE(fechas::diaSemana0(QDate(2025, 3, 9)), 0);
    QCOMPARE(fechas::diaSemana0(QDate(2025, 3, 8)), 6);
    // Moving by months lands on the first of the target month, so 31 January needs no clamping to
    // the end of February.
    QCOMPARE(fechas::mover(Vista::Mes, false, QDate(2025, 1, 31), 1), QDate(2025, 2, 1));
    QCOMPARE(fechas::mover(Vista::Mes, false, QDate(2025, 1, 15), -1), QDate(2024, 12, 1));
    QCOMPARE(fechas::mover(Vista::Semana, false, QDate(2025, 12, 29), 1), QDate(2026, 1, 5));
    QCOMPARE(fechas::mover(Vista::Dia, false, QDate(2025, 12, 31), 1), QDate(2026, 1, 1));
    QCOMPARE(fechas::mover(Vista::Mes, true, QDate(2025, 1, 31), 1), QDate(2025, 2, 1));
    // With the second argument true the week view moves by one day, not seven; the month view
    // above behaves the same with either value.
    QCOMPARE(fechas::mover(Vista::Semana, true, QDate(2025, 1, 31), -1), QDate(2025, 1, 30));
    QCOMPARE(fechas::diasVisibles(Vista::Semana, QDate(2025, 5, 1)).first(), QDate(2025, 4, 28));
    QCOMPARE(fechas::diasVisibles(Vista::Mes, QDate(2024, 2, 10)).size(), 29);
    QCOMPARE(fechas::diasVisibles(Vista::Dia, QDate(2024, 2, 10)), QList<QDate>{QDate(2024, 2, 10)});
}

// The month grid is 42 days, six full weeks, whatever the month. June 2025 starts on a Sunday, so
// the grid begins on Monday 26 May and ends 41 days later, on 6 July.
void TestFechas::cuadricula()
{
    const auto dias = fechas::cuadriculaMes(QDate(2025, 6, 15));
    QCOMPARE(dias.size(), 42);
    QCOMPARE(dias.first(), QDate(2025, 5, 26));
    QCOMPARE(dias.last(), QDate(2025, 7, 6));
    // A month starting on Monday starts the grid itself.
    QCOMPARE(fechas::cuadriculaMes(QDate(2025, 9, 1)).first(), QDate(2025, 9, 1));
}

void TestFechas::listas_data()
{
    QTest::addColumn<QList<int>>("obtenido");
    QTest::addColumn<QList<int>>("esperado");
    // Spaces are trimmed, x is not a number and 9 is not a weekday, so both are dropped. What
    // remains is sorted.
    QTest::newRow("días") << fechas::listaDias(u"1, 3,x,9,0"_s) << QList<int>{0, 1, 3};
    // Duplicates are kept, so callers must not take the list for a set.
    QTest::newRow("días duplicados") << fechas::listaDias(u"2,2,-1"_s) << QList<int>{2, 2};
    QTest::newRow("días vacío") << fechas::listaDias(QString()) << QList<int>{};
    // 7:5 is accepted without leading zeros as 425 minutes. 25:00 is out of range and a bare 8 has
    // no minutes, so both are dropped, and the rest is sorted.
    QTest::newRow("horas") << fechas::listaHoras(u"20:00, 7:5,25:00,8"_s) << QList<int>{7 * 60 + 5, 20 * 60};
    QTest::newRow("horas basura") << fechas::listaHoras(u",:,1:2:3,a:b,23:60"_s) << QList<int>{};
}

void TestFechas::listas()
{
    QFETCH(QList<int>, obtenido);
    QFETCH(QList<int>, esperado);
    QCOMPARE(obtenido, esperado);
}

void TestFechas::siguiente_data()
{
    QTest::addColumn<QByteArray>("zona");
    QTest::addColumn<QString>("recurrencia");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<QString>("horas");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("utc"); // empty: never
    // 10:00Z is 11:00 in Madrid, so 08:00 has passed and 20:00, which is 19:00Z, comes next.
    QTest::newRow("diaria hoy") << "Europe/Madrid"_ba << u"diaria"_s << QString() << u"08:00,20:00"_s
                                << u"2025-01-10T10:00:00Z"_s << u"2025-01-10T19:00:00Z"_s;
    QTest::newRow("diaria mañana") << "Europe/Madrid"_ba << u"diaria"_s << QString() << u"08:00"_s
                                   << u"2025-01-10T10:00:00Z"_s << u"2025-01-11T07:00:00Z"_s;
    // An occurrence in the missing hour is not skipped: it moves to 01:30Z, the same answer
    // segundosEn() gives.
    QTest::newRow("en la hora saltada") << "Europe/Madrid"_ba << u"diaria"_s << QString() << u"02:30"_s
                                        << u"2025-03-29T12:00:00Z"_s << u"2025-03-30T01:30:00Z"_s;
    // 9 March 2025 is a Sunday. Day 1 is Monday, so the earlier of Monday's two times, 07:00 or
    // 06:00Z, is next.
    QTest::newRow("semanal lun mié") << "Europe/Madrid"_ba << u"semanal"_s << u"1,3"_s << u"07:00,21:30"_s
                                     << u"2025-03-09T12:00:00Z"_s << u"2025-03-10T06:00:00Z"_s;
    // A weekly routine without days never occurs, and the search has to end with no value.
    QTest::newRow("semanal sin días") << "Europe/Madrid"_ba << u"semanal"_s << QString() << u"07:00"_s
                                      << u"2025-03-09T12:00:00Z"_s << QString();
    QTest::newRow("santiago sin medianoche") << "America/Santiago"_ba << u"diaria"_s << QString() << u"00:00"_s
                                             << u"2025-09-06T12:00:00Z"_s << u"2025-09-07T04:00:00Z"_s;
    // The comparison is strict: a routine due at the starting moment gives tomorrow's occurrence,
    // so asking again from a result moves forward.
    QTest::newRow("exactamente ahora no cuenta") << "Europe/Madrid"_ba << u"diaria"_s << QString() << u"11:00"_s
                                                 << u"2025-01-10T10:00:00Z"_s << u"2025-01-11T10:00:00Z"_s;
}

void TestFechas::siguiente()
{
    QFETCH(QByteArray, zona);
    QFETCH(QString, recurrencia);
    QFETCH(QString, dias);
    QFETCH(QString, horas);
    QFETCH(QString, desde);
    QFETCH(QString, utc);
    // The lists go through the same parsers that listas() checks, so a fault there shows up here
    // too.
    const fechas::Rutina r{recurrencia, fechas::listaDias(dias), fechas::listaHoras(horas)};
    const auto s = fechas::siguiente(r, QDateTime::fromString(desde, Qt::ISODate).toSecsSinceEpoch(), QTimeZone(zona));
    QCOMPARE(s.has_value(), !utc.isEmpty());
    // The row that never occurs has no value to read, so the optional is not dereferenced.
    if (s)
        QCOMPARE(QDateTime::fromSecsSinceEpoch(*s, Qt::UTC).toString(Qt::ISODate), utc);
}

void TestFechas::segundosLeidos()
{
    QCOMPARE(fechas::segundos(12.9), 12);
    // Fractions are cut toward zero; rounding down would give -13.
    QCOMPARE(fechas::segundos(-12.9), -12);
    // A finite number that is too large is held at the limit. Converting it straight to a 64-bit
    // integer would be undefined behaviour.
    QCOMPARE(fechas::segundos(1e300), fechas::kSegundosMax);
    QCOMPARE(fechas::segundos(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    // Infinity is refused like NaN, and not held at the limit as 1e300 is.
    QCOMPARE(fechas::segundos(std::numeric_limits<double>::infinity()), std::nullopt);
    // Even the largest qint64 must give a valid date, though QDateTime counts in milliseconds and
    // this many seconds would overflow when multiplied by 1000.
    QVERIFY(fechas::local(std::numeric_limits<qint64>::max(), zona("Europe/Madrid")).isValid());
}

QTEST_GUILESS_MAIN(TestFechas)
#include "test_fechas.moc"
