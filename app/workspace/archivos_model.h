#pragma once

#include "utils/avisos.h"
#include "utils/reloj.h"
#include "workspace/dialogos_vista.h"
#include "workspace/doc_templates.h"
#include "workspace/filas_archivos.h"
#include "workspace/workspace_service.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

// The files view's state and flows: the folder shown, the search with its debounce,
// the rows, the row menus and every action (create, import, rename, delete, edit).
// QML lays it out and draws the dialogs `dialogos` asks for.
class ArchivosModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkspaceService *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(QString texto READ texto WRITE setTexto NOTIFY textoChanged)
    // 0 the workspace, 1 the user's folders (`WsScope` in C++).
    Q_PROPERTY(int alcance READ alcanceIndice WRITE setAlcanceIndice NOTIFY alcanceChanged)
    Q_PROPERTY(bool activa READ activa WRITE setActiva NOTIFY activaChanged)
    Q_PROPERTY(QString carpeta READ carpeta NOTIFY carpetaChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(QVariantList migas READ migas NOTIFY migasChanged)
    Q_PROPERTY(QString volverA READ volverA NOTIFY volverAChanged)
    Q_PROPERTY(bool buscando READ buscando NOTIFY buscandoChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY ocupadoChanged)
    Q_PROPERTY(bool anclando READ anclando NOTIFY anclandoChanged)
    Q_PROPERTY(QString conteo READ conteo NOTIFY conteoChanged)
    Q_PROPERTY(QString pista READ pista NOTIFY pistaChanged)
    Q_PROPERTY(QString ayudaAlcance READ ayudaAlcance NOTIFY ayudaAlcanceChanged)
    Q_PROPERTY(QString vacioTitulo READ vacioTitulo NOTIFY vacioTituloChanged)
    Q_PROPERTY(QString vacioTexto READ vacioTexto NOTIFY vacioTextoChanged)
    Q_PROPERTY(QString textoAbrirRaiz READ textoAbrirRaiz NOTIFY textoAbrirRaizChanged)
    // The workspace is listed and usable: "Nuevo" and "Traer" need it.
    Q_PROPERTY(bool preparado READ preparado NOTIFY preparadoChanged)
    // Preparing the workspace failed: the empty state offers "Reintentar".
    Q_PROPERTY(bool fallido READ fallido NOTIFY fallidoChanged)
    Q_PROPERTY(QString nombreEquipo READ nombreEquipo CONSTANT)
    Q_PROPERTY(QVariantList plantillas READ plantillas CONSTANT)
    Q_PROPERTY(FilasArchivos *filas READ filas CONSTANT)
    Q_PROPERTY(DialogosVista *dialogos READ dialogos CONSTANT)

public:
    static constexpr std::chrono::milliseconds kEspera{350};
    // Beyond this a file is not loaded into the editor; the system's application opens it.
    static constexpr qint64 kEditorMaximo = 5 * 1000 * 1000;
    static constexpr int kAvisoAnclar = 6000;

    explicit ArchivosModel(QObject *parent = nullptr);
    void usarReloj(Reloj &reloj) { m_reloj = &reloj; }

    [[nodiscard]] WorkspaceService *workspace() const { return m_ws; }
    void setWorkspace(WorkspaceService *ws);
    [[nodiscard]] QString texto() const { return m_texto; }
    void setTexto(const QString &texto);
    [[nodiscard]] WsScope alcance() const { return m_alcance; }
    void setAlcance(WsScope alcance);
    [[nodiscard]] int alcanceIndice() const { return int(m_alcance); }
    void setAlcanceIndice(int i) { setAlcance(i == 1 ? WsScope::Maquina : WsScope::Workspace); }
    [[nodiscard]] bool activa() const { return m_activa; }
    // Leaving the section drops the pending and running search.
    void setActiva(bool activa);

    [[nodiscard]] QString carpeta() const { return m_carpeta; }
    [[nodiscard]] QString titulo() const;
    // [{nombre, ruta, ultima}]; the root crumb has an empty path.
    [[nodiscard]] QVariantList migas() const;
    [[nodiscard]] QString volverA() const;
    [[nodiscard]] bool buscando() const { return m_resultados.has_value(); }
    [[nodiscard]] bool ocupado() const { return m_ocupado; }
    [[nodiscard]] bool anclando() const { return m_anclando; }
    [[nodiscard]] QString conteo() const;
    [[nodiscard]] QString pista() const;
    [[nodiscard]] QString ayudaAlcance() const;
    [[nodiscard]] QString vacioTitulo() const;
    [[nodiscard]] QString vacioTexto() const;
    [[nodiscard]] QString textoAbrirRaiz() const;
    [[nodiscard]] bool preparado() const { return m_ws && m_ws->disponible(); }
    [[nodiscard]] bool fallido() const { return m_ws && m_ws->listo() && !m_ws->error().isEmpty(); }
    [[nodiscard]] QString nombreEquipo() const;
    [[nodiscard]] QVariantList plantillas() const;
    [[nodiscard]] FilasArchivos *filas() { return &m_filas; }
    [[nodiscard]] DialogosVista *dialogos() { return &m_dialogos; }

    // Opens a folder in the view ("" is the root); the search is cleared. Only folders
    // inside the workspace (links resolved) are shown here: anything else is ignored.
    Q_INVOKABLE void abrirCarpeta(const QString &ruta);
    Q_INVOKABLE void subir();
    // A row tapped: workspace folders open in the view, folders outside it in the
    // file manager, files with `abrir`.
    Q_INVOKABLE void tocar(int fila);
    // Prepares the workspace again after it failed.
    Q_INVOKABLE void reintentar();
    // [{accion, texto, rojo, divisor}] for the row's "more" menu.
    [[nodiscard]] Q_INVOKABLE QVariantList menu(int fila) const;
    Q_INVOKABLE void accion(int fila, const QString &accion);
    Q_INVOKABLE void crear(const QString &plantilla);
    Q_INVOKABLE void traer();
    // Files dropped on the window, imported like `traer`; folders and remote URLs skipped.
    Q_INVOKABLE void soltar(const QList<QUrl> &urls);
    Q_INVOKABLE void revelarRaiz();
    Q_INVOKABLE void anclar();
    // A view asked for with the section (MOXEL_ABRIR_ARGS, a command): "nuevo" the "Nuevo"
    // menu, "carpeta:<ruta>"
    // opens that folder, "buscar:<texto>" searches, "editar:<ruta>" opens the file in the
    // editor, "correo:<ruta>" the send-by-mail dialog. Paths are relative to the workspace
    // and never lead out of it. False when nothing was done.
    Q_INVOKABLE bool mostrar(const QString &pedida);

    // The name a typed text becomes: trimmed, with path separators (and on Windows the
    // characters names may not hold) turned into hyphens.
    [[nodiscard]] static QString _limpiar(const QString &nombre, Plataforma plataforma);
    // The flows, awaitable for the tests.
    QCoro::Task<> _crear(QString plantilla);
    QCoro::Task<> _traer(std::optional<QStringList> soltados = std::nullopt);
    QCoro::Task<> _accion(WsFile archivo, QString accion);
    QCoro::Task<> _editar(WsFile archivo);

Q_SIGNALS:
    void workspaceChanged();
    void textoChanged();
    void alcanceChanged();
    void activaChanged();
    void carpetaChanged();
    void tituloChanged();
    void migasChanged();
    void volverAChanged();
    void buscandoChanged();
    void ocupadoChanged();
    void anclandoChanged();
    void conteoChanged();
    void pistaChanged();
    void ayudaAlcanceChanged();
    void vacioTituloChanged();
    void vacioTextoChanged();
    void textoAbrirRaizChanged();
    void preparadoChanged();
    void fallidoChanged();
    // The send-by-mail dialog for this file.
    // The "Nuevo" menu was asked for with the section.
    void menuNuevoPedido();
    void correoPedido(const QString &ruta);

private:
    [[nodiscard]] bool windows() const;
    [[nodiscard]] bool dentro(const WsFile &f) const;
    // A workspace entry that is a link leading out of it: shown, never followed.
    [[nodiscard]] bool enlaceFuera(const WsFile &f) const;
    // The folder `ruta` names as the view shows it, or none when it is not a workspace folder.
    [[nodiscard]] std::optional<QString> carpetaDelWorkspace(const QString &ruta) const;
    [[nodiscard]] QString gestor() const;
    void cancelarBusqueda();
    void programarBusqueda();
    QCoro::Task<> _buscar();
    QCoro::Task<> _anclar();
    void releer();
    [[nodiscard]] std::optional<WsFile> archivoDe(int fila) const;
    [[nodiscard]] std::optional<QString> enElWorkspace(const QString &relativa) const;

    QPointer<WorkspaceService> m_ws;
    Reloj *m_reloj = &Reloj::real();
    QString m_carpeta;
    QString m_texto;
    WsScope m_alcance = WsScope::Workspace;
    bool m_activa = true;
    bool m_ocupado = false;
    bool m_anclando = false;
    std::optional<QList<WsFile>> m_resultados;
    Reloj::Id m_temporizador = 0;
    // Every event that overtakes a search moves this on; an answer of an older turn is dropped.
    quint64 m_turno = 0;
    FilasArchivos m_filas;
    DialogosVista m_dialogos;
    Avisos m_avisos{this};
};
