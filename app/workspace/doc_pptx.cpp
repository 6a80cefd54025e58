// The presentation builder: master, layout, theme and one part pair per slide.
#include "workspace/doc_builder.h"

#include "workspace/doc_xml.h"
#include "workspace/doc_zip.h"

using namespace Qt::Literals::StringLiterals;
using doc_xml::ParteXml;

namespace {

const QString kA = QString::fromLatin1(doc_xml::kA);
const QString kR = QString::fromLatin1(doc_xml::kR);
const QString kP = QString::fromLatin1(doc_xml::kP);
// Common start of the presentation content types; `tiposPptx` adds the ending for each part.
const QString kTipoPml = u"application/vnd.openxmlformats-officedocument.presentationml."_s;

struct Relacion
{
    QString id;
    QString tipo;
    // Relative to the folder of the part that owns the relationships, not to the _rels folder they
    // are stored in.
    QString destino;
};

// Writes the relationships of one part. `tipo` is just the last word of the type, such as "slide";
// the common address is put before it here.
QByteArray relaciones(const QList<Relacion> &lista)
{
    ParteXml x;
    x.abrir("Relationships", {{"xmlns", QString::fromLatin1(doc_xml::kPR)}});
    for (const Relacion &r : lista)
        x.vacio("Relationship", {{"Id", r.id}, {"Type", kR + u'/' + r.tipo}, {"Target", r.destino}});
    return x.bytes();
}

// A shape tree must open with its own group properties, even when it holds no shapes. This takes
// shape id 1, so the shapes of a slide number from 2.
void grupoVacio(ParteXml &x)
{
    x.abrir("p:nvGrpSpPr");
    x.vacio("p:cNvPr", {{"id", u"1"_s}, {"name", QString()}});
    x.vacio("p:cNvGrpSpPr");
    x.vacio("p:nvPr");
    x.cerrar();
    x.abrir("p:grpSpPr");
    x.abrir("a:xfrm");
    x.vacio("a:off", {{"x", u"0"_s}, {"y", u"0"_s}});
    x.vacio("a:ext", {{"cx", u"0"_s}, {"cy", u"0"_s}});
    x.vacio("a:chOff", {{"x", u"0"_s}, {"y", u"0"_s}});
    x.vacio("a:chExt", {{"cx", u"0"_s}, {"cy", u"0"_s}});
    x.cerrar();
    x.cerrar();
}

// Makes a layout or slide take the colour map of the master instead of one of its own.
void sinMapaPropio(ParteXml &x)
{
    x.abrir("p:clrMapOvr");
    x.vacio("a:masterClrMapping");
    x.cerrar();
}

QByteArray presentacion(qsizetype n)
{
    ParteXml x;
    x.abrir("p:presentation", {{"xmlns:a", kA}, {"xmlns:r", kR}, {"xmlns:p", kP}});
    x.abrir("p:sldMasterIdLst");
    // Master ids start at 2147483648, above the range for slides. Masters and layouts share one
    // numbering, which is why the layout in `maestro` takes the next value.
    x.vacio("p:sldMasterId", {{"id", u"2147483648"_s}, {"r:id", u"rId1"_s}});
    x.cerrar();
    x.abrir("p:sldIdLst");
    // Slide ids may not be under 256, and rId1 belongs to the master: slide 1 gets id 256 and
    // rId2, slide 3 gets 258 and rId4. `pptx` numbers its relationships the same way.
    for (qsizetype i = 1; i <= n; ++i)
        x.vacio("p:sldId", {{"id", QString::number(255 + i)}, {"r:id", u"rId%1"_s.arg(i + 1)}});
    x.cerrar();
    // In EMU, 914400 to the inch: 13.33 by 7.5 inches, a 16:9 slide.
    x.vacio("p:sldSz", {{"cx", u"12192000"_s}, {"cy", u"6858000"_s}});
    x.vacio("p:notesSz", {{"cx", u"6858000"_s}, {"cy", u"9144000"_s}});
    return x.bytes();
}

QByteArray maestro()
{
    ParteXml x;
    x.abrir("p:sldMaster", {{"xmlns:a", kA}, {"xmlns:r", kR}, {"xmlns:p", kP}});
    x.abrir("p:cSld");
    x.abrir("p:spTree");
    grupoVacio(x);
    x.cerrar();
    x.cerrar();
    // Ties the names used by slides to the theme's colours, here dark text on a light background.
    // The schema wants all twelve entries, and this element between the slide data and the layout
    // list.
    x.vacio("p:clrMap",
            {{"bg1", u"lt1"_s},
             {"tx1", u"dk1"_s},
             {"bg2", u"lt2"_s},
             {"tx2", u"dk2"_s},
             {"accent1", u"accent1"_s},
             {"accent2", u"accent2"_s},
             {"accent3", u"accent3"_s},
             {"accent4", u"accent4"_s},
             {"accent5", u"accent5"_s},
             {"accent6", u"accent6"_s},
             {"hlink", u"hlink"_s},
             {"folHlink", u"folHlink"_s}});
    x.abrir("p:sldLayoutIdLst");
    // rId1 is the layout in the master's own relationships, unrelated to the rId1 of the
    // presentation.
    x.vacio("p:sldLayoutId", {{"id", u"2147483649"_s}, {"r:id", u"rId1"_s}});
    return x.bytes();
}

// The single layout, blank, which every slide points to; the text boxes are drawn on the slides
// themselves and inherit no placeholder.
QByteArray disposicion()
{
    ParteXml x;
    x.abrir("p:sldLayout",
            {{"xmlns:a", kA}, {"xmlns:r", kR}, {"xmlns:p", kP}, {"type", u"blank"_s}, {"preserve", u"1"_s}});
    x.abrir("p:cSld", {{"name", u"En blanco"_s}});
    x.abrir("p:spTree");
    grupoVacio(x);
    x.cerrar();
    x.cerrar();
    sinMapaPropio(x);
    return x.bytes();
}

void colorRgb(ParteXml &x, const char *nombre, const QString &rgb)
{
    x.abrir(nombre);
    x.vacio("a:srgbClr", {{"val", rgb}});
    x.cerrar();
}

// `phClr` stands for whatever colour the shape using the style supplies, so one fill serves for
// all colours.
void relleno(ParteXml &x)
{
    x.abrir("a:solidFill");
    x.vacio("a:schemeClr", {{"val", u"phClr"_s}});
    x.cerrar();
}

// The Latin, East Asian and complex script entries are all required, in this order.
void fuentes(ParteXml &x, const char *nombre)
{
    x.abrir(nombre);
    x.vacio("a:latin", {{"typeface", u"Helvetica Neue"_s}});
    x.vacio("a:ea", {{"typeface", QString()}});
    x.vacio("a:cs", {{"typeface", QString()}});
    x.cerrar();
}

void esquemaDeColor(ParteXml &x)
{
    // The twelve colours form a fixed sequence in the schema: dark and light pairs, accents, then
    // links. They must not be reordered.
    x.abrir("a:clrScheme", {{"name", u"Moxel"_s}});
    x.abrir("a:dk1");
    x.vacio("a:sysClr", {{"val", u"windowText"_s}, {"lastClr", u"000000"_s}});
    x.cerrar();
    x.abrir("a:lt1");
    x.vacio("a:sysClr", {{"val", u"window"_s}, {"lastClr", u"FFFFFF"_s}});
    x.cerrar();
    colorRgb(x, "a:dk2", u"1A1A2E"_s);
    colorRgb(x, "a:lt2", u"F4F4F6"_s);
    colorRgb(x, "a:accent1", u"E8B04B"_s);
    colorRgb(x, "a:accent2", u"4BA3E8"_s);
    colorRgb(x, "a:accent3", u"6BCB77"_s);
    colorRgb(x, "a:accent4", u"B57BEE"_s);
    colorRgb(x, "a:accent5", u"FF6B6B"_s);
    colorRgb(x, "a:accent6", u"F0A868"_s);
    colorRgb(x, "a:hlink", u"0563C1"_s);
    colorRgb(x, "a:folHlink", u"954F72"_s);
    x.cerrar();
}

// The format scheme has four lists, each needing at least three entries (subtle, moderate and
// intense), so even a plain theme repeats the same fill three times.
void esquemaDeFormato(ParteXml &x)
{
    x.abrir("a:fmtScheme", {{"name", u"Moxel"_s}});
    x.abrir("a:fillStyleLst");
    for (int i = 0; i < 3; ++i)
        relleno(x);
    x.cerrar();
    x.abrir("a:lnStyleLst");
    // Widths in EMU, 12700 to the point: 0.5, 1 and 1.5 pt.
    for (const char *ancho : {"6350", "12700", "19050"}) {
        x.abrir("a:ln",
                {{"w", QString::fromLatin1(ancho)}, {"cap", u"flat"_s}, {"cmpd", u"sng"_s}, {"algn", u"ctr"_s}});
        relleno(x);
        x.vacio("a:prstDash", {{"val", u"solid"_s}});
        x.cerrar();
    }
    x.cerrar();
    x.abrir("a:effectStyleLst");
    for (int i = 0; i < 3; ++i) {
        x.abrir("a:effectStyle");
        // An empty list still counts as an effect style, one with no effects.
        x.vacio("a:effectLst");
        x.cerrar();
    }
    x.cerrar();
    x.abrir("a:bgFillStyleLst");
    for (int i = 0; i < 3; ++i)
        relleno(x);
    x.cerrar();
    x.cerrar();
}

QByteArray tema()
{
    ParteXml x;
    x.abrir("a:theme", {{"xmlns:a", kA}, {"name", u"Moxel"_s}});
    x.abrir("a:themeElements");
    // Colours, fonts and formats must follow one another in this order inside the theme elements.
    esquemaDeColor(x);
    x.abrir("a:fontScheme", {{"name", u"Moxel"_s}});
    fuentes(x, "a:majorFont");
    fuentes(x, "a:minorFont");
    x.cerrar();
    esquemaDeFormato(x);
    return x.bytes();
}

// A free text box 838200 EMU from the left, 10515600 wide; `cuerpo` writes its paragraphs.
template<typename Cuerpo>
void cuadroTexto(ParteXml &x, int alto, int id, const QString &nombre, int arriba, Cuerpo cuerpo)
{
    // The fixed left edge and width leave the same margin on the right: 12192000 - 838200 -
    // 10515600 = 838200. `alto` and `arriba` are in EMU too.
    x.abrir("p:sp");
    x.abrir("p:nvSpPr");
    x.vacio("p:cNvPr", {{"id", QString::number(id)}, {"name", nombre}});
    x.vacio("p:cNvSpPr", {{"txBox", u"1"_s}});
    x.vacio("p:nvPr");
    x.cerrar();
    x.abrir("p:spPr");
    x.abrir("a:xfrm");
    x.vacio("a:off", {{"x", u"838200"_s}, {"y", QString::number(arriba)}});
    x.vacio("a:ext", {{"cx", u"10515600"_s}, {"cy", QString::number(alto)}});
    x.cerrar();
    x.abrir("a:prstGeom", {{"prst", u"rect"_s}});
    x.vacio("a:avLst");
    x.cerrar();
    x.vacio("a:noFill");
    x.cerrar();
    x.abrir("p:txBody");
    x.abrir("a:bodyPr", {{"wrap", u"square"_s}});
    // Lets the presentation program shrink text that overflows the box; nothing is measured here.
    x.vacio("a:normAutofit");
    x.cerrar();
    x.vacio("a:lstStyle");
    // Runs while the text body is open, so `cuerpo` must close every element it opens and write at
    // least one paragraph, or the two closings below would end the wrong elements or leave an
    // invalid body.
    cuerpo();
    x.cerrar();
    x.cerrar();
}

QByteArray lamina(const PptSlide &s)
{
    ParteXml x;
    x.abrir("p:sld", {{"xmlns:a", kA}, {"xmlns:r", kR}, {"xmlns:p", kP}});
    x.abrir("p:cSld");
    x.abrir("p:spTree");
    grupoVacio(x);
    // The title box ends at 685800 + 1325563 = 2011363, just above the content box at 2159000,
    // which in turn ends at 6100233 of the slide's 6858000. Font sizes are in hundredths of a
    // point, so 4000 is 40 pt.
    cuadroTexto(x, 1325563, 2, u"Título"_s, 685800, [&] {
        x.abrir("a:p");
        x.abrir("a:r");
        x.vacio("a:rPr", {{"lang", u"es"_s}, {"sz", u"4000"_s}, {"b", u"1"_s}, {"dirty", u"0"_s}});
        x.elemento("a:t", s.titulo);
        x.cerrar();
        x.cerrar();
    });
    cuadroTexto(x, 3941233, 3, u"Contenido"_s, 2159000, [&] {
        // A text body without a paragraph is invalid, so a slide with no lines gets an empty one.
        if (s.puntos.isEmpty())
            x.vacio("a:p");
        for (const QString &punto : s.puntos) {
            x.abrir("a:p");
            x.vacio("a:pPr", {{"lvl", u"0"_s}});
            x.abrir("a:r");
            x.vacio("a:rPr", {{"lang", u"es"_s}, {"sz", u"2000"_s}, {"dirty", u"0"_s}});
            x.elemento("a:t", punto);
            x.cerrar();
            x.cerrar();
        }
    });
    x.cerrar();
    x.cerrar();
    sinMapaPropio(x);
    return x.bytes();
}

QByteArray tiposPptx(qsizetype n)
{
    ParteXml x;
    x.abrir("Types", {{"xmlns", QString::fromLatin1(doc_xml::kCT)}});
    x.vacio("Default",
            {{"Extension", u"rels"_s}, {"ContentType", u"application/vnd.openxmlformats-package.relationships+xml"_s}});
    x.vacio("Default", {{"Extension", u"xml"_s}, {"ContentType", u"application/xml"_s}});
    const auto override = [&x](const QString &parte, const QString &tipo) {
        x.vacio("Override", {{"PartName", parte}, {"ContentType", tipo}});
    };
    override(u"/ppt/presentation.xml"_s, kTipoPml + u"presentation.main+xml"_s);
    override(u"/ppt/slideMasters/slideMaster1.xml"_s, kTipoPml + u"slideMaster+xml"_s);
    override(u"/ppt/slideLayouts/slideLayout1.xml"_s, kTipoPml + u"slideLayout+xml"_s);
    override(u"/ppt/theme/theme1.xml"_s, u"application/vnd.openxmlformats-officedocument.theme+xml"_s);
    // One override per slide, with the same names `pptx` gives the parts; without it a slide would
    // count as plain XML.
    for (qsizetype i = 1; i <= n; ++i)
        override(u"/ppt/slides/slide%1.xml"_s.arg(i), kTipoPml + u"slide+xml"_s);
    return x.bytes();
}

} // namespace

QByteArray DocBuilder::pptx(const QList<PptSlide> &slides)
{
    // An empty list still produces a presentation, with one slide that has only a title.
    const QList<PptSlide> laminas = slides.isEmpty() ? QList<PptSlide>{{u"Presentación"_s, {}}} : slides;
    const qsizetype n = laminas.size();
    QList<Relacion> rels{{u"rId1"_s, u"slideMaster"_s, u"slideMasters/slideMaster1.xml"_s}};
    for (qsizetype i = 1; i <= n; ++i)
        rels.append({u"rId%1"_s.arg(i + 1), u"slide"_s, u"slides/slide%1.xml"_s.arg(i)});
    // The theme comes after the last slide: with 3 slides these hold rId2 to rId4 and the theme
    // rId5. Nothing in the presentation part cites that id.
    rels.append({u"rId%1"_s.arg(n + 2), u"theme"_s, u"theme/theme1.xml"_s});

    // Shared by the master and all the slides: their folders are siblings under ppt, so the same
    // relative path reaches the layout from either.
    const Relacion aDisposicion{u"rId1"_s, u"slideLayout"_s, u"../slideLayouts/slideLayout1.xml"_s};
    doc_zip::Partes partes{
        {u"[Content_Types].xml"_s, tiposPptx(n)},
        {u"_rels/.rels"_s, _relsRaiz(u"ppt/presentation.xml"_s)},
        {u"ppt/_rels/presentation.xml.rels"_s, relaciones(rels)},
        {u"ppt/presentation.xml"_s, presentacion(n)},
        {u"ppt/slideMasters/slideMaster1.xml"_s, maestro()},
        {u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s,
         relaciones({aDisposicion, {u"rId2"_s, u"theme"_s, u"../theme/theme1.xml"_s}})},
        {u"ppt/slideLayouts/slideLayout1.xml"_s, disposicion()},
        {u"ppt/slideLayouts/_rels/slideLayout1.xml.rels"_s,
         relaciones({{u"rId1"_s, u"slideMaster"_s, u"../slideMasters/slideMaster1.xml"_s}})},
        {u"ppt/theme/theme1.xml"_s, tema()},
    };
    // Part names count from 1 and the list from 0. Each slide brings its relationships part along,
    // since its layout is found only through it.
    for (qsizetype i = 1; i <= n; ++i) {
        partes.append({u"ppt/slides/slide%1.xml"_s.arg(i), lamina(laminas.at(i - 1))});
        partes.append({u"ppt/slides/_rels/slide%1.xml.rels"_s.arg(i), relaciones({aDisposicion})});
    }
    return doc_zip::empaquetar(partes);
}
