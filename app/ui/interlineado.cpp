#include "ui/interlineado.h"

#include "utils/registro.h"

#include <QQuickTextDocument>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

Interlineado::Interlineado(QObject *campo) : QObject(campo)
{
    auto *texto = campo->property("textDocument").value<QQuickTextDocument *>();
    m_documento = texto ? texto->textDocument() : nullptr;
    if (!m_documento) {
        qCWarning(lcCore) << "interlineado: sin documento en" << campo;
        return;
    }
    connect(m_documento, &QTextDocument::contentsChange, this,
            [this](int desde, int, int agregados) { aplicar(desde, desde + agregados); });
}

void Interlineado::setFactor(qreal factor)
{
    if (qFuzzyCompare(factor, m_factor))
        return;
    m_factor = factor;
    if (m_documento)
        aplicar(0, m_documento->characterCount());
    Q_EMIT factorChanged();
}

void Interlineado::aplicar(int desde, int hasta)
{
    // Our own format change announces itself as a change of contents too.
    if (m_aplicando || !m_documento)
        return;
    const QScopedValueRollback guarda(m_aplicando, true);
    const qreal porcentaje = m_factor * 100;
    QTextCursor cursor(m_documento);
    // Part of the edit that made the paragraphs, so that undoing it does not stop at a
    // change of spacing the user never made. With no history yet (the field just filled)
    // there is nothing to join: the change is kept out of it.
    const bool sinHistoria =
        m_documento->isUndoRedoEnabled() && !m_documento->isUndoAvailable() && !m_documento->isRedoAvailable();
    if (sinHistoria)
        m_documento->setUndoRedoEnabled(false);
    cursor.joinPreviousEditBlock();
    for (QTextBlock b = m_documento->findBlock(desde); b.isValid() && b.position() <= hasta; b = b.next()) {
        QTextBlockFormat formato = b.blockFormat();
        if (formato.lineHeightType() == QTextBlockFormat::ProportionalHeight
            && qFuzzyCompare(formato.lineHeight(), porcentaje))
            continue;
        formato.setLineHeight(porcentaje, QTextBlockFormat::ProportionalHeight);
        cursor.setPosition(b.position());
        cursor.setBlockFormat(formato);
    }
    cursor.endEditBlock();
    if (sinHistoria)
        m_documento->setUndoRedoEnabled(true);
}
