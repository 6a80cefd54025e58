#pragma once

#include <QStringList>

#include <qcorotask.h>

// The delete panel's call: asks the service to delete the items it offered and the user
// picked for robot `device`. The text to show, empty when the service deleted them.
[[nodiscard]] QCoro::Task<QString> pedirBorrado(QString device, QStringList ids);
