/*
 * Backs the results panel with a list model over a copy of the files found. A new request replaces
 * the list and resets the selection and the opened marks together, since both are row numbers that
 * mean nothing in another list. Taps move the selection, and the open actions work on the selected
 * row through _acciones. Opening waits for an answer, so its result is checked against the current
 * rows before it is marked.
 */
#include "agent/panel_resultados.h"

#include "utils/seguir.h"
#include "utils/tarea.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

PanelResultadosModel::PanelResultadosModel(QObject *parent) : QAbstractListModel(parent) { _avisos.tomar(); }

void PanelResultadosModel::usarSistema(ProcessRunner &runner, Plataforma plataforma)
{
    _acciones.runner = &runner;
    _acciones.plataforma = plataforma;
}

void PanelResultadosModel::setPanel(PanelController *panel)
{
    if (!seguir(_panel, panel, this, &PanelController::pedidoChanged, &PanelResultadosModel::alCambiarPanel))
        return;
    // Picks up a request that was already showing when the panel was assigned.
    alCambiarPanel();
    Q_EMIT panelChanged();
    avisar();
}

void PanelResultadosModel::setWorkspace(WorkspaceService *ws)
{
    if (_acciones.workspace == ws)
        return;
    // Whether a file lies outside depends on the workspace, so a change can affect every row.
    beginResetModel();
    _acciones.workspace = ws;
    endResetModel();
    Q_EMIT workspaceChanged();
    avisar();
}

void PanelResultadosModel::alCambiarPanel()
{
    // Closing empties the controller's list; the panel keeps its rows while it fades out.
    if (!_panel || _panel->tipo() != PanelController::PanelTipo::Resultados || _panel->pedido() == _pedido)
        return;
    beginResetModel();
    _pedido = _panel->pedido();
    _archivos = _panel->encontrados();
    _consulta = _panel->consulta();
    _abiertos.clear();
    // Zero even when the list is empty, which is why abrir and abrirCarpeta compare the selection
    // with the size first.
    _seleccion = 0;
    endResetModel();
    avisar();
}

QString PanelResultadosModel::tituloDe(const QList<WsFile> &archivos)
{
    // One file among the folders is enough to change the wording: two folders and a file give
    // "Encontré 3 archivos".
    const bool carpetas = std::all_of(archivos.begin(), archivos.end(), [](const WsFile &f) { return f.isDir; });
    if (archivos.size() == 1)
        return carpetas ? u"Encontré una carpeta"_s : u"Encontré un archivo"_s;
    return u"Encontré "_s + QString::number(archivos.size()) + (carpetas ? u" carpetas"_s : u" archivos"_s);
}

QString PanelResultadosModel::consulta() const { return u"“"_s + _consulta + u"”"_s; }

void PanelResultadosModel::cambiarFila(int fila)
{
    const QModelIndex i = index(fila);
    Q_EMIT dataChanged(i, i, {Seleccionado, Abierto});
}

void PanelResultadosModel::seleccionar(int fila)
{
    if (fila < 0 || fila >= _archivos.size() || fila == _seleccion)
        return;
    const int antes = _seleccion;
    _seleccion = fila;
    // The old row is redrawn as well, or it would keep its highlight.
    cambiarFila(antes);
    cambiarFila(fila);
    avisar();
}

void PanelResultadosModel::abrirFila(int fila)
{
    // Checked here too, because seleccionar ignores a bad row silently and abrir would then open
    // the earlier selection.
    if (fila < 0 || fila >= _archivos.size())
        return;
    seleccionar(fila);
    abrir();
}

void PanelResultadosModel::abrir()
{
    if (_seleccion >= _archivos.size())
        return;
    tarea::lanzar(abrirSeleccion());
}

QCoro::Task<> PanelResultadosModel::abrirSeleccion()
{
    QPointer<PanelResultadosModel> yo(this);
    // Row and path are both kept across the await. If row 2 holds another file by then, the paths
    // differ and the new file isn't marked as opened.
    const int fila = _seleccion;
    const QString ruta = _archivos.at(fila).path;
    const bool abierto = co_await _acciones.abrir(ruta);
    // The rows may have changed while the desktop answered.
    if (!yo || !abierto || fila >= _archivos.size() || _archivos.at(fila).path != ruta || _abiertos.contains(fila))
        co_return;
    // Reached only when opening succeeded, so a failed attempt leaves the row unmarked.
    _abiertos.insert(fila);
    cambiarFila(fila);
}

void PanelResultadosModel::abrirCarpeta()
{
    if (_seleccion < _archivos.size())
        _acciones.mostrarEnCarpeta(_archivos.at(_seleccion).path);
}

void PanelResultadosModel::cerrar()
{
    if (_panel)
        _panel->cerrar();
}

bool PanelResultadosModel::fuera(const WsFile &f) const
{
    // A workspace with a root decides by the path itself; otherwise the flag that came with the
    // file is used.
    const WorkspaceService *ws = _acciones.workspace;
    if (ws && !ws->root().isEmpty())
        return !ws->escritura().dentroDelRoot(f.path);
    return !f.inWorkspace;
}

int PanelResultadosModel::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(_archivos.size());
}

QVariant PanelResultadosModel::data(const QModelIndex &indice, int rol) const
{
    // Rejects invalid or out-of-range indexes before at() is reached.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WsFile &f = _archivos.at(indice.row());
    switch (rol) {
    case Nombre: return f.name();
    case Carpeta: return carpetaDe(f.path);
    case Icono: return ws::icono(f.kind());
    case Abierto: return _abiertos.contains(indice.row());
    case FueraDeMoxel: return fuera(f);
    case Seleccionado: return indice.row() == _seleccion;
    // Folders gold, files blue.
    case Tono: return int(f.kind() == WsKind::Carpeta ? Tinte::Oro : Tinte::Azul);
    default: return {};
    }
}

QHash<int, QByteArray> PanelResultadosModel::roleNames() const
{
    // QML delegates read the roles by these names, so renaming one here breaks the views that use
    // it.
    return {{Nombre, "nombre"},   {Carpeta, "carpeta"},           {Icono, "icono"},
            {Abierto, "abierto"}, {FueraDeMoxel, "fueraDeMoxel"}, {Seleccionado, "seleccionado"},
            {Tono, "tono"}};
}
