#pragma once

#include <QMap>
#include <QObject>
#include <QVariant>

// For objects whose read-only properties are all derived from other state: remembers
// what each one last said and emits the notify signal of only those that now say
// something else, so a screen redraws what really changed. Writable properties are left
// out: their setters notify themselves.
class Avisos
{
public:
    explicit Avisos(QObject *objeto) : _objeto(objeto) {}

    // Remembers the current values without notifying (the state before the first change).
    void tomar();
    // Notifies the properties whose value differs from the remembered one; the first call
    // only remembers (take it before the first change).
    void revisar();

private:
    QObject *_objeto;
    QMap<int, QVariant> _ultimo; // by property index: notices go out in declaration order
    bool _tomado = false;
};
