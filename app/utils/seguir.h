#pragma once

#include <QObject>
#include <QPointer>

// For a view-model that follows another object: points `actual` at `nueva`, drops the old
// object's connections to `receptor` and connects the new one's `senal` to `slot`. False
// when it already followed `nueva`, so that the caller notifies only real changes.
template<typename Fuente, typename Receptor, typename Senal, typename Slot>
bool seguir(QPointer<Fuente> &actual, Fuente *nueva, Receptor *receptor, Senal senal, Slot slot)
{
    if (actual == nueva)
        return false;
    if (actual)
        QObject::disconnect(actual, nullptr, receptor, nullptr);
    actual = nueva;
    if (nueva)
        QObject::connect(nueva, senal, receptor, slot);
    return true;
}
