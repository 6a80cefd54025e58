/*
 * Checks how notes are read from the service's JSON and how they are labelled and grouped by day.
 * Text literals pass through json() into Nota::fromJson or notas::leerLista, while the grouping
 * cases build Nota values directly with times made by a(). The day functions take the current day
 * as an argument, so the cases fix it at 10 March 2026 and the results don't depend on the date of
 * the machine.
 */
#include "ideas/nota.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that isn't a JSON object ends up as an empty object, so a typo in a literal shows as
// default values, not as a parse error.
QJsonObject json(const char *texto) { return QJsonDocument::fromJson(texto).object(); }
// Builds the time in the machine's local zone, so the expected days and hours hold in any zone as
// long as the code under test reads them locally too.
qint64 a(const QDate &d, int hora = 10) { return QDateTime(d, QTime(hora, 0)).toSecsSinceEpoch(); }
} // namespace

// Ideas as the service sends them, and their day headings.
class TestNota : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromJson_data()
    {
        QTest::addColumn<QJsonObject>("entrada");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<QString>("tema");
        QTest::addColumn<qint64>("creado");
        QTest::newRow("vacía") << json("{}") << ""
                               << "voz"
                               << "" << qint64(0);
        // A numeric id becomes its text, and the fraction of a second is cut, not rounded:
        // 1700000000.9 gives 1700000000.
        QTest::newRow("id numérico") << json(R"({"id":42,"created_s":1700000000.9})") << "42"
                                     << "voz"
                                     << "" << qint64(1700000000);
        QTest::newRow("escrita") << json(R"({"id":"a1","fuente":"pc","tema":"casa"})") << "a1"
                                 << "pc"
                                 << "casa" << qint64(0);
        // A field of the wrong type counts as absent: the null id gives "", the source 3 gives
        // "voz" and the time "ayer" gives 0.
        QTest::newRow("tipos raros") << json(R"({"id":null,"fuente":3,"created_s":"ayer"})") << ""
                                     << "voz"
                                     << "" << qint64(0);
        // 1e300 doesn't fit in a qint64, and converting it directly is undefined in C++, so the
        // expected result is 0.
        QTest::newRow("fecha absurda") << json(R"({"created_s":1e300})") << ""
                                       << "voz"
                                       << "" << qint64(0);
    }

    void fromJson()
    {
        QFETCH(QJsonObject, entrada);
        const Nota n = Nota::fromJson(entrada);
        QTEST(n.id, "id");
        QTEST(n.fuente, "fuente");
        QTEST(n.tema, "tema");
        QTEST(n.createdS, "creado");
    }

    void sinFuenteEsVoz() { QVERIFY(Nota::fromJson(json(R"({"texto":"x"})")).porVoz()); }

    void dia_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("hoy") << QDate(2026, 3, 10) << "Hoy";
        QTest::newRow("ayer") << QDate(2026, 3, 9) << "Ayer";
        QTest::newRow("antes de ayer") << QDate(2026, 3, 8) << "8 de marzo";
        // The label carries no year, even when the day belongs to an earlier one.
        QTest::newRow("cambio de año") << QDate(2025, 12, 31) << "31 de diciembre";
        QTest::newRow("otro año") << QDate(2024, 3, 10) << "10 de marzo";
        // Only the same day and the day before have words of their own; a future day gets its
        // date.
        QTest::newRow("mañana") << QDate(2026, 3, 11) << "11 de marzo";
    }

    void dia()
    {
        QFETCH(QDate, fecha);
        QTEST(notas::_dia(fecha, QDate(2026, 3, 10)), "texto");
    }

    void porDia()
    {
        const QDate hoy(2026, 3, 10);
        // Notes 1 and 2 share today, 3 is yesterday and 4 is today again, which makes three groups
        // of 2, 1 and 1 notes.
        const QList<Nota> lista{{"1", "a", {}, "voz", a(hoy, 11)},
                                {"2", "b", {}, "voz", a(hoy, 9)},
                                {"3", "c", {}, "pc", a(hoy.addDays(-1))},
                                // The service's order wins: a day seen again starts a new group.
                                {"4", "d", {}, "pc", a(hoy)}};
        const QList<GrupoNotas> g = notas::_porDia(lista, hoy);
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0].dia, QStringLiteral("Hoy"));
        QCOMPARE(g[0].notas.size(), 2);
        QCOMPARE(g[1].dia, QStringLiteral("Ayer"));
        QCOMPARE(g[1].notas.first().id, QStringLiteral("3"));
        QCOMPARE(g[2].dia, QStringLiteral("Hoy"));
        QVERIFY(notas::_porDia({}, hoy).isEmpty());
    }

    void hora() { QCOMPARE(notas::hora(Nota{{}, {}, {}, {}, a(QDate(2026, 3, 10), 7)}), QStringLiteral("07:00")); }

    void leerLista()
    {
        // The 3 and the "x" are dropped, not turned into blank notes, so the note with id 2 moves
        // up to index 1.
        const auto l = notas::leerLista(json(R"({"notas":[{"id":1},3,"x",{"id":2}]})"));
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[1].id, QStringLiteral("2"));
        QVERIFY(notas::leerLista(json(R"({"notas":5})")).isEmpty());
        QVERIFY(notas::leerLista(json("{}")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNota)
#include "test_nota.moc"
