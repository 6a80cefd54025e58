/*
 * Turns the robot's latest status and the navigation requests into what the desktop shell
 * displays. The constructor fills the fixed section entries and the first chips, then takes
 * section requests from the DesktopNav singleton, including one left pending before this model
 * existed. The texts and tints are computed from status() on each read, so they hold no copy that
 * could go stale. The chips are the exception: they are stored rows and need actualizarListas() to
 * rebuild them.
 */
#include "core/shell_model.h"

#include "core/estado_robot.h"
#include "ui/desktop_nav.h"

using namespace Qt::Literals::StringLiterals;
using moxel::ConnState;

ShellModel::ShellModel(QObject *parent) : ModeloDelRobot(parent)
{
    // Paired with secciones() by position: a section added or moved in DesktopNav needs its icon
    // at the same index here, because the loop below reads iconos[i] for each section.
    static const QStringList iconos{u"dashboard"_s, u"event_note"_s, u"mail"_s,          u"account_balance_wallet"_s,
                                    u"lightbulb"_s, u"folder"_s,     u"library_music"_s, u"storefront"_s,
                                    u"settings"_s};
    QList<QVariantList> entradas;
    for (int i = 0; i < secciones().size(); ++i)
        entradas.append({secciones()[i], iconos[i], i == conPunto()});
    _entradas.poner(entradas);
    _chips.poner(filasDeChips());

    DesktopNav &nav = DesktopNav::instancia();
    connect(&nav, &DesktopNav::pedidosChanged, this, [this, &nav] { _pedidoDeAfuera(nav.tomarPendiente()); });
    // Asked for while another screen was shown (a panel, the connection, the start).
    if (nav.pendiente())
        _pedidoDeAfuera(nav.tomarPendiente());
}

void ShellModel::setSeleccion(int i)
{
    // Selecting the current section emits nothing, and an index outside the list leaves the
    // selection as it was.
    if (i == _seleccion || i < 0 || i >= secciones().size())
        return;
    _seleccion = i;
    Q_EMIT seleccionChanged();
}

QStringList ShellModel::secciones() { return DesktopNav::secciones(); }

int ShellModel::indiceDe(const QString &nombre) { return DesktopNav::indiceDe(nombre); }

int ShellModel::seccionDe(const QString &pantalla) { return DesktopNav::seccionDe(pantalla); }

void ShellModel::_pedidoDeAfuera(const QString &pantalla)
{
    const int i = seccionDe(pantalla);
    if (i >= 0)
        setSeleccion(i);
}

int ShellModel::alturaFigura(int alturaBarra)
{
    // A bar of 640 or more gets a figure of 165, one from 520 to 639 gets 120, and at 519 the
    // figure disappears.
    if (alturaBarra >= 640)
        return 165;
    return alturaBarra >= 520 ? 120 : 0;
}

QString ShellModel::nombre() const
{
    const QString n = status().name;
    return n.isEmpty() ? u"Moxel"_s : n;
}

int ShellModel::nivelEnlace() const
{
    const DeviceStatus s = status();
    // Tested before staleness, so level 1 means connected but with old data.
    if (s.conn != ConnState::Connected)
        return 2;
    return s.datoViejo(ahora()) ? 1 : 0;
}

Tinte::Valor ShellModel::tinteEnlace() const
{
    switch (nivelEnlace()) {
    case 0: return Tinte::Oro;
    case 1: return Tinte::Naranja;
    default: return Tinte::Gris;
    }
}

QString ShellModel::enlace() const
{
    switch (nivelEnlace()) {
    case 0: return u"En línea"_s;
    case 1: return u"Sin señal de Moxel"_s;
    default: return u"Sin conexión"_s;
    }
}

QString ShellModel::caraFigura() const { return estado_robot::cara(status()); }

QString ShellModel::color() const { return status().color; }

void ShellModel::actualizarListas() { _chips.poner(filasDeChips()); }

QList<QVariantList> ShellModel::filasDeChips() const
{
    const DeviceStatus s = status();
    const auto chip = [](const QString &etiqueta, const QString &icono, bool on, bool tachar, Tinte::Valor tono) {
        // Struck through only when off and when the chip permits it; the battery passes false, so
        // a low charge is never struck out.
        return QVariantList{etiqueta, icono, on, !on && tachar, int(tono)};
    };
    const bool lugar = !s.place.isEmpty();
    // Exactly 20 counts as low: red with the alert icon even while charging. At 21 the chip is on,
    // green with a bolt if charging and gold otherwise.
    const bool bateria = s.battery > 20;
    const Tinte::Valor tonoBateria = !bateria ? Tinte::Rojo : (s.charging ? Tinte::Verde : Tinte::Oro);
    return {
        chip(u"WiFi"_s, s.wifiConnected ? u"wifi"_s : u"wifi_off"_s, s.wifiConnected, true,
             s.wifiConnected ? Tinte::Oro : Tinte::Gris),
        chip(u"Bluetooth"_s, s.ancsReady ? u"bluetooth"_s : u"bluetooth_disabled"_s, s.ancsReady, true,
             s.ancsReady ? Tinte::Oro : Tinte::Gris),
        chip(lugar ? (s.atHome ? u"Casa"_s : s.place) : u"Lugar"_s, lugar ? u"home"_s : u"location_off"_s, lugar, true,
             lugar ? Tinte::Oro : Tinte::Gris),
        chip(QString::number(s.battery) + u'%',
             bateria ? (s.charging ? u"bolt"_s : u"battery_full"_s) : u"battery_alert"_s, bateria, false, tonoBateria),
    };
}

QString ShellModel::firmware() const
{
    const QString f = status().firmware;
    return u"Moxel "_s + (f.isEmpty() ? u"—"_s : f);
}

QString ShellModel::versionNueva() const
{
    const auto v = status().updateAvailable;
    return v ? u"v"_s + *v : QString();
}

QString ShellModel::estadoFirmware() const
{
    return status().updateAvailable ? u"Hay una actualización lista"_s : u"Firmware al día"_s;
}
