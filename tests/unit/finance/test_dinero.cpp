/*
 * Pins down the text form of whole-peso amounts, the filter behind a money field, the category
 * tables, and the Borrador draft that sits between a FinConfig and editable text. Amounts are held
 * as qint64, gain dots as thousands separators for display, and come back through leerMiles. The
 * draft test follows that round trip from desde to aConfig and on to JSON bytes. A slot ending in
 * _data fills a table, and Qt Test then runs the slot of the same base name once per row. The
 * slots share no state, so their order does not matter.
 */
#include "finance/borrador.h"
#include "finance/categorias.h"
#include "finance/dinero.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// Money text and the money field's input rule, exact at the 64-bit bounds.
class TestDinero : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pesos_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << qint64(0) << u"$0"_s;
        QTest::newRow("999") << qint64(999) << u"$999"_s;
        QTest::newRow("1000") << qint64(1000) << u"$1.000"_s;
        QTest::newRow("1500") << qint64(1500) << u"$1.500"_s;
        QTest::newRow("20000") << qint64(20000) << u"$20.000"_s;
        QTest::newRow("1234567") << qint64(1234567) << u"$1.234.567"_s;
        // The minus goes before the currency sign, not after it, and does not count as a digit
        // when the groups of three are formed.
        QTest::newRow("-2500") << qint64(-2500) << u"-$2.500"_s;
        QTest::newRow("max") << std::numeric_limits<qint64>::max() << u"$9.223.372.036.854.775.807"_s;
        // The minimum has no positive counterpart in 64 bits, so a formatter that simply negated n
        // would overflow here. The magnitude ends in 808, one more than the maximum above.
        QTest::newRow("min") << std::numeric_limits<qint64>::min() << u"-$9.223.372.036.854.775.808"_s;
    }
    void pesos()
    {
        QFETCH(qint64, n);
        QFETCH(QString, texto);
        QCOMPARE(dinero::pesos(n), texto);
        // One table covers both functions: miles must give the same text without the currency
        // sign, so -2500 gives "-2.500" here and "-$2.500" above.
        QCOMPARE(dinero::miles(n), QString(texto).remove(u'$'));
    }

    // A difference of two qint64 values can need 65 bits: max minus min is 2^64 - 1. The
    // subtraction therefore has to happen in a wider type before the text is made.
    void diferenciasExactas()
    {
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        QCOMPARE(dinero::pesosDiferencia(kMax, kMin), u"$18.446.744.073.709.551.615"_s);
        QCOMPARE(dinero::pesosDiferencia(kMin, kMax), u"-$18.446.744.073.709.551.615"_s);
        // A balance shows its sign even when it is not negative, and zero counts as positive. The
        // second argument is subtracted from the first, so 100 and 2600 give -$2.500.
        QCOMPARE(dinero::balance(500, 500), u"+$0"_s);
        QCOMPARE(dinero::balance(100, 2600), u"-$2.500"_s);
        // Four times the maximum is 4 * (2^63 - 1) = 36893488147419103228, far outside qint64. The
        // accumulator must carry into its upper bits, and balance must print from the full sum.
        entero128::Suma s;
        for (int i = 0; i < 4; ++i)
            s.sumar(kMax);
        QCOMPARE(dinero::balance(s), u"+$36.893.488.147.419.103.228"_s);
    }

    void leerMiles_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("valor");
        QTest::newRow("grouped") << u"1.234.567"_s << qint64(1234567);
        QTest::newRow("empty") << QString() << qint64(0);
        // One foreign character rejects the whole text: the result is 0, not the 12 that comes
        // before the letter.
        QTest::newRow("letters") << u"12a"_s << qint64(0);
        // A number that does not fit also reads as 0. It is neither clamped to the maximum nor
        // wrapped around, so a caller cannot tell it from an empty field.
        QTest::newRow("beyond 64 bits") << u"99.999.999.999.999.999.999"_s << qint64(0);
        QTest::newRow("max") << u"9.223.372.036.854.775.807"_s << std::numeric_limits<qint64>::max();
    }
    void leerMiles()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, valor);
        QCOMPARE(dinero::leerMiles(texto), valor);
    }

    // The field rule keeps the ASCII digits of whatever was typed, drops leading zeros and groups
    // the rest again. It works on the complete text after each edit, so dots left by an earlier
    // pass have to be ignored as well.
    void formatoMiles_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("campo");
        QTest::newRow("mixed") << u"12a3.4"_s << u"1.234"_s;
        QTest::newRow("nothing left") << u"abc"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        // Only the first 13 digits survive. That cap keeps the field's value well inside 64 bits,
        // so leerMiles can read back whatever this function produced.
        QTest::newRow("20 digits pasted") << u"12345678901234567890"_s << u"1.234.567.890.123"_s;
        QTest::newRow("leading zeros") << u"0005"_s << u"5"_s;
        QTest::newRow("minus ignored") << u"-2500"_s << u"2.500"_s;
        // The first two characters are Arabic-Indic digits. Unicode classes them as digits, so a
        // plain QChar::isDigit test would let them through.
        QTest::newRow("other digits ignored") << u"١٢3"_s << u"3"_s;
        // Typing a 5 after "1.234" gives "1.2345"; removing the dot leaves 12345, which is
        // regrouped as "12.345".
        QTest::newRow("re-edit of grouped") << u"1.2345"_s << u"12.345"_s;
    }
    void formatoMiles()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, campo);
        QCOMPARE(dinero::formatoMiles(tecleado), campo);
        // Checks that the two functions agree: the text the field shows must read back as the same
        // number. An empty field stands for 0 and is handled apart from the conversion.
        QCOMPARE(dinero::leerMiles(campo), campo.isEmpty() ? 0 : QString(campo).remove(u'.').toLongLong());
    }

    // Known keys have labels of their own, which can add an accent the key lacks. Other keys just
    // get their first letter raised, so "viajes largos" becomes "Viajes largos", and an empty key
    // stays empty.
    void categoriasYEtiquetas()
    {
        QCOMPARE(catEtiqueta(u"educacion"_s), u"Educación"_s);
        QCOMPARE(catEtiqueta(QString()), QString());
        QCOMPARE(catEtiqueta(u"comida"_s), u"Comida"_s);
        QCOMPARE(catEtiqueta(u"viajes largos"_s), u"Viajes largos"_s);
        QCOMPARE(categorias::gasto().size(), 15);
        QCOMPARE(categorias::gasto().last(), u"otros"_s);
        // A user's own categories come after the built-in ones, so "finca" follows "otros" in this
        // list. The draft's list of limits, tested further down, orders them differently.
        QCOMPARE(categorias::ofrecidas(u"ingreso"_s, {u"finca"_s}),
                 (QStringList{u"sueldo"_s, u"ventas"_s, u"freelance"_s, u"regalos"_s, u"otros"_s, u"finca"_s}));
        QCOMPARE(categorias::icono(u"comida"_s), u"restaurant"_s);
        // A key without an entry of its own falls back to a generic icon instead of an empty name.
        QCOMPARE(categorias::icono(u"finca"_s), u"more_horiz"_s);
        // rgba() returns the value as 0xAARRGGBB, so the leading FF is full opacity.
        QCOMPARE(categorias::color(u"freelance"_s).rgba(), 0xFFC6A15Bu);
        QCOMPARE(categorias::color(u"otros"_s).rgba(), 0xFF8A8A8Au);
    }

    // Names are stored in lower case with runs of blanks collapsed, and are compared in that form.
    // A name is refused if it is blank, already in the draft, or built in on the same side;
    // "sueldo" is built in for income, so it may still be added as an expense.
    void borradorAgregar_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QStringList>("gasto");
        QTest::addColumn<QStringList>("ingreso");
        QTest::newRow("blanks and case") << u"gasto"_s << u"  Viajes \t  LARGOS "_s << QStringList{u"viajes largos"_s}
                                         << QStringList{};
        QTest::newRow("built in") << u"gasto"_s << u"Comida"_s << QStringList{} << QStringList{};
        QTest::newRow("built in other side is fine")
            << u"gasto"_s << u"sueldo"_s << QStringList{u"sueldo"_s} << QStringList{};
        QTest::newRow("income side") << u"ingreso"_s << u"Arriendo"_s << QStringList{} << QStringList{u"arriendo"_s};
        QTest::newRow("income built in") << u"ingreso"_s << u"Ventas"_s << QStringList{} << QStringList{};
        QTest::newRow("blank") << u"gasto"_s << u"   "_s << QStringList{} << QStringList{};
    }
    void borradorAgregar()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, tecleado);
        QFETCH(QStringList, gasto);
        QFETCH(QStringList, ingreso);
        Borrador b;
        b.agregar(tipo, tecleado);
        // The second call must fail in each row, either because the first one added the name or
        // because the name was refused to begin with.
        QVERIFY(!b.agregar(tipo, tecleado)); // never twice
        QCOMPARE(b.catsGasto, gasto);
        QCOMPARE(b.catsIngreso, ingreso);
    }

    void borradorAConfig()
    {
        FinConfig abierta;
        abierta.sueldo = 2500000;
        abierta.presupuesto = 1800000;
        abierta.topeDia = 80000;
        abierta.topesCat = {{u"comida"_s, 400000}, {u"finca"_s, 50000}};
        abierta.catsGasto = {u"finca"_s};
        abierta.gastadoMes = 900000;

        Borrador b = Borrador::desde(abierta);
        QVERIFY(b.tieneSueldo);
        QCOMPARE(b.sueldo, u"2.500.000"_s);
        // desde turns the amounts into the grouped text the fields edit, limits included: 50000
        // becomes "50.000".
        QCOMPARE(b.topesCat.value(u"finca"_s), u"50.000"_s);
        QCOMPARE(b.categoriasConTope().first(), u"comida"_s);
        // Own categories are placed just before "otros", which stays last. With 15 built-in
        // expense categories, 14 of them fill indexes 0 to 13 and "finca" lands on 14.
        QCOMPARE(b.categoriasConTope().at(14), u"finca"_s);
        QCOMPARE(b.categoriasConTope().last(), u"otros"_s);

        // Skipping saves what was opened, now marked configured.
        FinConfig esperada = abierta;
        esperada.configurado = true;
        // The spent figures are not part of what the draft saves, so the 900000 in abierta comes
        // back as 0.
        esperada.gastadoMes = 0;
        QCOMPARE(b.aConfig(), esperada);

        b.quitar(u"gasto"_s, u"finca"_s); // its limit goes with it
        b.tieneSueldo = false; // the typed amount no longer counts
        b.presupuesto.clear();
        // A limit of zero means no limit: "ocio" must be absent from the saved map, not present
        // with value 0.
        b.topesCat.insert(u"ocio"_s, u"0"_s);
        b.topesCat.insert(u"salud"_s, u"120.000"_s);
        const FinConfig c = b.aConfig();
        QCOMPARE(c.sueldo, 0);
        QCOMPARE(c.presupuesto, 0);
        QCOMPARE(c.topesCat, (QMap<QString, qint64>{{u"comida"_s, 400000}, {u"salud"_s, 120000}}));
        // Compares raw bytes, so the key order, the lack of spaces and the absence of any spent
        // figure are all part of the contract.
        QCOMPARE(c.toJson(),
                 QByteArray(R"({"configurado":true,"sueldo":0,"presupuesto":0,"tope_dia":80000,)"
                            R"("topes_cat":{"comida":400000,"salud":120000},"cats_gasto":[],"cats_ingreso":[]})"));
    }
};

// Runs the slots under a QCoreApplication, without a display. The moc include that follows is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDinero)
#include "test_dinero.moc"
