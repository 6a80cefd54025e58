/*
 * Loads the dashboard page over fake services, presses its update button and reads the notice
 * before and after the server answers. The updater goes into the Servicios registry before the
 * page is created, while the controller reaches the page as an initial property. The request
 * travels through moxel_http to the local fake server, and its reply needs the event loop to turn.
 */
#include "core/servicios.h"
#include "desktop/actualizador_windows.h"
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"
#include "servidor_falso.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The dashboard's footer: this program's version and the button that asks for an update.
class TestTableroActualizacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void botonBuscaYMuestraLaRespuesta()
    {
        EntornoPrueba entorno;
        ServidorFalso servidor;
        // The test expects this manifest to count as nothing new: the notice must end up naming
        // the version already running.
        servidor.responder = [](const ServidorFalso::Pedido &) {
            return ServidorFalso::Guion{200, R"({"version":"1.0.3","url":"","sha256":""})"};
        };
        moxel_http::configurar({servidor.base(), {}});
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        RunnerFalso runner;
        RelojFalso reloj;
        ActualizadorWindows actualizador(&prefs, runner, reloj);
        MoxelServicios servicios{};
        servicios.actualizador = &actualizador;
        Servicios registro(servicios, &prefs);
        Servicios::publicar(&registro);
        MoxelController controller(nullptr, &prefs, reloj);

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent componente(&engine, QUrl(u"qrc:/qt/qml/Moxel/core/Dashboard.qml"_s));
        QQuickWindow ventana;
        ventana.resize(1100, 800);
        // Declared after the engine, the window and the controller, so the page is destroyed
        // before everything it uses.
        std::unique_ptr<QObject> tablero(
            componente.createWithInitialProperties({{u"controller"_s, QVariant::fromValue(&controller)}}));
        QVERIFY2(tablero, qPrintable(componente.errorString()));
        auto *item = qobject_cast<QQuickItem *>(tablero.get());
        item->setParentItem(ventana.contentItem());
        item->setSize(ventana.size());
        ventana.show();

        const auto hijo = [&](const char *nombre) {
            return tablero->findChild<QObject *>(QString::fromLatin1(nombre));
        };
        QCOMPARE(hijo("version")->property("text").toString(),
                 u"Moxel Workspace v"_s + ActualizadorWindows::versionActual());
        QObject *aviso = hijo("avisoFlotante");
        QVERIFY(!aviso->property("visible").toBool());

        QMetaObject::invokeMethod(hijo("botonActualizar"), "clicked");
        // Checked with no wait: the click runs directly, and the reply cannot arrive until the
        // event loop turns, so the searching text must still be there.
        QVERIFY(aviso->property("visible").toBool());
        QCOMPARE(hijo("avisoTexto")->property("text").toString(), u"Buscando actualización…"_s);
        QTRY_COMPARE(hijo("avisoTexto")->property("text").toString(),
                     u"Ya tienes la última versión (%1)."_s.arg(ActualizadorWindows::versionActual()));
        QVERIFY(aviso->property("visible").toBool());
        // One press makes exactly one request, and it asks for the updater's own manifest path.
        QCOMPARE(servidor.pedidos.size(), 1);
        QCOMPARE(servidor.pedidos[0].ruta, actualizador.rutaManifiesto().toUtf8());
    }
};

QTEST_MAIN(TestTableroActualizacion)
#include "test_tablero_actualizacion.moc"
