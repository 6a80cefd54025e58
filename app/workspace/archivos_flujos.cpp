// The files view's flows that talk to the user: create, import, edit and the row actions.
#include "workspace/archivos_model.h"

#include "utils/tarea.h"
#include "workspace/archivos_texto.h"
#include "workspace/image_gen_service.h"
#include "workspace/rutas.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace {

// `Cabe` goes to the in-app editor, `NoCabe` is handed to another program, and `Ilegible` ends the
// flow with the reason in `error`.
enum class Editor { Cabe, NoCabe, Ilegible };

// Whether the editor may load the file without losing anything when it saves it back;
// `error` says why a file that could not be read was not.
Editor cabeEnElEditor(const QString &ruta, QString &error)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        error = archivo.errorString();
        return Editor::Ilegible;
    }
    // Judged before reading, so an oversized file is never loaded into memory.
    if (archivo.size() > ArchivosModel::kEditorMaximo)
        return Editor::NoCabe;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() is lazy: only the conversion to QString reads the bytes.
    const QString texto = utf8.decode(archivo.readAll());
    return utf8.hasError() ? Editor::NoCabe : Editor::Cabe;
}

// A minimal entry for a path already known to lie in the workspace: `inWorkspace` is set without
// checking, and the fields not assigned here keep their defaults. Do not pass it a path that has
// not been judged first.
WsFile archivoEn(const QString &ruta)
{
    WsFile f;
    f.path = ruta;
    f.inWorkspace = true;
    return f;
}

} // namespace

// Makes a typed name usable as a single path component: " a/b:c " becomes "a-b-c" everywhere, and
// "x?" becomes "x-" only on Windows. A blank name comes back empty, so callers reject blank input
// before calling.
QString ArchivosModel::_limpiar(const QString &nombre, Plataforma plataforma)
{
    // A slash or backslash would put the file in another folder; a colon is a drive or
    // a stream on Windows.
    static const QRegularExpression separadores(uR"([/\\:])"_s);
    static const QRegularExpression prohibidosWindows(uR"([<>"|?*\x00-\x1f])"_s);
    QString limpio = nombre.trimmed();
    limpio.replace(separadores, u"-"_s);
    if (plataforma == Plataforma::Windows)
        limpio.replace(prohibidosWindows, u"-"_s);
    return limpio;
}

// Asks for what the template needs, generates the bytes, writes them and then opens the result.
// The model may be destroyed or lose its workspace during any dialog or request, so `yo` is tested
// after a wait before members are touched again.
QCoro::Task<> ArchivosModel::_crear(QString id)
{
    const PlantillaDoc *t = plantillaPorId(id);
    if (!t || !m_ws)
        co_return;
    if (!preparado()) {
        m_dialogos.aviso(kNoPreparado, true);
        co_return;
    }
    QPointer<ArchivosModel> yo(this);
    QString descripcion;
    // The image model is checked before the user is asked for a description, so nobody writes one
    // that cannot be drawn.
    if (t->requiereModelo) {
        const bool hay = co_await ImageGenService::disponible();
        if (!yo)
            co_return;
        if (!hay) {
            m_dialogos.aviso(kSinModeloImagen, true);
            co_return;
        }
        auto pregunta =
            m_dialogos.pedirTexto(u"Qué quieres que dibuje Moxel"_s, QString(), u"Describir la imagen"_s, 3);
        const auto d = co_await pregunta;
        // A dismissed dialog gives no value and a blank answer counts the same: the flow ends
        // without a notice.
        if (!yo || !d || d->trimmed().isEmpty())
            co_return;
        descripcion = *d;
    }
    // Tasks are held in locals before co_await: g++ 12 mishandles temporaries in the
    // awaited expression.
    auto preguntaNombre = m_dialogos.pedirTexto(u"Nombre del archivo"_s, t->nombre, u"Nuevo: "_s + t->nombre);
    const auto nombre = co_await preguntaNombre;
    if (!yo || !nombre || nombre->trimmed().isEmpty())
        co_return;

    // No co_await inside ?: — g++ 12 miscompiles it.
    DocGenerado hecho;
    if (t->requiereModelo) {
        auto dibujo = ImageGenService::generar(descripcion);
        hecho = co_await dibujo;
    } else {
        auto contenido = t->generar(nombre->trimmed(), m_reloj->ahora());
        hecho = co_await contenido;
    }
    // Generating may take a while, and the workspace pointer can have been cleared meanwhile; it
    // is used right below.
    if (!yo || !m_ws)
        co_return;
    if (!hecho.ok()) {
        m_dialogos.aviso(hecho.error, true);
        co_return;
    }
    const QString archivo = _limpiar(*nombre, m_ws->plataforma()) + u'.' + t->extension;
    // The subfolder is relative to the root, so the root and its slash are cut off: with root
    // "/ws", "/ws/Docs" gives mid(4), "Docs". At the root `m_carpeta` is empty and the template's
    // own folder is used. It is read after the dialogs, so the folder open at this moment counts,
    // not the one open when the flow began.
    const QString sub = m_carpeta.isEmpty() ? t->carpeta : m_carpeta.mid(m_ws->root().size() + 1);
    const QString ruta = m_ws->escritura().rutaPara(archivo, sub);
    const WsRes<QString> escrito = co_await m_ws->escritura().escribirBytes(ruta, hecho.bytes);
    if (!yo)
        co_return;
    if (!escrito.ok()) {
        m_dialogos.aviso(escrito.error, true);
        co_return;
    }
    // From here on the path that the write returned is used, not the one requested. In-app
    // templates go straight into the editing flow, which shows its own notices, so "Creado" is
    // announced just for files opened elsewhere.
    if (t->edicion == EdicionDoc::enLaApp) {
        auto edicion = _editar(archivoEn(escrito.valor));
        co_await edicion;
        co_return;
    }
    co_await m_ws->abrirRuta(escrito.valor);
    if (yo)
        m_dialogos.aviso(u"Creado: "_s + ws::nombreDe(escrito.valor));
}

// Without a value, `soltados` means the user chooses through `importar`; with one, even an empty
// list, exactly those paths are imported. Both ways share the same result handling.
QCoro::Task<> ArchivosModel::_traer(std::optional<QStringList> soltados)
{
    if (!m_ws)
        co_return;
    if (!preparado()) {
        m_dialogos.aviso(kNoPreparado, true);
        co_return;
    }
    QPointer<ArchivosModel> yo(this);
    WsRes<QStringList> r;
    if (soltados)
        r = co_await m_ws->escritura().importarRutas(*soltados);
    else
        r = co_await m_ws->escritura().importar();
    if (!yo)
        co_return;
    if (!r.ok()) {
        m_dialogos.aviso(r.error, true);
        co_return;
    }
    // The count picks the wording: 0 says nothing was brought, 1 gives "1 archivo en Recibidos."
    // and 3 gives "3 archivos en Recibidos."
    const auto n = r.valor.size();
    if (n == 0)
        m_dialogos.aviso(u"No trajiste nada."_s);
    else
        m_dialogos.aviso(QString::number(n) + (n == 1 ? u" archivo"_s : u" archivos"_s) + u" en Recibidos."_s);
}

// Checks the destination, then that the text survives a round trip, then loads, edits and writes
// back to the same path. `m_ws` must be set on entry, since it is used before the first test of
// it. `archivo` is taken by value because the coroutine outlives the caller's copy while the
// dialog is open.
QCoro::Task<> ArchivosModel::_editar(WsFile archivo)
{
    QPointer<ArchivosModel> yo(this);
    // What the editor reads it writes back: the file behind every link must be inside.
    if (!m_ws->escritura().destinoDentro(archivo.path)) {
        m_dialogos.aviso(kEnlaceNoSeSigue, true);
        co_return;
    }
    QString error;
    const Editor cabe = cabeEnElEditor(archivo.path, error);
    if (cabe == Editor::Ilegible) {
        m_dialogos.aviso(u"No se pudo leer: "_s + error, true);
        co_return;
    }
    // Not valid UTF-8 or very large: loading and saving it would destroy it.
    if (cabe == Editor::NoCabe) {
        // The file is left untouched here and opened through the workspace service instead.
        co_await m_ws->abrirRuta(archivo.path);
        co_return;
    }
    const WsRes<QString> leido = m_ws->escritura().leerTexto(archivo.path);
    if (!leido.ok()) {
        m_dialogos.aviso(u"No se pudo leer: "_s + leido.error, true);
        co_return;
    }
    auto edicion = m_dialogos.editar(archivo.name(), leido.valor);
    const auto texto = co_await edicion;
    // No value means the editor was dismissed, so nothing is written. An emptied text is still a
    // value and does get saved.
    if (!yo || !texto || !m_ws)
        co_return;
    const WsRes<QString> escrito = co_await m_ws->escritura().escribirTexto(archivo.path, *texto);
    if (!yo)
        co_return;
    if (escrito.ok())
        m_dialogos.aviso(u"Guardado."_s);
    else
        m_dialogos.aviso(escrito.error, true);
}

// Dispatches a row action by its key. The file is a copy, because the rows may be rebuilt while a
// dialog is open. A key that matches no branch, or a rename or trash request for a file outside
// the workspace, ends without doing anything.
QCoro::Task<> ArchivosModel::_accion(WsFile f, QString accion)
{
    if (!m_ws)
        co_return;
    QPointer<ArchivosModel> yo(this);
    // Opening and mailing would reach the link's target, so they are refused here even though the
    // menu leaves them out: a tap on the row arrives with "abrir" without passing through the
    // menu. The other actions work on the link's own path.
    if ((accion == u"abrir" || accion == u"correo") && enlaceFuera(f)) {
        m_dialogos.aviso(kEnlaceNoSeSigue, true);
        co_return;
    }
    if (accion == u"abrir") {
        // Folders, files the app cannot edit and files outside the workspace go to the service;
        // only an editable file inside is loaded into the editor.
        if (!f.isDir && f.editableEnLaApp() && dentro(f))
            co_await _editar(f);
        else
            co_await m_ws->abrirRuta(f.path);
    } else if (accion == u"revelar") {
        co_await m_ws->revelar(f.path);
    } else if (accion == u"copiarRuta") {
        QGuiApplication::clipboard()->setText(ws_rutas::nativa(f.path, windows()));
        m_dialogos.aviso(u"Ruta copiada."_s);
    } else if (accion == u"correo") {
        Q_EMIT correoPedido(f.path);
    } else if (accion == u"renombrar" && dentro(f)) {
        auto pregunta = m_dialogos.pedirTexto(u"Nombre"_s, f.name(), u"Renombrar"_s);
        const auto nuevo = co_await pregunta;
        if (!yo || !nuevo || nuevo->trimmed().isEmpty() || !m_ws)
            co_return;
        auto cambio = m_ws->escritura().renombrar(f.path, _limpiar(*nuevo, m_ws->plataforma()));
        const WsRes<QString> r = co_await cambio;
        // Renaming is quiet on success; only a failure raises a notice.
        if (yo && !r.ok())
            m_dialogos.aviso(r.error, true);
    } else if (accion == u"borrar" && dentro(f)) {
        const QString papelera = windows() ? u"Va a la Papelera de reciclaje: puedes devolverlo desde ahí."_s
                                           : u"Va a la Papelera del sistema: puedes devolverlo desde Archivos."_s;
        auto pregunta = m_dialogos.confirmar(u"¿Mandar a la Papelera?"_s, f.name() + u"\n\n"_s + papelera,
                                             u"Mandar a la Papelera"_s);
        const bool si = co_await pregunta;
        // The workspace is tested again because it may have been unset while the confirmation was
        // open.
        if (!yo || !si || !m_ws)
            co_return;
        const WsRes<QString> r = co_await m_ws->escritura().borrar(f.path);
        if (!yo)
            co_return;
        if (r.ok())
            m_dialogos.aviso(f.name() + u" está en la Papelera."_s);
        else
            m_dialogos.aviso(r.error, true);
    }
}

// Turns a relative path into an absolute one inside the workspace, or nothing. With root "/ws",
// "a/../b.txt" gives "/ws/b.txt", while "../ws2/b.txt" cleans to "/ws2/b.txt" and is refused: the
// slash added to the prefix keeps "/ws2" from passing as "/ws".
std::optional<QString> ArchivosModel::enElWorkspace(const QString &relativa) const
{
    if (!m_ws || QDir::isAbsolutePath(relativa))
        return std::nullopt;
    const QString root = QDir::cleanPath(m_ws->root());
    const QString ruta = QDir::cleanPath(root + u'/' + relativa);
    // An empty path or "." names the root itself, which the prefix test below would reject for
    // lacking the trailing slash.
    if (ruta == root)
        return ruta;
    // Links are followed to where they lead before judging: a command must not reach
    // a file outside through a link planted inside.
    if (!ruta.startsWith(root + u'/') || !m_ws->escritura().destinoDentro(ruta))
        return std::nullopt;
    return ruta;
}

// Carries out a request of the form "clase:valor", or the bare word "nuevo". True means the
// request was accepted and started; for "editar" the outcome comes later through the dialogs.
bool ArchivosModel::mostrar(const QString &pedida)
{
    if (pedida == u"nuevo") {
        Q_EMIT menuNuevoPedido();
        return true;
    }
    const qsizetype dos = pedida.indexOf(u':');
    // Split at the first colon, so "buscar:a:b" searches for "a:b". Without a colon, left(-1)
    // keeps the whole string and `valor` stays empty.
    const QString clase = pedida.left(dos);
    const QString valor = dos < 0 ? QString() : pedida.mid(dos + 1);
    if (clase == u"buscar" && !valor.trimmed().isEmpty()) {
        setTexto(valor);
        return true;
    }
    const auto ruta = enElWorkspace(valor);
    // Without the colon test a bare "carpeta" would resolve its empty value to the root and open
    // it; "carpeta:" is the way to ask for that.
    if (!ruta || dos < 0)
        return false;
    const QFileInfo info(*ruta);
    if (clase == u"carpeta" && info.isDir()) {
        abrirCarpeta(*ruta);
        return true;
    }
    // Editing and mailing need an existing regular file, so folders and missing paths stop here.
    if (!info.isFile())
        return false;
    if (clase == u"editar") {
        tarea::lanzar(_editar(archivoEn(*ruta)));
        return true;
    }
    if (clase == u"correo") {
        Q_EMIT correoPedido(*ruta);
        return true;
    }
    return false;
}
