#pragma once

#include <QDBusConnection>
#include <QString>

#include <qcorotask.h>

// The desktop's file manager through its session-bus interface
// (org.freedesktop.FileManager1), which Files, Dolphin, Nemo, Caja and Thunar offer.
namespace gestor_archivos {

// Opens the folder holding `ruta` with the item selected. False when no file manager
// offers the interface or it refused, so that the caller opens the bare folder instead.
// Asynchronous: the bus may take seconds to start a file manager.
[[nodiscard]] QCoro::Task<bool> mostrarElemento(QDBusConnection sesion, QString ruta);

} // namespace gestor_archivos
