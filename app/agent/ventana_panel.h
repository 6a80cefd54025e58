#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>

#include <optional>

class QWindow;

// What the panel asks of the main window: the window-management calls it needs, in
// logical pixels. An interface so that the panel's window handling is tested without a
// desktop.
class VentanaPanel
{
public:
    virtual ~VentanaPanel() = default;

    // The window's bounds; none when there is no window to ask.
    [[nodiscard]] virtual std::optional<QRect> marco() const = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    virtual void setRedimensionable(bool si) = 0;
    // Hidden title bar (true) or the normal one.
    virtual void setSinMarco(bool si) = 0;
    virtual void setTamano(QSize tamano) = 0;
    // Horizontally centred, top edge at the top of the visible area of the display
    // under the mouse pointer, else of the primary display.
    virtual void colocarArribaAlCentro() = 0;
    virtual void setSiempreEncima(bool si) = 0;
    virtual void mostrar() = 0;
    virtual void ocultar() = 0;
    virtual void enfocar() = 0;
    virtual void setMarco(QRect marco) = 0;
};

// The real window. Every call on a window that is gone does nothing.
class VentanaPanelQt final : public VentanaPanel
{
public:
    explicit VentanaPanelQt(QWindow *ventana);

    [[nodiscard]] std::optional<QRect> marco() const override;
    [[nodiscard]] bool visible() const override;
    void setRedimensionable(bool si) override;
    void setSinMarco(bool si) override;
    void setTamano(QSize tamano) override;
    void colocarArribaAlCentro() override;
    void setSiempreEncima(bool si) override;
    void mostrar() override;
    void ocultar() override;
    void enfocar() override;
    void setMarco(QRect marco) override;

    // Where a window of `tamano` goes inside the visible area `area`.
    [[nodiscard]] static QPoint arribaAlCentro(const QRect &area, QSize tamano);

private:
    QPointer<QWindow> _ventana;
    // The limits the window had before it was fixed to the panel's size.
    std::optional<std::pair<QSize, QSize>> _limites;
};
