#pragma once

#include <QObject>

#include <functional>
#include <optional>

// Whether the desktop asks for less motion (its "animations off" setting). Decorative
// loops stand still while it does. Read at start, again whenever the app comes to the
// front, and on Linux also when the desktop settings portal announces a change.
class PreferenciaMovimiento : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool reducido READ reducido NOTIFY reducidoChanged)

public:
    // The desktop's answer: true for "reduce motion", nothing when it has none.
    using Fuente = std::function<std::optional<bool>()>;

    [[nodiscard]] static PreferenciaMovimiento &instancia();

    [[nodiscard]] bool reducido() const { return _reducido; }

    // Tests put their own answer in place of the desktop's; an empty one restores it.
    void usarFuente(Fuente fuente);
    // Asks the source again.
    void releer();

    // The platform's own setting: SPI_GETCLIENTAREAANIMATION on Windows; on Linux the
    // GTK settings files (gtk-enable-animations).
    [[nodiscard]] static std::optional<bool> delEscritorio();

Q_SIGNALS:
    void reducidoChanged();

private:
    PreferenciaMovimiento();
    void poner(bool reducido);
    void escucharPortal();

private Q_SLOTS:
    void leerPortal();

private:
    Fuente _fuente;
    bool _reducido = false;
    // What the portal last said (GNOME's enable-animations), over the files.
    std::optional<bool> _portal;
    bool _propia = false;
};
