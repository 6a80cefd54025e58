#include "core/shell_model.h"

#include "core/desktop_nav.h"
#include "core/estado_robot.h"

using namespace Qt::Literals::StringLiterals;
using moxel::ConnState;

ShellModel::ShellModel(QObject *parent) : ModeloDelRobot(parent)
{
    connect(&DesktopNav::instancia(), &DesktopNav::pedidosChanged, this,
            [this] { _pedidoDeAfuera(DesktopNav::instancia().pantalla()); });
}

void ShellModel::setSeleccion(int i)
{
    if (i == _seleccion || i < 0 || i >= secciones().size())
        return;
    _seleccion = i;
    Q_EMIT seleccionChanged();
}

QStringList ShellModel::secciones()
{
    return {u"Resumen"_s,  u"Planner"_s,    u"Correo"_s,      u"Finanzas"_s, u"Ideas"_s,
            u"Archivos"_s, u"Multimedia"_s, u"Moxel Store"_s, u"Ajustes"_s};
}

int ShellModel::indiceDe(const QString &nombre)
{
    const QStringList s = secciones();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ShellModel::_pedidoDeAfuera(const QString &pantalla)
{
    const QString nombre = pantalla.compare(u"eventos"_s, Qt::CaseInsensitive) == 0 ? u"Planner"_s : pantalla;
    const int i = indiceDe(nombre);
    if (i >= 0)
        setSeleccion(i);
}

int ShellModel::alturaFigura(int alturaBarra)
{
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
    if (s.conn != ConnState::Connected)
        return 2;
    return s.datoViejo(ahora()) ? 1 : 0;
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

QVariantList ShellModel::chips() const
{
    const DeviceStatus s = status();
    const auto chip = [](const QString &etiqueta, const QString &icono, bool on, bool tachar, const QString &tono) {
        return QVariantMap{{u"etiqueta"_s, etiqueta},
                           {u"icono"_s, icono},
                           {u"encendido"_s, on},
                           {u"tachado"_s, !on && tachar},
                           {u"tono"_s, tono}};
    };
    const bool lugar = !s.place.isEmpty();
    const bool bateria = s.battery > 20;
    return {
        chip(u"WiFi"_s, s.wifiConnected ? u"wifi"_s : u"wifi_off"_s, s.wifiConnected, true,
             s.wifiConnected ? u"oro"_s : u"gris"_s),
        chip(u"Bluetooth"_s, s.ancsReady ? u"bluetooth"_s : u"bluetooth_off"_s, s.ancsReady, true,
             s.ancsReady ? u"oro"_s : u"gris"_s),
        chip(lugar ? (s.atHome ? u"Casa"_s : s.place) : u"Lugar"_s, lugar ? u"casa"_s : u"lugar_off"_s, lugar, true,
             lugar ? u"oro"_s : u"gris"_s),
        chip(QString::number(s.battery) + u'%', bateria ? (s.charging ? u"rayo"_s : u"bateria"_s) : u"bateria_alerta"_s,
             bateria, false, !bateria ? u"rojo"_s : (s.charging ? u"verde"_s : u"oro"_s)),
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
