/*
 * Builds documents in memory with DocBuilder and checks the result byte by byte, without any
 * outside reader. Office packages are reopened through leerZip and parteZip and their parts
 * compared with XML spelled out here; csv and plain text are compared directly. The tests that
 * split long words hold no fixed positions: they set the result against Qt's own text layout or
 * measure it with the same font, so they work with whatever default font the machine has. Slots
 * come in pairs, where the one ending in _data fills the table that its partner fetches row by
 * row. No state passes between tests.
 */
#include "workspace/doc_builder.h"
#include "workspace/doc_xml.h"

#include "zip_lectura.h"

#include <QFontMetricsF>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The newline after the declaration is part of what is compared, so a writer that drops it fails
// in every test that uses this prefix.
const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Keeps the order leerZip gives, so comparing the list catches a part that is missing, extra or
// out of place.
QStringList nombres(const QByteArray &zip)
{
    QStringList n;
    for (const EntradaZip &e : leerZip(zip))
        n.append(e.nombre);
    return n;
}

// The w:sz and w:szCs values count half points, so 36 is 18 pt and 22 is 11 pt. The text goes in
// as it stands: a caller whose text has markup characters must pass it already escaped.
QByteArray parrafo(const QByteArray &texto, int n, bool negrita)
{
    // QByteArray around the conditional is what makes the first + a concatenation; two bare
    // literals would be pointers, which cannot be added.
    return "<w:p><w:r><w:rPr>" + QByteArray(negrita ? "<w:b/>" : "") + "<w:sz w:val=\"" + QByteArray::number(n)
        + "\"/><w:szCs w:val=\"" + QByteArray::number(n) + "\"/></w:rPr><w:t xml:space=\"preserve\">" + texto
        + "</w:t></w:r></w:p>";
}

// Sizes are in twentieths of a point: 11906 by 16838 is A4 and a margin of 1417 is about 2.5 cm.
// The text also closes the body and the document, so matching it with endsWith shows that nothing
// follows the section.
const QByteArray kSeccion =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1417\" "
    "w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

// No family is set, so the glyph widths come from the application's default font and differ
// between machines.
QFont fuentePdf(double puntos, bool negrita)
{
    QFont f;
    f.setPointSizeF(puntos);
    f.setWeight(negrita ? QFont::Bold : QFont::Normal);
    return f;
}

// The lines Qt's own layout makes of `texto`, each without the separator that ended it.
QStringList lineasDeQt(const QString &texto, const QFont &fuente, double ancho)
{
    QTextLayout disposicion(texto, fuente);
    QTextOption opcion;
    // Breaks at word boundaries and falls back to any character only for a word that does not fit
    // on a line by itself, the case the splitting tests are about.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    QStringList lineas;
    disposicion.beginLayout();
    // createLine gives an invalid line once the text is used up, which ends the loop.
    for (QTextLine l = disposicion.createLine(); l.isValid(); l = disposicion.createLine()) {
        // The width has to be set before the start and length are read, because this call is what
        // decides how much text the line takes.
        l.setLineWidth(ancho);
        // A separator that forces a break counts in the length of the line it ends. Removing it
        // lets the lines of a split text be compared with those of the untouched one.
        lineas.append(texto.mid(l.textStart(), l.textLength()).remove(QChar::LineSeparator));
    }
    disposicion.endLayout();
    return lineas;
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once per row when one of
// the same name plus _data exists. Renaming only one of the two breaks the pair.
class TestDocBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Compares the three parts whole, so a change in attribute order or spacing fails here even
    // where a reader would not care.
    void docxPartesYDocumento()
    {
        const QByteArray zip = DocBuilder::docx(u"Informe"_s, {u"Hola"_s, QString()});
        QCOMPARE(nombres(zip), (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"word/document.xml"_s}));
        // The null second paragraph still has to appear, as a run with empty text, rather than be
        // skipped.
        QCOMPARE(parteZip(zip, u"word/document.xml"_s),
                 kDecl + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                     + parrafo("Informe", 36, true) + parrafo("Hola", 22, false) + parrafo("", 22, false) + kSeccion);
        QCOMPARE(parteZip(zip, u"_rels/.rels"_s),
                 kDecl
                     + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                       "Target=\"word/document.xml\"/></Relationships>");
        QCOMPARE(parteZip(zip, u"[Content_Types].xml"_s),
                 kDecl
                     + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/word/document.xml\" "
                       "ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    }

    // With no paragraphs the section comes straight after the title. The match starts at the
    // opening of the body, so nothing may stand before the title either.
    void docxVacioSoloTitulo()
    {
        const QByteArray doc = parteZip(DocBuilder::docx(u"T"_s, {}), u"word/document.xml"_s);
        QVERIFY(doc.endsWith("<w:body>" + parrafo("T", 36, true) + kSeccion));
    }

    // Equal input must give equal bytes, which a clock time stored in the entries could break.
    void zipDeflateYEstable()
    {
        const QByteArray a = DocBuilder::xlsx(u"Hoja"_s, {{u"1"_s}});
        QCOMPARE(DocBuilder::xlsx(u"Hoja"_s, {{u"1"_s}}), a);
        const auto entradas = leerZip(a);
        // Five entries are the whole xlsx package, the same five that xlsxPartesYFilas names.
        QCOMPARE(entradas.size(), 5);
        for (const EntradaZip &e : entradas) {
            QCOMPARE(e.metodo, ZIP_CM_DEFLATE);
            QCOMPARE(e.mtime, entradas.first().mtime);
        }
    }

    // Sends one text through each place that takes user text: docx title and paragraph, sheet name
    // (an attribute), cell, and slide title and body line.
    void escapes_data()
    {
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QByteArray>("zip");
        // U+0001, U+000B and U+FFFF are not allowed in XML 1.0, not even as character references,
        // so they can only be dropped. The text has 19 characters and none that a sheet name
        // forbids, so the limit of 31 does not cut it in the workbook row.
        const QString t = u"Q1 <a&b> \"c\" d'e\u0001\u000b\uffff"_s;
        QTest::newRow("docx") << u"word/document.xml"_s << DocBuilder::docx(t, {t});
        QTest::newRow("xlsx hoja") << u"xl/workbook.xml"_s << DocBuilder::xlsx(t, {});
        QTest::newRow("xlsx celda") << u"xl/worksheets/sheet1.xml"_s << DocBuilder::xlsx(u"x"_s, {{t}});
        QTest::newRow("pptx") << u"ppt/slides/slide1.xml"_s << DocBuilder::pptx({{t, {t}}});
    }
    void escapes()
    {
        QFETCH(QString, parte);
        QFETCH(QByteArray, zip);
        const QByteArray xml = parteZip(zip, parte);
        // The apostrophe stays as it is; the four other markup characters become entities, in
        // element text and in attributes alike.
        QVERIFY2(xml.contains("Q1 &lt;a&amp;b&gt; &quot;c&quot; d'e"), xml.constData());
        QVERIFY(!xml.contains('\x01'));
        QVERIFY(!xml.contains('\x0b'));
        // These three bytes are U+FFFF in UTF-8.
        QVERIFY(!xml.contains("\xef\xbf\xbf"));
    }

    // Escaping the ampersand after the others would turn &lt; into &amp;lt; and fail here.
    void esc() { QCOMPARE(DocBuilder::_esc(u"<&>\"'"_s), u"&lt;&amp;&gt;&quot;'"_s); }

    // What every part writes for a text, as element content and as an attribute value.
    void escritura_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QByteArray>("atributo");
        QTest::newRow("marcas") << u"a&b<c>d\"e'f"_s << QByteArray("a&amp;b&lt;c&gt;d&quot;e'f")
                                << QByteArray("a&amp;b&lt;c&gt;d&quot;e'f");
        // An XML parser turns a literal tab or line break inside an attribute into a space, so
        // there they are written as numeric references. Element text keeps them as they are.
        QTest::newRow("blancos") << u"\t\n\r"_s << QByteArray("\t\n\r") << QByteArray("&#9;&#10;&#13;");
        QTest::newRow("controles") << u"a\u0001\u000b\u001fb"_s << QByteArray("ab") << QByteArray("ab");
        // U+007F is the last character of one byte and U+0080 the first of two; both are legal in
        // XML 1.0 and must survive.
        QTest::newRow("utf-8") << u"ñ€\u007f\u0080"_s << QByteArray("\xc3\xb1\xe2\x82\xac\x7f\xc2\x80")
                               << QByteArray("\xc3\xb1\xe2\x82\xac\x7f\xc2\x80");
        // U+1F600 is two UTF-16 units but one character, so it must come out as a single sequence
        // of four bytes, not as two of three.
        QTest::newRow("par sustituto") << u"😀"_s << QByteArray("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80");
        // Covers a high half followed by a letter, a low half with no high one before it, and a
        // high half at the very end of the text. The low and high halves that stand together are
        // in the wrong order and do not form a pair.
        QTest::newRow("sustitutos sueltos")
            << u"a"_s + QChar(0xD83D) + u"b"_s + QChar(0xDE00) + QChar(0xD83D) << QByteArray("ab") << QByteArray("ab");
        // Walks the edges of the legal ranges: U+D7FF and U+E000 lie on either side of the
        // surrogates and U+FFFD is the last one allowed before U+FFFE and U+FFFF, which are
        // dropped.
        QTest::newRow("no caracteres") << u"\ud7ff\ue000\ufffd\ufffe\uffff"_s
                                       << QByteArray("\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd")
                                       << QByteArray("\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd");
    }
    void escritura()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, contenido);
        QFETCH(QByteArray, atributo);
        // No call here closes r, yet the expected bytes end with its closing tag: the caller opens
        // the root and leaves the closing to ParteXml.
        doc_xml::ParteXml x;
        x.abrir("r");
        // The same text serves as content and as attribute, so one row checks both forms side by
        // side.
        x.elemento("t", texto, {{"a", texto}});
        x.vacio("v");
        QCOMPARE(x.bytes(), kDecl + "<r><t a=\"" + atributo + "\">" + contenido + "</t><v/></r>");
    }

    void nombreHoja_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("nombre");
        // Each forbidden character becomes one blank and blanks are not merged: the colon and the
        // space after it leave two.
        QTest::newRow("prohibidos a blancos") << u"Q1: ventas/gastos"_s << u"Q1  ventas gastos"_s;
        // All seven characters turn into blanks, nothing is left after trimming, and the default
        // name takes over, as it does for an empty title.
        QTest::newRow("solo prohibidos") << u"[]:*?/\\"_s << u"Hoja1"_s;
        QTest::newRow("vacío") << QString() << u"Hoja1"_s;
        // The limit is 31 UTF-16 units, and the next row shows that a name of exactly 31 is left
        // whole.
        QTest::newRow("40 caracteres") << QString(40, u'x') << QString(31, u'x');
        QTest::newRow("31 caracteres") << QString(31, u'x') << QString(31, u'x');
        // The emoji takes units 31 and 32, so a plain cut at 31 would leave half a pair. The whole
        // emoji goes and 30 characters remain.
        QTest::newRow("emoji en la posición 31") << QString(30, u'x') + u"😀z"_s << QString(30, u'x');
        // Here the emoji takes units 30 and 31 and just fits; only the z after it is lost.
        QTest::newRow("emoji antes del corte") << QString(29, u'x') + u"😀z"_s << QString(29, u'x') + u"😀"_s;
        // The closing apostrophe is followed by a blank, so trimming has to take both kinds from
        // the ends. One inside the name, as in the next row, stays.
        QTest::newRow("apóstrofos en los extremos") << u"'Ventas' "_s << u"Ventas"_s;
        QTest::newRow("apóstrofo dentro") << u"Ventas de O'Hara"_s << u"Ventas de O'Hara"_s;
        QTest::newRow("solo apóstrofo") << u"'"_s << u"Hoja1"_s;
        // Control characters vanish without leaving a blank, unlike the forbidden ones.
        QTest::newRow("control") << u"A\u0001B"_s << u"AB"_s;
    }
    void nombreHoja()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, nombre);
        QCOMPARE(DocBuilder::_nombreHoja(titulo), nombre);
    }

    // The index starts at 0 and there is no zero digit in the letters. Indexes 0 to 25 take one
    // letter and the next 676 (26 times 26) take two, so 701 is ZZ and 702 starts three letters
    // with AAA.
    void columna_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<QString>("letras");
        QTest::newRow("0") << 0 << u"A"_s;
        QTest::newRow("25") << 25 << u"Z"_s;
        QTest::newRow("26") << 26 << u"AA"_s;
        QTest::newRow("27") << 27 << u"AB"_s;
        QTest::newRow("701") << 701 << u"ZZ"_s;
        QTest::newRow("702") << 702 << u"AAA"_s;
    }
    void columna()
    {
        QFETCH(int, j);
        QFETCH(QString, letras);
        QCOMPARE(DocBuilder::_columna(j), letras);
    }

    // Decides whether a cell is written as a number or as text; in xlsxPartesYFilas 12.50 becomes
    // a bare value and 12,50 an inline string.
    void esNumero_data()
    {
        QTest::addColumn<QString>("celda");
        QTest::addColumn<bool>("numero");
        QTest::newRow("12.50") << u"12.50"_s << true;
        QTest::newRow("-3") << u"-3"_s << true;
        QTest::newRow("+2") << u"+2"_s << true;
        QTest::newRow(".5") << u".5"_s << true;
        QTest::newRow("5.") << u"5."_s << true;
        QTest::newRow("1e5") << u"1e5"_s << true;
        QTest::newRow("2.5E-3") << u"2.5E-3"_s << true;
        QTest::newRow("coma decimal") << u"12,5"_s << false;
        // NaN and Infinity are words that a general conversion to double may accept, but a numeric
        // cell cannot hold them.
        QTest::newRow("NaN") << u"NaN"_s << false;
        QTest::newRow("Infinity") << u"Infinity"_s << false;
        // A blank on either side makes the cell text, so the value is not trimmed before it is
        // judged.
        QTest::newRow("blanco delante") << u" 12"_s << false;
        QTest::newRow("blanco detrás") << u"12 "_s << false;
        // The form is valid but the value lies beyond the range of a double, so the form alone
        // does not decide.
        QTest::newRow("desborda") << u"1e999"_s << false;
        QTest::newRow("exponente sin cifras") << u"1e"_s << false;
        QTest::newRow("hexadecimal") << u"0x10"_s << false;
        QTest::newRow("solo punto") << u"."_s << false;
    }
    void esNumero()
    {
        QFETCH(QString, celda);
        QFETCH(bool, numero);
        QCOMPARE(DocBuilder::_esNumero(celda), numero);
    }

    // Three rows cover a mix of text and number, a row with nothing in it, and a cell beyond
    // column Z.
    void xlsxPartesYFilas()
    {
        QList<QStringList> filas{{u"Concepto"_s, u"12.50"_s, u"12,50"_s}, {QString(), QString()}};
        // Makes 28 null strings. Only index 26 is filled, so the row must hold the single cell
        // AA3, with nothing written for the 26 before it or the one after.
        QStringList larga(28);
        larga[26] = u"x"_s;
        filas.append(larga);
        const QByteArray zip = DocBuilder::xlsx(u"Q1"_s, filas);
        QCOMPARE(nombres(zip),
                 (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"xl/workbook.xml"_s,
                              u"xl/_rels/workbook.xml.rels"_s, u"xl/worksheets/sheet1.xml"_s}));
        // The second row has two null cells and still appears as an empty element, and the third
        // keeps the number 3.
        QCOMPARE(parteZip(zip, u"xl/worksheets/sheet1.xml"_s),
                 kDecl
                     + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Concepto</t></is></c>"
                       "<c r=\"B1\"><v>12.50</v></c>"
                       "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">12,50</t></is></c></row>"
                       "<row r=\"2\"></row>"
                       "<row r=\"3\"><c r=\"AA3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">x</t></is></c></row>"
                       "</sheetData></worksheet>");
        QCOMPARE(parteZip(zip, u"xl/workbook.xml"_s),
                 kDecl
                     + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                       "<sheet name=\"Q1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    }

    // An empty list still gives a presentation with one slide and a default title. Its body holds
    // an empty paragraph because the format requires at least one in a text body.
    void pptxSinLaminas()
    {
        const QByteArray zip = DocBuilder::pptx({});
        const QByteArray lamina = parteZip(zip, u"ppt/slides/slide1.xml"_s);
        QVERIFY(lamina.contains("<a:t>Presentación</a:t>"));
        QVERIFY(lamina.contains("<a:lstStyle/><a:p/></p:txBody>"));
        QVERIFY(parteZip(zip, u"ppt/slides/slide2.xml"_s).isEmpty());
    }

    // Relationship rId1 is the slide master, the slides follow from rId2 and the theme takes the
    // next free one. With two slides they are rId2 and rId3 and the theme is rId4; with none, the
    // default slide still takes rId2. Slide ids start at 256, the lowest the format allows.
    void pptxIds_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("ids");
        QTest::addColumn<QByteArray>("tema");
        QTest::newRow("0 da una") << 0 << QByteArray("<p:sldId id=\"256\" r:id=\"rId2\"/>") << QByteArray("rId3");
        QTest::newRow("1") << 1 << QByteArray("<p:sldId id=\"256\" r:id=\"rId2\"/>") << QByteArray("rId3");
        QTest::newRow("2") << 2 << QByteArray("<p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/>")
                           << QByteArray("rId4");
    }
    void pptxIds()
    {
        QFETCH(int, n);
        QFETCH(QByteArray, ids);
        QFETCH(QByteArray, tema);
        QList<PptSlide> laminas;
        for (int i = 0; i < n; ++i)
            laminas.append({u"L%1"_s.arg(i), {u"a"_s, u"b"_s}});
        const QByteArray zip = DocBuilder::pptx(laminas);
        // Including both list tags makes an extra or missing slide fail, which a search for one
        // entry would not.
        QVERIFY(parteZip(zip, u"ppt/presentation.xml"_s).contains("<p:sldIdLst>" + ids + "</p:sldIdLst>"));
        const QByteArray rels = parteZip(zip, u"ppt/_rels/presentation.xml.rels"_s);
        // The closing tag in the match also fixes the theme as the last relationship.
        QVERIFY(rels.contains("<Relationship Id=\"" + tema
                              + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
                                "Target=\"theme/theme1.xml\"/></Relationships>"));
        QVERIFY(rels.contains("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                              "relationships/slideMaster\" Target=\"slideMasters/slideMaster1.xml\""));
    }

    // Fixes the order of the package: content types first, then the shared parts, then each slide
    // followed directly by its own relationships.
    void pptxOrdenDePartes()
    {
        QCOMPARE(nombres(DocBuilder::pptx({{u"a"_s, {}}, {u"b"_s, {}}})),
                 (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"ppt/_rels/presentation.xml.rels"_s,
                              u"ppt/presentation.xml"_s, u"ppt/slideMasters/slideMaster1.xml"_s,
                              u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s, u"ppt/slideLayouts/slideLayout1.xml"_s,
                              u"ppt/slideLayouts/_rels/slideLayout1.xml.rels"_s, u"ppt/theme/theme1.xml"_s,
                              u"ppt/slides/slide1.xml"_s, u"ppt/slides/_rels/slide1.xml.rels"_s,
                              u"ppt/slides/slide2.xml"_s, u"ppt/slides/_rels/slide2.xml.rels"_s}));
    }

    void pptxLamina()
    {
        const QByteArray xml = parteZip(DocBuilder::pptx({{u"Hola"_s, {u"uno"_s}}}), u"ppt/slides/slide1.xml"_s);
        QVERIFY(xml.contains("<p:cNvPr id=\"2\" name=\"Título\"/>"));
        // Positions are in EMU, 12700 to the point: the title box starts 66 pt from the left and
        // 54 pt from the top.
        QVERIFY(xml.contains("<a:off x=\"838200\" y=\"685800\"/><a:ext cx=\"10515600\" cy=\"1325563\"/>"));
        // Text size here is in hundredths of a point, so the title is 40 pt and bold and the body
        // line below is 20 pt.
        QVERIFY(
            xml.contains("<a:p><a:r><a:rPr lang=\"es\" sz=\"4000\" b=\"1\" dirty=\"0\"/><a:t>Hola</a:t></a:r></a:p>"));
        QVERIFY(xml.contains("<a:p><a:pPr lvl=\"0\"/><a:r><a:rPr lang=\"es\" sz=\"2000\" dirty=\"0\"/><a:t>uno</a:t>"
                             "</a:r></a:p>"));
        QVERIFY(xml.endsWith("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>"));
    }

    void csv_data()
    {
        QTest::addColumn<QList<QStringList>>("filas");
        QTest::addColumn<QByteArray>("bytes");
        // Rows may differ in length and are not padded. The line feed stands between rows, so none
        // follows the last one.
        QTest::newRow("simple") << QList<QStringList>{{u"a"_s, u"b"_s}, {u"c"_s}} << QByteArray("a,b\nc");
        QTest::newRow("coma") << QList<QStringList>{{u"a,b"_s}} << QByteArray("\"a,b\"");
        // Quotes inside a field are doubled and the field itself is quoted, so the final quote of
        // the text shows up as three in a row.
        QTest::newRow("comillas") << QList<QStringList>{{u"di \"hola\""_s}} << QByteArray("\"di \"\"hola\"\"\"");
        QTest::newRow("salto de línea") << QList<QStringList>{{u"a\nb"_s}} << QByteArray("\"a\nb\"");
        QTest::newRow("retorno de carro") << QList<QStringList>{{u"a\rb"_s}} << QByteArray("\"a\rb\"");
        // Three null cells leave just the two commas between them, with no quotes.
        QTest::newRow("vacías") << QList<QStringList>{{QString(), QString(), QString()}} << QByteArray(",,");
        QTest::newRow("utf-8 sin bom") << QList<QStringList>{{u"ñ"_s}} << QByteArray("\xc3\xb1");
    }
    void csv()
    {
        QFETCH(QList<QStringList>, filas);
        QFETCH(QByteArray, bytes);
        QCOMPARE(DocBuilder::csv(filas), bytes);
    }

    void palabrasQueCabenNoCambian_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacio") << QString();
        QTest::newRow("titulo") << u"Informe <Q1> & \"ventas\""_s;
        // Sixty words overrun the width together but each fits alone. The split must leave them
        // untouched, since breaking between words is the layout's work.
        QTest::newRow("parrafo") << u"Párrafo 1: "_s + QString(u"palabra "_s).repeated(60);
        QTest::newRow("guiones-y-barras") << QString(u"uno-dos/tres "_s).repeated(40);
        // One wide word followed by a short one, to catch a split that measures more than the word
        // itself.
        QTest::newRow("casi-el-ancho") << QString(14, u'm') + u" fin"_s;
    }
    void palabrasQueCabenNoCambian()
    {
        QFETCH(QString, texto);
        const QFont fuente = fuentePdf(22, true);
        QCOMPARE(DocBuilder::_partirPalabrasLargas(texto, QFontMetricsF(fuente), 499), texto);
    }

    // A word wider than the page ends up in the same lines Qt itself would make of it.
    void palabraLargaComoQt_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("puntos");
        QTest::addColumn<bool>("negrita");
        QTest::newRow("titulo") << QString(u"abcdefghij"_s).repeated(30) << 22.0 << true;
        // Ligatures left out: Qt does not end a line inside one ("ffl" is one glyph), where
        // the cut may (the line still fits).
        QTest::newRow("pares-con-kerning") << QString(u"AVAWToYaLTPAyTe"_s).repeated(40) << 22.0 << true;
        // The long word has short neighbours, so the cuts must also leave those on the lines where
        // Qt puts them.
        QTest::newRow("entre-palabras") << u"Hola "_s + QString(u"x"_s).repeated(500) + u" y fin."_s << 11.0 << false;
        // Each letter carries a combining mark as a separate character; a cut between the two
        // would move the accent to the next line.
        QTest::newRow("acentos-combinados") << QString(u"e\u0301n\u0303"_s).repeated(200) << 11.0 << false;
        // The two bold letters take two UTF-16 units each, and a cut between the units would break
        // the character.
        QTest::newRow("fuera-del-plano-basico") << QString(u"𝐀𝐛c"_s).repeated(150) << 11.0 << false;
        // A no-break space offers no place to wrap, so the 900 characters count as a single word.
        QTest::newRow("espacios-duros") << QString(u"ab\u00a0"_s).repeated(300) << 11.0 << false;
        // The second word must be cut as well, starting from where Qt leaves the first one.
        QTest::newRow("dos-largas") << QString(u"q"_s).repeated(300) + u" "_s + QString(u"w"_s).repeated(300) << 11.0
                                    << false;
    }
    void palabraLargaComoQt()
    {
        QFETCH(QString, texto);
        QFETCH(double, puntos);
        QFETCH(bool, negrita);
        const QFont fuente = fuentePdf(puntos, negrita);
        const double ancho = 499;
        const QString partido = DocBuilder::_partirPalabrasLargas(texto, QFontMetricsF(fuente), ancho);
        // Makes sure the text was really cut; without this an untouched text would pass the two
        // checks that follow.
        QVERIFY(partido.contains(QChar::LineSeparator));
        QCOMPARE(QString(partido).remove(QChar::LineSeparator), texto);
        // Both sides are laid out by Qt with the same font and width, so the separators must fall
        // exactly where Qt would break anyway.
        QCOMPARE(lineasDeQt(partido, fuente, ancho), lineasDeQt(texto, fuente, ancho));
    }

    // 130 000 characters with nowhere to break: every line fits, is as full as it can
    // be, and the characters are all there, in order.
    void palabraEnormeEnLineasQueCaben()
    {
        const QString texto = QString(u"abcdefghijklm"_s).repeated(10'000);
        const QFont fuente = fuentePdf(22, true);
        const QFontMetricsF medida(fuente);
        const double ancho = 499;
        const QString partido = DocBuilder::_partirPalabrasLargas(texto, medida, ancho);
        QCOMPARE(QString(partido).remove(QChar::LineSeparator), texto);
        const QStringList lineas = partido.split(QChar::LineSeparator);
        // Shows that the word was split all the way through and not just at its start.
        QVERIFY(lineas.size() > 1000);
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            const QString &l = lineas.at(i);
            QVERIFY2(!l.isEmpty() && medida.horizontalAdvance(l) <= ancho, qPrintable(QString::number(i)));
            // The first character of the next line must no longer fit on this one, which proves
            // the line is full. The last line has no successor and may be short.
            if (i + 1 < lineas.size())
                QVERIFY2(medida.horizontalAdvance(l + lineas.at(i + 1).front()) > ancho,
                         qPrintable(QString::number(i)));
        }
    }

    // Plain text is encoded as UTF-8 with its line feed kept and nothing added before or after.
    void texto() { QCOMPARE(DocBuilder::texto(u"ñ\n"_s), QByteArray("\xc3\xb1\n")); }
};

// Font metrics need a GUI application object, which QTEST_MAIN creates when the Gui module is
// linked; the variant without a GUI would not do.
QTEST_MAIN(TestDocBuilder)
#include "test_doc_builder.moc"
