/*
 * Switches the main window between its normal form and a small panel on top. The mostrar functions
 * store their data first and then go through abrir, which sets the type, raises the request
 * number, notifies the models and only then reshapes the window; cerrar undoes this. The state
 * held here decides what is shown, and the window follows it as far as it can.
 */
#include "agent/panel_controller.h"

#include "platform/comandos_windows.h"

PanelController::PanelController(ProcessRunner &runner, Plataforma plataforma, QObject *parent)
    : QObject(parent)
    , _runner(runner)
    , _plataforma(plataforma)
    , _entorno(comandos_linux::EntornoLinux::actual())
{
    _avisos.tomar();
}

PanelController::~PanelController() = default;

void PanelController::usarVentana(std::unique_ptr<VentanaPanel> ventana) { _ventana = std::move(ventana); }

// Runs one window call and swallows what it throws. Callers pass steps one by one so that a failed
// setTamano, for example, doesn't stop mostrar and enfocar.
template<typename Operacion>
void PanelController::conVentana(Operacion operacion)
{
    // The panel's state is already set; a window that refuses a call changes nothing.
    if (!_ventana)
        return;
    try {
        operacion(*_ventana);
    } catch (...) {}
}

QSize PanelController::tamanoDe(PanelTipo tipo)
{
    switch (tipo) {
    case PanelTipo::Ordenar: return {600, 460};
    case PanelTipo::Confirmar: return {520, 330};
    case PanelTipo::Borrar: return {560, 460};
    case PanelTipo::Resultados:
    case PanelTipo::Ninguno: break;
    }
    return {560, 430};
}

void PanelController::mostrarResultados(QList<WsFile> archivos, QString consulta)
{
    // Stored before abrir, because its notice makes the models read this data.
    _encontrados = std::move(archivos);
    _consulta = std::move(consulta);
    abrir(PanelTipo::Resultados);
}

void PanelController::mostrarBorrar(QString titulo, QList<OpcionBorrar> opciones)
{
    _tituloBorrar = std::move(titulo);
    _opciones = std::move(opciones);
    abrir(PanelTipo::Borrar);
}

void PanelController::mostrarOrden() { abrir(PanelTipo::Ordenar); }

void PanelController::pedirPermiso() { abrir(PanelTipo::Confirmar); }

void PanelController::abrir(PanelTipo tipo)
{
    // Read before _tipo is overwritten; it decides whether the sound plays and the window's place
    // is saved.
    const bool estabaCerrado = _tipo == PanelTipo::Ninguno;
    _tipo = tipo;
    ++_pedido;
    notificar();
    if (estabaCerrado) {
        sonar(_runner, _plataforma, _entorno);
        // A panel that replaces another keeps the place the window had before the first.
        _marcoPrevio.reset();
        // Defaults for when the window can't be read: if marco() throws, visible() is skipped too,
        // and cerrar then neither moves nor hides the window.
        _visiblePrevio = true;
        conVentana([this](VentanaPanel &v) {
            _marcoPrevio = v.marco();
            _visiblePrevio = v.visible();
        });
    }
    // The size is set before the placement because centring depends on the width.
    const QSize tamano = tamanoDe(tipo);
    conVentana([](VentanaPanel &v) { v.setRedimensionable(false); });
    conVentana([](VentanaPanel &v) { v.setSinMarco(true); });
    conVentana([&tamano](VentanaPanel &v) { v.setTamano(tamano); });
    conVentana([](VentanaPanel &v) { v.colocarArribaAlCentro(); });
    conVentana([](VentanaPanel &v) { v.setSiempreEncima(true); });
    conVentana([](VentanaPanel &v) { v.mostrar(); });
    conVentana([](VentanaPanel &v) { v.enfocar(); });
}

void PanelController::cerrar()
{
    if (_tipo == PanelTipo::Ninguno)
        return;
    // _pedido stays the same, so the models don't take a close for a new request and keep the rows
    // they copied.
    _tipo = PanelTipo::Ninguno;
    _encontrados.clear();
    notificar();
    conVentana([](VentanaPanel &v) { v.setSiempreEncima(false); });
    conVentana([](VentanaPanel &v) { v.setSinMarco(false); });
    conVentana([](VentanaPanel &v) { v.setRedimensionable(true); });
    // After Resultados is replaced by Borrar, this is still the frame from before Resultados.
    // Without a saved frame the window stays where the panel put it.
    if (_marcoPrevio)
        conVentana([this](VentanaPanel &v) { v.setMarco(*_marcoPrevio); });
    if (!_visiblePrevio)
        conVentana([](VentanaPanel &v) { v.ocultar(); });
}

void PanelController::sonar(ProcessRunner &runner, Plataforma plataforma, const comandos_linux::EntornoLinux &entorno)
{
    // There may be no command for the sound, in which case nothing is started.
    const std::optional<Comando> c =
        plataforma == Plataforma::Windows ? comandos_windows::sonido() : comandos_linux::sonido(entorno);
    if (c)
        runner.iniciarSuelto(c->programa, c->args);
}

void PanelController::avisar(const QString &texto, bool fallo) { Q_EMIT aviso(texto, fallo); }
