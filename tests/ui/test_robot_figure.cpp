#include "platform/preferencia_movimiento.h"
#include "robot/robot_figure.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtMath>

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
    void initTestCase()
    {
        // The machine's own desktop setting must not decide these tests.
        PreferenciaMovimiento::instancia().usarFuente([] { return std::optional(false); });
    }

    void init()
    {
        _engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The window first, as in the app: Qt 6.4 settles the scene graph's backend without
        // a lock, and the figure's pictures, decoded on the image thread, would otherwise
        // race the window for it (now and then the window got OpenGL, which offscreen fails).
        _ventana = std::make_unique<QQuickWindow>();
        _ventana->resize(200, 200);
        QQmlComponent componente(&_engine);
        componente.setData("import Moxel\nRobotFigure { size: 120 }", QUrl());
        _figura.reset(qobject_cast<QQuickItem *>(componente.create()));
        QVERIFY2(_figura, qPrintable(componente.errorString()));
        _figura->setParentItem(_ventana->contentItem());
    }
    void cleanup()
    {
        _figura.reset();
        _ventana.reset();
        PreferenciaMovimiento::instancia().usarFuente([] { return std::optional(false); });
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

    // A figure laid out later starts at size 0: its pictures wait for a size rather than
    // decode whole (an 840-pixel body for a 140-pixel figure).
    void sinTamanoNoDecodificaNada()
    {
        _figura->setProperty("size", 0);
        for (const char *nombre : {"cuerpoFigura", "caraFigura"})
            QVERIFY2(hijo(nombre)->property("source").toUrl().isEmpty(), nombre);
        _figura->setProperty("size", 120);
        QQuickItem *cuerpo = hijo("cuerpoFigura");
        QTRY_COMPARE(estado(cuerpo), kLista);
        QCOMPARE(cuerpo->property("sourceSize").toSize().width(), qCeil(cuerpo->width()));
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

    // The decorative loops (the halo's breath, the happy hop, the connecting pulse) run
    // only on screen in the active window and while the desktop allows motion.
    void bucles_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<bool>("reducido");
        QTest::addColumn<bool>("animan");
        QTest::newRow("shown and active") << "activa" << false << true;
        QTest::newRow("shown, another window active") << "inactiva" << false << false;
        QTest::newRow("minimised") << "minimizada" << false << false;
        QTest::newRow("hidden") << "oculta" << false << false;
        QTest::newRow("reduced motion, shown and active") << "activa" << true << false;
    }
    void bucles()
    {
        QFETCH(QString, ventana);
        QFETCH(bool, reducido);
        QFETCH(bool, animan);
        PreferenciaMovimiento::instancia().usarFuente([reducido] { return std::optional(reducido); });
        _figura->setProperty("mood", QStringLiteral("happy"));
        _figura->setProperty("pulsando", true);

        // Another window takes the focus in the "inactiva" case.
        QQuickWindow otra;
        otra.resize(50, 50);
        _ventana->show();
        _ventana->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_ventana.get()));
        if (ventana == u"inactiva") {
            otra.show();
            otra.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&otra));
            QTRY_VERIFY(!_ventana->isActive());
        } else if (ventana == u"minimizada") {
            _ventana->showMinimized();
        } else if (ventana == u"oculta") {
            _ventana->hide();
        }

        auto *modelo = _figura->findChild<RobotFigureModel *>();
        QVERIFY(modelo);
        QTRY_COMPARE(_figura->property("animar").toBool(), animan);
        QCOMPARE(modelo->haloEnMarcha(), animan);
        for (const char *bucle : {"saltoFigura", "pulsoFigura"}) {
            QObject *animacion = _figura->findChild<QObject *>(QLatin1String(bucle));
            QVERIFY2(animacion, bucle);
            QVERIFY2(animacion->property("running").toBool() == animan, bucle);
        }
    }

    // Coming back to the front starts them again; the desktop asking for less motion
    // while they run stops them at once.
    void vuelvenYParan()
    {
        _ventana->show();
        _ventana->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_ventana.get()));
        _ventana->hide();
        QTRY_VERIFY(!_figura->property("animar").toBool());
        _ventana->show();
        _ventana->requestActivate();
        QTRY_VERIFY(_figura->property("animar").toBool());

        bool reducido = true;
        PreferenciaMovimiento::instancia().usarFuente([&reducido] { return std::optional(reducido); });
        QVERIFY(!_figura->property("animar").toBool());
        QVERIFY(!_figura->findChild<RobotFigureModel *>()->haloEnMarcha());
        reducido = false;
        PreferenciaMovimiento::instancia().releer();
        QVERIFY(_figura->property("animar").toBool());
    }
};

QTEST_MAIN(TestRobotFigureQml)
#include "test_robot_figure.moc"
