#pragma once

#include "platform/canal_seguro.h"
#include "utils/avisos.h"

#include "platform/comando.h"
#include "platform/process_runner.h"
#include "platform/workspace_channel.h"
#include "utils/reloj.h"
#include "workspace/listado.h"
#include "workspace/ws_file.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QFileSystemWatcher;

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

// Owns the workspace folder: where it lies, its fixed sub-folders and read-me, an
// up-to-date listing, the only way the app writes, renames or deletes files (always
// strictly inside the folder), the search of the workspace and of the user's own
// documents on the machine, and the calls to the native channel.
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
    static constexpr int kMaxResultados = 200;
    static constexpr std::chrono::milliseconds kEsperaRefresco{400};
    static constexpr std::chrono::milliseconds kPlazoIndice{8000};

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
    void dispose();

    // The path guard: strictly below the root, in canonical form.
    [[nodiscard]] bool dentroDelRoot(const QString &ruta) const;
    [[nodiscard]] QString rutaPara(const QString &nombre, const QString &subcarpeta) const;
    QCoro::Task<WsRes<QString>> escribirTexto(QString ruta, QString texto);
    QCoro::Task<WsRes<QString>> escribirBytes(QString ruta, QByteArray bytes);
    // Reading is allowed anywhere.
    [[nodiscard]] WsRes<QString> leerTexto(const QString &ruta) const;
    QCoro::Task<WsRes<QString>> renombrar(QString ruta, QString nuevoNombre);
    QCoro::Task<WsRes<QString>> borrar(QString ruta);
    // Asks the user for files and copies them into "Recibidos"; the new paths.
    QCoro::Task<WsRes<QStringList>> importar();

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

    // Whether a file found anywhere on the machine is one of the user's own documents.
    [[nodiscard]] bool esArchivoDelUsuario(const QString &ruta);
    [[nodiscard]] bool dentroDeUnProyecto(const QString &ruta, const QString &raizDeBusqueda = QString());
    [[nodiscard]] QStringList raicesDeBusqueda() const;

    QCoro::Task<QList<WsFile>> buscar(QString texto, WsScope alcance);
    // A search of the machine that retries with a shortened word when nothing is found.
    QCoro::Task<QList<WsFile>> buscarTolerante(QString texto, std::function<bool(const WsFile &)> sirve = {});
    // The first 70 per cent of a single long word; empty for short words and phrases.
    [[nodiscard]] static QString raizDeLaPalabra(const QString &texto);
    // The Windows Search index through PowerShell; times out after `kPlazoIndice`.
    [[nodiscard]] static QCoro::Task<ResultadoProceso> buscarEnIndiceWindows(ProcessRunner &runner, QString raiz,
                                                                             QString texto, bool soloCarpetas = false);

    // The bounded walk behind `refrescar`, newest first; safe on any thread.
    [[nodiscard]] static QList<WsFile> listar(const QString &raiz);
    // The workspace scope of `buscar` over a listing.
    [[nodiscard]] static QList<WsFile> filtrar(const QList<WsFile> &lista, const QString &texto);

    // "HOME", else "USERPROFILE", else empty.
    [[nodiscard]] static QString carpetaPersonal();
    [[nodiscard]] static const QStringList &subcarpetas();
    [[nodiscard]] static QString textoLeeme();

    // Which machine's tools and path rules apply. Chosen at run time so that the
    // Windows form is exercised on Linux too.
    [[nodiscard]] Plataforma plataforma() const { return _plataforma; }
    void setPlataforma(Plataforma p) { _plataforma = p; }
    // Windows: whether a drive's root ("D:\\") can be examined.
    void setExisteUnidad(std::function<bool(const QString &)> existe) { _existeUnidad = std::move(existe); }
    // Linux: the folders whose sub-folders are mounted volumes ("/media/<user>", ...).
    void setBasesDeVolumenes(QStringList bases) { _basesDeVolumenes = std::move(bases); }
    // Linux: the full path of an installed program, or empty (default: a PATH lookup).
    void setBuscarPrograma(std::function<QString(const QString &)> buscar) { _buscarPrograma = std::move(buscar); }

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
    [[nodiscard]] bool windows() const { return _plataforma == Plataforma::Windows; }
    [[nodiscard]] QString elegirRoot() const;
    [[nodiscard]] QString crearEstructura() const;
    QCoro::Task<> aplicarIcono();
    void observar();
    [[nodiscard]] std::optional<QString> rechazo(const QString &verbo, const QString &ruta) const;
    QCoro::Task<WsRes<QString>> escribir(QString ruta, QByteArray contenido);
    [[nodiscard]] QString raizQueContiene(const QString &ruta, const QStringList &raices) const;
    [[nodiscard]] bool esDelUsuario(const QString &ruta, const QStringList &raices);
    [[nodiscard]] bool tieneMarcador(const QString &carpeta);
    void sumarHallazgos(const QStringList &rutas, const QStringList &raices, QList<WsFile> &hallados);
    QCoro::Task<QList<WsFile>> buscarEnMaquina(QString texto);
    QCoro::Task<std::optional<QStringList>> consultarIndiceLinux(QString texto);

    QPointer<QSettings> _prefs;
    CanalSeguro _canal;
    ProcessRunner &_runner;
    Reloj &_reloj;
    Plataforma _plataforma = plataformaActual();
    std::function<bool(const QString &)> _existeUnidad;
    QStringList _basesDeVolumenes;

    QString _root;
    bool _listo = false;
    std::optional<QString> _error;
    QList<WsFile> _archivos;
    QFileSystemWatcher *_observador = nullptr;
    Reloj::Id _refresco = 0;
    QHash<QString, bool> _proyectos;
    QSet<QString> _indicesAusentes;
    QSet<QString> _indicesMirados;
    std::function<QString(const QString &)> _buscarPrograma;
    Avisos _avisos{this};
};
