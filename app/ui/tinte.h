#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The few colours a state can take on screen; the theme (MoxelTheme.tinte) turns each
// into the colour of the day, so view-models never hand colour names to compare.
namespace Tinte {
Q_NAMESPACE
QML_ELEMENT

enum Valor {
    Oro, // normal, on, online
    Verde, // charging, done
    Rojo, // needs attention now
    Gris, // off, no connection
    Naranja, // stale, waiting
    Azul, // a file, mail
};
Q_ENUM_NS(Valor)
} // namespace Tinte
