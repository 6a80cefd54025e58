#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

// The real RobotFigure, offscreen: which pictures it ends up showing.
class TestRobotFigureQml : public QObject
{
    Q_OBJECT

    QQmlEngine _engine;
    std::unique_ptr<QQuickWindow> _ventana;
    std::unique_ptr<QQuickItem> _figura;

    static QString url(const char *asset) { return QStringLiteral("qrc:/qt/qml/Moxel/") + QLatin1String(asset); }

    QQuickItem *hijo(const char *nombre) const { return _figura->findChild<QQuickItem *>(QLatin1String(nombre)); }
    static int estado(QQuickItem *imagen) { return imagen->property("status").toInt(); }
    static constexpr int kLista = 1; // Image.Ready

private Q_SLOTS:
    void init()
    {
        _engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent componente(&_engine);
        componente.setData("import Moxel\nRobotFigure { size: 120 }", QUrl());
        _figura.reset(qobject_cast<QQuickItem *>(componente.create()));
        QVERIFY2(_figura, qPrintable(componente.errorString()));
        _ventana = std::make_unique<QQuickWindow>();
        _ventana->resize(200, 200);
        _figura->setParentItem(_ventana->contentItem());
    }
    void cleanup()
    {
        _figura.reset();
        _ventana.reset();
    }

    void colorConSuCuerpo()
    {
        _figura->setProperty("colorName", QStringLiteral("rosa"));
        QQuickItem *cuerpo = hijo("cuerpoFigura");
        QVERIFY(cuerpo);
        QTRY_COMPARE(estado(cuerpo), kLista);
        QCOMPARE(cuerpo->property("source").toUrl().toString(), url("assets/robot/cuerpo-rosa.webp"));
    }

    void colorSinCuerpoCaeAlNegro()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cuerpo-verde\\.webp")));
        _figura->setProperty("colorName", QStringLiteral("verde"));
        QQuickItem *cuerpo = hijo("cuerpoFigura");
        QTRY_COMPARE(estado(cuerpo), kLista);
        QCOMPARE(cuerpo->property("source").toUrl().toString(), url("assets/robot/cuerpo.webp"));

        // A later colour that has a picture shows it again.
        _figura->setProperty("colorName", QStringLiteral("azul"));
        QTRY_COMPARE(cuerpo->property("source").toUrl().toString(), url("assets/robot/cuerpo-azul.webp"));
        QTRY_COMPARE(estado(cuerpo), kLista);
    }

    void caraPorAnimo_data()
    {
        QTest::addColumn<QString>("mood");
        QTest::addColumn<QString>("asset");
        QTest::newRow("content") << "content"
                                 << "assets/robot/caras/feliz.png";
        QTest::newRow("love") << "love"
                              << "assets/robot/caras/carino.png";
        QTest::newRow("sleepy") << "sleepy"
                                << "assets/robot/caras/dormido.png";
        QTest::newRow("angry") << "angry"
                               << "assets/robot/caras/neutral.png";
    }
    void caraPorAnimo()
    {
        QFETCH(QString, mood);
        QFETCH(QString, asset);
        _figura->setProperty("mood", mood);
        QQuickItem *cara = hijo("caraFigura");
        QVERIFY(cara);
        QTRY_COMPARE(estado(cara), kLista);
        QCOMPARE(cara->property("source").toUrl().toString(), url(asset.toLatin1().constData()));
    }

    // Leaving "happy" brings the body back to rest instead of leaving it in the air.
    void alDejarDeEstarFelizVuelveAlSuelo()
    {
        _figura->setProperty("mood", QStringLiteral("happy"));
        _figura->setProperty("salto", 6.0); // as if caught mid-hop
        _figura->setProperty("mood", QStringLiteral("neutral"));
        QTRY_COMPARE(_figura->property("salto").toDouble(), 0.0);
    }
};

QTEST_MAIN(TestRobotFigureQml)
#include "test_robot_figure.moc"
