#pragma once

#include "platform/canal_seguro.h"
#include "platform/comando.h"
#include "platform/process_runner.h"
#include "platform/workspace_channel.h"
#include "utils/avisos.h"
#include "utils/reloj.h"
#include "workspace/busqueda_archivos.h"
#include "workspace/escritura_guardada.h"
#include "workspace/listado.h"
#include "workspace/ws_file.h"

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <chrono>
#include <optional>

class QFileSystemWatcher;

// The workspace folder itself: where it lies, its fixed sub-folders and read-me, the
// folder icon, an up-to-date listing and the calls to the native channel about it. It
// owns the only way the app changes files (`escritura`) and the search (`busqueda`).
class WorkspaceService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(QString root READ root NOTIFY rootChanged)
    Q_PROPERTY(bool listo READ listo NOTIFY listoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool disponible READ disponible NOTIFY disponibleChanged)
    Q_PROPERTY(QList<WsFile> archivos READ archivos NOTIFY archivosChanged)
    Q_PROPERTY(QList<WsFile> recientes READ recientes NOTIFY archivosChanged)

public:
    WorkspaceService(QSettings *prefs, WorkspaceChannel &canal, ProcessRunner &runner = ProcessRunner::real(),
                     Reloj &reloj = Reloj::real(), QObject *parent = nullptr);
    ~WorkspaceService() override;

    static constexpr int kMaxListado = ws_listado::kMaxEntradas;
    static constexpr int kProfundidadMax = ws_listado::kProfundidadMax;
    static constexpr std::chrono::milliseconds kEsperaRefresco{400};

    [[nodiscard]] QString root() const { return _root; }
    [[nodiscard]] bool listo() const { return _listo; }
    // Empty when initialisation worked (or has not ended).
    [[nodiscard]] QString error() const { return _error.value_or(QString()); }
    [[nodiscard]] bool disponible() const { return _listo && !_error; }
    [[nodiscard]] const QList<WsFile> &archivos() const { return _archivos; }
    // The three most recently modified files.
    [[nodiscard]] QList<WsFile> recientes() const;
    // Entries whose parent folder is `carpeta` (default: the root), as plain text.
    [[nodiscard]] Q_INVOKABLE QList<WsFile> contenidoDe(const QString &carpeta = QString()) const;

    // Chooses the root, creates the structure, applies the icon once, lists, watches.
    QCoro::Task<> init();
    QCoro::Task<> refrescar();
    // After a failed `init`, tries again from the start (the folder may be there now).
    QCoro::Task<> reintentar();
    void dispose();

    // Writes, renames, deletes and imports, strictly inside the folder.
    [[nodiscard]] EscrituraGuardada &escritura() { return _escritura; }
    [[nodiscard]] const EscrituraGuardada &escritura() const { return _escritura; }
    // The search of the listing and of the user's documents on the machine.
    [[nodiscard]] BusquedaDeArchivos &busqueda() { return _busqueda; }

    // The native channel, through the wrapper that makes an error or a missing method an
    // absent answer; the link and the agent reach the channel through it too.
    [[nodiscard]] const CanalSeguro &canal() const { return _canal; }
    // Opens `ruta` with the desktop's handler; true when the channel says it did.
    QCoro::Task<bool> abrirRuta(QString ruta) const;
    // The same for QML, not waited for.
    Q_INVOKABLE void abrir(const QString &ruta) const;
    QCoro::Task<std::optional<bool>> revelar(QString ruta) const;
    // Pins the root in the file manager's sidebar: "ok", "error" or the host's answer.
    QCoro::Task<QString> anclar() const;
    // The same for QML; the answer comes with `anclado`.
    Q_INVOKABLE void anclarEnFinder();

    // The bounded walk behind `refrescar`, newest first; safe on any thread.
    [[nodiscard]] static QList<WsFile> listar(const QString &raiz);

    // "HOME", else "USERPROFILE", else empty.
    [[nodiscard]] static QString carpetaPersonal();
    [[nodiscard]] static const QStringList &subcarpetas();
    [[nodiscard]] static QString textoLeeme();

    // Which machine's tools and path rules apply, to the guard and the search alike.
    // Chosen at run time so that the Windows form is exercised on Linux too.
    [[nodiscard]] Plataforma plataforma() const { return _plataforma; }
    void setPlataforma(Plataforma p) { _plataforma = p; }

Q_SIGNALS:
    void rootChanged();
    void listoChanged();
    void errorChanged();
    void disponibleChanged();
    void archivosChanged();
    void anclado(const QString &resultado);

private Q_SLOTS:
    void alCambiar();

private:
    // Notifies the properties whose value changed since the last notice.
    void avisar() { _avisos.revisar(); }
    [[nodiscard]] QString elegirRoot() const;
    [[nodiscard]] QString crearEstructura() const;
    QCoro::Task<> aplicarIcono();
    void observar();

    QPointer<QSettings> _prefs;
    CanalSeguro _canal;
    Reloj &_reloj;
    Plataforma _plataforma = plataformaActual();

    QString _root;
    bool _listo = false;
    std::optional<QString> _error;
    QList<WsFile> _archivos;
    QFileSystemWatcher *_observador = nullptr;
    Reloj::Id _refresco = 0;
    EscrituraGuardada _escritura;
    BusquedaDeArchivos _busqueda;
    Avisos _avisos{this};
};
