#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The list used inside pages that scroll: a short one is part of the page, a long one
// stops at most of the window's height, scrolls on its own and builds only the rows in
// sight.
class TestListaAcotada : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(u"qrc:/qt/qml"_s); }

    void filasEnPantalla_data()
    {
        QTest::addColumn<int>("filas");
        QTest::addColumn<qreal>("alto");
        QTest::addColumn<bool>("propia"); // scrolls on its own
        QTest::newRow("three") << 3 << qreal(3 * 40 + 2 * 10) << false;
        QTest::newRow("as many as fit") << 12 << qreal(12 * 40 + 11 * 10) << false;
        QTest::newRow("5000") << 5000 << qreal(1000 * 0.65) << true;
    }

    void filasEnPantalla()
    {
        QFETCH(int, filas);
        QQmlComponent componente(&m_engine);
        componente.setData(R"(
            import QtQuick
            import Moxel
            Window {
                id: ventana
                property alias lista: lista
                property int creadas: 0
                width: 600; height: 1000; visible: true
                ListaAcotada {
                    id: lista
                    width: 500
                    spacing: 10
                    delegate: Rectangle {
                        required property int index
                        width: 500; height: 40
                        Component.onCompleted: ventana.creadas++
                    }
                }
            })",
                           QUrl());
        std::unique_ptr<QObject> ventana(componente.create());
        QVERIFY2(ventana, qPrintable(componente.errorString()));
        auto *lista = ventana->property("lista").value<QQuickItem *>();
        lista->setProperty("model", filas);
        QTRY_COMPARE(lista->property("count").toInt(), filas);
        QFETCH(qreal, alto);
        QTRY_COMPARE(lista->height(), alto);
        QTEST(lista->property("interactive").toBool(), "propia");
        // Rows are built at the next polish, for what is in sight.
        QTRY_VERIFY2(ventana->property("creadas").toInt() >= std::min(filas, 12),
                     qPrintable(ventana->property("creadas").toString()));
        QVERIFY(ventana->property("creadas").toInt() <= std::min(filas, 40));
    }
};

QTEST_MAIN(TestListaAcotada)
#include "test_lista_acotada.moc"
