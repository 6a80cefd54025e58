/*
 * Feeds the files view: it turns either the open folder or the current search results into rows,
 * and routes taps and menu choices to asynchronous flows. `m_carpeta` (empty at the root) and
 * `m_resultados` (unset when no search has answered) decide what is listed, and `releer` rebuilds
 * the rows after either changes. Searches are tied to `m_turno`, which moves on whenever a newer
 * action makes a pending answer stale. Flows are started through `tarea::lanzar`, and those that
 * wait here hold a QPointer to notice the model's destruction.
 */
#include "workspace/archivos_model.h"

#include "utils/tarea.h"
#include "workspace/archivos_texto.h"
#include "workspace/rutas.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Cuts at the last separator of either kind: "/ws/a" gives "/ws" and "C:\ws\a" gives "C:\ws". With
// no separator, left(-1) returns the path unchanged.
QString padreDe(const QString &ruta) { return ruta.left(std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'))); }

} // namespace

ArchivosModel::ArchivosModel(QObject *parent) : QObject(parent) { m_avisos.tomar(); }

void ArchivosModel::setWorkspace(WorkspaceService *ws)
{
    if (ws == m_ws)
        return;
    // The old service must be disconnected first, or its signals would keep rebuilding the rows of
    // a model that now follows another workspace.
    if (m_ws)
        disconnect(m_ws, nullptr, this, nullptr);
    m_ws = ws;
    if (m_ws) {
        connect(m_ws, &WorkspaceService::archivosChanged, this, &ArchivosModel::releer);
        connect(m_ws, &WorkspaceService::rootChanged, this, &ArchivosModel::releer);
        connect(m_ws, &WorkspaceService::listoChanged, this, &ArchivosModel::releer);
        connect(m_ws, &WorkspaceService::errorChanged, this, &ArchivosModel::releer);
    }
    Q_EMIT workspaceChanged();
    releer();
}

// Follows the workspace's platform, not the host's, and is false while no workspace is set.
bool ArchivosModel::windows() const { return m_ws && m_ws->plataforma() == Plataforma::Windows; }

QString ArchivosModel::gestor() const { return windows() ? u"el Explorador"_s : u"Archivos"_s; }

bool ArchivosModel::dentro(const WsFile &f) const
{
    return f.inWorkspace && m_ws && m_ws->escritura().dentroDelRoot(f.path);
}

// True just for entries that sit in the workspace but lead out of it; a file that lies outside to
// begin with gives false and is handled as an ordinary outside file.
bool ArchivosModel::enlaceFuera(const WsFile &f) const
{
    // The listing's mark, or a link changed since: judged again when it is acted on.
    return dentro(f) && (f.enlaceFuera || !m_ws->escritura().destinoDentro(f.path));
}

// Decides whether a folder may be browsed and in what form. No value means refused, an empty
// string means the root, and anything else is the path to store in `m_carpeta`. An empty string is
// therefore a success: test the optional, not the text.
std::optional<QString> ArchivosModel::carpetaDelWorkspace(const QString &ruta) const
{
    if (!m_ws || !m_ws->disponible())
        return std::nullopt;
    if (ruta.isEmpty() || ruta == m_ws->root())
        return QString();
    if (!m_ws->escritura().destinoDentro(ruta))
        return std::nullopt;
    // A link to a folder inside shows the folder it leads to: the listing holds its
    // entries under that path, never under the link's.
    if (m_ws->plataforma() == plataformaActual() && QFileInfo(ruta).isSymLink()) {
        const QString real = QFileInfo(ruta).canonicalFilePath();
        // The root is resolved as well, since it may itself be reached through a link; comparing a
        // resolved path with an unresolved root would not match. If "/ws" really is "/data/ws" and
        // the link leads to "/data/ws/b/c", the parts are "b" and "c" and the result is "/ws/b/c".
        const QString raiz = QFileInfo(m_ws->root()).canonicalFilePath();
        const QStringList partes = ws_rutas::relativa(raiz, real, windows());
        if (partes.isEmpty() || !QFileInfo(real).isDir())
            return std::nullopt;
        return m_ws->root() + u'/' + partes.join(u'/');
    }
    return ruta;
}

// --- search ---------------------------------------------------------------------------

void ArchivosModel::cancelarBusqueda()
{
    // A search already running cannot be stopped from here; moving the turn on makes its answer be
    // dropped when it arrives.
    ++m_turno;
    if (m_temporizador)
        m_reloj->cancelar(std::exchange(m_temporizador, 0));
}

void ArchivosModel::setTexto(const QString &texto)
{
    if (texto == m_texto)
        return;
    m_texto = texto;
    Q_EMIT textoChanged();
    cancelarBusqueda();
    // Blank text ends the search and brings the folder listing back. With other text the rows on
    // screen stay until the new answer replaces them.
    if (texto.trimmed().isEmpty()) {
        m_resultados.reset();
        m_ocupado = false;
        releer();
        return;
    }
    m_ocupado = true;
    // Each keystroke cancels the previous timer and starts another, so the search runs once typing
    // pauses for `kEspera`. The id is cleared first because this timer has already fired.
    m_temporizador = m_reloj->despues(kEspera, this, [this] {
        m_temporizador = 0;
        tarea::lanzar(_buscar());
    });
    releer();
}

void ArchivosModel::setAlcance(WsScope alcance)
{
    if (alcance == m_alcance)
        return;
    m_alcance = alcance;
    Q_EMIT alcanceChanged();
    cancelarBusqueda();
    if (!m_texto.trimmed().isEmpty()) {
        // Changing the scope is a single choice rather than typing, so it searches at once without
        // the delay.
        m_ocupado = true;
        tarea::lanzar(_buscar());
    }
    releer();
}

void ArchivosModel::setActiva(bool activa)
{
    if (activa == m_activa)
        return;
    m_activa = activa;
    Q_EMIT activaChanged();
    if (!activa) {
        // Leaving the view drops the pending search, and the busy flag has to be cleared here
        // because the dropped answer will not do it.
        cancelarBusqueda();
        m_ocupado = false;
        releer();
    }
}

QCoro::Task<> ArchivosModel::_buscar()
{
    if (!m_ws)
        co_return;
    // Remembered before waiting: if this search starts at turn 4 and the user types again, the
    // turn becomes 5 and the late answer is discarded instead of overwriting newer rows.
    const quint64 turno = m_turno;
    QPointer<ArchivosModel> yo(this);
    QList<WsFile> hallados = co_await m_ws->busqueda().buscar(m_texto, m_alcance);
    // Typing, clearing, another scope, another folder or leaving came first.
    if (!yo || turno != m_turno || !m_activa)
        co_return;
    m_resultados = std::move(hallados);
    m_ocupado = false;
    releer();
}

// --- navigation -----------------------------------------------------------------------

void ArchivosModel::abrirCarpeta(const QString &ruta)
{
    // Navigation never leaves the workspace: the breadcrumb and "Nuevo" name this folder.
    const std::optional<QString> carpeta = carpetaDelWorkspace(ruta);
    // A refused folder changes nothing: the current folder, the text and the results stay as they
    // were.
    if (!carpeta)
        return;
    cancelarBusqueda();
    m_carpeta = *carpeta;
    Q_EMIT carpetaChanged();
    m_resultados.reset();
    m_ocupado = false;
    if (!m_texto.isEmpty()) {
        // Cleared directly rather than through `setTexto`, which would rebuild the rows a second
        // time.
        m_texto.clear();
        Q_EMIT textoChanged();
    }
    releer();
}

void ArchivosModel::subir()
{
    if (m_carpeta.isEmpty())
        return;
    // From a top-level folder such as "/ws/Docs" the parent is the root path "/ws", which
    // `carpetaDelWorkspace` turns into the empty string used for the root.
    abrirCarpeta(padreDe(m_carpeta));
}

QString ArchivosModel::titulo() const { return m_carpeta.isEmpty() ? u"Archivos"_s : ws::nombreDe(m_carpeta); }

// The breadcrumb, outermost first. With root "/ws" and folder "/ws/a/b" it holds "Moxel" with an
// empty path, "a" with "/ws/a" and "b" with "/ws/a/b"; `ultima` marks the last one. The empty path
// takes `abrirCarpeta` back to the root.
QVariantList ArchivosModel::migas() const
{
    QVariantList lista{
        QVariantMap{{u"nombre"_s, u"Moxel"_s}, {u"ruta"_s, QString()}, {u"ultima"_s, m_carpeta.isEmpty()}}};
    if (m_carpeta.isEmpty() || !m_ws)
        return lista;
    QString ruta = m_ws->root();
    const QStringList partes = ws_rutas::relativa(ruta, m_carpeta, windows());
    for (qsizetype i = 0; i < partes.size(); ++i) {
        ruta += u'/' + partes.at(i);
        lista.append(
            QVariantMap{{u"nombre"_s, partes.at(i)}, {u"ruta"_s, ruta}, {u"ultima"_s, i == partes.size() - 1}});
    }
    return lista;
}

QString ArchivosModel::volverA() const
{
    if (buscando() || m_carpeta.isEmpty() || !m_ws)
        return {};
    const QString padre = padreDe(m_carpeta);
    return u"Volver a "_s + (padre == m_ws->root() ? u"Moxel"_s : ws::nombreDe(padre));
}

// --- texts ----------------------------------------------------------------------------

QString ArchivosModel::conteo() const
{
    // No results yet is different from zero results: the first shows no count, the second says
    // that nothing matched.
    if (!m_resultados)
        return {};
    const auto n = m_resultados->size();
    if (n == 0)
        return u"Sin resultados para \""_s + m_texto + u'"';
    return QString::number(n) + (n == 1 ? u" resultado"_s : u" resultados"_s)
        + (m_alcance == WsScope::Maquina ? u" en tus carpetas"_s : u" en el workspace"_s);
}

QString ArchivosModel::pista() const
{
    return m_alcance == WsScope::Maquina ? u"Buscar en mis carpetas"_s : u"Buscar en el workspace"_s;
}

QString ArchivosModel::ayudaAlcance() const
{
    if (m_alcance == WsScope::Maquina)
        return u"Buscando en tus carpetas. Lo que esté fuera del workspace, Moxel lo abre pero no lo toca."_s;
    return u"Buscando solo en "_s + (m_ws ? ws_rutas::nativa(m_ws->root(), windows()) : QString());
}

QString ArchivosModel::vacioTitulo() const
{
    // Readiness is tested before failure, so a workspace still being prepared is not reported as
    // failed; `vacioTexto` keeps the same order so that title and text agree.
    if (!m_ws || !m_ws->listo())
        return u"Preparando el workspace…"_s;
    if (fallido())
        return u"No se pudo preparar el workspace"_s;
    return buscando() ? u"Nada con ese nombre"_s : u"Todavía no hay nada acá"_s;
}

QString ArchivosModel::vacioTexto() const
{
    if (!m_ws || !m_ws->listo())
        return {};
    if (fallido())
        return m_ws->error();
    if (buscando())
        return u"Prueba con otra palabra, o cambiá a \""_s + nombreEquipo() + u"\" para buscar fuera del workspace."_s;
    return u"Crea algo con \"Nuevo\" o traé archivos de otras carpetas.\n"_s
        + (m_ws ? ws_rutas::nativa(m_ws->root(), windows()) : QString());
}

QString ArchivosModel::textoAbrirRaiz() const { return u"Abrir en "_s + gestor(); }

QString ArchivosModel::nombreEquipo() const { return u"Este equipo"_s; }

QVariantList ArchivosModel::plantillas() const
{
    // Read once by the menu, perhaps before the workspace is set: then the machine's own platform.
    const bool enWindows = m_ws ? windows() : plataformaActual() == Plataforma::Windows;
    QVariantList lista;
    for (const PlantillaDoc &p : kPlantillas()) {
        lista.append(QVariantMap{
            {u"id"_s, p.id},
            {u"nombre"_s, p.nombre},
            {u"descripcion"_s, p.requiereModelo ? u"Requiere un modelo de imagen"_s : descripcionEn(p, enWindows)},
            {u"icono"_s, p.icono},
            {u"color"_s, p.color},
            {u"requiereModelo"_s, p.requiereModelo},
            {u"divisor"_s, p.id == u"txt" || p.id == u"csv"},
        });
    }
    return lista;
}

// --- rows -----------------------------------------------------------------------------

void ArchivosModel::releer()
{
    QList<FilasArchivos::Fila> filas;
    if (m_ws) {
        const QDateTime ahora = m_reloj->ahora();
        // An empty result list still counts as results and shows no rows; the folder is listed
        // only when `m_resultados` is unset.
        const QList<WsFile> fuente = m_resultados ? *m_resultados : m_ws->contenidoDe(m_carpeta);
        for (const WsFile &f : fuente) {
            const bool adentro = dentro(f);
            // A link leading out gets a fixed type, icon and colour and a dash for its size,
            // rather than those of its target.
            if (adentro && f.enlaceFuera) {
                filas.append({f, kTipoEnlaceFuera, cuandoLegible(f.modified, ahora), u"—"_s, u"link"_s, QString(),
                              colorDe(WsKind::Otro), adentro});
                continue;
            }
            // The short folder is filled in just for files outside the workspace, to tell where
            // they were found.
            filas.append({f, tipoDe(f), cuandoLegible(f.modified, ahora), f.isDir ? u"—"_s : tamanoLegible(f.size),
                          iconoDe(f.kind()), adentro ? QString() : carpetaCorta(f.path), colorDe(f.kind()), adentro});
        }
    }
    m_filas.poner(std::move(filas));
    m_avisos.revisar();
}

// Returns a copy, so a flow can go on using the file after the rows are replaced. An index out of
// range, as from a row that has since gone, gives no value.
std::optional<WsFile> ArchivosModel::archivoDe(int fila) const
{
    if (fila < 0 || fila >= m_filas.filas().size())
        return std::nullopt;
    return m_filas.filas().at(fila).archivo;
}

void ArchivosModel::tocar(int fila)
{
    const auto f = archivoDe(fila);
    if (!f)
        return;
    // Only a folder that can be browsed inside the workspace navigates. Outside folders and files
    // go through "abrir", where links leading out are refused with a notice.
    if (f->isDir && !enlaceFuera(*f) && carpetaDelWorkspace(f->path))
        abrirCarpeta(f->path);
    else
        tarea::lanzar(_accion(*f, u"abrir"_s));
}

void ArchivosModel::reintentar()
{
    if (fallido())
        tarea::lanzar(m_ws->reintentar());
}

// Builds the actions for a row, whose keys must match those compared in `_accion`. Renaming and
// trashing are offered only inside the workspace; a bad index gives an empty menu.
QVariantList ArchivosModel::menu(int fila) const
{
    const auto f = archivoDe(fila);
    if (!f)
        return {};
    const auto entrada = [](const QString &accion, const QString &texto, bool rojo = false, bool divisor = false) {
        return QVariantMap{{u"accion"_s, accion}, {u"texto"_s, texto}, {u"rojo"_s, rojo}, {u"divisor"_s, divisor}};
    };
    const bool enlace = enlaceFuera(*f);
    QVariantList lista;
    // A link leading out is never followed: only the link itself is shown, copied, renamed or trashed.
    if (!enlace)
        lista.append(entrada(u"abrir"_s, f->isDir ? u"Abrir en "_s + gestor() : u"Abrir"_s));
    lista.append(entrada(u"revelar"_s, u"Mostrar en "_s + gestor()));
    lista.append(entrada(u"copiarRuta"_s, u"Copiar ruta"_s));
    if (!f->isDir && !enlace)
        lista.append(entrada(u"correo"_s, u"Enviar por correo"_s));
    if (dentro(*f)) {
        lista.append(entrada(u"renombrar"_s, u"Renombrar"_s, false, true));
        lista.append(entrada(u"borrar"_s, u"Mandar a la Papelera"_s, true));
    }
    return lista;
}

void ArchivosModel::accion(int fila, const QString &accion)
{
    if (const auto f = archivoDe(fila))
        tarea::lanzar(_accion(*f, accion));
}

void ArchivosModel::crear(const QString &plantilla) { tarea::lanzar(_crear(plantilla)); }

void ArchivosModel::traer() { tarea::lanzar(_traer()); }

// Keeps local files and skips other URLs. The list is passed on even when empty, since calling
// `_traer` without it would open the chooser instead of reporting that nothing was brought.
void ArchivosModel::soltar(const QList<QUrl> &urls)
{
    QStringList locales;
    for (const QUrl &u : urls) {
        if (u.isLocalFile())
            locales.append(u.toLocalFile());
    }
    tarea::lanzar(_traer(locales));
}

void ArchivosModel::revelarRaiz()
{
    // The continuation discards the result, because `lanzar` takes a task without a value.
    if (m_ws)
        tarea::lanzar(m_ws->revelar(m_ws->root()).then([](std::optional<bool>) {}));
}

void ArchivosModel::anclar()
{
    // Ignores further requests while one is in progress.
    if (!m_anclando)
        tarea::lanzar(_anclar());
}

QCoro::Task<> ArchivosModel::_anclar()
{
    if (!m_ws)
        co_return;
    QPointer<ArchivosModel> yo(this);
    // Set before the first wait: the coroutine runs up to that point as soon as it is called, so a
    // second click already finds the flag. It is cleared after the answer whatever the outcome.
    m_anclando = true;
    m_avisos.revisar();
    const QString r = co_await m_ws->anclar();
    if (!yo)
        co_return;
    m_anclando = false;
    m_avisos.revisar();
    QString texto;
    // "ok" and "permiso" have their own wording and any other answer counts as a failure; each
    // text explains how to drag the folder by hand.
    if (r == u"ok")
        texto = u"Listo. Si no lo ves en "_s + (windows() ? u"Acceso rápido"_s : u"Favoritos"_s)
            + u", arrastrá la carpeta a la barra lateral."_s;
    else if (r == u"permiso")
        texto = windows()
            ? u"Windows no dejó anclarla solo. Mientras tanto: arrastrá la carpeta abierta a Acceso rápido."_s
            : u"El escritorio no dejó anclarla solo. Mientras tanto: arrastrá la carpeta abierta a la "
              u"barra lateral de Archivos."_s;
    else
        texto = u"No se pudo. Arrastrá la carpeta a la barra lateral "_s
            + (windows() ? u"del Explorador."_s : u"de Archivos."_s);
    // The notice is skipped if the user has left the view meanwhile, though the flag above is
    // cleared regardless.
    if (m_activa)
        m_dialogos.aviso(texto, false, kAvisoAnclar);
}
