#pragma once

#include "agent/opcion_borrar.h"
#include "agent/ventana_panel.h"
#include "platform/comando.h"
#include "platform/comandos_linux.h"
#include "platform/process_runner.h"
#include "utils/avisos.h"
#include "workspace/ws_file.h"

#include <QObject>
#include <QRect>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// When a remote command needs the user's eyes, the main window itself becomes a small
// panel on top of everything at the top centre of the display under the pointer; closing
// the panel gives the window back its place, size and visibility. This holds which panel
// is shown and with what data; the root view shows it.
class PanelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(PanelTipo tipo READ tipo NOTIFY tipoChanged)
    Q_PROPERTY(QString consulta READ consulta NOTIFY consultaChanged)
    Q_PROPERTY(QString tituloBorrar READ tituloBorrar NOTIFY tituloBorrarChanged)
    // Grows with every request, also one that keeps the type: the panels start afresh.
    Q_PROPERTY(int pedido READ pedido NOTIFY pedidoChanged)

public:
    enum class PanelTipo { Ninguno, Resultados, Ordenar, Confirmar, Borrar };
    Q_ENUM(PanelTipo)

    explicit PanelController(ProcessRunner &runner = ProcessRunner::real(), Plataforma plataforma = plataformaActual(),
                             QObject *parent = nullptr);
    ~PanelController() override;

    // The main window, once it exists; until then the panel only changes what is shown.
    void usarVentana(std::unique_ptr<VentanaPanel> ventana);

    void mostrarResultados(QList<WsFile> archivos, QString consulta);
    void mostrarBorrar(QString titulo, QList<OpcionBorrar> opciones);
    // The organizer's last sort.
    Q_INVOKABLE void mostrarOrden();
    // Whether to sort the organizer's folder in hand.
    Q_INVOKABLE void pedirPermiso();
    Q_INVOKABLE void cerrar();

    // The notice sound, started without waiting; failures are ignored.
    static void sonar(ProcessRunner &runner = ProcessRunner::real(), Plataforma plataforma = plataformaActual(),
                      const comandos_linux::EntornoLinux &entorno = comandos_linux::EntornoLinux::actual());
    // The window's size while a panel of this type is shown.
    [[nodiscard]] static QSize tamanoDe(PanelTipo tipo);

    // A short message at the bottom of the window, which outlives the panel.
    void avisar(const QString &texto, bool fallo = false);

    [[nodiscard]] PanelTipo tipo() const { return _tipo; }
    [[nodiscard]] const QList<WsFile> &encontrados() const { return _encontrados; }
    [[nodiscard]] QString consulta() const { return _consulta; }
    [[nodiscard]] const QList<OpcionBorrar> &opciones() const { return _opciones; }
    [[nodiscard]] QString tituloBorrar() const { return _tituloBorrar; }
    [[nodiscard]] std::optional<QRect> marcoPrevio() const { return _marcoPrevio; }
    [[nodiscard]] bool visiblePrevio() const { return _visiblePrevio; }
    [[nodiscard]] int pedido() const { return _pedido; }

Q_SIGNALS:
    void tipoChanged();
    void consultaChanged();
    void tituloBorrarChanged();
    // Also the data of the request (`encontrados`, `opciones`) is new.
    void pedidoChanged();
    void aviso(const QString &texto, bool fallo);

private:
    void abrir(PanelTipo tipo);
    // Notifies what changed since the last notice.
    void notificar() { _avisos.revisar(); }
    template<typename Operacion>
    void conVentana(Operacion operacion);

    ProcessRunner &_runner;
    Plataforma _plataforma;
    comandos_linux::EntornoLinux _entorno;
    std::unique_ptr<VentanaPanel> _ventana;
    PanelTipo _tipo = PanelTipo::Ninguno;
    QList<WsFile> _encontrados;
    QString _consulta;
    QList<OpcionBorrar> _opciones;
    QString _tituloBorrar;
    std::optional<QRect> _marcoPrevio;
    bool _visiblePrevio = true;
    int _pedido = 0;
    Avisos _avisos{this};
};
