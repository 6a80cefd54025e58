#!/usr/bin/python3
"""A stand-in tray host on the session bus: the StatusNotifierWatcher the toolkit looks
for before it puts an icon in the tray. With it, a program started with --minimizado
really goes to the tray under a bare X server instead of showing its window.

    bench/bandeja_falsa.py     (runs until killed; needs python3-gi)
"""
from gi.repository import Gio, GLib

INTERFAZ = """<node><interface name='org.kde.StatusNotifierWatcher'>
<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>
<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>
<property name='RegisteredStatusNotifierItems' type='as' access='read'/>
<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>
<property name='ProtocolVersion' type='i' access='read'/>
<signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>
</interface></node>"""
items = []


def metodo(conexion, remitente, ruta, interfaz, nombre, parametros, invocacion):
    if nombre == "RegisterStatusNotifierItem":
        item = parametros.unpack()[0]
        items.append(remitente + item if item.startswith("/") else item)
    invocacion.return_value(None)


def propiedad(conexion, remitente, ruta, interfaz, nombre):
    valores = {
        "RegisteredStatusNotifierItems": GLib.Variant("as", items),
        "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
        "ProtocolVersion": GLib.Variant("i", 0),
    }
    return valores[nombre]


def en_el_bus(conexion, nombre):
    info = Gio.DBusNodeInfo.new_for_xml(INTERFAZ).interfaces[0]
    conexion.register_object("/StatusNotifierWatcher", info, metodo, propiedad, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE, en_el_bus,
                 None, None)
GLib.MainLoop().run()
