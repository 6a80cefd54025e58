// The listing of the workspace and the watch that keeps it current.
#include "workspace/workspace_service.h"

#include "utils/tarea.h"
#include "workspace/en_hilo.h"
#include "workspace/listado.h"

#include <QFileSystemWatcher>

#include <qcorofuture.h>

using namespace Qt::Literals::StringLiterals;

QList<WsFile> WorkspaceService::listar(const QString &raiz)
{
    return ws_listado::listar(raiz, kProfundidadMax, kMaxListado);
}

QCoro::Task<> WorkspaceService::refrescar()
{
    QPointer<WorkspaceService> yo(this);
    const QString raiz = _root;
    // Overlapping refreshes each build their own list; the last to finish wins.
    // (The future is a named local: g++ 12 mishandles temporaries inside co_await.)
    const QFuture<QList<WsFile>> futuro = ws_hilo::enHilo([raiz] { return listar(raiz); });
    QList<WsFile> lista = co_await futuro;
    if (!yo)
        co_return;
    _archivos = std::move(lista);
    avisar();
}

void WorkspaceService::observar()
{
    delete _observador;
    _observador = new QFileSystemWatcher(this);
    // A watch that cannot start is not fatal: the listing then follows the app's own writes.
    if (!_observador->addPath(_root))
        return;
    connect(_observador, &QFileSystemWatcher::directoryChanged, this, &WorkspaceService::alCambiar);
}

void WorkspaceService::alCambiar()
{
    _reloj.cancelar(_refresco);
    _refresco = _reloj.despues(kEsperaRefresco, this, [this] {
        _refresco = 0;
        tarea::lanzar(refrescar());
    });
}

QList<WsFile> WorkspaceService::recientes() const
{
    QList<WsFile> r;
    for (const WsFile &f : _archivos) {
        if (r.size() == 3)
            break;
        if (!f.isDir)
            r << f;
    }
    return r;
}

QList<WsFile> WorkspaceService::contenidoDe(const QString &carpeta) const
{
    const QString padre = carpeta.isEmpty() ? _root : carpeta;
    QList<WsFile> r;
    for (const WsFile &f : _archivos) {
        if (f.path.left(f.path.lastIndexOf(u'/')) == padre)
            r << f;
    }
    return r;
}

QList<WsFile> WorkspaceService::filtrar(const QList<WsFile> &lista, const QString &texto)
{
    const QString buscado = texto.trimmed().toLower();
    QList<WsFile> r;
    if (buscado.isEmpty())
        return r;
    for (const WsFile &f : lista) {
        if (f.name().toLower().contains(buscado))
            r << f;
    }
    return r;
}
