/*
 * Carries out the panel's requests on a real window, which may disappear at any time because it is
 * held by a QPointer. `_limites` is the state that ties the calls together: it is filled while the
 * size is fixed, and setTamano reads it to decide which limits to leave behind. Size the window
 * before centring it, since the position is worked out from its current size.
 */
#include "agent/ventana_panel.h"

#include "desktop/windows_escritorio.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {
// Qt's own "no maximum" for a window's size.
constexpr int kSinLimite = (1 << 24) - 1;
} // namespace

VentanaPanelQt::VentanaPanelQt(QWindow *ventana) : _ventana(ventana) {}

std::optional<QRect> VentanaPanelQt::marco() const
{
    if (!_ventana)
        return std::nullopt;
    // This leaves out the window frame, as does setGeometry in setMarco, so a rectangle read here
    // can be handed back there unchanged.
    return _ventana->geometry();
}

bool VentanaPanelQt::visible() const { return _ventana && _ventana->isVisible(); }

void VentanaPanelQt::setRedimensionable(bool si)
{
    if (!_ventana)
        return;
    if (si) {
        if (_limites) {
            _ventana->setMinimumSize(_limites->first);
            _ventana->setMaximumSize(_limites->second);
            _limites.reset();
        }
        return;
    }
    // Saved only on the first of repeated calls; a second save would record the fixed size as the
    // window's own limits and lose the real ones.
    if (!_limites)
        _limites = std::pair{_ventana->minimumSize(), _ventana->maximumSize()};
    _ventana->setMinimumSize(_ventana->size());
    _ventana->setMaximumSize(_ventana->size());
}

void VentanaPanelQt::setSinMarco(bool si)
{
    if (_ventana)
        _ventana->setFlag(Qt::FramelessWindowHint, si);
}

void VentanaPanelQt::setTamano(QSize tamano)
{
    if (!_ventana)
        return;
    // Not resizable: held at the new size; resizable: its own limits stay.
    const auto limites =
        _limites ? std::pair{tamano, tamano} : std::pair{_ventana->minimumSize(), _ventana->maximumSize()};
    // The panel is smaller than the window's own minimum: the limits make way first.
    _ventana->setMinimumSize(QSize(0, 0));
    _ventana->setMaximumSize(QSize(kSinLimite, kSinLimite));
    _ventana->resize(tamano);
    _ventana->setMinimumSize(limites.first);
    _ventana->setMaximumSize(limites.second);
}

QPoint VentanaPanelQt::arribaAlCentro(const QRect &area, QSize tamano)
{
    // A panel 600 wide in an area 1920 wide starting at x = 0 goes to x = 660.
    return {area.x() + (area.width() - tamano.width()) / 2, area.y()};
}

void VentanaPanelQt::colocarArribaAlCentro()
{
    if (!_ventana)
        return;
    // Gives null when the pointer is on no screen.
    QScreen *pantalla = QGuiApplication::screenAt(QCursor::pos());
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    // The frame's size and position are used, so a visible title bar is included in the centring.
    _ventana->setFramePosition(arribaAlCentro(pantalla->availableGeometry(), _ventana->frameGeometry().size()));
}

void VentanaPanelQt::setSiempreEncima(bool si)
{
    if (_ventana)
        _ventana->setFlag(Qt::WindowStaysOnTopHint, si);
}

void VentanaPanelQt::mostrar() { mostrarVentana(_ventana); }

void VentanaPanelQt::ocultar()
{
    if (_ventana)
        _ventana->hide();
}

void VentanaPanelQt::enfocar()
{
    if (_ventana)
        _ventana->requestActivate();
}

void VentanaPanelQt::setMarco(QRect marco)
{
    if (_ventana)
        _ventana->setGeometry(marco);
}
