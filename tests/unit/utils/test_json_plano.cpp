/*
 * Checks that flat JSON objects of string pairs are read in their written order, that reading
 * keeps the pairs found before the first problem, and that written pairs read back unchanged.
 */
#include "utils/json_plano.h"

#include <QTest>

using Pares = json_plano::Pares;
// QFETCH and addColumn carry the type through QVariant, which needs it registered.
Q_DECLARE_METATYPE(Pares)

class TestJsonPlano : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leer_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<Pares>("pares");
        const Pares ab{{"b", "1"}, {"a", "2"}};
        QTest::newRow("order kept") << QByteArray(R"({"b":"1","a":"2"})") << ab;
        QTest::newRow("spaces") << QByteArray(" { \"b\" : \"1\" ,\n \"a\":\"2\" } ") << ab;
        QTest::newRow("escapes") << QByteArray(R"({"k\"1":"v\\\u00e9"})") << Pares{{"k\"1", "v\\é"}};
        QTest::newRow("empty") << QByteArray("{}") << Pares{};
        QTest::newRow("number stops") << QByteArray(R"({"b":"1","x":2,"a":"2"})") << Pares{{"b", "1"}};
        // The second value has no closing quote, so its pair is left out.
        QTest::newRow("cut") << QByteArray("{\"b\":\"1\",\"a\":\"2") << Pares{{"b", "1"}};
        QTest::newRow("garbage") << QByteArray("nada") << Pares{};
    }
    void leer()
    {
        QFETCH(QByteArray, texto);
        QFETCH(Pares, pares);
        QCOMPARE(json_plano::leer(texto), pares);
    }

    void idaYVuelta()
    {
        // The keys are deliberately unsorted, so a sorting container would fail here.
        const Pares p{{"moxel-00bbbb", "t\"2"}, {"moxel-00aaaa", "t/1"}, {"ñ", "\n"}};
        QCOMPARE(json_plano::leer(json_plano::escribir(p)), p);
    }
};

QTEST_GUILESS_MAIN(TestJsonPlano)
#include "test_json_plano.moc"
