/*
 * Checks the pure rules that turn finance figures into the sentences, percentages, bar heights and
 * states a screen shows. Inputs are plain values or small structs and outputs are compared
 * literally, so wording, rounding and sign placement are all fixed here. Many cases sit at the
 * qint64 bounds, where a difference, a sum or a product by 100 no longer fits 64 bits and the
 * rules must still give exact results. Dates are passed in together with the current day, so
 * nothing depends on the real clock.
 */
#include "finance/finanzas_reglas.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using fin_reglas::Tono;

// Lets the enums travel through QVariant, which is how test table columns store their values. The
// macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(fin_reglas::Tono)
Q_DECLARE_METATYPE(fin_reglas::EstadoPresupuesto)

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
} // namespace

// The class holds no data, so a slot or a single row can be run alone with the same result.
class TestFinanzasReglas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The percentage is the difference between gastado and antes relative to antes, rounded to a
    // whole number. It picks the wording and the tone together, and a period still in progress
    // adds "a esta altura".
    void comparacion_data()
    {
        QTest::addColumn<QString>("p");
        QTest::addColumn<bool>("enCurso");
        QTest::addColumn<qint64>("gastado");
        QTest::addColumn<qint64>("antes");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Tono>("tono");
        QTest::newRow("more, current month") << u"mes"_s << true << qint64(120000) << qint64(100000)
                                             << u"20% más que el mes pasado a esta altura ($100.000)"_s << Tono::Mas;
        QTest::newRow("less, past week") << u"semana"_s << false << qint64(75) << qint64(100)
                                         << u"25% menos que la semana pasada ($100)"_s << Tono::Menos;
        // 201 against 200 is 0.5%, which rounds to 1 and so still counts as more.
        QTest::newRow("half rounds up") << u"dia"_s << false << qint64(201) << qint64(200)
                                        << u"1% más que el día anterior ($200)"_s << Tono::Mas;
        // 1001 against 1000 is 0.1%, which rounds to 0. The tone follows the rounded figure, so
        // the text says equal and never "0% más".
        QTest::newRow("below half is equal") << u"anio"_s << true << qint64(1001) << qint64(1000)
                                             << u"Igual que el año pasado a esta altura ($1.000)"_s << Tono::Neutral;
        // With nothing spent before there is no base to divide by, so a sentence takes the place
        // of the percentage. It omits "a esta altura" even though the period is in progress.
        QTest::newRow("nothing before") << u"mes"_s << true << qint64(5) << qint64(0)
                                        << u"Sin gastos anotados el mes pasado para comparar"_s << Tono::Neutral;
        QTest::newRow("nothing at all") << u"semana"_s << true << qint64(0) << qint64(0)
                                        << u"Sin gastos, igual que la semana pasada"_s << Tono::Neutral;
        // The difference times 100 is 922337203685477580600, well past 64 bits, so the product has
        // to be formed in 128-bit arithmetic.
        QTest::newRow("huge") << u"mes"_s << false << kMax << qint64(1)
                              << u"922337203685477580600% más que el mes pasado ($1)"_s << Tono::Mas;
        // The difference is -(2^64 - 1), already too wide for qint64 before the multiplication.
        // Divided by 2^63 - 1 it is a hair over 2, hence 200%.
        QTest::newRow("bounds") << u"mes"_s << false << kMin << kMax
                                << u"200% menos que el mes pasado ($9.223.372.036.854.775.807)"_s << Tono::Menos;
    }
    void comparacion()
    {
        QFETCH(QString, p);
        QFETCH(bool, enCurso);
        QFETCH(qint64, gastado);
        QFETCH(qint64, antes);
        QFETCH(QString, texto);
        QFETCH(Tono, tono);
        const auto c = fin_reglas::comparacion(p, enCurso, gastado, antes);
        QCOMPARE(c.texto, texto);
        QCOMPARE(c.tono, tono);
    }

    // The state depends on three figures: the limit, what is spent, and where the month is
    // heading. A limit of 0 means there is no budget, and the line is then empty.
    void presupuesto_data()
    {
        QTest::addColumn<qint64>("gastado");
        QTest::addColumn<qint64>("tope");
        QTest::addColumn<qint64>("proyeccion");
        QTest::addColumn<fin_reglas::EstadoPresupuesto>("estado");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<double>("llenado");
        using E = fin_reglas::EstadoPresupuesto;
        QTest::newRow("none") << qint64(10) << qint64(0) << qint64(0) << E::Sin << QString() << 0.0;
        // Spending is still under the limit, but the projection of 1200000 is above 1000000, which
        // turns the state from Bien to Riesgo. In the next row the projection of 900 stays under
        // 1000.
        QTest::newRow("amber") << qint64(800000) << qint64(1000000) << qint64(1200000) << E::Riesgo
                               << u"Te quedan $200.000, pero a este ritmo te pasas"_s << 0.8;
        QTest::newRow("green") << qint64(250) << qint64(1000) << qint64(900) << E::Bien << u"Te quedan $750"_s << 0.25;
        // The ratio is 1.5, but the fill stops at 1.0 so that the bar cannot outgrow its track.
        // The overrun appears in the text alone.
        QTest::newRow("over") << qint64(1500) << qint64(1000) << qint64(3000) << E::Pasado << u"Te pasaste $500"_s
                              << 1.0;
        // Refunds can make the spending negative: 1000 - (-500) leaves 1500, more than the limit
        // itself, while the fill stops at 0.
        QTest::newRow("refund month") << qint64(-500) << qint64(1000) << qint64(0) << E::Bien << u"Te quedan $1.500"_s
                                      << 0.0;
        QTest::newRow("bounds") << kMin << kMax << qint64(0) << E::Bien << u"Te quedan $18.446.744.073.709.551.615"_s
                                << 0.0;
    }
    void presupuesto()
    {
        QFETCH(qint64, gastado);
        QFETCH(qint64, tope);
        QFETCH(qint64, proyeccion);
        QFETCH(fin_reglas::EstadoPresupuesto, estado);
        QFETCH(QString, linea);
        QFETCH(double, llenado);
        const auto r = fin_reglas::presupuesto(gastado, tope, proyeccion);
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.linea, linea);
        // For doubles QCOMPARE is fuzzy, but the tolerance is relative and vanishes at 0. The rows
        // expecting 0.0 therefore need an exact zero, not a tiny remainder.
        QCOMPARE(r.llenado, llenado);
    }

    void lineas()
    {
        FinPeriodo p;
        p.enCurso = true;
        p.dias = 15;
        p.proyeccion = 3000000;
        // The period's kind has not been set yet, so this also shows that a default FinPeriodo is
        // treated as a month.
        QCOMPARE(fin_reglas::lineaProyeccion(p), u"A este ritmo cierras el mes en $3.000.000"_s);
        p.p = u"anio"_s;
        QCOMPARE(fin_reglas::lineaProyeccion(p), u"A este ritmo cierras el año en $3.000.000"_s);
        p.p = u"semana"_s;
        // A week gets no projection, even with the same day count and amount that gave one for the
        // month and the year.
        QCOMPARE(fin_reglas::lineaProyeccion(p), QString());
        // Puts the month back first, so that the day count of 1 is the only thing that can silence
        // the line: a single day is too little to project from.
        p.p = u"mes"_s;
        p.dias = 1;
        QCOMPARE(fin_reglas::lineaProyeccion(p), QString());
        QCOMPARE(fin_reglas::lineaMayor(p), QString());
        Movimiento m;
        m.monto = 90000;
        m.categoria = u"educacion"_s;
        p.mayor = m;
        // Without a description the category's label is used, in lower case because it falls
        // mid-sentence but with its accent. Once a description is set it takes over and keeps its
        // own capitals.
        QCOMPARE(fin_reglas::lineaMayor(p), u"El gasto más grande: $90.000 en educación"_s);
        p.mayor->descripcion = u"Matrícula"_s;
        QCOMPARE(fin_reglas::lineaMayor(p), u"El gasto más grande: $90.000 en Matrícula"_s);
    }

    void categorias()
    {
        // The total is 3, so the shares are 33.3% and 66.7%, shown as 33 and 67. A category with
        // nothing in it keeps its row.
        const auto filas = fin_reglas::filasCategorias({{u"comida"_s, 1, 1}, {u"ocio"_s, 2, 3}, {u"otros"_s, 0, 0}});
        QCOMPARE(filas.size(), 3);
        QCOMPARE(filas.at(0).detalle, u"33% · 1 mov."_s);
        QCOMPARE(filas.at(1).detalle, u"67% · 3 mov."_s);
        QCOMPARE(filas.at(2).detalle, u"0% · 0 mov."_s);
        // Here the total itself is 0, and the share must come out as 0% without a division by it.
        QCOMPARE(fin_reglas::filasCategorias({{u"comida"_s, 0, 0}}).first().detalle, u"0% · 0 mov."_s);
        // A total far beyond 64 bits still gives exact shares.
        const auto enormes =
            fin_reglas::filasCategorias({{u"a"_s, kMax, 1}, {u"b"_s, kMax, 1}, {u"c"_s, kMax, 1}, {u"d"_s, kMax, 1}});
        // The total is 4 * (2^63 - 1). Summed in 64 bits it would wrap to -4 and the shares would
        // be nonsense; in 128 bits each one is exactly a quarter.
        QCOMPARE(enormes.first().detalle, u"25% · 1 mov."_s);
        QCOMPARE(enormes.first().fraccion, 0.25);
        QCOMPARE(fin_reglas::porcentaje(Sin128(1), Sin128(200)).bajo, 1u); // 0.5 rounds away from zero
        QCOMPARE(fin_reglas::porcentaje(Sin128(1), Sin128(201)).bajo, 0u);
    }

    // The series has 31 points: index 3 holds the peak of 1000 with an income of 500, index 4
    // holds 10, the others are zero, and those after index 20 lie in the future. Heights are
    // scaled to 120 for the largest value.
    void grafica()
    {
        QList<FinPunto> serie;
        for (int i = 0; i < 31; ++i)
            serie.append({QString::number(i + 1), i == 3 ? 1000 : (i == 4 ? 10 : 0), i == 3 ? 500 : 0, i > 20});
        const auto cols = fin_reglas::columnas(serie);
        QCOMPARE(cols.size(), 31);
        QList<int> conEtiqueta;
        for (int i = 0; i < cols.size(); ++i) {
            if (cols.at(i).etiquetaVisible)
                conEtiqueta << i;
        }
        QCOMPARE(conEtiqueta, (QList<int>{0, 5, 10, 15, 20, 25, 30}));
        QCOMPARE(cols.at(3).altoGasto, 120.0);
        // Income shares the scale with spending: 500 out of 1000 is half of 120.
        QCOMPARE(cols.at(3).altoIngreso, 60.0);
        QVERIFY(cols.at(3).hayIngreso);
        QCOMPARE(cols.at(4).altoGasto, 0.04 * 120); // 1 % rises to the 4 % minimum
        QVERIFY(!cols.at(4).hayIngreso);
        // A day without spending still draws 2% of the height, 2.4, so the axis shows no gap. That
        // is lower than the 4.8 minimum of a real amount, which keeps the two apart.
        QCOMPARE(cols.at(0).altoGasto, 0.02 * 120); // the stub
        QVERIFY(cols.at(25).futuro);
        // The last column here is index 24, which is not in the list of labelled indexes above,
        // yet it has a label because it closes the series.
        QVERIFY(fin_reglas::columnas(serie.mid(0, 25)).last().etiquetaVisible);
        // Every value 0: the scale stays 1, so nothing divides by zero.
        QCOMPARE(fin_reglas::columnas({{u"x"_s, 0, 0, false}}).first().altoGasto, 0.02 * 120);
        // Next to the largest qint64, an income of 1 would scale to practically nothing, so the
        // minimum lifts it to 4.8.
        QCOMPARE(fin_reglas::columnas({{u"x"_s, kMax, 1, false}}).first().altoIngreso, 0.04 * 120);
        // In a month the point's label is a bare day number and needs the word in front; in a week
        // it already names the day.
        QCOMPARE(fin_reglas::tituloPunto(u"mes"_s, serie.at(4)), u"Día 5"_s);
        QCOMPARE(fin_reglas::tituloPunto(u"semana"_s, {u"lun 2"_s}), u"lun 2"_s);
    }

    // The balance is income minus spending, 1000 - 500 here. Both bars are fractions of the larger
    // figure, giving 0.5 and 1.0. A month with zero totals is flagged as having no movements.
    void historico()
    {
        const auto filas = fin_reglas::filasHistorico({{0, u"dic"_s, {500, 1000, 3}}, {-1, u"nov"_s, {}}});
        QCOMPARE(filas.at(0).balance, u"Balance +$500"_s);
        QCOMPARE(filas.at(0).gasto, 0.5);
        QCOMPARE(filas.at(0).ingreso, 1.0);
        QVERIFY(!filas.at(1).conMovimientos);
        const auto rojo = fin_reglas::filasHistorico({{0, u"x"_s, {kMax, kMin, 1}}});
        QVERIFY(rojo.first().negativo);
        // Income at the minimum less spending at the maximum is -(2^64 - 1), so the sign and the
        // text must come from the wide difference.
        QCOMPARE(rojo.first().balance, u"Balance -$18.446.744.073.709.551.615"_s);
    }

    void diaTexto_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QString>("texto");
        QTest::newRow("today") << QDate(2026, 6, 3) << QDate(2026, 6, 3) << u"Hoy"_s;
        // "Ayer" has priority over the rule that adds the year to dates from another year; the
        // days are adjacent although every part of the date differs.
        QTest::newRow("yesterday across new year") << QDate(2025, 12, 31) << QDate(2026, 1, 1) << u"Ayer"_s;
        QTest::newRow("this year") << QDate(2025, 6, 3) << QDate(2025, 6, 10) << u"Martes 3 de junio"_s;
        QTest::newRow("other year") << QDate(2024, 12, 27) << QDate(2025, 1, 5) << u"Viernes 27 de diciembre de 2024"_s;
        // Only today and yesterday have words of their own. A future day is written out in full.
        QTest::newRow("tomorrow") << QDate(2026, 6, 4) << QDate(2026, 6, 3) << u"Jueves 4 de junio"_s;
    }
    void diaTexto()
    {
        QFETCH(QDate, dia);
        QFETCH(QDate, hoy);
        QFETCH(QString, texto);
        QCOMPARE(fin_reglas::diaTexto(dia, hoy), texto);
    }

    void diaTextoAcrossDaylightSaving()
    {
        // Madrid moves its clocks on 30 March 2025: 23 hours between the two midnights.
        const QTimeZone madrid("Europe/Madrid");
        const QDateTime antes(QDate(2025, 3, 29), QTime(23, 30), madrid);
        const QDateTime despues(QDate(2025, 3, 30), QTime(22, 0), madrid);
        // On the wall clock the gap is 22.5 hours, and 21.5 have really passed. Dividing elapsed
        // seconds by 86400 would give 0 days and call the earlier day today; comparing calendar
        // dates gives the expected "Ayer".
        QVERIFY(antes.secsTo(despues) < 24 * 3600);
        QCOMPARE(fin_reglas::diaTexto(antes.date(), despues.date()), u"Ayer"_s);
        const QDateTime madrugada(QDate(2025, 3, 30), QTime(0, 30), madrid);
        QCOMPARE(fin_reglas::diaTexto(madrugada.date(), despues.date()), u"Hoy"_s);
    }
};

QTEST_GUILESS_MAIN(TestFinanzasReglas)
#include "test_finanzas_reglas.moc"
