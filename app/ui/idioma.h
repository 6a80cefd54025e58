#pragma once

#include <QLocale>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The Spanish the interface speaks, for the toolkit's controls that format by locale
// (the date pickers): Monday first and Spanish names whatever the system is set to.
// Only those controls take it; the rest of the app formats with its own tables.
class Idioma : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QLocale locale READ locale CONSTANT)

public:
    using QObject::QObject;
    [[nodiscard]] static QLocale locale() { return QLocale(QLocale::Spanish, QLocale::Spain); }
};
