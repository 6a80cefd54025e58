/*
 * Drives the Ideas and Correo screens through the app's normal start-up and checks what a user
 * would read on them. One linked service is built before the first test and shared by both, so an
 * idea or a notice changed in one test can still be there in the next. Each test opens its window
 * with mostrar(), acts on QML objects found by name, and reads the result back as the list of
 * visible texts. A second notices client, separate from the window, serves only to look up ids.
 */
#include "core/arranque.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "mail/avisos_correo_service.h"
#include "robot/moxel_controller.h"

#include "app_de_ana.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

// The QML module is linked statically; without this import its plugin would not be registered in
// the test program.
Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The Ideas and Correo screens, the idea sheet, the edit dialog and the arrival pop-up,
// offscreen against the real service with Ana's demo data.
class TestCorreoIdeas : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnaVinculada> _ana;
    std::unique_ptr<MoxelController> _controller;
    // Built on a raw pointer to _controller, which in turn points at the preferences inside _ana,
    // so the three must go in the reverse of this order.
    std::unique_ptr<AvisosCorreoService> _avisos;
    QString _token;

    AppDeAna _app;

    // The real start-up, linked to Ana's robot, showing `seccion` in the view `vista`.
    QQuickWindow *mostrar(const char *seccion, const char *vista)
    {
        return _app.abrir(*_ana, _token, QString::fromUtf8(seccion), QString::fromUtf8(vista));
    }
    // The id of the first notice whose value is exactly `valor`, or 0 when there is none.
    int idAviso(const char *valor)
    {
        // The list read below is filled by this request, so it has to finish first; the event loop
        // keeps running meanwhile.
        QCoro::waitFor(_avisos->fetchCorreoAvisos());
        for (const CorreoAviso &a : _avisos->correoAvisos())
            if (a.valor == QLatin1String(valor))
                return a.id;
        return 0;
    }
    // Visible texts under `raiz`, delegates included (they have no QObject parent).
    static QStringList textos(QQuickItem *raiz)
    {
        QStringList t;
        // A hidden item ends the walk for its whole branch, so texts on closed pages or sheets are
        // not reported.
        if (!raiz || !raiz->isVisible())
            return t;
        // The class name must match exactly: an item of a type derived from QQuickText is not
        // listed, though its children are still visited.
        if (raiz->metaObject()->className() == QByteArray("QQuickText"))
            t << raiz->property("text").toString();
        const auto hijos = raiz->childItems();
        for (QQuickItem *i : hijos)
            t += textos(i);
        return t;
    }
    static QStringList textos(QQuickWindow *w) { return textos(w->contentItem()); }
    // Searched among the application's top-level windows because the pop-up is not a child of the
    // main one; null until it has been created.
    static QQuickWindow *ventanaDelPopup()
    {
        const auto ventanas = QGuiApplication::topLevelWindows();
        for (QWindow *w : ventanas)
            if (w->objectName() == QLatin1String("correoPopup"))
                return qobject_cast<QQuickWindow *>(w);
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _ana = std::make_unique<AnaVinculada>();
        QVERIFY(_ana->listo());
        _controller = std::make_unique<MoxelController>(nullptr, &_ana->prefs);
        _avisos = std::make_unique<AvisosCorreoService>(_controller.get());
        _token = _ana->vinculo.cabecera();
    }
    void cleanupTestCase()
    {
        // The window goes first, since it was opened on _ana; then each object before the one it
        // points to.
        _app.cerrar();
        _avisos.reset();
        _controller.reset();
        _ana.reset();
    }

    void ideasPorDiaYNuevaIdea()
    {
        // Qt 6.4 logs this when it cannot make the list's header and footer.
        QTest::failOnWarning(QRegularExpression(u"Component is not ready"_s));
        QQuickWindow *ventana = mostrar("Ideas", "nueva");
        QVERIFY(ventana);
        // The first start announces the unseen arrival in a window of its own.
        QTRY_VERIFY(ventanaDelPopup() && ventanaDelPopup()->isVisible());
        QQuickWindow *popup = ventanaDelPopup();
        QVERIFY(!popup->transientParent());
        // contains() compares whole strings, so the label must read exactly this, not merely
        // include it.
        QVERIFY(textos(popup).contains(u"Fotos del paseo"_s));
        QVERIFY(textos(popup).contains(u"Llegó un correo que esperabas"_s));
        // Emits the button's signal directly, so its handler runs without a mouse event or a
        // position on screen.
        QMetaObject::invokeMethod(popup->findChild<QObject *>(u"cerrarPopup"_s), "clicked");
        QTRY_VERIFY(!popup->isVisible());

        QTRY_VERIFY(textos(ventana).contains(u"Regalarle a mamá un libro de cocina para su cumpleaños"_s));
        QVERIFY(textos(ventana).contains(u"Hoy"_s));
        QVERIFY(textos(ventana).contains(u"Ayer"_s));
        QVERIFY(textos(ventana).contains(u"＋  Escribir una idea"_s));

        QObject *hoja = ventana->findChild<QObject *>(u"nuevaIdeaSheet"_s);
        QVERIFY(hoja);
        QTRY_VERIFY(hoja->property("opened").toBool());
        QObject *campo = hoja->findChild<QObject *>(u"campoIdea"_s);
        campo->setProperty("text", QString(450, u'a'));
        // 450 letters were put in and 400 remain: the field itself cuts the text.
        QCOMPARE(campo->property("length").toInt(), 400);
        campo->setProperty("text", u"   "_s);
        QMetaObject::invokeMethod(hoja, "confirmar");
        QVERIFY(hoja->property("visible").toBool()); // blank: stays open, sends nothing
        // Two blanks before and one after; the exact match below passes only if they are trimmed
        // before the idea is shown.
        campo->setProperty("text", u"  comprar semillas de albahaca "_s);
        QMetaObject::invokeMethod(hoja, "confirmar");
        QTRY_VERIFY(!hoja->property("visible").toBool());
        QTRY_VERIFY(textos(ventana).contains(u"comprar semillas de albahaca"_s));
    }

    void correoYDialogo()
    {
        QQuickWindow *ventana = mostrar("Correo", "editar");
        QVERIFY(ventana);
        QObject *dialogo = nullptr;
        // The assignment is intended: the search is repeated until the dialog exists, and the
        // pointer is kept for the rest of the test.
        QTRY_VERIFY((dialogo = ventana->findChild<QObject *>(u"editarAviso"_s)));
        // Asked for with the section, the editor waits for the notices and takes the first.
        QTRY_VERIFY(dialogo->property("opened").toBool());
        QVERIFY(dialogo->property("idAviso").toInt() > 0);
        QMetaObject::invokeMethod(dialogo, "reject");
        QTRY_VERIFY(textos(ventana).contains(u"2 avisos activos"_s));
        const QStringList t = textos(ventana);
        QVERIFY(t.contains(u"De Juan Perez"_s));
        QVERIFY(t.contains(u"Terminados esta semana"_s));
        QVERIFY(t.contains(u"Fotos del paseo"_s));
        // Unlike contains(), filter() matches part of a text, so exactly one visible text may
        // include " de 3".
        QVERIFY(t.filter(u" de 3"_s).size() == 1);
        // Side by side from 1100 px of window, as a 1280 px laptop has: the section
        // itself is narrower by the sidebar.
        QObject *tarjetas = ventana->findChild<QObject *>(u"tarjetasCorreo"_s);
        QVERIFY(tarjetas);
        QCOMPARE(ventana->width(), 1280);
        QCOMPARE(tarjetas->property("columns").toInt(), 2);
        ventana->setWidth(1000);
        // 1000 is under the 1100 limit, so the two columns become one; the layout may follow the
        // resize late, hence the wait. The width is then put back for the steps below.
        QTRY_COMPARE(tarjetas->property("columns").toInt(), 1);
        ventana->setWidth(1280);

        // The argument types must match those of editar(), or the call does nothing but log a
        // warning; the wait for `opened` is what shows it got through.
        QMetaObject::invokeMethod(dialogo, "editar", Q_ARG(int, idAviso("factura de la luz")),
                                  Q_ARG(QString, u"asunto"_s), Q_ARG(QString, u"factura de la luz"_s));
        QTRY_VERIFY(dialogo->property("opened").toBool());
        QCOMPARE(dialogo->property("tipo").toString(), u"asunto"_s);
        QObject *campo = dialogo->findChild<QObject *>(u"campoAviso"_s);
        QCOMPARE(campo->property("placeholderText").toString(), u"Palabras del asunto"_s);
        campo->setProperty("text", u"factura del agua"_s);
        QMetaObject::invokeMethod(dialogo, "accept");
        // The new wording has to reach the card behind the dialog, not just the field.
        QTRY_VERIFY(textos(ventana).contains(u"Asunto «factura del agua»"_s));
    }
};

// The application object is created before the test object and its members, and the slots run in
// the order they are declared.
QTEST_MAIN(TestCorreoIdeas)
#include "test_correo_ideas.moc"
