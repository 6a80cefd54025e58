#pragma once

#include <QString>
#include <QStringList>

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
