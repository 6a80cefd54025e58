#pragma once

#include <QQuickItem>
#include <QString>

// In a Text or Label whose format is PlainText, Qt reads no tag and fetches no image the
// text names; in any other format a tag may do both. Checking the format is how the UI
// tests prove that text from outside is shown as written, without waiting to see whether
// a request turns up.
namespace texto_plano_qml {

struct Mostrado
{
    int veces = 0; // visible items showing the text
    int planas = 0; // of those, the ones showing it as plain text
};

// The visible Text and Label items under `raiz` (through the visual tree: list rows have
// no QObject parent) whose text is exactly `texto`.
inline Mostrado mostrado(const QQuickItem *raiz, const QString &texto)
{
    Mostrado m;
    if (!raiz || !raiz->isVisible())
        return m;
    if (raiz->inherits("QQuickText") && raiz->property("text").toString() == texto) {
        ++m.veces;
        if (raiz->property("textFormat").toInt() == Qt::PlainText)
            ++m.planas;
    }
    const auto hijos = raiz->childItems();
    for (const QQuickItem *hijo : hijos) {
        const Mostrado h = mostrado(hijo, texto);
        m.veces += h.veces;
        m.planas += h.planas;
    }
    return m;
}

// The first visible Text or Label under `raiz` (through the visual tree) showing exactly
// `texto`, or null.
inline QQuickItem *hallar(QQuickItem *raiz, const QString &texto)
{
    if (!raiz || !raiz->isVisible())
        return nullptr;
    if (raiz->inherits("QQuickText") && raiz->property("text").toString() == texto)
        return raiz;
    const auto hijos = raiz->childItems();
    for (QQuickItem *hijo : hijos) {
        if (QQuickItem *t = hallar(hijo, texto))
            return t;
    }
    return nullptr;
}

} // namespace texto_plano_qml
