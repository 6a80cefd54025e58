/*
 * Feeds json_valor::entero and json_valor::texto each kind of JSON value and checks the int or
 * text that comes out. The two signal a value they cannot use differently: entero returns an empty
 * optional, texto an empty string.
 */
#include "utils/json_valor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// Every number the service sends reaches an int through this one reader; whatever it
// holds, the result is defined and never wraps.
class TestJsonValor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entero_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<int>("esperado");
        constexpr int kMax = std::numeric_limits<int>::max();
        constexpr int kMin = std::numeric_limits<int>::min();
        QTest::newRow("whole") << QJsonValue(42) << true << 42;
        // Fractions are cut toward zero, not rounded: 2.9 gives 2 and -2.9 gives -2, not -3.
        QTest::newRow("fraction") << QJsonValue(2.9) << true << 2;
        QTest::newRow("negative fraction") << QJsonValue(-2.9) << true << -2;
        QTest::newRow("huge") << QJsonValue(1e300) << true << kMax;
        QTest::newRow("huge negative") << QJsonValue(-1e300) << true << kMin;
        // 2147483648 is one more than the largest int. It must stop at kMax, where a wrap would
        // give a negative number.
        QTest::newRow("just past int") << QJsonValue(2147483648.0) << true << kMax;
        // NaN and the infinities count as no number at all, while a finite 1e300 is still held at
        // the limit.
        QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << false << 0;
        QTest::newRow("+inf") << QJsonValue(std::numeric_limits<double>::infinity()) << false << 0;
        QTest::newRow("-inf") << QJsonValue(-std::numeric_limits<double>::infinity()) << false << 0;
        QTest::newRow("text") << QJsonValue(u"12"_s) << false << 0;
        QTest::newRow("boolean") << QJsonValue(true) << false << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << 0;
        // Looking up an absent key yields an undefined value, a different type from null, so it
        // has its own row.
        QTest::newRow("missing") << QJsonObject().value(u"x"_s) << false << 0;
    }
    void entero()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(bool, hay);
        QFETCH(int, esperado);
        const std::optional<int> n = json_valor::entero(valor);
        QCOMPARE(n.has_value(), hay);
        // An empty optional must not be dereferenced, so the 0 in those rows is only a filler.
        if (hay)
            QCOMPARE(*n, esperado);
    }

    void texto_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("string") << QJsonValue(u"abrir"_s) << u"abrir"_s;
        QTest::newRow("whole number") << QJsonValue(7) << u"7"_s;
        // Too large for an int, so the text cannot be made by way of entero(); it must also come
        // out without an exponent.
        QTest::newRow("large id") << QJsonValue(1234567890123.0) << u"1234567890123"_s;
        QTest::newRow("true") << QJsonValue(true) << u"true"_s;
        QTest::newRow("false") << QJsonValue(false) << u"false"_s;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("object") << QJsonValue(QJsonObject{{u"a"_s, 1}}) << QString();
        QTest::newRow("missing") << QJsonObject().value(u"x"_s) << QString();
    }
    void texto()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(QString, esperado);
        QCOMPARE(json_valor::texto(valor), esperado);
    }
};

QTEST_GUILESS_MAIN(TestJsonValor)
#include "test_json_valor.moc"
