#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The fixed lists behind the user-document rule, shared by the rule itself and by the
// walk that stands in for a desktop index, which prunes with them.
namespace ws_usuario {

// Folder and file names that never hold the user's own documents ("node_modules",
// "AppData", dot names, application bundles, ...). "Library" is among them; the
// caller decides on its cloud-documents exception.
[[nodiscard]] bool componenteExcluido(const QString &componente);

// Configuration, keys, databases, logs and libraries (extension lower-case, no dot).
[[nodiscard]] bool extensionExcluida(const QString &ext);

// Package caches of language tool chains ("/go/pkg/mod/", ...), in any slash kind.
[[nodiscard]] bool enCacheDePaquetes(const QString &ruta);

// Files whose presence makes a folder a software project.
[[nodiscard]] const QStringList &marcadoresDeProyecto();

} // namespace ws_usuario

class WorkspaceService;

// Which files found anywhere on the machine are the user's own documents (not programs,
// caches, configuration or software projects), and which roots the machine search covers.
// Folders are remembered as project or not for the life of the object.
class DocumentosDelUsuario
{
public:
    explicit DocumentosDelUsuario(const WorkspaceService &carpeta);

    [[nodiscard]] bool esArchivoDelUsuario(const QString &ruta);
    // The same for a search that asked for the roots once, not once per hit: examining
    // drives can be slow.
    [[nodiscard]] bool esDelUsuario(const QString &ruta, const QStringList &raices);
    [[nodiscard]] bool dentroDeUnProyecto(const QString &ruta, const QString &raizDeBusqueda = QString());
    // The home folder, then data drives (Windows) or mounted volumes (Linux).
    [[nodiscard]] QStringList raicesDeBusqueda() const;

    // Windows: whether a drive's root ("D:\\") can be examined.
    void setExisteUnidad(std::function<bool(const QString &)> existe) { _existeUnidad = std::move(existe); }
    // Linux: the folders whose sub-folders are mounted volumes ("/media/<user>", ...).
    void setBasesDeVolumenes(QStringList bases) { _basesDeVolumenes = std::move(bases); }

private:
    [[nodiscard]] bool windows() const;
    [[nodiscard]] QString raizQueContiene(const QString &ruta, const QStringList &raices) const;
    [[nodiscard]] bool tieneMarcador(const QString &carpeta);

    // The folder decides the platform whose path rules apply.
    const WorkspaceService &_carpeta;
    std::function<bool(const QString &)> _existeUnidad;
    QStringList _basesDeVolumenes;
    QHash<QString, bool> _proyectos;
};
