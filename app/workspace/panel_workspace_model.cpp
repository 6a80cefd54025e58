/*
 * Backs a settings panel with values worked out on demand from the workspace service it points to.
 * Each getter has an answer for a missing service. The service's root and file signals, like a
 * change of service, lead to m_avisos.revisar(). The two actions start service tasks without
 * waiting for them.
 */
#include "workspace/panel_workspace_model.h"

#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

PanelWorkspaceModel::PanelWorkspaceModel(QObject *parent) : QObject(parent) { m_avisos.tomar(); }

void PanelWorkspaceModel::setWorkspace(WorkspaceService *ws)
{
    if (ws == m_ws)
        return;
    // The old service may live on, and its signals would still reach this panel. One already
    // destroyed reads as null through the QPointer.
    if (m_ws)
        disconnect(m_ws, nullptr, this, nullptr);
    m_ws = ws;
    if (m_ws) {
        const auto revisar = [this] { m_avisos.revisar(); };
        connect(m_ws, &WorkspaceService::rootChanged, this, revisar);
        connect(m_ws, &WorkspaceService::archivosChanged, this, revisar);
    }
    Q_EMIT workspaceChanged();
    // The texts, path, count and buttons depend on the pointer too, even when it becomes null, so
    // they are checked without waiting for a service signal.
    m_avisos.revisar();
}

QStringList PanelWorkspaceModel::textos() const
{
    if (!m_ws)
        return {u"El Workspace es la carpeta local en el disco de tu ordenador donde Moxel genera y organiza "
                u"documentos, tablas, notas y presentaciones creadas por voz."_s,
                u"Disponible y sincronizado cuando ejecutas la app de escritorio de Moxel en tu ordenador."_s};
    return {u"Es la carpeta segura en tu disco donde Moxel genera documentos, tablas, notas y presentaciones."_s};
}

QString PanelWorkspaceModel::ruta() const
{
    return m_ws && !m_ws->root().isEmpty() ? m_ws->root() : u"Sin ruta asignada"_s;
}

QString PanelWorkspaceModel::cuantos() const
{
    if (!m_ws)
        return {};
    const auto &lista = m_ws->archivos();
    // The listing holds folders as well: three files and two folders give "3 archivos
    // organizados".
    const auto n = std::count_if(lista.cbegin(), lista.cend(), [](const WsFile &f) { return !f.isDir; });
    return QString::number(n) + u" archivos organizados"_s;
}

QString PanelWorkspaceModel::textoAbrir() const
{
    return m_ws && m_ws->plataforma() == Plataforma::Windows ? u"Abrir en el Explorador"_s : u"Abrir en Archivos"_s;
}

void PanelWorkspaceModel::abrir() const
{
    // botones() also guards the dereference, as it is true only with a service and a non-empty
    // root.
    if (botones())
        tarea::lanzar(m_ws->revelar(m_ws->root()).then([](std::optional<bool>) {}));
}

void PanelWorkspaceModel::anclar() const
{
    // No message here: the panel only starts it.
    if (botones())
        tarea::lanzar(m_ws->anclar().then([](const QString &) {}));
}
