/*
 * Feeds small JSON texts to the finanzas readers and checks what each one accepts, fills in or
 * refuses, then checks the writer that builds a JSON object in a given key order. The readers take
 * a QJsonValue and give back a result that may be empty: missing keys take defaults, and a scalar
 * of the wrong type makes the read fail as a whole. The json helper turns each literal into the
 * value the readers expect.
 */
#include "finance/finanzas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// QJsonDocument parses only an object or an array at the top level, so the text is wrapped in an
// array and its first element taken. That lets a test pass a bare null. Malformed text would give
// an undefined value and not a parse error, so a typo in a literal shows up only as an odd result.
QJsonValue json(const char *texto)
{
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + texto + "]");
    return d.array().at(0);
}

} // namespace

// Lenient reading: defaults for what is missing, failure for what has the wrong type,
// and no number beyond 64 bits ever converted.
class TestFinanzasLectura : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives one object, whether it can be read, the amount, and the four text fields
    // joined by bars. An expected summary such as "|gasto|otros|voz" starts with a bar because the
    // id is empty by default.
    void movimiento_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<bool>("leido");
        QTest::addColumn<qint64>("monto");
        QTest::addColumn<QString>("resumen"); // id|tipo|categoria|fuente
        // A fraction is cut off, not rounded: 12500.7 gives 12500.
        QTest::newRow("defaults") << QByteArray(R"({"monto":12500.7})") << true << qint64(12500)
                                  << u"|gasto|otros|voz"_s;
        // An id may arrive as a number and is kept as text, so 17 becomes "17". The number given
        // for "tipo" further down is refused instead.
        QTest::newRow("numeric id") << QByteArray(R"({"id":17,"tipo":"ingreso","fuente":"app"})") << true << qint64(0)
                                    << u"17|ingreso|otros|app"_s;
        // An explicit null counts as a missing key and takes the same default.
        QTest::newRow("nulls") << QByteArray(R"({"tipo":null,"monto":null,"categoria":null})") << true << qint64(0)
                               << u"|gasto|otros|voz"_s;
        // Reading this through a double would round it to 2^63, one too many. The exact result
        // shows that integers stay integers on the way in.
        QTest::newRow("int64 max") << QByteArray(R"({"monto":9223372036854775807})") << true
                                   << std::numeric_limits<qint64>::max() << u"|gasto|otros|voz"_s;
        QTest::newRow("int64 min") << QByteArray(R"({"monto":-9223372036854775808})") << true
                                   << std::numeric_limits<qint64>::min() << u"|gasto|otros|voz"_s;
        // One above the maximum no longer fits qint64 and is parsed as a double. Converting such a
        // double to qint64 is undefined behaviour in C++, so the reader has to check the range
        // first and fail.
        QTest::newRow("2^63") << QByteArray(R"({"monto":9223372036854775808})") << false << qint64(0) << QString();
        QTest::newRow("1e20") << QByteArray(R"({"monto":1e20})") << false << qint64(0) << QString();
        QTest::newRow("text amount") << QByteArray(R"({"monto":"5"})") << false << qint64(0) << QString();
        QTest::newRow("number type") << QByteArray(R"({"tipo":3})") << false << qint64(0) << QString();
        QTest::newRow("bool ts") << QByteArray(R"({"ts":true})") << false << qint64(0) << QString();
    }
    void movimiento()
    {
        QFETCH(QByteArray, texto);
        QFETCH(bool, leido);
        QFETCH(qint64, monto);
        QFETCH(QString, resumen);
        const auto m = finanzas::leerMovimiento(json(texto.constData()));
        QCOMPARE(m.has_value(), leido);
        // A refused row has no fields to compare; going on would dereference an empty result.
        if (!m)
            return;
        QCOMPARE(m->monto, monto);
        QCOMPARE(QStringList({m->id, m->tipo, m->categoria, m->fuente}).join(u'|'), resumen);
    }

    // Totals are an optional part of larger replies, so anything that is not an object reads as
    // zeros. Once there is an object, a field of the wrong type is an error. The braces list
    // gastos, ingresos and n in that order.
    void totales()
    {
        QCOMPARE(finanzas::leerTotales(json("[1,2]")), FinTotales{});
        QCOMPARE(finanzas::leerTotales(json("null")), FinTotales{});
        QCOMPARE(finanzas::leerTotales(json(R"({"gastos":5,"ingresos":7,"n":2})")), (FinTotales{5, 7, 2}));
        QVERIFY(!finanzas::leerTotales(json(R"({"gastos":"5"})")));
    }

    // Covers the nested reader, where three behaviours meet: absent parts are left empty, list
    // entries that are not objects are skipped, and a bad value inside an object fails the whole
    // read.
    void periodo()
    {
        const auto p = finanzas::leerPeriodo(json(R"({"p":"semana","off":-2,"en_curso":false,
            "totales":{"gastos":100},"anterior":[],"cats_gasto":[{"categoria":"comida","monto":5,"n":1},3,"x"],
            "mayor":null,"movs":[{"id":"a"},7,{"id":"b"}],"dias":7})"));
        QVERIFY(p);
        QCOMPARE(p->p, u"semana"_s);
        QCOMPARE(p->off, -2);
        QCOMPARE(p->totales.gastos, 100);
        QCOMPARE(p->anterior, FinTotales{});
        // The 3 and the "x" are skipped, leaving one category. The 7 among the movements is
        // dropped the same way, leaving two.
        QCOMPARE(p->catsGasto.size(), 1);
        QVERIFY(p->serie.isEmpty());
        QVERIFY(!p->mayor);
        QCOMPARE(p->movs.size(), 2);
        // An array in "mayor" means there is no largest expense. The read itself must still
        // succeed, since the result is dereferenced here.
        QVERIFY(!finanzas::leerPeriodo(json(R"({"mayor":[1]})"))->mayor);
        QVERIFY(finanzas::leerPeriodo(json(R"({"mayor":{"monto":9}})"))->mayor);
        // A wrong type anywhere inside fails the whole period.
        QVERIFY(!finanzas::leerPeriodo(json(R"({"movs":[{"monto":"9"}]})")));
        // A container of the wrong kind is not forgiven for the series: an object where a list
        // belongs fails, unlike the empty array that "anterior" accepted above.
        QVERIFY(!finanzas::leerPeriodo(json(R"({"serie":{}})")));
        QVERIFY(!finanzas::leerPeriodo(json(R"({"anterior_a_la_fecha":{"n":1e30}})")));
        // The reply itself has to be an object. An array at the top fails here, although
        // leerTotales takes one as zeros.
        QVERIFY(!finanzas::leerPeriodo(json("[]")));
    }

    void historicoYResumen()
    {
        const auto h = finanzas::leerHistorico(json(R"({"meses":[{"off":-1,"etiqueta":"nov","gastos":3,"n":1}]})"));
        QVERIFY(h);
        QCOMPARE(h->size(), 1);
        // A month's totals sit beside its offset and label in the same object, not in a nested
        // one. The missing income reads as 0.
        QCOMPARE(h->first(), (FinMesHist{-1, u"nov"_s, {3, 0, 1}}));
        // Without "meses" the history is an empty list, not a failure.
        QCOMPARE(finanzas::leerHistorico(json("{}"))->size(), 0);
        const auto r =
            finanzas::leerResumen(json(R"({"mes":{"gastos":9},"cats_mes":[{"categoria":"ocio"},{}],"hoy":{}})"));
        QVERIFY(r);
        QCOMPARE(r->mes.gastos, 9);
        // The summary keeps just the category names, and an entry without one becomes "otros".
        QCOMPARE(r->catsMes, (QStringList{u"ocio"_s, u"otros"_s}));
    }

    void config()
    {
        const auto c = finanzas::leerConfig(json(R"({"configurado":true,"sueldo":2000000,"topes_cat":{"comida":5.5},
            "cats_gasto":["finca"],"gastado_cat":null,"gastado_mes":10})"));
        QVERIFY(c);
        QVERIFY(c->configurado);
        // Limits are cut to whole pesos like other amounts, so 5.5 gives 5.
        QCOMPARE(c->topesCat.value(u"comida"_s), 5);
        QVERIFY(c->gastadoCat.isEmpty());
        QCOMPARE(c->catsGasto, QStringList{u"finca"_s});
        QVERIFY(!finanzas::leerConfig(json(R"({"topes_cat":{"comida":"5"}})")));
        // Null is accepted in place of the whole map, as above, but not as a value inside it. In a
        // movement, by contrast, a null amount reads as 0.
        QVERIFY(!finanzas::leerConfig(json(R"({"gastado_cat":{"comida":null}})")));
        // The number 1 is not taken for true.
        QVERIFY(!finanzas::leerConfig(json(R"({"configurado":1})")));
    }

    // QJsonObject sorts its keys, which would put "descripcion" first; this writer must keep the
    // order of the pairs it is given. It must also write the largest qint64 digit by digit, escape
    // quotes and line breaks, and leave the accented letter as plain UTF-8.
    void objetoOrdenado()
    {
        const QByteArray texto = finanzas::objetoOrdenado({{u"device"_s, u"moxel-1"_s},
                                                           {u"tipo"_s, u"gasto"_s},
                                                           {u"monto"_s, std::numeric_limits<qint64>::max()},
                                                           {u"descripcion"_s, QStringLiteral("\"café\"\n")}});
        const QByteArray esperado = "{\"device\":\"moxel-1\",\"tipo\":\"gasto\",\"monto\":9223372036854775807,"
                                    "\"descripcion\":\"\\\"café\\\"\\n\"}";
        QCOMPARE(texto, esperado);
    }
};

QTEST_GUILESS_MAIN(TestFinanzasLectura)
#include "test_finanzas_lectura.moc"
