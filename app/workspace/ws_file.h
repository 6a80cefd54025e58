#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// Enumerators are capitalised so that QML can name them; `nombre` gives the product's
// lower-case word for each.
namespace ws {
Q_NAMESPACE

enum class WsKind { Carpeta, Documento, Hoja, Presentacion, Pdf, Imagen, Audio, Video, Nota, Codigo, Otro };
Q_ENUM_NS(WsKind)

// Where a search looks: the workspace listing only, or the user's folders on the machine.
enum class WsScope { Workspace, Maquina };
Q_ENUM_NS(WsScope)

// "carpeta", "documento", ... as the product spells them.
[[nodiscard]] QString nombre(WsKind kind);
// The Material Symbols name every list of files shows for the kind.
[[nodiscard]] QString icono(WsKind kind);

// The last component of a path, whichever slash separates it.
[[nodiscard]] QString nombreDe(const QString &ruta);
// The extension of a path's last component, lower-case and without the dot; empty when
// there is none (a name that only starts with a dot, like ".env", has none).
[[nodiscard]] QString extensionDe(const QString &ruta);

// The kind a file of this extension (lower-case, no dot) has; anything unknown is `Otro`.
[[nodiscard]] WsKind kindPorExtension(const QString &ext);

} // namespace ws

using ws::WsKind;
using ws::WsScope;

// One entry of the workspace listing or of a search result.
struct WsFile
{
    Q_GADGET
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(bool isDir MEMBER isDir)
    Q_PROPERTY(qint64 size MEMBER size)
    Q_PROPERTY(QDateTime modified MEMBER modified)
    Q_PROPERTY(bool inWorkspace MEMBER inWorkspace)
    Q_PROPERTY(bool enlaceFuera MEMBER enlaceFuera)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString ext READ ext)
    Q_PROPERTY(ws::WsKind kind READ kind)
    Q_PROPERTY(bool editableEnLaApp READ editableEnLaApp)

public:
    QString path;
    bool isDir = false;
    qint64 size = 0; // 0 for folders
    QDateTime modified;
    bool inWorkspace = false;
    // A link inside the workspace whose target lies outside it (or is gone): listed as a
    // link and never followed, so its target's kind and size are not shown.
    bool enlaceFuera = false;

    // The last component of `path`, whichever slash separates it.
    [[nodiscard]] QString name() const;
    // Lower-case, without the dot; empty when the name has none.
    [[nodiscard]] QString ext() const;
    [[nodiscard]] WsKind kind() const;
    // Plain-text formats open in the app's own editor.
    [[nodiscard]] bool editableEnLaApp() const;

    friend bool operator==(const WsFile &, const WsFile &) = default;
};

// Newest `modified` first; entries with equal times keep their order.
void ordenarRecientesPrimero(QList<WsFile> &lista);
