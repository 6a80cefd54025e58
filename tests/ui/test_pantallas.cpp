/*
 * Starts the application with arranque::iniciar and drives it by the object names of its QML
 * items. The first test points the service address at a local fake, then goes from the
 * configuration screen through linking to the connecting screen, filling in properties and
 * emitting clicked signals, and ends by checking that the token the fake handed out is held by
 * Vinculo. The second starts minimised and records whether the window was visible at any moment.
 * The static helpers look up items and visible texts on whichever screen is current.
 */
#include "core/arranque.h"
#include "link/vinculo.h"

#include "entorno_prueba.h"
#include "servidor_falso.h"

#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Pulls the statically linked QML plugin into the test binary; with no reference to it, the
// module's types could be missing at run time.
Q_IMPORT_QML_PLUGIN(MoxelPlugin)

// The real screens, loaded offscreen through the real start-up, against a fake service.
class TestPantallas : public QObject
{
    Q_OBJECT

    static QObject *buscar(QQmlApplicationEngine &engine, const char *nombre)
    {
        const auto raices = engine.rootObjects();
        for (QObject *raiz : raices) {
            const auto hallados = raiz->findChildren<QObject *>(QString::fromLatin1(nombre));
            for (QObject *o : hallados) {
                // StackView keeps the outgoing screen while it fades out.
                auto *item = qobject_cast<QQuickItem *>(o);
                // An item counts only while it and its ancestors are visible; a match that is not
                // an item has no visibility and is returned at once.
                if (!item || item->isVisible())
                    return o;
            }
        }
        return nullptr;
    }
    static QString texto(QQmlApplicationEngine &engine, const char *nombre)
    {
        QObject *o = buscar(engine, nombre);
        // A missing object reads as an empty string, so QTRY_COMPARE can go on polling until the
        // screen that holds it arrives.
        return o ? o->property("text").toString() : QString();
    }
    static QStringList textos(QObject *raiz)
    {
        QStringList t;
        const auto hijos = raiz->findChildren<QQuickItem *>();
        for (QQuickItem *i : hijos) {
            // The class name must match exactly: a Text that declares QML properties of its own
            // gets a generated class name and is left out.
            if (i->isVisible() && i->metaObject()->className() == QByteArray("QQuickText"))
                t << i->property("text").toString();
        }
        return t;
    }

private Q_SLOTS:
    void configuracionVinculoYConexion()
    {
        EntornoPrueba entorno;
        ServidorFalso servidor;
        // The state request reports a device without an owner; whatever else is asked gets a
        // success with the token checked at the end.
        servidor.responder = [](const ServidorFalso::Pedido &p) {
            if (p.ruta == "/vinculo/estado")
                return ServidorFalso::Guion{200, R"({"device":"moxel-00d9b4","dueno":false,"email":""})"};
            return ServidorFalso::Guion{200, R"({"ok":true,"token":"tok-ui"})"};
        };
        qputenv("MOXEL_SERVICIO_BASE", servidor.base().toUtf8());

        // Declared before the engine so that it is destroyed after it, once the QML objects are
        // gone.
        arranque::Armado armado;
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QVERIFY(arranque::iniciar(armado, engine, {QStringLiteral("moxel_app")}));
        auto *ventana = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(ventana);
        QCOMPARE(ventana->title(), QStringLiteral("Moxel Workspace"));
        QCOMPARE(ventana->size(), QSize(1280, 720));

        QObject *configuracion = buscar(engine, "pantallaConfiguracion");
        QVERIFY(configuracion);
        const QStringList visibles = textos(configuracion);
        QVERIFY(visibles.contains(QStringLiteral("Conecta tu Moxel")));
        QVERIFY(visibles.contains(QStringLiteral("¿Dónde encuentro el ID?")));

        buscar(engine, "campoId")->setProperty("text", QStringLiteral("d9b4"));
        // Emits the signal directly, with no mouse event, so the button's position and enabled
        // state play no part.
        QMetaObject::invokeMethod(buscar(engine, "botonConectar"), "clicked");

        QTRY_VERIFY(buscar(engine, "pantallaVinculo"));
        QObject *vinculo = buscar(engine, "pantallaVinculo");
        QTRY_COMPARE(texto(engine, "titulo"), QStringLiteral("Protege a Moxel-D9B4"));
        QVERIFY(buscar(engine, "campoCorreo")->property("visible").toBool());

        auto *modelo = vinculo->property("modelo").value<QObject *>();
        modelo->setProperty("pin", QStringLiteral("481516"));
        modelo->setProperty("pin2", QStringLiteral("481516"));
        QMetaObject::invokeMethod(buscar(engine, "botonPrincipal"), "clicked");

        QTRY_VERIFY(buscar(engine, "pantallaConectando"));
        QVERIFY(textos(buscar(engine, "pantallaConectando")).contains(QStringLiteral("Conectando…")));
        QCOMPARE(Vinculo::i().cabecera(), QStringLiteral("tok-ui"));
    }

    // Started minimised with a tray: the window is made hidden and never shown, so
    // nothing flashes at login.
    void arranqueOculto()
    {
        EntornoPrueba entorno;
        arranque::Armado armado;
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        bool mostrada = false;
        // Connected before iniciar, because the window is created during that call. A window
        // already visible on creation is caught here, a later change by visibleChanged; once true,
        // the flag stays true even if the window hides again.
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine, [&](QObject *o) {
            if (auto *w = qobject_cast<QWindow *>(o)) {
                mostrada = mostrada || w->isVisible();
                QObject::connect(w, &QWindow::visibleChanged, w, [&](bool v) { mostrada = mostrada || v; });
            }
        });
        QVERIFY(arranque::iniciar(armado, engine, {QStringLiteral("moxel_app"), QStringLiteral("--minimizado")},
                                  nullptr, true));
        auto *ventana = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(ventana);
        // Lets a show that start-up may have queued take effect before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!ventana->isVisible());
        QVERIFY(!mostrada);
        QVERIFY(!ventana->isExposed());
    }
};

QTEST_MAIN(TestPantallas)
#include "test_pantallas.moc"
