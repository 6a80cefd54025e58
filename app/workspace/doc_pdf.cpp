// The PDF builder: a QTextDocument laid out in points on an A4 QPdfWriter.
#include "workspace/doc_builder.h"

#include "utils/en_hilo.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

constexpr int kTipoRegla = QTextFormat::UserObject + 1;
constexpr double kMargen = 48;
constexpr double kAltoRegla = 16;
constexpr double kGrosorRegla = 0.6;

// The horizontal rule under the title: a band of the full width with a thin black line
// across its middle. A text object, so it flows with the text like any block.
class Regla
    : public QObject
    , public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &) override
    {
        return {doc->pageSize().width(), kAltoRegla};
    }
    void drawObject(QPainter *p, const QRectF &rect, QTextDocument *, int, const QTextFormat &) override
    {
        p->save();
        p->setPen(QPen(Qt::black, kGrosorRegla));
        const double y = rect.center().y();
        p->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        p->restore();
    }
};

QTextCharFormat letra(double puntos, bool negrita)
{
    QTextCharFormat f;
    f.setFontPointSize(puntos);
    f.setFontWeight(negrita ? QFont::Bold : QFont::Normal);
    return f;
}

void componer(QTextDocument &doc, const QString &titulo, const QStringList &parrafos)
{
    QTextCursor c(&doc);
    QTextBlockFormat bloqueTitulo;
    bloqueTitulo.setBottomMargin(6);
    c.setBlockFormat(bloqueTitulo);
    c.setBlockCharFormat(letra(22, true));
    c.insertText(titulo, letra(22, true));

    QTextBlockFormat bloqueRegla;
    bloqueRegla.setBottomMargin(12);
    // A tiny font so that the band, not the font, sets the line's height.
    c.insertBlock(bloqueRegla, letra(1, false));
    QTextCharFormat regla = letra(1, false);
    regla.setObjectType(kTipoRegla);
    c.insertText(QString(QChar::ObjectReplacementCharacter), regla);

    QTextBlockFormat bloque;
    bloque.setAlignment(Qt::AlignJustify);
    bloque.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    bloque.setBottomMargin(14.173228); // 5 mm
    for (const QString &p : parrafos) {
        c.insertBlock(bloque, letra(11, false));
        c.insertText(p, letra(11, false));
    }
}

} // namespace

QByteArray DocBuilder::_pdfSincrono(const QString &titulo, const QStringList &parrafos)
{
    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&salida);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Moxel Workspace"));
    // One device unit per point, so the layout's sizes are the page's sizes.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMargen, kMargen, kMargen, kMargen), QPageLayout::Point));
    const QRectF area = pdf.pageLayout().paintRect(QPageLayout::Point);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setDocumentMargin(0);
    doc.setPageSize(area.size());
    Regla regla;
    doc.documentLayout()->registerHandler(kTipoRegla, &regla);
    componer(doc, titulo, parrafos);

    QPainter pintor(&pdf);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        pintor.save();
        pintor.translate(0, -i * area.height());
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.clip = QRectF(0, i * area.height(), area.width(), area.height());
        doc.documentLayout()->draw(&pintor, contexto);
        pintor.restore();
    }
    pintor.end();
    return bytes;
}

QFuture<QByteArray> DocBuilder::pdf(const QString &titulo, const QStringList &parrafos)
{
    return hilo::enHilo([titulo, parrafos] { return _pdfSincrono(titulo, parrafos); });
}

#include "doc_pdf.moc"
