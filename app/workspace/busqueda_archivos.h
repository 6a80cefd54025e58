#pragma once

#include "platform/process_runner.h"
#include "workspace/documentos_usuario.h"
#include "workspace/ws_file.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class WorkspaceService;

// Finding files by name: in the workspace listing, or among the user's own documents
// anywhere on the machine (the Windows Search index there; the desktop's index or a
// bounded walk on Linux), keeping only what `usuario()` counts as the user's documents.
class BusquedaDeArchivos : public QObject
{
    Q_OBJECT

public:
    BusquedaDeArchivos(const WorkspaceService &carpeta, ProcessRunner &runner);

    static constexpr int kMaxResultados = 200;
    static constexpr std::chrono::milliseconds kPlazoIndice{8000};

    QCoro::Task<QList<WsFile>> buscar(QString texto, WsScope alcance);
    // A search of the machine that retries with a shortened word when nothing is found.
    QCoro::Task<QList<WsFile>> buscarTolerante(QString texto, std::function<bool(const WsFile &)> sirve = {});
    // The first 70 per cent of a single long word; empty for short words and phrases.
    [[nodiscard]] static QString raizDeLaPalabra(const QString &texto);
    // The Windows Search index through PowerShell; times out after `kPlazoIndice`.
    [[nodiscard]] static QCoro::Task<ResultadoProceso> buscarEnIndiceWindows(ProcessRunner &runner, QString raiz,
                                                                             QString texto, bool soloCarpetas = false);
    // The workspace scope of `buscar` over a listing.
    [[nodiscard]] static QList<WsFile> filtrar(const QList<WsFile> &lista, const QString &texto);

    // The rule that tells the user's documents from the rest, and the roots searched.
    [[nodiscard]] DocumentosDelUsuario &usuario() { return _usuario; }

    // Linux: the full path of an installed program, or empty (default: a PATH lookup).
    void setBuscarPrograma(std::function<QString(const QString &)> buscar) { _buscarPrograma = std::move(buscar); }

private:
    [[nodiscard]] bool windows() const;
    void sumarHallazgos(const QStringList &rutas, const QStringList &raices, QList<WsFile> &hallados);
    QCoro::Task<QList<WsFile>> buscarEnMaquina(QString texto);
    QCoro::Task<std::optional<QStringList>> consultarIndiceLinux(QString texto);

    // The folder supplies the listing, the platform and the guard that marks hits inside it.
    const WorkspaceService &_carpeta;
    ProcessRunner &_runner;
    DocumentosDelUsuario _usuario;
    QSet<QString> _indicesAusentes;
    QSet<QString> _indicesMirados;
    std::function<QString(const QString &)> _buscarPrograma;
};
