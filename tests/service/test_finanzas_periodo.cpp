/*
 * Checks the period arithmetic and the money figures built on it, using fixed dates in one zone so
 * that results depend on neither the day nor the machine. The first tests pin down how a kind, an
 * offset and a date become a half-open range, and which moment of the previous period matches now.
 * The later ones feed hand-made movements and such a range to fin_calculo and read the figures
 * back from its JSON.
 */
#include "finanzas/finanzas_calculo.h"

#include <QTest>

#include <limits>

using namespace fin_periodo;

namespace {

const QTimeZone kZona("America/Bogota");

QDateTime en(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), kZona); }

// Builds an expense dated `cuando`. Only epoch seconds are kept, so the zone is lost here and has
// to be known again when the movement is assigned to a day or month.
MovFin gasto(const QDateTime &cuando, qint64 monto, const char *cat = "comida")
{
    return {0,
            QStringLiteral("gasto"),
            monto,
            QString::fromLatin1(cat),
            {},
            cuando.toSecsSinceEpoch(),
            QStringLiteral("voz")};
}

} // namespace

// Periods, the same point of the previous one, series and sums, on fixed dates.
class TestFinanzasPeriodo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangos_data()
    {
        QTest::addColumn<QString>("p");
        QTest::addColumn<int>("off");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QString>("etiqueta");
        // hasta is exclusive: March ends on 1 April. Starting from the 31st shows that the day
        // does not affect the range.
        QTest::newRow("month") << "mes" << 0 << QDate(2026, 3, 31) << QDate(2026, 3, 1) << QDate(2026, 4, 1)
                               << "Marzo 2026";
        QTest::newRow("month back a year")
            << "mes" << -12 << QDate(2026, 1, 15) << QDate(2025, 1, 1) << QDate(2025, 2, 1) << "Enero 2025";
        QTest::newRow("week across new year")
            << "semana" << 0 << QDate(2027, 1, 1) << QDate(2026, 12, 28) << QDate(2027, 1, 4) << "Esta semana";
        // Two weeks before Monday 28 December is the 14th. The label names the last day inside the
        // range, the 20th, while hasta is the 21st.
        QTest::newRow("older week") << "semana" << -2 << QDate(2027, 1, 1) << QDate(2026, 12, 14) << QDate(2026, 12, 21)
                                    << "14 dic – 20 dic 2026";
        QTest::newRow("sunday belongs to its monday")
            << "semana" << 0 << QDate(2026, 12, 20) << QDate(2026, 12, 14) << QDate(2026, 12, 21) << "Esta semana";
        QTest::newRow("day") << "dia" << -3 << QDate(2026, 3, 2) << QDate(2026, 2, 27) << QDate(2026, 2, 28)
                             << "Viernes 27 de febrero de 2026";
        QTest::newRow("year") << "anio" << -1 << QDate(2026, 3, 2) << QDate(2025, 1, 1) << QDate(2026, 1, 1) << "2025";
    }
    void rangos()
    {
        QFETCH(QString, p);
        QFETCH(int, off);
        QFETCH(QDate, hoy);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QString, etiqueta);
        const Periodo r = periodo(p, off, hoy);
        QCOMPARE(r.desde, desde);
        QCOMPARE(r.hasta, hasta);
        QCOMPARE(r.enCurso, off == 0);
        // Qualified because the fetched variable etiqueta hides the function of that name.
        QCOMPARE(fin_periodo::etiqueta(r), etiqueta);
    }

    void mismaAltura_data()
    {
        QTest::addColumn<QString>("p");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QDateTime>("corte");
        // February has no 31st, so the day is cut to the month's last one and the time of day is
        // kept.
        QTest::newRow("31 March against February") << "mes" << en(2026, 3, 31, 18) << en(2026, 2, 28, 18);
        QTest::newRow("31 March against leap February") << "mes" << en(2028, 3, 31, 9) << en(2028, 2, 29, 9);
        QTest::newRow("29 February against last year") << "anio" << en(2028, 2, 29, 7) << en(2027, 2, 28, 7);
        QTest::newRow("mid month") << "mes" << en(2026, 5, 10, 8, 30) << en(2026, 4, 10, 8, 30);
        QTest::newRow("week across new year") << "semana" << en(2027, 1, 1, 20) << en(2026, 12, 25, 20);
        QTest::newRow("day") << "dia" << en(2026, 1, 1, 10) << en(2025, 12, 31, 10);
    }
    void mismaAltura()
    {
        QFETCH(QString, p);
        QFETCH(QDateTime, ahora);
        QFETCH(QDateTime, corte);
        const Periodo previo = anterior(periodo(p, 0, ahora.date()), ahora.date());
        // The namespace is needed: inside the class the plain name finds this slot first.
        QCOMPARE(fin_periodo::mismaAltura(previo, ahora), corte);
    }

    void periodoEnCurso()
    {
        const QDateTime ahora = en(2026, 3, 10, 15);
        const QList<MovFin> movs{gasto(en(2026, 3, 10, 9), 3000),
                                 gasto(en(2026, 3, 2, 9), 27000, "ocio"),
                                 {0, "ingreso", 500000, "sueldo", {}, en(2026, 3, 1, 8).toSecsSinceEpoch(), "app"},
                                 gasto(en(2026, 2, 10, 14), 1000), // before the same point
                                 gasto(en(2026, 2, 10, 16), 2000), // after it
                                 gasto(en(2026, 2, 27), 4000)};
        const QJsonObject r = fin_calculo::periodo(movs, periodo("mes", 0, ahora.date()), ahora, 900000);
        // 30000 is 3000 + 27000, and n counts the income as well. The extra parentheses keep the
        // commas inside the braces from splitting the macro's arguments.
        QCOMPARE(r.value("totales").toObject(), (QJsonObject{{"gastos", 30000}, {"ingresos", 500000}, {"n", 3}}));
        // All of February counts here: 1000 + 2000 + 4000. Up to the same point, 10 February at
        // 15:00, only the 14:00 expense of 1000 does.
        QCOMPARE(r.value("anterior").toObject().value("gastos").toInteger(), 7000);
        QCOMPARE(r.value("anterior_a_la_fecha").toObject().value("gastos").toInteger(), 1000);
        // Today counts as a whole day: 1 to 10 March is 10 days, and 30000 / 10 gives the average
        // of 3000.
        QCOMPARE(r.value("dias").toInteger(), 10);
        QCOMPARE(r.value("promedio_dia").toInteger(), 3000);
        QCOMPARE(r.value("proyeccion").toInteger(), 93000); // 30 000 × 31 ÷ 10
        QCOMPARE(r.value("presupuesto").toInteger(), 900000);
        // The income of 500000 is larger, but mayor looks at expenses only.
        QCOMPARE(r.value("mayor").toObject().value("monto").toInteger(), 27000);
        QCOMPARE(r.value("cats_gasto").toArray().first().toObject().value("categoria").toString(), "ocio");
        const QJsonArray serie = r.value("serie").toArray();
        QCOMPARE(serie.size(), 31);
        QCOMPARE(serie.at(0).toObject().value("etiqueta").toString(), "1");
        QCOMPARE(serie.at(0).toObject().value("ingresos").toInteger(), 500000);
        QCOMPARE(serie.at(9).toObject().value("futuro").toBool(), false);
        QCOMPARE(serie.at(10).toObject().value("futuro").toBool(), true);
        QCOMPARE(r.value("movs").toArray().size(), 3);
    }

    void seriesPorTipo()
    {
        const QDateTime ahora = en(2027, 1, 1);
        const auto serie = [&](const char *p, int off) {
            return fin_calculo::periodo({}, periodo(p, off, ahora.date()), ahora, 0).value("serie").toArray();
        };
        QCOMPARE(serie("dia", 0).size(), 0);
        QCOMPARE(serie("semana", 0).size(), 7);
        QCOMPARE(serie("semana", 0).at(0).toObject().value("etiqueta").toString(), "lun 28");
        QCOMPARE(serie("anio", 0).size(), 12);
        QCOMPARE(serie("anio", 0).at(1).toObject().value("etiqueta").toString(), "feb");
        QCOMPARE(serie("mes", -11).size(), 28); // February 2026
        // December 2026 is over, so dias is the full 31 days of the month.
        const QJsonObject pasado = fin_calculo::periodo({}, periodo("mes", -1, ahora.date()), ahora, 0);
        QCOMPARE(pasado.value("dias").toInteger(), 31);
        QCOMPARE(pasado.value("proyeccion").toInteger(), 0);
        QVERIFY(pasado.value("mayor").isNull());
    }

    void sumasEnormes()
    {
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        const QDateTime ahora = en(2026, 3, 31, 23);
        QList<MovFin> movs;
        // kMax is odd, so two halves add up to kMax - 1 and the third goes past the limit. The sum
        // must stop at kMax instead of wrapping round.
        for (int i = 0; i < 3; ++i)
            movs.append(gasto(en(2026, 3, 1 + i), kMax / 2));
        const QJsonObject r = fin_calculo::periodo(movs, periodo("mes", 0, ahora.date()), ahora, 0);
        QCOMPARE(r.value("totales").toObject().value("gastos").toInteger(), kMax);
        // On 31 March all 31 days have passed, so the projection equals the total, although the
        // total times 31 does not fit in 64 bits.
        QCOMPARE(r.value("proyeccion").toInteger(), kMax);
        QCOMPARE(fin_calculo::proporcion(kMax, 31, 10), kMax);
        QCOMPARE(fin_calculo::proporcion(100, 31, 10), 310);
    }

    void historico()
    {
        const QDateTime ahora = en(2026, 1, 20);
        // The newest month comes first and off counts from it. 23:00 on 31 December in Bogotá is
        // already 04:00 on 1 January in UTC, so the 20 lands in December only if months are taken
        // in local time. Twelve months from January 2026 reach back to February 2025, which leaves
        // the 2024 expense out.
        const QJsonArray meses = fin_calculo::historico(
            {gasto(en(2026, 1, 2), 10), gasto(en(2025, 12, 31, 23), 20), gasto(en(2024, 1, 1), 99)}, 12, ahora);
        QCOMPARE(meses.size(), 12);
        QCOMPARE(meses.at(0).toObject(),
                 (QJsonObject{{"off", 0}, {"etiqueta", "ene 2026"}, {"gastos", 10}, {"ingresos", 0}, {"n", 1}}));
        QCOMPARE(meses.at(1).toObject().value("gastos").toInteger(), 20);
        QCOMPARE(meses.at(11).toObject().value("etiqueta").toString(), "feb 2025");
    }
};

QTEST_GUILESS_MAIN(TestFinanzasPeriodo)
#include "test_finanzas_periodo.moc"
