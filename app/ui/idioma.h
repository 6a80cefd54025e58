#pragma once

#include <QLocale>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The Spanish the interface speaks, for the toolkit's controls that format by locale
// (the date pickers): Monday first and Spanish names whatever the system is set to.
// Only those controls take it; the rest of the app formats with its own tables. A
// variant because qmllint 6.4 knows no QLocale type: QML hands it on with a Binding.
class Idioma : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariant locale READ locale CONSTANT)

public:
    using QObject::QObject;
    [[nodiscard]] static QLocale espanol() { return {QLocale::Spanish, QLocale::Spain}; }
    [[nodiscard]] static QVariant locale() { return QVariant::fromValue(espanol()); }
};
