// The PDF builder: a QTextDocument laid out in points on an A4 QPdfWriter.
#include "workspace/doc_builder.h"

#include "utils/en_hilo.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

#include <algorithm>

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

// A few characters either way of the estimate cover what measuring apart misses;
// searching further would make a line cost more than its length.
constexpr int kAjusteMaximo = 16;

// Appends `palabra`, wider than `ancho`, with a line separator wherever a line of it is
// full. Each character (a whole cluster: a letter with its accents, an emoji) is measured
// once and added to the line's running width; the line is then measured whole, for what
// measuring apart misses (kerning, ligatures), and moved a few characters either way.
template<typename Cabe>
void partirPalabra(const QString &palabra, const QFontMetricsF &medida, double ancho, const Cabe &cabe, QString &salida)
{
    QList<qsizetype> g{0}; // where each character begins, then the end
    QTextBoundaryFinder grafemas(QTextBoundaryFinder::Grapheme, palabra);
    for (qsizetype b = grafemas.toNextBoundary(); b > 0; b = grafemas.toNextBoundary())
        g.append(b);
    if (g.last() != palabra.size())
        g.append(palabra.size());
    const qsizetype n = g.size() - 1;
    const auto trozo = [&](qsizetype desde, qsizetype hasta) { return palabra.sliced(g[desde], g[hasta] - g[desde]); };
    qsizetype inicio = 0;
    while (inicio < n) {
        qsizetype i = inicio;
        double suma = 0;
        for (; i < n; ++i) {
            const double w = g[i + 1] - g[i] == 1 ? medida.horizontalAdvance(palabra.at(g[i]))
                                                  : medida.horizontalAdvance(trozo(i, i + 1));
            if (i > inicio && suma + w > ancho)
                break;
            suma += w;
        }
        if (i == n)
            break;
        for (int k = 0; k < kAjusteMaximo && i > inicio + 1 && !cabe(trozo(inicio, i)); ++k)
            --i;
        for (int k = 0; k < kAjusteMaximo && i < n && cabe(trozo(inicio, i + 1)); ++k)
            ++i;
        if (i == n)
            break;
        salida += QStringView(palabra).sliced(g[inicio], g[i] - g[inicio]);
        salida += QChar::LineSeparator;
        inicio = i;
    }
    salida += QStringView(palabra).sliced(g[inicio]);
}

// The text as it goes into the document: a word wider than the page already cut into lines.
QString partido(const QTextDocument &doc, const QString &texto, const QTextCharFormat &formato,
                QPaintDevice *dispositivo)
{
    const QFontMetricsF medida(formato.font().resolve(doc.defaultFont()), dispositivo);
    return DocBuilder::_partirPalabrasLargas(texto, medida, doc.pageSize().width());
}

void componer(QTextDocument &doc, const QString &titulo, const QStringList &parrafos, QPaintDevice *dispositivo)
{
    QTextCursor c(&doc);
    QTextBlockFormat bloqueTitulo;
    bloqueTitulo.setBottomMargin(6);
    c.setBlockFormat(bloqueTitulo);
    c.setBlockCharFormat(letra(22, true));
    c.insertText(partido(doc, titulo, letra(22, true), dispositivo), letra(22, true));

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
        c.insertText(partido(doc, p, letra(11, false), dispositivo), letra(11, false));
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
    componer(doc, titulo, parrafos, &pdf);

    // Each line on the page its top is on. The document layout's draw() also paints the
    // lines just before and after its clip, which put every page's last line in the top
    // margin of the next and its first line in the bottom margin of the one before.
    QPainter pintor(&pdf);
    const double alto = area.height();
    QTextBlock primero = doc.begin();
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        const double arriba = i * alto;
        const double abajo = arriba + alto;
        while (primero.isValid() && doc.documentLayout()->blockBoundingRect(primero).bottom() < arriba)
            primero = primero.next();
        for (QTextBlock b = primero; b.isValid(); b = b.next()) {
            const QTextLayout *disposicion = b.layout();
            const QPointF origen = disposicion->position();
            if (origen.y() >= abajo)
                break;
            const int lineas = disposicion->lineCount();
            if (lineas == 0)
                continue;
            const QPointF aqui = origen - QPointF(0, arriba);
            if (origen.y() + disposicion->lineAt(0).y() >= arriba
                && origen.y() + disposicion->lineAt(lineas - 1).y() < abajo) {
                // All of it on this page: drawn whole, much faster than line by line (the
                // layout adds its own position, a line does not).
                disposicion->draw(&pintor, QPointF(0, -arriba));
                continue;
            }
            // The lines are in order: the first one on this page is found by halves.
            int k = 0;
            for (int n = lineas; n > 0;) {
                const int mitad = n / 2;
                if (origen.y() + disposicion->lineAt(k + mitad).y() < arriba) {
                    k += mitad + 1;
                    n -= mitad + 1;
                } else {
                    n = mitad;
                }
            }
            for (; k < lineas; ++k) {
                const QTextLine linea = disposicion->lineAt(k);
                const double y = origen.y() + linea.y();
                if (y >= abajo)
                    break;
                if (y >= arriba)
                    linea.draw(&pintor, aqui);
            }
        }
    }
    pintor.end();
    return bytes;
}

QString DocBuilder::_partirPalabrasLargas(const QString &texto, const QFontMetricsF &medida, double ancho)
{
    // Qt's own test for a full line: the advances, plus what the last glyph's ink sticks out.
    const auto cabe = [&](const QString &trozo) {
        return medida.horizontalAdvance(trozo) + std::max(0.0, -medida.rightBearing(trozo.back())) <= ancho;
    };
    // A word of no more characters than the widest glyph fits in the width is not measured:
    // most words are that short. (Should one still not fit, with a wider glyph from another
    // font, Qt breaks it, and a word that short costs it nothing.)
    const qsizetype corta = medida.maxWidth() > 0 ? qsizetype(ancho / medida.maxWidth()) : 0;
    // A line may always end after a plain blank (not after a no-break space): a text with
    // no long run between them (nearly every text) has no word to look at.
    qsizetype corrida = 0;
    qsizetype mayor = 0;
    for (const QChar c : texto) {
        const bool blanco =
            c == u' ' || c == u'\t' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        corrida = blanco ? 0 : corrida + 1;
        mayor = std::max(mayor, corrida);
    }
    if (mayor <= corta)
        return texto;
    QString salida;
    bool cortado = false; // only once something is cut is a copy worth making
    QTextBoundaryFinder cortes(QTextBoundaryFinder::Line, texto);
    qsizetype desde = 0;
    while (desde < texto.size()) {
        qsizetype hasta = cortes.toNextBoundary();
        if (hasta <= desde)
            hasta = texto.size();
        // The blanks after a word do not count against the width.
        qsizetype fin = hasta;
        while (fin > desde && texto.at(fin - 1).isSpace())
            --fin;
        const qsizetype largo = fin - desde;
        if (largo <= corta || cabe(texto.sliced(desde, largo))) {
            if (cortado)
                salida += QStringView(texto).sliced(desde, hasta - desde);
            desde = hasta;
            continue;
        }
        if (!cortado) {
            cortado = true;
            salida.reserve(texto.size() + texto.size() / 8);
            salida += QStringView(texto).first(desde);
        }
        partirPalabra(texto.sliced(desde, largo), medida, ancho, cabe, salida);
        salida += QStringView(texto).sliced(fin, hasta - fin);
        desde = hasta;
    }
    return cortado ? salida : texto;
}

QFuture<QByteArray> DocBuilder::pdf(const QString &titulo, const QStringList &parrafos)
{
    return hilo::enHilo([titulo, parrafos] { return _pdfSincrono(titulo, parrafos); });
}

#include "doc_pdf.moc"
