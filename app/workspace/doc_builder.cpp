/*
 * Builds Word and Excel packages, CSV and plain text in memory from a title and rows or
 * paragraphs. For a package, small functions each write one XML part and the public builder hands
 * the named parts to the zip writer. The parts refer to one another by path and relationship id,
 * so a name changed in one place must change in the content types, the relationships and the zip
 * entry alike. Cell references are composed in a shared stack buffer, and the sheet-name, number
 * and CSV rules sit in helpers of their own.
 */
#include "workspace/doc_builder.h"

#include "workspace/doc_xml.h"
#include "workspace/doc_zip.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using doc_xml::ParteXml;

namespace {

constexpr auto kTipoRels = "application/vnd.openxmlformats-package.relationships+xml";

// "[Content_Types].xml" with the two defaults and one override per part.
QByteArray tiposDeContenido(const QList<std::pair<QString, QString>> &overrides)
{
    // Part names in the overrides are absolute, with a leading slash, unlike the zip entry names
    // and the relationship targets.
    ParteXml x;
    x.abrir("Types", {{"xmlns", QString::fromLatin1(doc_xml::kCT)}});
    x.vacio("Default", {{"Extension", u"rels"_s}, {"ContentType", QString::fromLatin1(kTipoRels)}});
    x.vacio("Default", {{"Extension", u"xml"_s}, {"ContentType", u"application/xml"_s}});
    for (const auto &[parte, tipo] : overrides)
        x.vacio("Override", {{"PartName", parte}, {"ContentType", tipo}});
    return x.bytes();
}

// Half-points: 22 is 11 pt.
void docxParrafo(ParteXml &x, const QString &texto, int medioPunto = 22, bool negrita = false)
{
    x.abrir("w:p");
    x.abrir("w:r");
    // The run's properties have to come before its text; the first `cerrar` below ends them, the
    // next two the run and the paragraph.
    x.abrir("w:rPr");
    if (negrita)
        x.vacio("w:b");
    x.vacio("w:sz", {{"w:val", QString::number(medioPunto)}});
    x.vacio("w:szCs", {{"w:val", QString::number(medioPunto)}});
    x.cerrar();
    x.elemento("w:t", texto, {{"xml:space", u"preserve"_s}});
    x.cerrar();
    x.cerrar();
}

QByteArray documentoWord(const QString &titulo, const QStringList &parrafos)
{
    ParteXml x;
    x.abrir("w:document", {{"xmlns:w", QString::fromLatin1(doc_xml::kW)}});
    x.abrir("w:body");
    // 36 half-points make an 18 pt bold title; the paragraphs keep the default 11 pt.
    docxParrafo(x, titulo, 36, true);
    for (const QString &p : parrafos)
        docxParrafo(x, p);
    // The section properties must be the last child of the body. Sizes are in twentieths of a
    // point: 11906 by 16838 is A4, and 1417 is a margin of about 25 mm.
    x.abrir("w:sectPr");
    x.vacio("w:pgSz", {{"w:w", u"11906"_s}, {"w:h", u"16838"_s}});
    x.vacio("w:pgMar",
            {{"w:top", u"1417"_s},
             {"w:right", u"1417"_s},
             {"w:bottom", u"1417"_s},
             {"w:left", u"1417"_s},
             {"w:header", u"708"_s},
             {"w:footer", u"708"_s},
             {"w:gutter", u"0"_s}});
    return x.bytes();
}

QByteArray libro(const QString &hoja)
{
    ParteXml x;
    x.abrir("workbook", {{"xmlns", QString::fromLatin1(doc_xml::kS)}, {"xmlns:r", QString::fromLatin1(doc_xml::kR)}});
    x.abrir("sheets");
    // The `r:id` is looked up in the relationships `relsLibro` writes, so both must say rId1.
    x.vacio("sheet", {{"name", hoja}, {"sheetId", u"1"_s}, {"r:id", u"rId1"_s}});
    return x.bytes();
}

QByteArray relsLibro()
{
    ParteXml x;
    x.abrir("Relationships", {{"xmlns", QString::fromLatin1(doc_xml::kPR)}});
    // The target is relative to the folder of the workbook, so it resolves to
    // xl/worksheets/sheet1.xml.
    x.vacio("Relationship",
            {{"Id", u"rId1"_s},
             {"Type", QString::fromLatin1(doc_xml::kR) + u"/worksheet"_s},
             {"Target", u"worksheets/sheet1.xml"_s}});
    return x.bytes();
}

// The letters of column `j` (0 is A, 26 is AA) written backwards from `fin`; returns
// where they start.
char16_t *letrasDeColumna(char16_t *fin, int j)
{
    for (;;) {
        *--fin = char16_t(u'A' + j % 26);
        if (j / 26 < 1)
            return fin;
        // Column letters have no zero digit, hence the 1 taken off at each step: 27 writes B, goes
        // on with 27 / 26 - 1 = 0 and writes A, giving AB; 701 gives ZZ and 702 AAA. `j` must not
        // be negative.
        j = j / 26 - 1;
    }
}

// "<c r=\"B7\">…</c>" for one cell. The row's digits end at `finRef`; the column letters
// go right before them.
void celda(ParteXml &x, const QString &texto, char16_t *finRef, qsizetype digitos, int j)
{
    // Only the letters are rewritten from cell to cell, the row's digits stay put. `referencia`
    // looks into the caller's buffer, so it holds only until the next cell.
    char16_t *const fila = finRef - digitos;
    char16_t *const inicio = letrasDeColumna(fila, j);
    const QStringView referencia(inicio, fila + digitos);
    if (DocBuilder::_esNumero(texto)) {
        x.abrir("c", {{"r", referencia}});
        x.elemento("v", texto);
    } else {
        // Text is stored in the cell itself, so the package needs no shared strings part.
        x.abrir("c", {{"r", referencia}, {"t", u"inlineStr"}});
        x.abrir("is");
        x.elemento("t", texto, {{"xml:space", u"preserve"}});
        x.cerrar();
    }
    x.cerrar();
}

QByteArray hoja(const QList<QStringList> &filas)
{
    // About 60 bytes a cell: a sheet of any size is written into one allocation.
    qsizetype celdas = 0;
    for (const QStringList &f : filas)
        celdas += f.size();
    ParteXml x(256 + filas.size() * 24 + celdas * 64);
    x.abrir("worksheet", {{"xmlns", QString::fromLatin1(doc_xml::kS)}});
    x.abrir("sheetData");
    // Column letters, then the row number, built in place for every cell.
    char16_t ref[32];
    // The widest reference, 19 digits and 7 letters, fits in the 32 characters.
    char16_t *const finRef = ref + 32;
    for (qsizetype r = 0; r < filas.size(); ++r) {
        qsizetype digitos = 0;
        // Rows count from 1 and the digits are written from the last one back: for `r` 11, first 2
        // and then 1, leaving `digitos` at 2.
        for (qsizetype n = r + 1; n > 0; n /= 10)
            *(finRef - ++digitos) = char16_t(u'0' + n % 10);
        x.abrir("row", {{"r", QStringView(finRef - digitos, digitos)}});
        const QStringList &fila = filas.at(r);
        for (qsizetype j = 0; j < fila.size(); ++j) {
            // An empty cell is left out but still counts as a column: "a", "", "c" in the first
            // row become A1 and C1.
            if (!fila.at(j).isEmpty())
                celda(x, fila.at(j), finRef, digitos, int(j));
        }
        x.cerrar();
    }
    return x.bytes();
}

} // namespace

QString DocBuilder::_esc(const QString &texto)
{
    // The same escape the parts use, so the escape shown is the escape written.
    QByteArray bytes;
    doc_xml::anexarEscapado(bytes, texto, false);
    return QString::fromUtf8(bytes);
}

QByteArray DocBuilder::_relsRaiz(const QString &destino)
{
    // The package's entry point: readers find the main part through this relationship. `destino`
    // is relative to the package root, with no leading slash.
    ParteXml x;
    x.abrir("Relationships", {{"xmlns", QString::fromLatin1(doc_xml::kPR)}});
    x.vacio(
        "Relationship",
        {{"Id", u"rId1"_s}, {"Type", QString::fromLatin1(doc_xml::kR) + u"/officeDocument"_s}, {"Target", destino}});
    return x.bytes();
}

QByteArray DocBuilder::docx(const QString &titulo, const QStringList &parrafos)
{
    return doc_zip::empaquetar({
        {u"[Content_Types].xml"_s,
         tiposDeContenido({{u"/word/document.xml"_s,
                            u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"_s}})},
        {u"_rels/.rels"_s, _relsRaiz(u"word/document.xml"_s)},
        {u"word/document.xml"_s, documentoWord(titulo, parrafos)},
    });
}

QString DocBuilder::_nombreHoja(const QString &titulo)
{
    static const QRegularExpression prohibidos(uR"([\[\]:*?/\\])"_s);
    QString nombre = doc_xml::sinProhibidos(titulo);
    // Each forbidden character becomes a blank, so "A/B" turns into "A B" and the words stay
    // apart.
    nombre.replace(prohibidos, u" "_s);
    nombre = nombre.trimmed();
    // Excel allows 31 UTF-16 units. When the 31st is the first half of a surrogate pair the cut
    // falls at 30, so that no half character is left.
    if (nombre.size() >= 32)
        nombre.truncate(nombre.at(30).isHighSurrogate() ? 30 : 31);
    // Excel refuses a sheet name that starts or ends with an apostrophe.
    while (nombre.startsWith(u'\'') || nombre.endsWith(u'\'')) {
        // One apostrophe goes per pass and the blanks are trimmed again, since they may hide
        // another: "' 'x" becomes "'x" and then "x".
        nombre = nombre.startsWith(u'\'') ? nombre.mid(1) : nombre.chopped(1);
        nombre = nombre.trimmed();
    }
    // A title with nothing usable left still needs a sheet name.
    return nombre.isEmpty() ? u"Hoja1"_s : nombre;
}

QString DocBuilder::_columna(int j)
{
    char16_t letras[8];
    char16_t *const fin = letras + 8;
    return QStringView(letrasDeColumna(fin, j), fin).toString();
}

bool DocBuilder::_esNumero(QStringView celda)
{
    // [+-]?(digits[.digits?]|.digits)([eE][+-]?digits)?, ASCII digits only, by hand: a
    // sheet asks this of every cell.
    const auto cifra = [&](qsizetype i) { return i < celda.size() && celda[i] >= u'0' && celda[i] <= u'9'; };
    const auto es = [&](qsizetype i, char16_t a, char16_t b) {
        return i < celda.size() && (celda[i] == a || celda[i] == b);
    };
    qsizetype i = es(0, u'+', u'-') ? 1 : 0;
    qsizetype enteras = 0;
    qsizetype decimales = 0;
    for (; cifra(i); ++i)
        ++enteras;
    if (es(i, u'.', u'.')) {
        for (++i; cifra(i); ++i)
            ++decimales;
    }
    // At least one digit on either side of the point: "5." and ".5" pass, while "", "+" and "." do
    // not.
    if (enteras + decimales == 0)
        return false;
    const bool exponente = es(i, u'e', u'E');
    if (exponente) {
        // Steps over the e and its sign if there is one; "1e" and "1e+" then fail for want of a
        // digit.
        i += es(i + 1, u'+', u'-') ? 2 : 1;
        if (!cifra(i))
            return false;
        while (cifra(i))
            ++i;
    }
    // Anything left over, such as a unit or a trailing blank, makes the cell text.
    if (i != celda.size())
        return false;
    // Without an exponent only more than 308 integer digits can pass the largest double.
    if (!exponente && enteras <= 308)
        return true;
    bool ok = false;
    // Only the length or the exponent leaves the size in doubt here: 309 zeros pass, 309 nines do
    // not.
    const double v = celda.toDouble(&ok);
    return ok && std::isfinite(v);
}

QByteArray DocBuilder::xlsx(const QString &titulo, const QList<QStringList> &filas)
{
    const QString base = u"application/vnd.openxmlformats-officedocument.spreadsheetml."_s;
    return doc_zip::empaquetar({
        {u"[Content_Types].xml"_s,
         tiposDeContenido({{u"/xl/workbook.xml"_s, base + u"sheet.main+xml"_s},
                           {u"/xl/worksheets/sheet1.xml"_s, base + u"worksheet+xml"_s}})},
        {u"_rels/.rels"_s, _relsRaiz(u"xl/workbook.xml"_s)},
        {u"xl/workbook.xml"_s, libro(_nombreHoja(titulo))},
        {u"xl/_rels/workbook.xml.rels"_s, relsLibro()},
        {u"xl/worksheets/sheet1.xml"_s, hoja(filas)},
    });
}

QByteArray DocBuilder::texto(const QString &texto) { return texto.toUtf8(); }

QString DocBuilder::_celdaCsv(const QString &celda)
{
    // A bare carriage return splits a record for most readers just like a line feed.
    if (!celda.contains(u'"') && !celda.contains(u',') && !celda.contains(u'\n') && !celda.contains(u'\r'))
        return celda;
    // Quotes inside are doubled and the whole is wrapped: a"b becomes "a""b".
    QString dentro = celda;
    dentro.replace(u"\""_s, u"\"\""_s);
    return u'"' + dentro + u'"';
}

QByteArray DocBuilder::csv(const QList<QStringList> &filas)
{
    QStringList lineas;
    lineas.reserve(filas.size());
    for (const QStringList &fila : filas) {
        QStringList celdas;
        celdas.reserve(fila.size());
        for (const QString &c : fila)
            celdas.append(_celdaCsv(c));
        lineas.append(celdas.join(u','));
    }
    // Line feeds go between records, with none after the last; no rows at all give empty bytes.
    return lineas.join(u'\n').toUtf8();
}
