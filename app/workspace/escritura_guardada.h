#pragma once

#include "utils/reloj.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

class WorkspaceService;

// The outcome of a file operation a user can see: the value, or the sentence that
// says why there is none.
template<typename T>
struct WsRes
{
    T valor{};
    QString error; // empty when it worked

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
    [[nodiscard]] static WsRes hecho(T v) { return {std::move(v), {}}; }
    [[nodiscard]] static WsRes fallo(QString e) { return {T{}, std::move(e)}; }
};

// The only way the app writes, renames, deletes or imports files, always strictly
// inside the workspace folder, and the path guard that decides what "inside" means.
// Every change is followed by a fresh listing of the folder before it reports back.
class EscrituraGuardada : public QObject
{
    Q_OBJECT

public:
    EscrituraGuardada(WorkspaceService &carpeta, Reloj &reloj);

    // The path guard: strictly below the root, in canonical form. The entry itself is
    // judged (its folders' links resolved, not its own): renaming or trashing a link
    // acts on the link.
    [[nodiscard]] bool dentroDelRoot(const QString &ruta) const;
    // The guard for what reaches a file's content (reading into the editor, writing,
    // attaching): the entry is inside and so is its target, every link of a chain
    // followed. A broken link is not inside: a write through it would create its target.
    [[nodiscard]] bool destinoDentro(const QString &ruta) const;
    // A free path for `nombre` in the root or one of its sub-folders (duplicate naming).
    [[nodiscard]] QString rutaPara(const QString &nombre, const QString &subcarpeta) const;
    QCoro::Task<WsRes<QString>> escribirTexto(QString ruta, QString texto);
    QCoro::Task<WsRes<QString>> escribirBytes(QString ruta, QByteArray bytes);
    // Reading is allowed anywhere.
    [[nodiscard]] WsRes<QString> leerTexto(const QString &ruta) const;
    QCoro::Task<WsRes<QString>> renombrar(QString ruta, QString nuevoNombre);
    // Into the bin through the native channel, never removed directly.
    QCoro::Task<WsRes<QString>> borrar(QString ruta);
    // Asks the user for files and copies them into "Recibidos"; the new paths.
    QCoro::Task<WsRes<QStringList>> importar();
    // The same for files already chosen (dropped on the window); folders are skipped.
    QCoro::Task<WsRes<QStringList>> importarRutas(QStringList fuentes);

private:
    [[nodiscard]] QString root() const;
    [[nodiscard]] bool windows() const;
    // "Moxel solo puede <verbo> dentro de su workspace (<root>)."
    [[nodiscard]] QString soloDentro(const QString &verbo) const;
    [[nodiscard]] std::optional<QString> rechazo(const QString &verbo, const QString &ruta) const;
    QCoro::Task<WsRes<QString>> escribir(QString ruta, QByteArray contenido);

    WorkspaceService &_carpeta;
    Reloj &_reloj;
};
