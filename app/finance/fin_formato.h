#pragma once

#include "finance/dinero.h"

class FinanzasService;

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The money field's input rule for QML: each edit goes through here.
class FinFormato : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Only the digits stay, at most 13, grouped by thousands; empty when none is left.
    Q_INVOKABLE static QString miles(const QString &tecleado) { return dinero::formatoMiles(tecleado); }
    // "Este mes: … gastados · … de ingresos" from the finance summary; empty until one
    // has been read.
    Q_INVOKABLE static QString lineaMes(const FinanzasService *finanzas);
};
