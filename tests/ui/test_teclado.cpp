#include "core/arranque.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"

#include "app_de_ana.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The focus rules that need no accessibility bus: a sheet takes the focus as it opens and
// keeps Tab inside it, Escape closes it and gives the focus back to the button that
// opened it, and Ctrl+N opens each section's editor. The real start-up, offscreen, linked
// to Ana's demo robot.
class TestTeclado : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnaVinculada> _ana;
    QString _token;
    AppDeAna _app;

    QQuickWindow *mostrar(const QString &seccion)
    {
        QQuickWindow *ventana = _app.abrir(*_ana, _token, seccion);
        if (!ventana)
            return nullptr;
        // Shortcuts fire only in the window that has the keyboard.
        ventana->requestActivate();
        if (!QTest::qWaitForWindowActive(ventana))
            return nullptr;
        return ventana;
    }

    template<typename T = QObject>
    static T *buscar(QQuickWindow *ventana, const QString &nombre)
    {
        return ventana->findChild<T *>(nombre);
    }
    // A popup's own item (the one in the window's overlay), through its content.
    static QQuickItem *itemDeHoja(QObject *hoja)
    {
        auto *contenido = hoja->property("contentItem").value<QQuickItem *>();
        return contenido ? contenido->parentItem() : nullptr;
    }
    static bool dentro(QQuickItem *item, QQuickItem *raiz)
    {
        for (QQuickItem *i = item; i; i = i->parentItem())
            if (i == raiz)
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _ana = std::make_unique<AnaVinculada>();
        QVERIFY(_ana->listo());
        _token = _ana->vinculo.cabecera();
    }
    void cleanupTestCase()
    {
        _app.cerrar();
        _ana.reset();
    }

    void hojaAtrapaYDevuelveElFoco_data()
    {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("abridor");
        QTest::addColumn<QString>("hoja");
        QTest::addColumn<QString>("primerCampo");
        QTest::newRow("Finanzas") << u"Finanzas"_s << u"anotar"_s << u"movSheet"_s << u"montoSheet"_s;
        QTest::newRow("Archivos") << u"Archivos"_s << u"botonNuevo"_s << u"menuNuevo"_s << QString();
        QTest::newRow("Planner") << u"Planner"_s << u"botonCrear"_s << u"editorRecordatorio"_s << u"campoTitulo"_s;
    }
    void hojaAtrapaYDevuelveElFoco()
    {
        QFETCH(QString, seccion);
        QFETCH(QString, abridor);
        QFETCH(QString, hoja);
        QFETCH(QString, primerCampo);
        QQuickWindow *ventana = mostrar(seccion);
        QVERIFY(ventana);
        QQuickItem *boton = nullptr;
        QTRY_VERIFY((boton = buscar<QQuickItem>(ventana, abridor)) && boton->isVisible() && boton->isEnabled());
        QObject *sheet = buscar(ventana, hoja);
        QVERIFY(sheet);

        // Space on the focused button opens the sheet, which takes the focus.
        // The mail pop-up of the first start may take the keyboard for a moment: the press
        // is made again while the button has lost the keyboard and the sheet is still shut.
        const auto pulsar = [&] {
            if (sheet->property("opened").toBool() || sheet->property("visible").toBool())
                return true;
            ventana->requestActivate();
            boton->forceActiveFocus(Qt::TabFocusReason);
            if (ventana->activeFocusItem() == boton)
                QTest::keyClick(ventana, Qt::Key_Space);
            return false;
        };
        QTRY_VERIFY(pulsar());
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem *itemHoja = itemDeHoja(sheet);
        QVERIFY(itemHoja);
        QTRY_VERIFY(dentro(ventana->activeFocusItem(), itemHoja));
        if (!primerCampo.isEmpty())
            QCOMPARE(ventana->activeFocusItem()->objectName(), primerCampo);

        // Tab and Shift+Tab go round the sheet's controls and never leave it.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(ventana, Qt::Key_Tab, i % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(dentro(ventana->activeFocusItem(), itemHoja),
                     qPrintable(u"Tab salió de la hoja hacia "_s
                                + (ventana->activeFocusItem() ? ventana->activeFocusItem()->objectName() : u"nada"_s)));
        }

        // Escape closes it, and the button that opened it has the focus again.
        QTest::keyClick(ventana, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTRY_COMPARE(ventana->activeFocusItem(), boton);
    }

    void ctrlNAbreElEditor_data()
    {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("hoja");
        QTest::newRow("Planner") << u"Planner"_s << u"editorRecordatorio"_s;
        QTest::newRow("Finanzas") << u"Finanzas"_s << u"movSheet"_s;
        QTest::newRow("Archivos") << u"Archivos"_s << u"menuNuevo"_s;
        QTest::newRow("Ideas") << u"Ideas"_s << u"nuevaIdeaSheet"_s;
    }
    void ctrlNAbreElEditor()
    {
        QFETCH(QString, seccion);
        QFETCH(QString, hoja);
        QQuickWindow *ventana = mostrar(seccion);
        QVERIFY(ventana);
        QObject *sheet = nullptr;
        QTRY_VERIFY((sheet = buscar(ventana, hoja)));
        QVERIFY(!sheet->property("visible").toBool());
        QTest::keyClick(ventana, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTRY_VERIFY(dentro(ventana->activeFocusItem(), itemDeHoja(sheet)));
    }

    void ctrlFLlevaAlBuscador_data()
    {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("campo");
        QTest::newRow("Archivos") << u"Archivos"_s << u"archivosBuscar"_s;
        QTest::newRow("Moxel Store") << u"Moxel Store"_s << u"buscadorTienda"_s;
    }
    void ctrlFLlevaAlBuscador()
    {
        QFETCH(QString, seccion);
        QFETCH(QString, campo);
        QQuickWindow *ventana = mostrar(seccion);
        QVERIFY(ventana);
        QTRY_VERIFY(buscar(ventana, campo));
        QTest::keyClick(ventana, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(ventana->activeFocusItem() && ventana->activeFocusItem()->objectName() == campo);
    }
};

QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
