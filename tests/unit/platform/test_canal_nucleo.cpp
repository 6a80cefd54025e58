#include "canal_nucleo.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The thin layer between the module and the Qt-free Windows core: what the module sends
// must reach the core's argument reader with the same meaning, and every answer must come
// back as the QVariant the module reads.
class TestCanalNucleo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void argumentosLleganAlNucleo_data()
    {
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("multiple");

        QTest::newRow("texto no ASCII") << QVariantMap{{u"path"_s, u"C:\\Users\\Añá\\Música\\l'été.mp3"_s}}
                                        << u"C:\\Users\\Añá\\Música\\l'été.mp3"_s << qint64(0) << true;
        QTest::newRow("entero y booleano")
            << QVariantMap{{u"key"_s, 175}, {u"multiple"_s, false}} << QString() << qint64(175) << false;
        QTest::newRow("entero largo") << QVariantMap{{u"key"_s, qint64(1) << 40}} << QString() << (qint64(1) << 40)
                                      << true;
        // Wrong types read as missing, so the core's defaults apply.
        QTest::newRow("tipos equivocados")
            << QVariantMap{{u"path"_s, 12}, {u"key"_s, u"175"_s}, {u"multiple"_s, u"no"_s}} << QString() << qint64(0)
            << true;
        QTest::newRow("valor nulo") << QVariantMap{{u"path"_s, QVariant()}} << QString() << qint64(0) << true;
        QTest::newRow("fecha") << QVariantMap{{u"path"_s, QDateTime::currentDateTime()}} << QString() << qint64(0)
                               << true;
    }

    void argumentosLleganAlNucleo()
    {
        QFETCH(QVariantMap, args);
        QFETCH(QString, path);
        QFETCH(qint64, key);
        QFETCH(bool, multiple);
        std::string metodo;
        canal::Argumentos leidos;
        CanalNucleo canal([&](const std::string &m, const canal::Args &a) -> std::optional<canal::Valor> {
            metodo = m;
            leidos = canal::leerArgumentos(a);
            return true;
        });
        QCOMPARE(canal.invocar(u"openPath"_s, args), QVariant(true));
        QCOMPARE(metodo, std::string("openPath"));
        QCOMPARE(QString::fromStdString(leidos.path), path);
        QCOMPARE(qint64(leidos.key), key);
        QCOMPARE(leidos.multiple, multiple);
    }

    void respuestasVuelvenComoVariant()
    {
        canal::Valor respuesta;
        CanalNucleo canal(
            [&](const std::string &, const canal::Args &) -> std::optional<canal::Valor> { return respuesta; });

        respuesta = canal::Mapa{{"sonando", true},
                                {"tipo", "video"},
                                {"navegador", canal::Lista{"Música", std::int64_t(3)}},
                                {"pico", 0.25},
                                {"grande", std::int64_t(1) << 40},
                                {"nada", canal::Valor{}}};
        const QVariant v = *canal.invocar(u"audioEstado"_s, {});
        QCOMPARE(v.typeId(), QMetaType::QVariantMap);
        const QVariantMap m = v.toMap();
        QCOMPARE(m.value(u"sonando"_s), QVariant(true));
        QCOMPARE(m.value(u"tipo"_s), QVariant(u"video"_s));
        QCOMPARE(m.value(u"navegador"_s).toList(), (QVariantList{u"Música"_s, 3}));
        QCOMPARE(m.value(u"navegador"_s).toList().at(1).typeId(), QMetaType::Int);
        QCOMPARE(m.value(u"pico"_s).toDouble(), 0.25);
        QCOMPARE(m.value(u"grande"_s).typeId(), QMetaType::LongLong);
        QCOMPARE(m.value(u"grande"_s).toLongLong(), qint64(1) << 40);
        QVERIFY(m.contains(u"nada"_s) && !m.value(u"nada"_s).isValid());

        respuesta = canal::Lista{};
        QCOMPARE(canal.invocar(u"pickFiles"_s, {})->toList(), QVariantList());
    }

    void metodoDesconocidoNoContesta()
    {
        CanalNucleo canal(
            [](const std::string &, const canal::Args &) -> std::optional<canal::Valor> { return std::nullopt; });
        QVERIFY(!canal.invocar(u"noExiste"_s, {}).has_value());
    }

    void idaYVuelta()
    {
        const QVariantMap original{{u"a"_s, QVariantList{true, 1, 2.5, u"ñ"_s, QVariantMap{{u"b"_s, u"c"_s}}}}};
        QCOMPARE(CanalNucleo::aVariant(CanalNucleo::aValor(original)), QVariant(original));
        QCOMPARE(CanalNucleo::aVariant(CanalNucleo::aValor(QStringList{u"x"_s, u"y"_s})),
                 QVariant(QVariantList{u"x"_s, u"y"_s}));
    }
};

QTEST_GUILESS_MAIN(TestCanalNucleo)
#include "test_canal_nucleo.moc"
