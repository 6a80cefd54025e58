/*
 * Checks the line spacing factor by comparing two text areas that differ in nothing else. init()
 * builds both from inline QML and gives them the same three lines, paso() measures the distance
 * between two line tops, and the tests look at the ratio of the two, so the result does not depend
 * on the font's real height. Undo is checked too, since changing the format of a document could
 * leave steps in its history.
 */
#include "ui/interlineado.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QRectF>
#include <QTest>

#include <memory>

// Makes the statically linked QML module available to `import Moxel`.
Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// `Interlineado.factor` on a TextArea, measured against the same field without it.
class TestInterlineado : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_raiz;
    // Both fields belong to `m_raiz` and are set again by init() for each test.
    QObject *m_normal = nullptr;
    QObject *m_amplio = nullptr;

    // From the top of the first line to the top of the second.
    static qreal paso(QObject *campo)
    {
        const QString texto = campo->property("text").toString();
        QRectF primera;
        QRectF segunda;
        QMetaObject::invokeMethod(campo, "positionToRectangle", Q_RETURN_ARG(QRectF, primera), Q_ARG(int, 0));
        // The second line starts just after the first line break: in "uno\ndos\ntres" the break is
        // at 3, so position 4 is measured. The text needs at least two lines.
        QMetaObject::invokeMethod(campo, "positionToRectangle", Q_RETURN_ARG(QRectF, segunda),
                                  Q_ARG(int, int(texto.indexOf(u'\n')) + 1));
        return segunda.y() - primera.y();
    }
    [[nodiscard]] qreal proporcion() const { return paso(m_amplio) / paso(m_normal); }

private Q_SLOTS:
    void init()
    {
        m_engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent componente(&m_engine);
        componente.setData(R"(
            import QtQuick
            import QtQuick.Controls.Basic
            import Moxel
            Item {
                property alias normal: normal
                property alias amplio: amplio
                TextArea { id: normal; width: 400; font.family: "monospace"; font.pointSize: 13 }
                TextArea { id: amplio; width: 400; font.family: "monospace"; font.pointSize: 13; Interlineado.factor: 1.5 }
            })",
                           QUrl());
        m_raiz.reset(componente.create());
        QVERIFY2(m_raiz, qPrintable(componente.errorString()));
        m_normal = m_raiz->property("normal").value<QObject *>();
        m_amplio = m_raiz->property("amplio").value<QObject *>();
        // Filled after creation, so the factor has to reach text that arrives once it is already
        // set.
        for (QObject *campo : {m_normal, m_amplio})
            campo->setProperty("text", u"uno\ndos\ntres"_s);
    }

    void textoPuesto()
    {
        // Shows that the measure is real before it is used as a divisor.
        QVERIFY(paso(m_normal) > 10);
        QVERIFY2(qAbs(proporcion() - 1.5) < 0.05, qPrintable(QString::number(proporcion())));
        // The spacing is no edit of the user's: a field just filled has nothing to undo.
        QVERIFY(!m_amplio->property("canUndo").toBool());
    }

    void parrafoEscrito()
    {
        // The new paragraph goes in at the very start, so the distance measured is now the one
        // from "cero" to "uno".
        for (QObject *campo : {m_normal, m_amplio})
            QMetaObject::invokeMethod(campo, "insert", Q_ARG(int, 0), Q_ARG(QString, u"cero\n"_s));
        QVERIFY2(qAbs(proporcion() - 1.5) < 0.05, qPrintable(QString::number(proporcion())));
        // Undoing the typing takes it away whole, not the spacing first.
        QMetaObject::invokeMethod(m_amplio, "undo");
        QCOMPARE(m_amplio->property("text").toString(), u"uno\ndos\ntres"_s);
        // One undo must have emptied the history, with no step left over from the spacing.
        QVERIFY(!m_amplio->property("canUndo").toBool());
    }

    void factorCambiado()
    {
        // Changed with the text already in place: the existing lines must go back to normal
        // spacing.
        qmlAttachedPropertiesObject<Interlineado>(m_amplio)->setProperty("factor", 1.0);
        QVERIFY2(qAbs(proporcion() - 1.0) < 0.05, qPrintable(QString::number(proporcion())));
    }

    void cleanup() { m_raiz.reset(); }
};

QTEST_MAIN(TestInterlineado)
#include "test_interlineado.moc"
