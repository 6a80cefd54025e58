/*
 * Checks the pure functions that turn a list of movements into what the screen shows: the days
 * with their movements, the links under them and their texts. The movements are built by mov() and
 * delMes(), and the current day and zone are passed in as arguments, so results do not change with
 * the date of the run. Tests call vista() with a filter, flatten its days with ids() and compare
 * them; subtitulo() and textoEnlace() then take their data from that same view.
 */
#include "finance/movimientos.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using fin_movs::Enlace;

namespace {

// Days are cut in this zone, which has to be the same when a movement is dated and when the list
// is grouped.
const QTimeZone kZona("America/Bogota");
const QDate kHoy(2026, 12, 15);

// The defaults are an expense in "comida", so the calls below name only what differs.
Movimiento mov(const QString &id, QDate dia, qint64 monto, const QString &tipo = u"gasto"_s,
               const QString &cat = u"comida"_s)
{
    Movimiento m;
    m.id = id;
    m.tipo = tipo;
    m.monto = monto;
    m.categoria = cat;
    // Noon keeps the movement well away from both ends of its day.
    m.ts = QDateTime(dia, QTime(12, 0), kZona).toSecsSinceEpoch();
    return m;
}

// Joins the days in order, so a comparison checks both which movements are shown and how they are
// sorted.
QStringList ids(const fin_movs::Vista &v)
{
    QStringList r;
    for (const auto &d : v.dias) {
        for (const auto &m : d.movs)
            r << m.id;
    }
    return r;
}

// Newest first, as the service sends them: two today, one yesterday, three earlier.
QList<Movimiento> delMes()
{
    // The net of the six is 5000 - (1000 + 300 + 200 + 100 + 50) = 3350, the figure the rows of
    // vista_data() expect.
    return {mov(u"a"_s, kHoy, 1000),
            mov(u"b"_s, kHoy, 5000, u"ingreso"_s, u"sueldo"_s),
            mov(u"c"_s, kHoy.addDays(-1), 300, u"gasto"_s, u"ocio"_s),
            mov(u"d"_s, kHoy.addDays(-3), 200),
            mov(u"e"_s, kHoy.addDays(-3), 100, u"gasto"_s, u"ocio"_s),
            mov(u"f"_s, kHoy.addDays(-9), 50)};
}

} // namespace

// The movement list: filters, one-day mode, limits and the links under it.
class TestMovimientos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first six columns fill the filter and the last four are the expected result.
    void vista_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cat");
        QTest::addColumn<bool>("enCurso");
        QTest::addColumn<bool>("verTodo");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QStringList>("mostrados");
        QTest::addColumn<Enlace>("mas");
        QTest::addColumn<Enlace>("soloDia");
        QTest::addColumn<QString>("subtitulo");
        // Two movements are shown, but the subtitle counts and adds up the six that pass the
        // filter.
        QTest::newRow("today only") << u"todos"_s << QString() << true << false << 60 << u"mes"_s
                                    << QStringList{u"a"_s, u"b"_s} << Enlace::VerTodos << Enlace::Ninguno
                                    << u"6 movimientos · neto +$3.350"_s;
        // With a period that is over, the reference day is that of the first movement and not
        // today. In this list both are the same day, so the ids match the row above.
        QTest::newRow("past month: the first movement's day")
            << u"todos"_s << QString() << false << false << 60 << u"mes"_s << QStringList{u"a"_s, u"b"_s}
            << Enlace::VerTodos << Enlace::Ninguno << u"6 movimientos · neto +$3.350"_s;
        // The limit of 4 cuts inside a day: "d" is shown, while "e" of the same day waits behind
        // the VerMas link.
        QTest::newRow("all, limited") << u"todos"_s << QString() << true << true << 4 << u"mes"_s
                                      << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << Enlace::VerMas
                                      << Enlace::VerSoloHoy << u"6 movimientos · neto +$3.350"_s;
        // A category turns the one-day mode off although verTodo is false: 300 and 100 from two
        // different days give -$400.
        QTest::newRow("category shows everything")
            << u"gasto"_s << u"ocio"_s << true << false << 60 << u"mes"_s << QStringList{u"c"_s, u"e"_s}
            << Enlace::Ninguno << Enlace::Ninguno << u"2 movimientos · neto -$400"_s;
        QTest::newRow("day period has no one-day mode")
            << u"ingreso"_s << QString() << true << false << 60 << u"dia"_s << QStringList{u"b"_s} << Enlace::Ninguno
            << Enlace::Ninguno << u"1 movimiento · neto +$5.000"_s;
    }
    void vista()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, cat);
        QFETCH(bool, enCurso);
        QFETCH(bool, verTodo);
        QFETCH(int, limite);
        QFETCH(QString, periodo);
        QFETCH(QStringList, mostrados);
        QFETCH(Enlace, mas);
        QFETCH(Enlace, soloDia);
        QFETCH(QString, subtitulo);
        // Filled by position, in an order that is not that of the columns. Swapping two of the
        // strings or the two bools would still compile.
        fin_movs::Filtro f{periodo, enCurso, tipo, cat, limite, verTodo};
        const auto v = fin_movs::vista(delMes(), f, kHoy, kZona);
        QCOMPARE(ids(v), mostrados);
        QCOMPARE(v.mas, mas);
        QCOMPARE(v.soloDia, soloDia);
        QCOMPARE(fin_movs::subtitulo(v), subtitulo);
    }

    void pastMonthStartsAtItsLastDay()
    {
        // Two movements on the last day with any and one much earlier, so the one-day mode has
        // something to leave out.
        const QList<Movimiento> noviembre{mov(u"x"_s, QDate(2026, 11, 28), 10), mov(u"y"_s, QDate(2026, 11, 28), 20),
                                          mov(u"z"_s, QDate(2026, 11, 2), 30)};
        fin_movs::Filtro f;
        f.enCurso = false;
        // kHoy is in December, yet the view settles on 28 November, the day of the first movement
        // in the list.
        auto v = fin_movs::vista(noviembre, f, kHoy, kZona);
        QCOMPARE(ids(v), (QStringList{u"x"_s, u"y"_s}));
        // The one left out is "z".
        QCOMPARE(fin_movs::textoEnlace(v.mas, v.noMostrados), u"Ver todos los movimientos (1 más)"_s);
        f.verTodo = true;
        v = fin_movs::vista(noviembre, f, kHoy, kZona);
        // Says "el último día" and not "hoy" because the reference day is not today.
        QCOMPARE(fin_movs::textoEnlace(v.soloDia, v.noMostrados), u"Ver solo el último día"_s);
        QCOMPARE(v.dias.size(), 2);
        // The two expenses of 28 November, 10 + 20, are kept as an unsigned 30 on the negative
        // side.
        QCOMPARE(v.dias.first().neto.negativos.bajo, 30u);
    }

    void nothingToday()
    {
        // The default filter is for a period in course, as the checks on modoDia and
        // referenciaEsHoy confirm.
        fin_movs::Filtro f;
        const auto v = fin_movs::vista({mov(u"f"_s, kHoy.addDays(-9), 50)}, f, kHoy, kZona);
        QVERIFY(v.modoDia);
        QVERIFY(v.referenciaEsHoy);
        // With the period in course the view stays on today even when it has no movements; it does
        // not move to the latest day that has some. The link to see the rest is then the only way
        // to the older one.
        QVERIFY(v.dias.isEmpty());
        QCOMPARE(v.quedan, 1);
        QCOMPARE(fin_movs::textoEnlace(v.mas, v.noMostrados), u"Ver todos los movimientos (1 más)"_s);
    }

    void porDiaGroupsRuns()
    {
        const auto dias = fin_movs::porDia(delMes(), kZona);
        // Six movements fall on four days, in groups of 2, 1, 2 and 1.
        QCOMPARE(dias.size(), 4);
        QCOMPARE(dias.at(0).fecha, kHoy);
        QCOMPARE(dias.at(0).movs.size(), 2);
        // Today adds 5000 and takes 1000, so its net is positive.
        QVERIFY(!dias.at(0).neto.negativa());
        QCOMPARE(dias.at(1).fecha, kHoy.addDays(-1));
    }
};

QTEST_GUILESS_MAIN(TestMovimientos)
#include "test_movimientos.moc"
