#pragma once

#include "robot/device_status.h"

#include <QDateTime>
#include <QString>

// The texts that tell how the robot is, shared by the dashboard and the sidebar.
namespace estado_robot {

[[nodiscard]] QString saludo(const QString &owner);
[[nodiscard]] QString etiquetaAnimo(moxel::Mood mood);
// A mood as the figure names it ("happy", "content"…).
[[nodiscard]] QString nombreAnimo(moxel::Mood mood);
// The mood the robot figure shows: asleep wins; a reported "sleepy" while awake is neutral.
// The figure picks the face from it, and only "happy" hops, so "content" stays itself.
[[nodiscard]] QString cara(const DeviceStatus &s);

enum class Frescura { Sincronizado, SinReportar, SinConexion };
[[nodiscard]] Frescura frescura(const DeviceStatus &s, const QDateTime &ahora);
[[nodiscard]] QString textoFrescura(Frescura f);

// A need as a whole percentage: the fraction clamped to 0–1, times 100, rounded.
[[nodiscard]] int porcentaje(double fraccion);

// The state card's eight tiles, as (label, value) in display order.
[[nodiscard]] QList<std::pair<QString, QString>> fichas(const DeviceStatus &s);

// How long ago the robot last reported ("Moxel reportó hace 5 min").
[[nodiscard]] QString _ultimoReporte(const DeviceStatus &s, const QDateTime &ahora);

} // namespace estado_robot
