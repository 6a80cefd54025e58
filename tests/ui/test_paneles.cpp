/*
 * Starts the whole program once against a fake server and opens each panel in the single main
 * window, checking its size, flags and visible texts. Panels are asked for through `_panel`, or
 * through the organizer for the one that sorts files, and replace the configuration screen.
 * cleanup() closes whatever is open and waits for the normal window, so each test starts from the
 * same state.
 */
#include "agent/panel_controller.h"
#include "agent/pc_organizer.h"
#include "core/arranque.h"
#include "core/servicios.h"

#include "entorno_prueba.h"
#include "servidor_falso.h"
#include "texto_plano_qml.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Makes the statically linked QML module available to the engine.
Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The four panels through the real start-up, offscreen: the main window turns into each
// panel with demo data and comes back when it closes.
class TestPaneles : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Kept for the whole run, since the program is pointed at its address before it starts.
    std::unique_ptr<ServidorFalso> _servidor;
    arranque::Armado _armado; // outlives the engine
    std::unique_ptr<QQmlApplicationEngine> _engine;
    // Not owned here: the window belongs to the engine, so neither pointer may be used once the
    // engine is gone.
    QQuickWindow *_ventana = nullptr;
    PanelController *_panel = nullptr;

    // The visible item named `nombre` (StackView keeps the outgoing screen while it fades).
    QQuickItem *buscar(const char *nombre) const
    {
        const auto hallados = _ventana->findChildren<QQuickItem *>(QString::fromLatin1(nombre));
        for (QQuickItem *i : hallados) {
            if (i->isVisible())
                return i;
        }
        // Null while no item of that name is visible, so callers that cannot be sure wait with
        // QTRY first.
        return nullptr;
    }
    // The visible texts under `raiz`, through the visual tree: list rows have no QObject parent.
    static QStringList textos(QQuickItem *raiz)
    {
        QStringList t;
        const auto hijos = raiz->childItems();
        for (QQuickItem *i : hijos) {
            if (!i->isVisible())
                continue;
            // Compares the exact class name, so texts of a derived class are not listed. The
            // QByteArray makes it a comparison of characters, not of pointers.
            if (i->metaObject()->className() == QByteArray("QQuickText"))
                t << i->property("text").toString();
            t << textos(i);
        }
        return t;
    }
    // Lists build their rows on the next frame: waits until every text is on show.
    void verTextos(const char *nombre, const QStringList &esperados) const
    {
        QStringList t;
        // Looks for the panel and reads its texts afresh at each try. A panel not yet there leaves
        // all the expected texts missing, and `t` keeps the last reading for the failure message.
        const auto faltan = [&] {
            QQuickItem *panel = buscar(nombre);
            t = panel ? textos(panel) : QStringList();
            QStringList r;
            for (const QString &e : esperados)
                if (!t.contains(e))
                    r << e;
            return r;
        };
        QTRY_VERIFY2(faltan().isEmpty(), qPrintable(faltan().join(u", "_s) + u" no está en: "_s + t.join(u" | "_s)));
    }
    static void crear(const QString &ruta)
    {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Flushed first: a later flush would stamp the file with the real time again.
        QVERIFY(f.flush());
        // Two hours in the past, so that the file does not pass for one just written.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }

private Q_SLOTS:
    void initTestCase()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _servidor = std::make_unique<ServidorFalso>();
        // Set before the start-up below, so that the services are created with the fake server's
        // address.
        qputenv("MOXEL_SERVICIO_BASE", _servidor->base().toUtf8());
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->addImportPath(u"qrc:/qt/qml"_s);
        QVERIFY(arranque::iniciar(_armado, *_engine, {u"moxel_app"_s}));
        _ventana = qobject_cast<QQuickWindow *>(_engine->rootObjects().value(0));
        QVERIFY(_ventana);
        _panel = Servicios::create(_engine.get(), _engine.get())->panel();
        QVERIFY(_panel);
        QTRY_VERIFY(buscar("pantallaConfiguracion"));
        // The workspace gets ready in the background, and resultados() needs its root folder.
        QTRY_VERIFY(Servicios::create(_engine.get(), _engine.get())->workspace()->listo());
    }

    void cleanup()
    {
        // Also runs after a test whose panel has already closed itself. The waits matter: the
        // window returns to its size and screen over several frames, and the next test must not
        // find the old panel.
        _panel->cerrar();
        QTRY_COMPARE(_ventana->size(), QSize(1280, 720));
        QTRY_VERIFY(buscar("pantallaConfiguracion"));
        QVERIFY(!(_ventana->flags() & Qt::FramelessWindowHint));
    }

    void resultados()
    {
        // One path under the workspace root and one outside it, to get both kinds of row.
        const QString root = Servicios::create(_engine.get(), _engine.get())->workspace()->root();
        WsFile dentro;
        dentro.path = root + u"/Documentos/informe anual.docx"_s;
        WsFile fuera;
        fuera.path = _entorno->ruta(u"Descargas/informe viejo.pdf"_s);
        _panel->mostrarResultados({dentro, fuera}, u"informe"_s);
        QTRY_VERIFY(buscar("panelResultados"));
        QTRY_COMPARE(_ventana->size(), QSize(560, 430));
        QVERIFY(_ventana->flags() & Qt::FramelessWindowHint);
        QVERIFY(_ventana->flags() & Qt::WindowStaysOnTopHint);
        verTextos("panelResultados",
                  {u"Encontré 2 archivos"_s, u"“informe”"_s, u"informe anual.docx"_s, u"informe viejo.pdf"_s,
                   u"fuera de Moxel"_s, u"Abrir"_s, u"Abrir carpeta"_s});
        // Only the file outside carries the mark; on both rows it would be counted twice.
        QCOMPARE(textos(buscar("panelResultados")).count(u"fuera de Moxel"_s), 1);
    }

    void borrar()
    {
        // The title is left empty, so the panel has to show its own question.
        _panel->mostrarBorrar(QString(),
                              {{u"fin-1"_s, u"fin"_s, u"Café con Ana · $4.500"_s, u"Ayer"_s},
                               {u"rec-1"_s, u"recordatorio"_s, u"Llamar al dentista"_s, u"Mañana 09:00"_s}});
        QTRY_VERIFY(buscar("panelBorrar"));
        QTRY_COMPARE(_ventana->size(), QSize(560, 460));
        verTextos("panelBorrar",
                  {u"¿Cuál borro?"_s, u"Marca los que quieres borrar"_s, u"Café con Ana · $4.500"_s, u"Mañana 09:00"_s,
                   u"Borrar"_s, u"Borrar todos (2)"_s});
        QVERIFY(!buscar("errorBorrar"));
        QVERIFY(!buscar("botonBorrar")->isEnabled());
    }

    // A title and options from the service are shown as written: their tags are not
    // markup, and an image they name is never fetched.
    void borrarConEtiquetas()
    {
        const QString titulo = u"<img src=\"http://127.0.0.1:9/titulo.png\">¿Cuál borro?"_s;
        const QString opcion = u"<img src=\"http://127.0.0.1:9/opcion.png\"><b>Café</b>"_s;
        _panel->mostrarBorrar(titulo, {{u"fin-1"_s, u"fin"_s, opcion, u"Ayer"_s}});
        QTRY_VERIFY(buscar("panelBorrar"));
        verTextos("panelBorrar", {titulo, opcion});
        for (const QString &texto : {titulo, opcion}) {
            const auto [veces, planas] = texto_plano_qml::mostrado(buscar("panelBorrar"), texto);
            // Checked first, because a text not shown at all would give 0 = 0 below.
            QVERIFY2(veces > 0, qPrintable(texto));
            QCOMPARE(planas, veces);
        }
    }

    void confirmarYOrdenar()
    {
        // One file for each of two groups: the PDF goes to Documentos and the picture to Imágenes.
        crear(_entorno->ruta(u"Documents/Proyectos/plano.pdf"_s));
        crear(_entorno->ruta(u"Documents/Proyectos/foto.jpg"_s));
        PcOrganizer *organizador = Servicios::create(_engine.get(), _engine.get())->organizador();
        // The call ends with a request to look at the screen; the sorting itself waits for the
        // button in the panel.
        QCOMPARE(QCoro::waitFor(organizador->ordenar(u"proyectos"_s)).voz, u"Revisa, por favor."_s);
        QTRY_VERIFY(buscar("panelConfirmar"));
        QTRY_COMPARE(_ventana->size(), QSize(520, 330));
        verTextos("panelConfirmar",
                  {u"¿Ordeno esta carpeta?"_s, u"Proyectos"_s, u"Ahora no"_s, u"Ordenar"_s,
                   u"Reparte los archivos sueltos en montones dentro de la misma carpeta. No entra "
                   u"en las subcarpetas y no borra nada; se puede deshacer."_s});

        // From here the files are moved, and the same window turns from the question into the
        // result.
        QMetaObject::invokeMethod(buscar("botonOrdenar"), "clicked");
        QTRY_VERIFY(buscar("panelOrdenar"));
        QTRY_COMPARE(_ventana->size(), QSize(600, 460));
        verTextos("panelOrdenar",
                  {u"Ordené 2 archivos"_s, u"Proyectos"_s, u"Documentos"_s, u"Imágenes"_s, u"Deshacer"_s,
                   u"Abrir carpeta"_s});
        // The flight ends with every file counted in its box.
        QTRY_COMPARE(buscar("panelOrdenar")->property("modelo").value<QObject *>()->property("contadores").toList(),
                     (QVariantList{1, 1}));

        QMetaObject::invokeMethod(buscar("botonDeshacer"), "clicked");
        // Undoing closes the panel by itself and leaves a notice on the configuration screen.
        QTRY_VERIFY(buscar("pantallaConfiguracion"));
        QVERIFY(QFile::exists(_entorno->ruta(u"Documents/Proyectos/plano.pdf"_s)));
        QTRY_VERIFY(buscar("avisoFlotante"));
        // The folder's name is taken from the organizer, and the count must be both files, not
        // only the one looked for on disk.
        QCOMPARE(buscar("avisoTexto")->property("text").toString(),
                 u"Devolví 2 archivos a "_s + organizador->carpeta() + u"."_s);
    }
};

QTEST_MAIN(TestPaneles)
#include "test_paneles.moc"
