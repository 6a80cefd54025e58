/*
 * Drives ArchivosModel the way the files view would and checks what it shows, which dialogs it
 * opens, what it asks of the system and what ends up on disk. A typical test calls armar(), writes
 * files under root(), refreshes the workspace so that it sees them, and then acts on the model.
 * Nothing outside the test answers: dialogs take their replies from m_respuestas, _runner plays
 * the search program, _canal plays the system calls such as openPath and trash, and _reloj moves
 * only when told to. Notices gather in m_avisos, so a test can compare the whole list and catch an
 * extra one.
 */
#include "link/moxel_http.h"
#include "workspace/archivos_model.h"
#include "workspace/archivos_texto.h"
#include "workspace/image_gen_service.h"
#include "workspace/rutas.h"

#include "archivos_prueba.h"
#include "servidor_falso.h"
#include "workspace_prueba.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// An entry without "texto" gives an empty string instead of being skipped, so comparing the list
// checks the number and order of the entries too.
QStringList textosDe(const QVariantList &menu)
{
    QStringList t;
    for (const QVariant &e : menu)
        t.append(e.toMap().value(u"texto"_s).toString());
    return t;
}

// A missing file and an empty one both read as empty, so comparing with some content also proves
// that the file exists.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The model works on the workspace through a plain pointer, so the workspace has to outlive it.
// One object of this class serves all the tests, which is why its lists are emptied in init().
class TestArchivosModel : public WorkspacePrueba
{
    Q_OBJECT

    std::unique_ptr<ArchivosModel> m_modelo;
    QStringList m_avisos; // "texto" or "error: texto"
    // Answers for the dialogs, taken in order; nothing left means "cancel".
    QList<std::optional<QString>> m_respuestas;
    // Names of the files the editor was opened for, noted whether the edit is then saved or
    // cancelled.
    QList<QString> m_editados;

    // Called by the tests and not by init(), because the platform differs between them. The
    // workspace is fully prepared before the model gets it, so the model starts out ready;
    // estadosDelWorkspace builds its own to see the states before that. The fake clock goes in
    // first, so no wait can start on the real one.
    void armar(Plataforma p = Plataforma::Linux)
    {
        _ws = nuevo(p);
        QCoro::waitFor(_ws->init());
        m_modelo = std::make_unique<ArchivosModel>();
        m_modelo->usarReloj(_reloj);
        m_modelo->setWorkspace(_ws.get());
        DialogosVista *d = m_modelo->dialogos();
        connect(d, &DialogosVista::avisado, this,
                [this](const QString &t, bool error, int) { m_avisos.append(error ? u"error: "_s + t : t); });
        // Takes the next reply. std::nullopt, or an empty queue, cancels; a QString() in the queue
        // accepts with empty text, which is how a confirmation is given. The lambda holds copies
        // of its captures because the signals arrive after armar() has returned.
        const auto contestar = [this, d](int id) {
            const auto r = m_respuestas.isEmpty() ? std::nullopt : m_respuestas.takeFirst();
            d->responder(id, r.has_value(), r.value_or(QString()));
        };
        connect(d, &DialogosVista::textoPedido, this, [contestar](int id) { contestar(id); });
        connect(d, &DialogosVista::confirmacionPedida, this, [contestar](int id) { contestar(id); });
        // The editor draws from the same queue as the name dialog. Creating a text file therefore
        // uses two replies, first the name and then the new content.
        connect(d, &DialogosVista::edicionPedida, this, [this, contestar](int id, const QString &nombre) {
            m_editados.append(nombre);
            contestar(id);
        });
    }

    // Rows are looked up by name so that tests don't depend on the sort order. It returns -1 when
    // the name is absent, which QList::at() does not accept, so a caller that goes on to use the
    // row needs the file to be listed.
    [[nodiscard]] int filaDe(const QString &nombre) const
    {
        const auto &filas = m_modelo->filas()->filas();
        for (int i = 0; i < filas.size(); ++i) {
            if (filas.at(i).archivo.name() == nombre)
                return i;
        }
        return -1;
    }

    // Counts calls since _canal was last replaced: assigning a new CanalFalso drops the recorded
    // calls together with the prepared replies.
    [[nodiscard]] int llamadasA(const QString &metodo) const
    {
        return int(std::count_if(_canal.llamadas.cbegin(), _canal.llamadas.cend(),
                                 [&](const auto &l) { return l.first == metodo; }));
    }

private Q_SLOTS:
    // Runs before each test and each data row. retener is reset because a test that holds back the
    // search program would otherwise leave it held for the next one.
    void init()
    {
        preparar();
        m_avisos.clear();
        m_respuestas.clear();
        m_editados.clear();
        _runner.retener = false;
    }
    // The model goes first, while the workspace it points to still exists.
    void cleanup()
    {
        m_modelo.reset();
        limpiar();
    }

    void filasBajoElProbador()
    {
        armar();
        archivos_prueba::escribirArchivo(root() + u"/Notas/a.md"_s, "# a\n");
        // Attached before the refresh and the change of folder, so that it watches the rows being
        // replaced and not just the final state. A broken model rule counts as a test failure.
        QAbstractItemModelTester probador(m_modelo->filas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(_ws->refrescar());
        m_modelo->abrirCarpeta(root() + u"/Notas"_s);
        QCOMPARE(m_modelo->filas()->rowCount(), 1);
        const QModelIndex i = m_modelo->filas()->index(0);
        QCOMPARE(i.data(FilasArchivos::Tipo).toString(), u"Nota"_s);
        // "# a" and its newline make 4 bytes.
        QCOMPARE(i.data(FilasArchivos::Tamano).toString(), u"4 B"_s);
        QCOMPARE(i.data(FilasArchivos::Fondo).value<QColor>().alpha(), 36);
        QCOMPARE(i.data(FilasArchivos::CarpetaFuera).toString(), QString());
    }

    // Typing starts a wait of 350 ms before the search. During it the model is busy but not yet
    // searching: at 349 ms nothing has happened, and one more millisecond starts the search and
    // ends the busy state.
    void esperaAntesDeBuscar()
    {
        armar();
        archivos_prueba::escribirArchivo(root() + u"/Notas/plan.md"_s, "x");
        QCoro::waitFor(_ws->refrescar());
        m_modelo->setTexto(u"plan"_s);
        QVERIFY(m_modelo->ocupado());
        _reloj.avanzar(349ms);
        QVERIFY(!m_modelo->buscando());
        _reloj.avanzar(1ms);
        QVERIFY(m_modelo->buscando());
        QVERIFY(!m_modelo->ocupado());
        QCOMPARE(m_modelo->conteo(), u"1 resultado en el workspace"_s);
        QCOMPARE(m_modelo->volverA(), QString());

        m_modelo->setTexto(u"nada"_s);
        _reloj.avanzar(350ms);
        QCOMPARE(m_modelo->conteo(), u"Sin resultados para \"nada\""_s);
        QCOMPARE(m_modelo->vacioTitulo(), u"Nada con ese nombre"_s);
        // An empty result in the workspace points the user to the wider scope by its name.
        QVERIFY(m_modelo->vacioTexto().contains(u"\"Este equipo\""_s));
    }

    void escribirYBorrarNoBusca()
    {
        armar();
        m_modelo->setTexto(u"pl"_s);
        _reloj.avanzar(100ms);
        // Text made only of blanks counts as no text. It cancels the wait begun 100 ms earlier, so
        // even a full second later no search has run.
        m_modelo->setTexto(u"  "_s);
        QVERIFY(!m_modelo->ocupado());
        _reloj.avanzar(1s);
        QVERIFY(!m_modelo->buscando());
        QCOMPARE(m_modelo->vacioTitulo(), u"Todavía no hay nada acá"_s);
    }

    void cambiarAlcance()
    {
        armar(Plataforma::Windows);
        // Without text a change of scope has nothing to look for, so no program is started.
        m_modelo->setAlcance(WsScope::Maquina);
        QVERIFY(!m_modelo->ocupado());
        QCOMPARE(_runner.llamadas.size(), 0);
        QCOMPARE(m_modelo->pista(), u"Buscar en mis carpetas"_s);
        m_modelo->setTexto(u"informe"_s);
        _reloj.avanzar(350ms);
        // The machine scope searches by running a program, and one wait leads to exactly one run.
        QCOMPARE(_runner.llamadas.size(), 1);
        // With text, a new scope searches at once, without the wait.
        m_modelo->setAlcance(WsScope::Workspace);
        QVERIFY(m_modelo->buscando());
        QCOMPARE(m_modelo->conteo(), u"Sin resultados para \"informe\""_s);
        QCOMPARE(m_modelo->ayudaAlcance(), u"Buscando solo en "_s + ws_rutas::nativa(root(), true));
    }

    // Each row is something the user can do while a machine search is still running: type more,
    // clear the text, change scope, enter a folder or leave the view. Any of them makes the
    // pending answer out of date.
    void busquedaAdelantadaSeDescarta_data()
    {
        QTest::addColumn<QString>("paso");
        QTest::newRow("escribir") << u"escribir"_s;
        QTest::newRow("borrar") << u"borrar"_s;
        QTest::newRow("alcance") << u"alcance"_s;
        QTest::newRow("carpeta") << u"carpeta"_s;
        QTest::newRow("salir") << u"salir"_s;
    }
    void busquedaAdelantadaSeDescarta()
    {
        QFETCH(QString, paso);
        armar(Plataforma::Windows);
        const QString fuera = _entorno->ruta(u"Documents/informe.txt"_s);
        archivos_prueba::escribirArchivo(fuera, "x");
        // Finds the file whatever is asked, so the late answer would show one result if the model
        // accepted it.
        _runner.responder = [fuera](const RunnerFalso::Llamada &) {
            return ResultadoProceso{true, false, 0, QDir::toNativeSeparators(fuera).toUtf8(), {}};
        };
        // The program starts but its answer is held until soltar(), which leaves room for the
        // user's next step in between.
        _runner.retener = true;
        m_modelo->setAlcance(WsScope::Maquina);
        m_modelo->setTexto(u"informe"_s);
        _reloj.avanzar(350ms);
        QCOMPARE(_runner.llamadas.size(), 1);
        if (paso == u"escribir")
            m_modelo->setTexto(u"informes"_s);
        else if (paso == u"borrar")
            m_modelo->setTexto(QString());
        else if (paso == u"alcance") {
            // Whatever the new scope runs must answer at once, because its own result is checked
            // below.
            _runner.retener = false;
            m_modelo->setAlcance(WsScope::Workspace);
        } else if (paso == u"carpeta")
            m_modelo->abrirCarpeta(root() + u"/Notas"_s);
        else
            m_modelo->setActiva(false);
        _runner.soltar();
        // The overtaken answer never shows.
        QVERIFY(m_modelo->conteo() != u"1 resultado en tus carpetas"_s);
        // The newer search has its own answer, and the late one must not replace it. The workspace
        // holds no file with that name, so the count stays at none.
        if (paso == u"alcance")
            QCOMPARE(m_modelo->conteo(), u"Sin resultados para \"informe\""_s);
    }

    void resultadoDeFuera()
    {
        armar(Plataforma::Windows);
        const QString fuera = _entorno->ruta(u"Documents/Viejos/informe.txt"_s);
        archivos_prueba::escribirArchivo(fuera, "x");
        _runner.responder = [fuera](const RunnerFalso::Llamada &) {
            return ResultadoProceso{true, false, 0, fuera.toUtf8(), {}};
        };
        m_modelo->setAlcance(WsScope::Maquina);
        m_modelo->setTexto(u"informe"_s);
        _reloj.avanzar(350ms);
        // The answer of the machine search reaches the model through the event loop, so the test
        // waits for the count instead of reading it directly.
        QTRY_COMPARE(m_modelo->conteo(), u"1 resultado en tus carpetas"_s);
        const FilasArchivos::Fila &f = m_modelo->filas()->filas().first();
        QVERIFY(!f.dentro);
        // For a file outside the workspace the row tells where it is, with the start of the path
        // shortened to "…".
        QCOMPARE(f.carpetaFuera, u"…/Documents/Viejos"_s);
        // Outside the workspace the menu has no rename and no trash: the app offers to open, show,
        // copy the path or mail, but not to change the file.
        QCOMPARE(textosDe(m_modelo->menu(0)),
                 (QStringList{u"Abrir"_s, u"Mostrar en el Explorador"_s, u"Copiar ruta"_s, u"Enviar por correo"_s}));
        // A text file outside is not edited in the app.
        _canal.responder(u"openPath"_s, true);
        QCoro::waitFor(m_modelo->_accion(f.archivo, u"abrir"_s));
        QCOMPARE(llamadasA(u"openPath"_s), 1);
        QVERIFY(m_editados.isEmpty());
    }

    // Walks down to Notas/Sub and back up. The workspace root is an empty carpeta(), and volverA()
    // names the parent folder, so it is empty at the root.
    void navegar()
    {
        armar();
        QDir().mkpath(root() + u"/Notas/Sub"_s);
        QCoro::waitFor(_ws->refrescar());
        QCOMPARE(m_modelo->titulo(), u"Archivos"_s);
        QCOMPARE(m_modelo->volverA(), QString());
        m_modelo->abrirCarpeta(root() + u"/Notas/Sub"_s);
        QCOMPARE(m_modelo->titulo(), u"Sub"_s);
        const QVariantList migas = m_modelo->migas();
        // The trail has one step for the root, Moxel, and one for each folder below it, Notas and
        // Sub. The last is marked so the view can tell the current folder from the ones to go back
        // to.
        QCOMPARE(migas.size(), 3);
        QCOMPARE(migas.at(0).toMap().value(u"nombre"_s).toString(), u"Moxel"_s);
        QCOMPARE(migas.at(1).toMap().value(u"ruta"_s).toString(), root() + u"/Notas"_s);
        QVERIFY(migas.at(2).toMap().value(u"ultima"_s).toBool());
        QCOMPARE(m_modelo->volverA(), u"Volver a Notas"_s);
        m_modelo->subir();
        QCOMPARE(m_modelo->volverA(), u"Volver a Moxel"_s);
        const int sub = filaDe(u"Sub"_s);
        // A folder can be renamed and trashed but not mailed.
        QCOMPARE(textosDe(m_modelo->menu(sub)),
                 (QStringList{u"Abrir en Archivos"_s, u"Mostrar en Archivos"_s, u"Copiar ruta"_s, u"Renombrar"_s,
                              u"Mandar a la Papelera"_s}));
        m_modelo->tocar(sub);
        QCOMPARE(m_modelo->titulo(), u"Sub"_s);
        m_modelo->subir();
        m_modelo->subir();
        QCOMPARE(m_modelo->carpeta(), QString());
        // Going up from the root changes nothing.
        m_modelo->subir();
        QCOMPARE(m_modelo->carpeta(), QString());
    }

    // A view asked for from outside, paths held inside the workspace.
    void mostrar_data()
    {
        QTest::addColumn<QString>("pedida");
        // What must happen, in the form hecho() gives; empty means the request is refused and
        // nothing happens.
        QTest::addColumn<QString>("efecto");
        QTest::newRow("carpeta") << u"carpeta:Notas"_s << u"carpeta:Notas"_s;
        QTest::newRow("buscar") << u"buscar:plan"_s << u"buscar:plan"_s;
        QTest::newRow("editar") << u"editar:Notas/a.md"_s << u"editar:a.md"_s;
        QTest::newRow("correo") << u"correo:Notas/a.md"_s << u"correo:Notas/a.md"_s;
        // From here on come the refusals: blank text, a file where a folder is needed and the
        // reverse, paths that leave the workspace through ".." or start at the system root, and a
        // word that is not known. The "nuevo" row among them is accepted and takes no path.
        QTest::newRow("búsqueda en blanco") << u"buscar:  "_s << QString();
        QTest::newRow("carpeta que es archivo") << u"carpeta:Notas/a.md"_s << QString();
        QTest::newRow("correo de una carpeta") << u"correo:Notas"_s << QString();
        QTest::newRow("fuera por ..") << u"editar:../p.ini"_s << QString();
        QTest::newRow("ruta absoluta") << u"carpeta:/tmp"_s << QString();
        QTest::newRow("menú nuevo") << u"nuevo"_s << u"nuevo"_s;
        QTest::newRow("desconocida") << u"abrir:Notas"_s << QString();
    }
    void mostrar()
    {
        QFETCH(QString, pedida);
        QFETCH(QString, efecto);
        armar();
        archivos_prueba::escribirArchivo(root() + u"/Notas/a.md"_s, "# a\n");
        QCoro::waitFor(_ws->refrescar());
        QSignalSpy correo(m_modelo.get(), &ArchivosModel::correoPedido);
        QSignalSpy menuNuevo(m_modelo.get(), &ArchivosModel::menuNuevoPedido);
        // The return value tells the caller at once whether the request was accepted, even if its
        // effect comes later.
        QCOMPARE(m_modelo->mostrar(pedida), !efecto.isEmpty());
        const QDir raiz(root());
        // Looks at each place where a request can leave a trace and reports the first one found.
        // An empty answer means that no folder, text, editor, mail or menu was touched.
        const auto hecho = [&]() -> QString {
            if (!m_modelo->carpeta().isEmpty())
                return u"carpeta:"_s + raiz.relativeFilePath(m_modelo->carpeta());
            if (!m_modelo->texto().isEmpty())
                return u"buscar:"_s + m_modelo->texto();
            if (!m_editados.isEmpty())
                return u"editar:"_s + m_editados.join(u',');
            if (!correo.isEmpty())
                return u"correo:"_s + raiz.relativeFilePath(correo.first().first().toString());
            if (!menuNuevo.isEmpty())
                return u"nuevo"_s;
            return {};
        };
        // Some effects, such as the editor, may come after mostrar() has returned, so the check is
        // repeated until it matches or time runs out.
        QTRY_COMPARE(hecho(), efecto);
    }

    void crearNotaDosVeces()
    {
        armar();
        // Two rounds of name and cancelled edit. The note is written before the editor opens, so
        // cancelling leaves it with just its title.
        m_respuestas = {u"Lunes"_s, std::nullopt, u"Lunes"_s, std::nullopt};
        QCoro::waitFor(m_modelo->_crear(u"nota"_s));
        QCoro::waitFor(m_modelo->_crear(u"nota"_s));
        QCOMPARE(leer(root() + u"/Notas/Lunes.md"_s), QByteArray("# Lunes\n\n"));
        // A taken name gets a number instead of overwriting. The title inside still comes from the
        // typed name, so both notes start with "# Lunes".
        QCOMPARE(leer(root() + u"/Notas/Lunes 2.md"_s), QByteArray("# Lunes\n\n"));
        QCOMPARE(m_editados, (QList<QString>{u"Lunes.md"_s, u"Lunes 2.md"_s}));
    }

    void crearEnLaCarpetaAbierta()
    {
        armar();
        QDir().mkpath(root() + u"/Notas/Sub"_s);
        QCoro::waitFor(_ws->refrescar());
        m_modelo->abrirCarpeta(root() + u"/Notas/Sub"_s);
        // First the name, then the text saved from the editor, which replaces the starting
        // content.
        m_respuestas = {u"Q1/ventas: marzo"_s, u"editado"_s};
        QCoro::waitFor(m_modelo->_crear(u"txt"_s));
        // The name loses its separators; the title inside keeps them.
        QCOMPARE(leer(root() + u"/Notas/Sub/Q1-ventas- marzo.txt"_s), QByteArray("editado"));
        QCOMPARE(m_avisos, QStringList{u"Guardado."_s});
    }

    void crearOficina()
    {
        armar();
        _canal.responder(u"openPath"_s, true);
        // One reply is enough: an office document is handed to another program through openPath
        // and not to the text editor.
        m_respuestas = {u"Informe"_s};
        QCoro::waitFor(m_modelo->_crear(u"docx"_s));
        // A docx file is a ZIP archive, and those begin with "PK".
        QVERIFY(leer(root() + u"/Documentos/Informe.docx"_s).startsWith("PK"));
        QCOMPARE(llamadasA(u"openPath"_s), 1);
        QCOMPARE(m_avisos, QStringList{u"Creado: Informe.docx"_s});
    }

    void crearCanceladoNoEscribe()
    {
        armar();
        // The dialog is accepted, but a name of blanks alone is treated like a cancel: no file and
        // no notice.
        m_respuestas = {u"   "_s};
        QCoro::waitFor(m_modelo->_crear(u"nota"_s));
        QVERIFY(QDir(root() + u"/Notas"_s).entryList(QDir::Files).isEmpty());
        QVERIFY(m_avisos.isEmpty());
    }

    void imagen()
    {
        armar();
        ServidorFalso servidor;
        moxel_http::configurar({servidor.base(), {}});
        // What the image service remembers is static and outlives the model. It is cleared before
        // each half, so the second asks the server again, and at the end, so later tests don't
        // inherit it.
        ImageGenService::_olvidar();
        // With the server refusing, creation must stop with the notice about the missing image
        // model.
        servidor.responder = [](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{503, "{}"}; };
        QCoro::waitFor(m_modelo->_crear(u"imagen"_s));
        QCOMPARE(m_avisos, QStringList{u"error: "_s + kSinModeloImagen});

        ImageGenService::_olvidar();
        m_avisos.clear();
        servidor.responder = [](const ServidorFalso::Pedido &p) {
            // A whole picture: the service checks it decodes before writing it.
            QImage gato(2, 2, QImage::Format_RGB32);
            gato.fill(Qt::gray);
            QByteArray png;
            QBuffer salida(&png);
            salida.open(QIODevice::WriteOnly);
            gato.save(&salida, "PNG");
            // Only the image request gets the picture; other requests get an empty JSON object.
            return ServidorFalso::Guion{200, p.ruta == "/ai/image" ? png : QByteArray("{}")};
        };
        _canal.responder(u"openPath"_s, true);
        // The description of the picture comes first and the file name second.
        m_respuestas = {u"un gato"_s, u"Gato"_s};
        QCoro::waitFor(m_modelo->_crear(u"imagen"_s));
        // The first bytes of a PNG file, so what was saved is the picture and not the JSON reply.
        QVERIFY(leer(root() + u"/Imágenes/Gato.png"_s).startsWith("\x89PNG"));
        QCOMPARE(m_avisos, QStringList{u"Creado: Gato.png"_s});
        ImageGenService::_olvidar();
    }

    void renombrarYBorrar()
    {
        armar();
        archivos_prueba::escribirArchivo(root() + u"/Notas/a.md"_s, "a");
        archivos_prueba::escribirArchivo(root() + u"/Notas/b.md"_s, "b");
        QCoro::waitFor(_ws->refrescar());
        m_modelo->abrirCarpeta(root() + u"/Notas"_s);
        // The name is trimmed and its slash replaced, so " c/d " becomes "c-d". The typed name is
        // the whole new name: ".md" is not added back.
        m_respuestas = {u" c/d "_s};
        QCoro::waitFor(m_modelo->_accion(m_modelo->filas()->filas().at(filaDe(u"a.md"_s)).archivo, u"renombrar"_s));
        QVERIFY(QFile::exists(root() + u"/Notas/c-d"_s));
        // The name is now taken, so the second rename is refused and b.md stays. A single notice
        // over both renames also shows that a successful one is silent.
        m_respuestas = {u"c-d"_s};
        QCoro::waitFor(m_modelo->_accion(m_modelo->filas()->filas().at(filaDe(u"b.md"_s)).archivo, u"renombrar"_s));
        QCOMPARE(m_avisos.size(), 1);
        QVERIFY(m_avisos.first().startsWith(u"error: Ya existe"_s));

        m_avisos.clear();
        // A copy, so it stays valid when the rows are rebuilt after an action.
        const WsFile b = m_modelo->filas()->filas().at(filaDe(u"b.md"_s)).archivo;
        QCoro::waitFor(m_modelo->_accion(b, u"borrar"_s)); // cancelled
        QCOMPARE(llamadasA(u"trash"_s), 0);
        _canal.responder(u"trash"_s, true);
        // Accepts the confirmation. The attempt above had an empty queue, which cancelled it
        // before trash was ever called.
        m_respuestas = {QString()};
        QCoro::waitFor(m_modelo->_accion(b, u"borrar"_s));
        QCOMPARE(m_avisos, QStringList{u"b.md está en la Papelera."_s});
        // The new channel has no reply prepared for trash, so this time the move fails and the
        // notice gives the full path.
        _canal = CanalFalso();
        m_avisos.clear();
        m_respuestas = {QString()};
        QCoro::waitFor(m_modelo->_accion(b, u"borrar"_s));
        QCOMPARE(m_avisos, QStringList{u"error: No se pudo mover a la Papelera: "_s + b.path});
    }

    // Picking files copies them into Recibidos. An empty choice, as when the picker is closed,
    // gets its own notice and is not an error.
    void traer()
    {
        armar();
        const QString fuente = _entorno->ruta(u"fuera/uno.txt"_s);
        archivos_prueba::escribirArchivo(fuente, "1");
        _canal.responder(u"pickFiles"_s, QStringList{fuente});
        QCoro::waitFor(m_modelo->_traer());
        _canal = CanalFalso();
        _canal.responder(u"pickFiles"_s, QStringList{});
        QCoro::waitFor(m_modelo->_traer());
        QCOMPARE(m_avisos, (QStringList{u"1 archivo en Recibidos."_s, u"No trajiste nada."_s}));
        QCOMPARE(leer(root() + u"/Recibidos/uno.txt"_s), QByteArray("1"));
    }

    void soltar()
    {
        armar();
        const QString uno = _entorno->ruta(u"fuera/uno.txt"_s);
        const QString dos = _entorno->ruta(u"fuera/dos.txt"_s);
        archivos_prueba::escribirArchivo(uno, "1");
        archivos_prueba::escribirArchivo(dos, "2");
        // A folder among the dropped paths is left out of the count: three paths give two files.
        // Dropped alone, it counts as bringing nothing.
        QCoro::waitFor(m_modelo->_traer(QStringList{uno, dos, _entorno->ruta(u"fuera"_s)}));
        QCoro::waitFor(m_modelo->_traer(QStringList{_entorno->ruta(u"fuera"_s)}));
        QCOMPARE(m_avisos, (QStringList{u"2 archivos en Recibidos."_s, u"No trajiste nada."_s}));
    }

    // A folder found on the machine, outside the workspace: the file manager shows it,
    // the view stays in the workspace, and "Nuevo" writes where it always does.
    void carpetaDeFueraSeAbreEnElGestor()
    {
        armar();
        const QString fuera = _entorno->ruta(u"Documents/Documentos viejos"_s);
        QDir().mkpath(fuera);
        _runner.responder = [fuera](const RunnerFalso::Llamada &) {
            return ResultadoProceso{true, false, 0, fuera.toUtf8(), {}};
        };
        _canal.responder(u"openPath"_s, true);
        m_modelo->setAlcance(WsScope::Maquina);
        m_modelo->setTexto(u"viejos"_s);
        _reloj.avanzar(350ms);
        QTRY_COMPARE(m_modelo->conteo(), u"1 resultado en tus carpetas"_s);
        // tocar() gives nothing to wait on, so the call to openPath is polled for below.
        m_modelo->tocar(0);
        QTRY_COMPARE(llamadasA(u"openPath"_s), 1);
        QCOMPARE(_canal.llamadas.last().second.value(u"path"_s).toString(), fuera);
        QCOMPARE(m_modelo->carpeta(), QString());
        // Asking for the outside folder directly is ignored as well: the view stays at the root,
        // with a single step in its trail.
        m_modelo->abrirCarpeta(fuera);
        QCOMPARE(m_modelo->carpeta(), QString());
        QCOMPARE(m_modelo->migas().size(), 1);
        m_modelo->setTexto(QString());
        m_respuestas = {u"Lista"_s};
        QCoro::waitFor(m_modelo->_crear(u"txt"_s));
        // With no folder open, a text file goes to Notas by default.
        QVERIFY(QFile::exists(root() + u"/Notas/Lista.txt"_s));
        // The full list of folders, sorted by name, shows that nothing was created beside the
        // usual five.
        QCOMPARE(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{u"Documentos"_s, u"Ideas"_s, u"Imágenes"_s, u"Notas"_s, u"Recibidos"_s}));
    }

    // Before the workspace is ready and after it failed, the view says so; nothing is
    // written anywhere, and "Reintentar" prepares it again.
    void estadosDelWorkspace()
    {
        // A plain file stands where the parent folder of the workspace should be, so creating
        // "archivo/Moxel" below it has to fail. The setting is stored before the workspace is
        // built so that it is the root in use.
        const QString bloqueo = _entorno->ruta(u"archivo"_s);
        archivos_prueba::escribirArchivo(bloqueo, "no es una carpeta");
        _prefs->setValue(u"workspaceRoot"_s, bloqueo + u"/Moxel"_s);
        _ws = nuevo();
        m_modelo = std::make_unique<ArchivosModel>();
        m_modelo->usarReloj(_reloj);
        m_modelo->setWorkspace(_ws.get());
        // Only notices are connected here. A name dialog would get no answer, so creating has to
        // give up before it asks for one.
        connect(m_modelo->dialogos(), &DialogosVista::avisado, this,
                [this](const QString &t, bool error, int) { m_avisos.append(error ? u"error: "_s + t : t); });
        QCOMPARE(m_modelo->vacioTitulo(), u"Preparando el workspace…"_s);
        QCOMPARE(m_modelo->vacioTexto(), QString());
        QVERIFY(!m_modelo->preparado());
        QVERIFY(!m_modelo->fallido());
        m_respuestas = {u"Lista"_s};
        QCoro::waitFor(m_modelo->_crear(u"txt"_s));
        QCOMPARE(m_avisos, QStringList{u"error: "_s + kNoPreparado});

        // Placed before init() to catch the change to failed, which must be announced once.
        QSignalSpy fallido(m_modelo.get(), &ArchivosModel::fallidoChanged);
        QCoro::waitFor(_ws->init());
        QCOMPARE(fallido.size(), 1);
        QVERIFY(m_modelo->fallido());
        QCOMPARE(m_modelo->vacioTitulo(), u"No se pudo preparar el workspace"_s);
        QCOMPARE(m_modelo->vacioTexto(), u"No se pudo crear la carpeta "_s + bloqueo + u"/Moxel"_s);
        m_avisos.clear();
        // After the failure, bringing files is refused with the same message as creating one
        // before the workspace was ready.
        QCoro::waitFor(m_modelo->_traer(QStringList{bloqueo}));
        QCOMPARE(m_avisos, QStringList{u"error: "_s + kNoPreparado});

        // With the blocking file gone the folder can be created, so the retry succeeds on the same
        // workspace and model.
        QVERIFY(QFile::remove(bloqueo));
        QSignalSpy preparado(m_modelo.get(), &ArchivosModel::preparadoChanged);
        m_modelo->reintentar();
        QTRY_VERIFY(m_modelo->preparado());
        QVERIFY(!m_modelo->fallido());
        QCOMPARE(m_modelo->vacioTitulo(), u"Todavía no hay nada acá"_s);
        // The standard folders are already listed, without an extra refresh.
        QVERIFY(m_modelo->filas()->rowCount() > 0);
    }

    // A text file that vanished or cannot be read says so; no other program opens.
    void textoIlegible()
    {
        armar();
        const QString ruta = root() + u"/Notas/a.txt"_s;
        archivos_prueba::escribirArchivo(ruta, "hola");
        QCoro::waitFor(_ws->refrescar());
        m_modelo->abrirCarpeta(root() + u"/Notas"_s);
        // The row is copied while the file still exists, then the file is removed: the model acts
        // on a listing that is out of date.
        const WsFile f = m_modelo->filas()->filas().at(filaDe(u"a.txt"_s)).archivo;
        QVERIFY(QFile::remove(ruta));
        // The reply is prepared so that a fallback to another program would work and be counted;
        // the count must stay at zero.
        _canal.responder(u"openPath"_s, true);
        QCoro::waitFor(m_modelo->_accion(f, u"abrir"_s));
        QCOMPARE(llamadasA(u"openPath"_s), 0);
        QCOMPARE(m_avisos.size(), 1);
        QVERIFY2(m_avisos.first().startsWith(u"error: No se pudo leer: "_s), qPrintable(m_avisos.first()));
    }

    // Links in the workspace are judged by where they lead, every link of a chain followed.
    void enlaces_data()
    {
        QTest::addColumn<QString>("destino"); // "@x": x inside the workspace; else outside it
        QTest::addColumn<bool>("carpeta");
        QTest::addColumn<bool>("fuera");
        QTest::newRow("archivo hacia fuera") << u"afuera/clave.txt"_s << false << true;
        QTest::newRow("carpeta hacia fuera") << u"afuera"_s << true << true;
        // Here enlace.txt points to paso.txt, which is inside the workspace but is itself a link
        // to the outside file. Judged by its first step alone it would pass as an inside link.
        QTest::newRow("cadena hacia fuera") << u"@Notas/paso.txt"_s << false << true;
        QTest::newRow("archivo dentro") << u"@Ideas/idea.md"_s << false << false;
        QTest::newRow("carpeta dentro") << u"@Ideas"_s << true << false;
    }
    void enlaces()
    {
        QFETCH(QString, destino);
        QFETCH(bool, carpeta);
        QFETCH(bool, fuera);
        armar();
        const QString clave = _entorno->ruta(u"afuera/clave.txt"_s);
        archivos_prueba::escribirArchivo(clave, "secreto");
        archivos_prueba::escribirArchivo(root() + u"/Ideas/idea.md"_s, "# idea");
        QVERIFY(QFile::link(clave, root() + u"/Notas/paso.txt"_s));
        const QString nombre = carpeta ? u"enlace"_s : u"enlace.txt"_s;
        const QString enlace = root() + u"/Notas/"_s + nombre;
        // "@Ideas/idea.md" becomes that path under root(); "afuera/clave.txt" becomes a path in
        // the test environment, beside the workspace.
        const QString objetivo = destino.startsWith(u'@') ? root() + u'/' + destino.mid(1) : _entorno->ruta(destino);
        QVERIFY(QFile::link(objetivo, enlace));
        QCoro::waitFor(_ws->refrescar());
        m_modelo->abrirCarpeta(root() + u"/Notas"_s);
        const int i = filaDe(nombre);
        QVERIFY(i >= 0);
        const FilasArchivos::Fila fila = m_modelo->filas()->filas().at(i);
        QCOMPARE(fila.archivo.enlaceFuera, fuera);
        QCOMPARE(fila.tipo == kTipoEnlaceFuera, fuera);
        const QStringList menu = textosDe(m_modelo->menu(i));
        // Mail is offered for a file whose link stays inside, and opening for any link that stays
        // inside. The trash is offered in all the cases.
        QCOMPARE(menu.contains(u"Enviar por correo"_s), !fuera && !carpeta);
        QCOMPARE(menu.contains(carpeta ? u"Abrir en Archivos"_s : u"Abrir"_s), !fuera);
        QVERIFY(menu.contains(u"Mandar a la Papelera"_s));

        _canal.responder(u"openPath"_s, true);
        QSignalSpy correo(m_modelo.get(), &ArchivosModel::correoPedido);
        if (carpeta) {
            m_modelo->tocar(i);
            // A folder link that leads inside opens the real folder, Ideas, and not a path through
            // the link. One that leads outside leaves the view in Notas.
            QCOMPARE(m_modelo->carpeta(), fuera ? root() + u"/Notas"_s : root() + u"/Ideas"_s);
            m_modelo->abrirCarpeta(QString());
            QCOMPARE(m_modelo->mostrar(u"carpeta:Notas/enlace"_s), !fuera);
            // False in both folder rows: through the outside link the file lies outside the
            // workspace, and Ideas has no clave.txt.
            QCOMPARE(m_modelo->mostrar(u"editar:Notas/enlace/clave.txt"_s), false);
        } else {
            QCoro::waitFor(m_modelo->_accion(fila.archivo, u"abrir"_s));
            // Actions are called directly, without the menu, so the refusal has to be in the
            // action itself and not just in a hidden entry.
            QCoro::waitFor(m_modelo->_accion(fila.archivo, u"correo"_s));
            QCOMPARE(m_editados.size(), fuera ? 0 : 1);
            QCOMPARE(correo.size(), fuera ? 0 : 1);
            QCOMPARE(m_modelo->mostrar(u"editar:Notas/enlace.txt"_s), !fuera);
            QCOMPARE(m_modelo->mostrar(u"correo:Notas/enlace.txt"_s), !fuera);
            // Writing through the link is checked at the workspace too, below the model: it is
            // refused when the target is outside.
            const auto escrito = QCoro::waitFor(_ws->escritura().escribirTexto(enlace, u"pisado"_s));
            QCOMPARE(escrito.ok(), !fuera);
        }
        if (fuera) {
            QVERIFY(m_avisos.isEmpty() || m_avisos.first() == u"error: "_s + kEnlaceNoSeSigue);
            QCOMPARE(llamadasA(u"openPath"_s), 0);
        }
        // Whatever was tried above, the outside file keeps its content.
        QCOMPARE(archivos_prueba::leer(clave), QByteArray("secreto"));
        // Nothing outside ever reaches the recent files.
        for (const WsFile &f : _ws->recientes())
            QVERIFY2(!f.enlaceFuera, qPrintable(f.path));
    }

    // Files the built-in editor can't hold go to another program instead. The size limit is in
    // decimal megabytes: the last row has 5000001 bytes, one more than 5 MB.
    void editorRechaza_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("editor");
        QTest::newRow("utf-8") << QByteArray("hola ñ") << true;
        QTest::newRow("no es utf-8") << QByteArray("hola \xff\xfe") << false;
        QTest::newRow("más de 5 MB") << QByteArray(5 * 1000 * 1000 + 1, 'a') << false;
    }
    void editorRechaza()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, editor);
        armar();
        const QString ruta = root() + u"/Notas/a.txt"_s;
        archivos_prueba::escribirArchivo(ruta, contenido);
        QCoro::waitFor(_ws->refrescar());
        m_modelo->abrirCarpeta(root() + u"/Notas"_s);
        _canal.responder(u"openPath"_s, true);
        // Saved only if the editor opens, so the final content tells which way the file went:
        // "nuevo" after an edit, the original bytes otherwise.
        m_respuestas = {u"nuevo"_s};
        QCoro::waitFor(m_modelo->_accion(m_modelo->filas()->filas().at(filaDe(u"a.txt"_s)).archivo, u"abrir"_s));
        QCOMPARE(m_editados.size(), editor ? 1 : 0);
        QCOMPARE(llamadasA(u"openPath"_s), editor ? 0 : 1);
        QCOMPARE(leer(ruta), editor ? QByteArray("nuevo") : contenido);
    }

    void copiarRuta()
    {
        armar();
        // Just the path is filled in and no such file exists; copying needs nothing more.
        WsFile f;
        f.path = root() + u"/Notas/x.md"_s;
        QCoro::waitFor(m_modelo->_accion(f, u"copiarRuta"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), f.path);
        QCOMPARE(m_avisos, QStringList{u"Ruta copiada."_s});
    }

    // What Windows users copy or read is in their system's form.
    void rutasNativasEnWindows()
    {
        armar(Plataforma::Windows);
        WsFile f;
        // The path is plain text and is never opened, so this also runs on systems without drive
        // letters.
        f.path = u"C:/Users/Ana María/Moxel/Notas/x y.md"_s;
        QCoro::waitFor(m_modelo->_accion(f, u"copiarRuta"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"C:\\Users\\Ana María\\Moxel\\Notas\\x y.md"_s);
        // The expected text is built by swapping the slashes of the real root, wherever the test
        // folder happens to be.
        const QString raiz = QString(root()).replace(u'/', u'\\');
        QCOMPARE(m_modelo->ayudaAlcance(), u"Buscando solo en "_s + raiz);
        QVERIFY(m_modelo->vacioTexto().endsWith(u'\n' + raiz));
    }

    // Blanks at the ends go and each forbidden character becomes one dash, without joining
    // neighbours: in the Windows row ">", "|" and the quote give three dashes in a row. Linux
    // forbids fewer, so "?" and "*" stay there.
    void limpiarNombre_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("limpio");
        QTest::newRow("barras") << u" a/b:c\\d "_s << false << u"a-b-c-d"_s;
        QTest::newRow("linux deja el resto") << u"a?b*"_s << false << u"a?b*"_s;
        QTest::newRow("windows") << u"a?b*<c>|\"d"_s << true << u"a-b--c---d"_s;
    }
    void limpiarNombre()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, windows);
        QFETCH(QString, limpio);
        QCOMPARE(ArchivosModel::_limpiar(nombre, windows ? Plataforma::Windows : Plataforma::Linux), limpio);
    }

    void textosDePlataforma()
    {
        armar(Plataforma::Windows);
        QCOMPARE(m_modelo->textoAbrirRaiz(), u"Abrir en el Explorador"_s);
        QCOMPARE(m_modelo->nombreEquipo(), u"Este equipo"_s);
        const QVariantList p = m_modelo->plantillas();
        // The template menu is read by position: entries 5 and 10, counted from zero, are dividers
        // and the last one, 11, is the image.
        QCOMPARE(p.size(), 12);
        QVERIFY(p.at(5).toMap().value(u"divisor"_s).toBool());
        QVERIFY(p.at(10).toMap().value(u"divisor"_s).toBool());
        QCOMPARE(p.at(11).toMap().value(u"descripcion"_s).toString(), u"Requiere un modelo de imagen"_s);
    }

    void anclar_data()
    {
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("ok") << u"ok"_s
                            << u"Listo. Si no lo ves en Favoritos, arrastrá la carpeta a la barra lateral."_s;
        QTest::newRow("otro") << u"error"_s << u"No se pudo. Arrastrá la carpeta a la barra lateral de Archivos."_s;
    }
    void anclar()
    {
        QFETCH(QString, respuesta);
        QFETCH(QString, aviso);
        armar();
        _canal.responder(u"addToSidebar"_s, respuesta);
        // Holding the reply keeps the request open, so the busy flag can be seen while it is set.
        // Releasing it must clear the flag whether the answer was good or bad, and leave one
        // notice.
        _canal.retener(u"addToSidebar"_s);
        m_modelo->anclar();
        QVERIFY(m_modelo->anclando());
        _canal.soltar();
        QVERIFY(!m_modelo->anclando());
        QCOMPARE(m_avisos, QStringList{aviso});
    }
};

// Unlike the tests without a GUI, this one needs a GUI application object, since it reads the
// clipboard.
QTEST_MAIN(TestArchivosModel)
#include "test_archivos_model.moc"
