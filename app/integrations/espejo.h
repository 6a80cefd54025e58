#pragma once

#include <QString>
#include <QStringList>

// Tells the service, for the robot, what the user chose here (installed integrations,
// phone apps that may notify), so that the robot learns it too. Sent without waiting;
// a failure (a service without these endpoints answers 404) only reaches the log, and
// the screens keep reading the local preferences.
namespace espejo {

void tienda(const QString &robotId, const QString &id, bool instalar);
void notificaciones(const QString &robotId, const QStringList &apps);

} // namespace espejo
