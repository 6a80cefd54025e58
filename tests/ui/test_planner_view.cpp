#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "planner/editor_recordatorio.h"
#include "robot/moxel_controller.h"

#include "entorno_prueba.h"
#include "servicio_local.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The planner screen offscreen against the real service with Ana's demo week: it shows
// the week, and "Crear" saves a routine that appears at once.
class TestPlannerView : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<ServicioLocal> _servicio;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<Vinculo> _vinculo;

    static QStringList textos(QObject *raiz)
    {
        QStringList t;
        const auto hijos = raiz->findChildren<QQuickItem *>();
        for (QQuickItem *i : hijos) {
            if (i->isVisible() && i->metaObject()->className() == QByteArray("QQuickText"))
                t << i->property("text").toString();
        }
        return t;
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _servicio = std::make_unique<ServicioLocal>();
        QVERIFY(_servicio->listo());
        moxel_http::configurar({_servicio->base(), {}});
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        _vinculo = std::make_unique<Vinculo>();
        _vinculo->usarAlmacen(_prefs.get(), nullptr);
        _vinculo->cargar();
        Vinculo::usar(_vinculo.get());
        QCOMPARE(QCoro::waitFor(_vinculo->entrar(u"moxel-00c0de"_s, u"481516"_s)).status, 200);
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        // The date picker's day cells once warned about their context, one line each.
        QTest::failOnWarning(QRegularExpression(u"QQmlContext"_s));
    }
    void cleanup()
    {
        Vinculo::usar(nullptr);
        _servicio.reset();
    }

    void crearGuardaUnaRutina()
    {
        MoxelController controller(nullptr, _prefs.get());
        QQmlApplicationEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent componente(&engine);
        componente.setData(R"(
            import QtQuick
            import Moxel
            Window {
                required property MoxelController ctrl
                width: 1280; height: 800; visible: true
                PlannerView { anchors.fill: parent; controller: ctrl }
            })",
                           QUrl(u"qrc:/prueba/Planner.qml"_s));
        std::unique_ptr<QObject> ventana(
            componente.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(&controller)}}));
        QVERIFY2(ventana, qPrintable(componente.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(controller.reminders().size(), 10, 10000);
        QTRY_VERIFY(!controller.eventos().isEmpty());
        const QStringList vistos = textos(ventana.get());
        QVERIFY(vistos.contains(u"Organiza tu tiempo, tareas y rutinas con Moxel."_s));
        QVERIFY(vistos.contains(u"Próximas actividades"_s));

        QObject *crear = ventana->findChild<QObject *>(u"botonCrear"_s);
        QVERIFY(crear);
        QMetaObject::invokeMethod(crear, "clicked");
        QObject *hoja = ventana->findChild<QObject *>(u"editorRecordatorio"_s);
        QVERIFY(hoja);
        QTRY_VERIFY(hoja->property("opened").toBool());
        auto *editor = hoja->property("editor").value<EditorRecordatorio *>();
        QVERIFY(editor);
        editor->aplicarMolde(1);
        QObject *guardar = ventana->findChild<QObject *>(u"botonGuardar"_s);
        QVERIFY(guardar && guardar->property("enabled").toBool());
        QMetaObject::invokeMethod(guardar, "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(controller.reminders().size(), 11, 10000);
        QTRY_VERIFY(!hoja->property("opened").toBool());
        const auto lista = controller.reminders();
        QVERIFY(std::count_if(lista.begin(), lista.end(),
                              [](const Reminder &r) { return r.titulo == u"Tomar la medicina"_s; })
                == 2);
    }
};

QTEST_MAIN(TestPlannerView)
#include "test_planner_view.moc"
