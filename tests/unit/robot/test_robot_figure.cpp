/*
 * Checks the figure's asset paths, measures, halo, hop and blurred disc against tables of expected
 * values, then loads the named pictures from the resources and finally reads the same results
 * through RobotFigureModel. The robot_figure functions return paths relative to the QML module, so
 * the image test puts ":/qt/qml/Moxel/" in front, while the model hands out the matching "qrc:"
 * URLs. The motions take a phase in which 1.0 is a full cycle, and phases past 1 wrap around.
 */
#include "robot/robot_figure.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <algorithm>
#include <cmath>

// The robot figure's pictures by colour and mood, its measures and its two motions.
class TestRobotFigure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The colour becomes part of a file name, so only plain words and hyphens are let through.
    // "negro" and an empty colour give the picture without a suffix, and so does a name holding a
    // slash, a dot or a space.
    void cuerpo_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("asset");
        QTest::newRow("black") << "negro"
                               << "assets/robot/cuerpo.webp";
        QTest::newRow("pink") << "rosa"
                              << "assets/robot/cuerpo-rosa.webp";
        QTest::newRow("white") << "blanco"
                               << "assets/robot/cuerpo-blanco.webp";
        // No picture of its own: the figure falls back when loading fails.
        QTest::newRow("unknown colour") << "verde"
                                        << "assets/robot/cuerpo-verde.webp";
        QTest::newRow("two words") << "azul-cielo"
                                   << "assets/robot/cuerpo-azul-cielo.webp";
        QTest::newRow("empty") << ""
                               << "assets/robot/cuerpo.webp";
        QTest::newRow("a path") << "../icons/candado"
                                << "assets/robot/cuerpo.webp";
        QTest::newRow("a dot") << "rosa.png"
                               << "assets/robot/cuerpo.webp";
        QTest::newRow("a space") << "rosa claro"
                                 << "assets/robot/cuerpo.webp";
    }
    void cuerpo()
    {
        QFETCH(QString, color);
        QFETCH(QString, asset);
        QCOMPARE(robot_figure::cuerpo(color), asset);
    }

    void cara_data()
    {
        QTest::addColumn<QString>("mood");
        QTest::addColumn<QString>("asset");
        QTest::newRow("happy") << "happy"
                               << "assets/robot/caras/feliz.png";
        QTest::newRow("content") << "content"
                                 << "assets/robot/caras/feliz.png";
        QTest::newRow("love") << "love"
                              << "assets/robot/caras/carino.png";
        QTest::newRow("sleepy") << "sleepy"
                                << "assets/robot/caras/dormido.png";
        QTest::newRow("neutral") << "neutral"
                                 << "assets/robot/caras/neutral.png";
        // Sad and cry have no face of their own and share the neutral one with unknown words, so a
        // mood without a picture still shows a face.
        QTest::newRow("sad") << "sad"
                             << "assets/robot/caras/neutral.png";
        QTest::newRow("cry") << "cry"
                             << "assets/robot/caras/neutral.png";
        QTest::newRow("unknown") << "eufórico"
                                 << "assets/robot/caras/neutral.png";
    }
    void cara()
    {
        QFETCH(QString, mood);
        QFETCH(QString, asset);
        QCOMPARE(robot_figure::cara(mood), asset);
    }

    // Every picture the tables name is in the module and decodes (the webp bodies need
    // Qt's image-formats plug-in at run time).
    void lasImagenesCargan()
    {
        const QStringList nombres = {
            robot_figure::cuerpo(QStringLiteral("negro")),  robot_figure::cuerpo(QStringLiteral("blanco")),
            robot_figure::cuerpo(QStringLiteral("rosa")),   robot_figure::cuerpo(QStringLiteral("azul")),
            robot_figure::cuerpo(QStringLiteral("dorado")), robot_figure::cara(QStringLiteral("happy")),
            robot_figure::cara(QStringLiteral("love")),     robot_figure::cara(QStringLiteral("sleepy")),
            robot_figure::cara(QStringLiteral("neutral")),  QStringLiteral("assets/robot/pasto.png"),
        };
        for (const QString &nombre : nombres) {
            const QImage imagen(QStringLiteral(":/qt/qml/Moxel/") + nombre);
            QVERIFY2(!imagen.isNull(), qPrintable(nombre));
            // Without an alpha channel a picture would hide what lies behind it under an opaque
            // rectangle.
            QVERIFY2(imagen.hasAlphaChannel(), qPrintable(nombre));
        }
        // The body's proportions in geometria() follow from this picture: at size 120 the width is
        // 103.2 and the height 103.2 × 812 / 840 = 99.76. A picture of another shape would be
        // stretched.
        QCOMPARE(QImage(QStringLiteral(":/qt/qml/Moxel/assets/robot/cuerpo.webp")).size(), QSize(840, 812));
        // A colour without a picture must fail to load, since that failure is what triggers the
        // fallback.
        QCOMPARE(QImage(QStringLiteral(":/qt/qml/Moxel/assets/robot/cuerpo-verde.webp")).isNull(), true);

        QImageReader icono(QStringLiteral(":/qt/qml/Moxel/assets/windows/bandeja.ico"));
        QList<int> lados;
        // The icon file holds several images. Reading comes before jumping, so the first one is
        // not skipped, and the loop ends when there is no next image.
        do {
            lados << icono.read().width();
        } while (icono.jumpToNextImage());
        // Only the set of sizes matters, not their order in the file.
        std::sort(lados.begin(), lados.end());
        QCOMPARE(lados, QList<int>({16, 32, 48}));
    }

    // All measures grow in proportion to the size: 165 / 120 = 1.375, and 103.2 × 1.375 = 141.9.
    // The face's diameter is 0.45 of the size, so 120 gives 54.
    void geometria_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("anchoCuerpo");
        QTest::addColumn<double>("altoCuerpo");
        QTest::addColumn<double>("caraDiametro");
        QTest::addColumn<double>("caraCentroX"); // from the body's left edge
        QTest::addColumn<double>("caraCentroY"); // from the body's top
        // The sidebar's two heights and the recommendation cards' size.
        QTest::newRow("120") << 120.0 << 103.2 << 99.76 << 54.0 << 51.3429 << 51.5941;
        QTest::newRow("165") << 165.0 << 141.9 << 137.17 << 74.25 << 70.5964 << 70.9419;
        QTest::newRow("72") << 72.0 << 61.92 << 59.856 << 32.4 << 30.8057 << 30.9565;
    }
    void geometria()
    {
        QFETCH(double, size);
        QFETCH(double, anchoCuerpo);
        QFETCH(double, altoCuerpo);
        QFETCH(double, caraDiametro);
        QFETCH(double, caraCentroX);
        QFETCH(double, caraCentroY);
        const auto g = robot_figure::geometria(size);
        // The expected centres are rounded to four decimals, so an exact comparison would fail.
        const auto cerca = [](double a, double b) { return std::abs(a - b) < 1e-3; };
        QVERIFY(cerca(g.anchoCuerpo, anchoCuerpo));
        QVERIFY(cerca(g.altoCuerpo, altoCuerpo));
        QVERIFY(cerca(g.caraDiametro, caraDiametro));
        // caraX is the face's left edge, measured from the body; adding half the diameter gives
        // its centre. At size 120 that is 24.3429 + 27 = 51.3429.
        QVERIFY(cerca(g.caraX + g.caraDiametro / 2, caraCentroX));
        QVERIFY(cerca(g.caraY + g.caraDiametro / 2, caraCentroY));
        // Centred; the body 0.15 × size above the bottom; the shadow 0.6 × 0.08 at 0.05;
        // the grass 0.8 wide along the bottom.
        QVERIFY(cerca(g.cuerpoX * 2 + g.anchoCuerpo, size));
        // At size 120 the body ends at 102, so it starts at 102 - 99.76 = 2.24, just inside the
        // square.
        QVERIFY(cerca(g.cuerpoY + g.altoCuerpo, 0.85 * size));
        QVERIFY(cerca(g.anchoSombra, 0.6 * size));
        QVERIFY(cerca(g.altoSombra, 0.08 * size));
        QVERIFY(cerca(g.sombraY + g.altoSombra, 0.95 * size));
        QVERIFY(cerca(g.sombraX * 2 + g.anchoSombra, size));
        QVERIFY(cerca(g.anchoPasto, 0.8 * size));
        QVERIFY(cerca(g.pastoY + g.altoPasto, size));
        QVERIFY(cerca(g.pastoX * 2 + g.anchoPasto, size));
        // The figure fits its square at rest.
        QVERIFY(g.cuerpoY >= 0);
    }

    // Both values follow one sine wave: opacity 0.17 ± 0.07 and blur 37 ± 7. They peak together at
    // a quarter of the period and are lowest at three quarters.
    void halo_data()
    {
        QTest::addColumn<double>("fase");
        QTest::addColumn<double>("opacidad");
        QTest::addColumn<double>("desenfoque");
        QTest::newRow("start") << 0.0 << 0.17 << 37.0;
        QTest::newRow("brightest") << 0.25 << 0.24 << 44.0;
        QTest::newRow("half") << 0.5 << 0.17 << 37.0;
        QTest::newRow("faintest") << 0.75 << 0.10 << 30.0;
        QTest::newRow("next period") << 1.25 << 0.24 << 44.0;
    }
    void halo()
    {
        QFETCH(double, fase);
        QFETCH(double, opacidad);
        QFETCH(double, desenfoque);
        const auto h = robot_figure::halo(fase);
        QVERIFY(std::abs(h.opacidad - opacidad) < 1e-9);
        QVERIFY(std::abs(h.desenfoque - desenfoque) < 1e-9);
        // The two cross-faded glows add up to the halo's opacity.
        const QVariantMap capas = RobotFigureModel::halo(fase);
        const double suave = capas.value(QStringLiteral("opacidadSuave")).toDouble();
        const double amplia = capas.value(QStringLiteral("opacidadAmplia")).toDouble();
        QVERIFY(std::abs(suave + amplia - opacidad) < 1e-9);
        // The wide glow's share grows with the blur. At phase 0 it is (37 - 30) / 14 = 0.5, so
        // each glow has 0.085; at 0.25 the wide one carries all 0.24, and at 0.75 the soft one
        // carries all 0.10.
        QVERIFY(std::abs(amplia / opacidad - (desenfoque - 30) / 14) < 1e-9);
    }

    // The hop fills the first 0.30 of the cycle and the rest is a pause. Height is a parabola with
    // its top of 10 at 0.15: a quarter of the way up it is 10 × (1 - 0.75²) = 4.375, and a quarter
    // of the way down 10 × (1 - 0.25²) = 9.375.
    void salto_data()
    {
        QTest::addColumn<double>("fase");
        QTest::addColumn<double>("altura");
        QTest::newRow("rest") << 0.0 << 0.0;
        QTest::newRow("rising, quick at first") << 0.0375 << 4.375;
        QTest::newRow("rising, halfway") << 0.075 << 7.5;
        QTest::newRow("top") << 0.15 << 10.0;
        QTest::newRow("falling, slow at first") << 0.1875 << 9.375;
        QTest::newRow("landed") << 0.30 << 0.0;
        QTest::newRow("resting") << 0.65 << 0.0;
        QTest::newRow("next cycle") << 1.075 << 7.5;
    }
    void salto()
    {
        QFETCH(double, fase);
        QFETCH(double, altura);
        QVERIFY2(std::abs(robot_figure::salto(fase) - altura) < 1e-9,
                 qPrintable(QString::number(robot_figure::salto(fase))));
    }

    void brilloDelHalo()
    {
        using robot_figure::brilloDisco;
        // At the centre the blurred disc has a closed form: 1 − exp(−R²/2σ²).
        for (double s : {5.0, 18.0, 26.0}) {
            // The arguments are distance from the centre, radius and sigma. For sigma 26 the
            // expected value is about 0.843; for sigma 5 it is practically 1.
            const double esperado = 1 - std::exp(-(50.0 * 50.0) / (2 * s * s));
            QVERIFY2(std::abs(brilloDisco(0, 50, s) - esperado) < 1e-4, qPrintable(QString::number(s)));
        }
        // The edge is curved, so slightly less than half of the blur falls on the disc; hence the
        // wide tolerance.
        QVERIFY(std::abs(brilloDisco(50, 50, 2) - 0.5) < 0.02); // a sharp disc's edge: half
        QVERIFY(brilloDisco(50 + 3 * 18, 50, 18) < 0.01); // three sigmas out: gone
        // With sigma 0 the formula would divide by zero, so the disc has to be a plain step: 1
        // inside the radius, 0 outside.
        QCOMPARE(brilloDisco(49, 50, 0), 1.0);
        QCOMPARE(brilloDisco(51, 50, 0), 0.0);
    }

    void modelo()
    {
        RobotFigureModel m;
        m.setColorName(QStringLiteral("rosa"));
        m.setMood(QStringLiteral("content"));
        QCOMPARE(m.cuerpo(), QUrl(QStringLiteral("qrc:/qt/qml/Moxel/assets/robot/cuerpo-rosa.webp")));
        QCOMPARE(m.cara(), QUrl(QStringLiteral("qrc:/qt/qml/Moxel/assets/robot/caras/feliz.png")));
        QCOMPARE(m.feliz(), false); // content shares the happy face but does not hop
        m.setMood(QStringLiteral("happy"));
        QCOMPARE(m.feliz(), true);
        m.setSize(120);
        QCOMPARE(m.medidas().value(QStringLiteral("caraDiametro")).toDouble(), 54.0);
    }
};

// Unlike the guiless tests, this one starts a GUI application.
QTEST_MAIN(TestRobotFigure)
#include "test_robot_figure.moc"
