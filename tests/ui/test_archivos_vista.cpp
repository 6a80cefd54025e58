#include "core/arranque.h"
#include "core/servicios.h"
#include "mail/mail_service.h"
#include "robot/moxel_controller.h"
#include "workspace/archivos_model.h"

#include "archivos_prueba.h"
#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <qcorotask.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The section's view in a window of its own, over a workspace kept in `prefs`, with the
// registry start-up would publish (workspace and mail, on Linux).
struct VistaArchivos
{
    explicit VistaArchivos(QSettings *prefs)
        : ws(prefs, canal, runner, reloj)
        , registro(MoxelServicios{.workspace = &ws, .mail = &mail}, prefs)
        , controller(nullptr, prefs, reloj)
    {
        ws.setPlataforma(Plataforma::Linux);
        Servicios::publicar(&registro);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        ventana.resize(1100, 720);
    }

    // Builds the view and shows it; `item` stays null when the QML did not load.
    void mostrar()
    {
        QQmlComponent componente(&engine, QUrl(u"qrc:/qt/qml/Moxel/workspace/ArchivosView.qml"_s));
        vista.reset(componente.createWithInitialProperties({{u"controller"_s, QVariant::fromValue(&controller)}}));
        if (!vista) {
            qWarning().noquote() << componente.errorString();
            return;
        }
        item = qobject_cast<QQuickItem *>(vista.get());
        item->setParentItem(ventana.contentItem());
        item->setSize(ventana.size());
        ventana.show();
    }

    // The app's fonts and background, for pictures a person looks at.
    void comoEnLaApp()
    {
        arranque::cargarFuentes();
        QQmlComponent tema(&engine);
        tema.setData("import QtQuick\nimport Moxel\nQtObject { readonly property color fondo: MoxelTheme.background }",
                     QUrl());
        std::unique_ptr<QObject> t(tema.create());
        if (t)
            ventana.setColor(t->property("fondo").value<QColor>());
        else
            qWarning().noquote() << tema.errorString();
    }

    CanalFalso canal;
    RunnerFalso runner;
    RelojFalso reloj;
    WorkspaceService ws;
    MailService mail{runner, Plataforma::Linux};
    Servicios registro;
    MoxelController controller;
    QQmlEngine engine;
    QQuickWindow ventana;
    std::unique_ptr<QObject> vista;
    QQuickItem *item = nullptr;
};

// The "Archivos" section offscreen over a workspace with a few files.
class TestArchivosVista : public QObject
{
    Q_OBJECT

    // Visible texts in the item tree (a Repeater's items are not QObject children).
    static QStringList textos(QQuickItem *raiz)
    {
        QStringList t;
        if (!raiz->isVisible())
            return t;
        if (raiz->inherits("QQuickText"))
            t << raiz->property("text").toString();
        const auto hijos = raiz->childItems();
        for (QQuickItem *i : hijos)
            t << textos(i);
        return t;
    }

private Q_SLOTS:
    void muestraElWorkspace()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        VistaArchivos v(&prefs);
        WorkspaceService &ws = v.ws;
        QCoro::waitFor(ws.init());
        archivos_prueba::escribirArchivo(ws.root() + u"/Notas/Plan semanal.md"_s, "# Plan\n");
        archivos_prueba::escribirArchivo(ws.root() + u"/Documentos/Informe.pdf"_s, QByteArray(1536, 'x'));
        QCoro::waitFor(ws.refrescar());
        v.mostrar();
        QVERIFY(v.item);
        QObject *vista = v.vista.get();
        QQuickItem *item = v.item;
        QQuickWindow &ventana = v.ventana;

        auto *modelo = vista->property("modelo").value<ArchivosModel *>();
        QVERIFY(modelo);
        const auto hijo = [&](const char *nombre) { return vista->findChild<QObject *>(QString::fromLatin1(nombre)); };
        QCOMPARE(hijo("archivosTitulo")->property("text").toString(), u"Archivos"_s);
        QTRY_COMPARE(hijo("archivosLista")->property("count").toInt(), 6); // five folders and the readme
        QVERIFY(textos(item).contains(u"Abrir en Archivos"_s));
        QVERIFY2(textos(item).contains(u"Este equipo"_s), qPrintable(textos(item).join(u'|')));

        modelo->abrirCarpeta(ws.root() + u"/Documentos"_s);
        QCOMPARE(hijo("archivosTitulo")->property("text").toString(), u"Documentos"_s);
        QTRY_VERIFY(textos(item).contains(u"Informe.pdf"_s));
        QVERIFY(textos(item).contains(u"2 KB"_s));
        QVERIFY(textos(item).contains(u"Volver a Moxel"_s));

        // The search box waits on the view's own clock, the real one here.
        hijo("archivosBuscar")->setProperty("text", u"plan"_s);
        modelo->setTexto(u"plan"_s);
        QTRY_COMPARE(hijo("archivosConteo")->property("text").toString(), u"1 resultado en el workspace"_s);
        QTRY_VERIFY(textos(item).contains(u"Plan semanal.md"_s));

        // Creating a note asks for its name, then opens the editor on it.
        modelo->setTexto(QString());
        modelo->crear(u"nota"_s);
        QObject *dialogo = hijo("dialogoTexto");
        QTRY_VERIFY(dialogo->property("visible").toBool());
        QMetaObject::invokeMethod(dialogo, "responder", Q_ARG(bool, true));
        QObject *editor = hijo("editorArchivo");
        QTRY_VERIFY(editor->property("visible").toBool());
        QCOMPARE(editor->property("title").toString(), u"Nota en blanco.md"_s);
        QCOMPARE(hijo("editorTexto")->property("text").toString(), u"# Nota en blanco\n\n"_s);
        QMetaObject::invokeMethod(editor, "responder", Q_ARG(bool, false));
        QTRY_VERIFY(!editor->property("visible").toBool());

        // "Enviar por correo" opens the dialog for that file; on Linux it only prepares a
        // draft in the desktop's mail program, and says so when there is none.
        Q_EMIT modelo->correoPedido(ws.root() + u"/Documentos/Informe.pdf"_s);
        QTRY_VERIFY(hijo("enviarCorreo") && hijo("enviarCorreo")->property("visible").toBool());
        auto *correo = hijo("enviarCorreo")->property("modelo").value<QObject *>();
        QCOMPARE(correo->property("archivo").toString(), u"Informe.pdf · 2 KB"_s);
        // Each field has its name above it, and the file line the icon of its kind.
        QCOMPARE(correo->property("icono").toString(), u"picture_as_pdf"_s);
        auto *dialogoCorreo =
            qobject_cast<QQuickItem *>(hijo("enviarCorreo")->property("contentItem").value<QObject *>());
        const QStringList rotulos = textos(dialogoCorreo);
        for (const QString &r : {u"Para"_s, u"Asunto"_s, u"Mensaje"_s})
            QVERIFY2(rotulos.contains(r), qPrintable(r + u" en "_s + rotulos.join(u" | "_s)));
        QCOMPARE(hijo("enviarCorreo")->property("title").toString(), u"Enviar por correo"_s);
        QTRY_COMPARE(correo->property("error").toString(), MailNoDisponible::sinProgramaDeCorreo().mensaje);
        QVERIFY(!correo->property("puedeEnviar").toBool());
        auto *contenido = hijo("enviarCorreo")->property("contentItem").value<QQuickItem *>();
        QVERIFY(contenido);
        QVERIFY(textos(contenido).contains(u"Preparar borrador"_s));
        QVERIFY(!textos(contenido).contains(u"Enviar ahora"_s));
    }

    // While the workspace is prepared and after it failed, the view says so and offers
    // to try again; "Nuevo" waits. With MOXEL_CAPTURA_DIR set, each state is saved there.
    void estadosDelWorkspace()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        const QString bloqueo = entorno.ruta(u"bloqueo"_s);
        archivos_prueba::escribirArchivo(bloqueo, "no es una carpeta");
        prefs.setValue(u"workspaceRoot"_s, bloqueo + u"/Moxel"_s);
        VistaArchivos v(&prefs);
        WorkspaceService &ws = v.ws;
        const QString capturas = qEnvironmentVariable("MOXEL_CAPTURA_DIR");
        if (!capturas.isEmpty())
            v.comoEnLaApp();
        v.mostrar();
        QVERIFY(v.item);
        QObject *vista = v.vista.get();
        QQuickItem *item = v.item;
        QQuickWindow &ventana = v.ventana;
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const auto capturar = [&](const QString &nombre) {
            if (!capturas.isEmpty())
                QVERIFY(ventana.grabWindow().save(capturas + u"/archivos-estado-"_s + nombre + u".png"_s));
        };
        const auto reintentar = [&] { return vista->findChild<QQuickItem *>(u"archivosReintentar"_s); };

        QTRY_VERIFY(textos(item).contains(u"Preparando el workspace…"_s));
        QVERIFY(!textos(item).contains(u"Todavía no hay nada acá"_s));
        QVERIFY(!reintentar()->isVisible());
        capturar(u"preparando"_s);

        QCoro::waitFor(ws.init());
        QTRY_VERIFY(textos(item).contains(u"No se pudo preparar el workspace"_s));
        QVERIFY(textos(item).contains(u"No se pudo crear la carpeta "_s + bloqueo + u"/Moxel"_s));
        QVERIFY(reintentar()->isVisible());
        capturar(u"fallo"_s);

        QVERIFY(QFile::remove(bloqueo));
        QMetaObject::invokeMethod(reintentar(), "clicked");
        QTRY_VERIFY(ws.disponible());
        QTRY_VERIFY(textos(item).contains(u"Léeme.md"_s));
        QVERIFY(!reintentar()->isVisible());
    }
};

QTEST_MAIN(TestArchivosVista)
#include "test_archivos_vista.moc"
