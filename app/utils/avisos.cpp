#include "utils/avisos.h"

#include <QList>
#include <QMetaProperty>

void Avisos::tomar()
{
    const QMetaObject *meta = _objeto->metaObject();
    const int primera = QObject::staticMetaObject.propertyCount();
    // A signal that a setter emits also covers what derives from that property.
    QList<int> deSetter;
    for (int i = primera; i < meta->propertyCount(); ++i) {
        if (meta->property(i).isWritable())
            deSetter.append(meta->property(i).notifySignalIndex());
    }
    for (int i = primera; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.hasNotifySignal() && !p.isWritable() && !p.isConstant() && !deSetter.contains(p.notifySignalIndex()))
            _ultimo.insert(i, p.read(_objeto));
    }
    _tomado = true;
}

void Avisos::revisar()
{
    if (!_tomado) {
        tomar();
        return;
    }
    const QMetaObject *meta = _objeto->metaObject();
    QList<QMetaMethod> senales;
    for (auto it = _ultimo.begin(); it != _ultimo.end(); ++it) {
        const QMetaProperty p = meta->property(it.key());
        QVariant ahora = p.read(_objeto);
        if (ahora == it.value())
            continue;
        it.value() = std::move(ahora);
        // Properties that share a signal change together: one emission is enough.
        if (!senales.contains(p.notifySignal()))
            senales.append(p.notifySignal());
    }
    // Emitted after the walk: a listener may well ask for another check.
    for (const QMetaMethod &s : std::as_const(senales))
        s.invoke(_objeto, Qt::DirectConnection);
}
