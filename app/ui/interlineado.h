#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// Line height for a TextEdit or TextArea, which have no such property in Qt 6.4:
// `Interlineado.factor: 1.5` keeps every paragraph of the field's document at that
// proportion of its natural line height, through text assigned, typed or pasted.
class Interlineado : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Solo como propiedad adjunta de un TextEdit o un TextArea")
    QML_ATTACHED(Interlineado)
    Q_PROPERTY(qreal factor READ factor WRITE setFactor NOTIFY factorChanged)

public:
    explicit Interlineado(QObject *campo);
    static Interlineado *qmlAttachedProperties(QObject *campo) { return new Interlineado(campo); }

    [[nodiscard]] qreal factor() const { return m_factor; }
    void setFactor(qreal factor);

Q_SIGNALS:
    void factorChanged();

private:
    void aplicar(int desde, int hasta);

    QPointer<QTextDocument> m_documento;
    qreal m_factor = 1.0;
    bool m_aplicando = false;
};
