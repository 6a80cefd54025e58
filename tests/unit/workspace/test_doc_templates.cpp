/*
 * Fixes the list of document templates and what each one produces for a given title and moment.
 * Templates are looked up by id, their coroutine is run to the end, and the result carries either
 * bytes or an error. Text formats are compared byte for byte, while for the Office packages only
 * telling fragments of single parts are checked. Descriptions, dates and hours are tested apart
 * from the documents through functions that take the platform or the time as an argument.
 */
#include "workspace/doc_templates.h"

#include "zip_lectura.h"

#include <QTest>

#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

// Lets EdicionDoc be the type of a column in the test tables. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(EdicionDoc)

namespace {

// Day, hour and minute have one digit each, which shows that the day is written without a leading
// zero (5) and the time with them (09:07).
const QDateTime kCuando(QDate(2025, 3, 5), QTime(9, 7));

// Runs the template as a coroutine and waits for its result, so the tests can be written in
// sequence. The id must exist: the assertion stops on an unknown one, but only in builds where
// assertions are enabled.
DocGenerado generar(const QString &id, const QString &titulo)
{
    const PlantillaDoc *p = plantillaPorId(id);
    Q_ASSERT(p);
    return QCoro::waitFor(p->generar(titulo, kCuando));
}

} // namespace

// The tests share nothing but the fixed moment, so they can run alone or in any order.
class TestDocTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The row names are positions in the list, not labels, so the order of the templates is tested
    // along with their fields. Inserting one in the middle means renumbering the rows after it.
    void plantillas_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("icono");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<EdicionDoc>("edicion");
        const auto app = EdicionDoc::enLaApp;
        const auto sistema = EdicionDoc::appDelSistema;
        QTest::newRow("0") << u"idea"_s << u"Idea"_s << u"Con las preguntas que la vuelven accionable"_s
                           << u"lightbulb"_s << u"#c6a15b"_s << u"md"_s << u"Ideas"_s << app;
        QTest::newRow("1") << u"reunion"_s << u"Nota de reunión"_s << u"Puntos, decisiones y pendientes"_s
                           << u"groups"_s << u"#4fc3f7"_s << u"md"_s << u"Notas"_s << app;
        QTest::newRow("2") << u"tareas"_s << u"Lista de tareas"_s << u"Hoy, esta semana y algún día"_s << u"checklist"_s
                           << u"#3db87a"_s << u"md"_s << u"Notas"_s << app;
        QTest::newRow("3") << u"bitacora"_s << u"Bitácora"_s << u"Qué pasó, qué aprendí, qué sigue"_s << u"menu_book"_s
                           << u"#9b7fe8"_s << u"md"_s << u"Notas"_s << app;
        QTest::newRow("4") << u"nota"_s << u"Nota en blanco"_s << u"Markdown, sin estructura"_s << u"notes"_s
                           << u"#f5a623"_s << u"md"_s << u"Notas"_s << app;
        QTest::newRow("5") << u"txt"_s << u"Texto plano"_s << u"Un .txt, nada más"_s << u"text_snippet"_s
                           << u"#f5a623"_s << u"txt"_s << u"Notas"_s << app;
        QTest::newRow("6") << u"docx"_s << u"Documento de Word"_s << u"Se abre en LibreOffice Writer"_s
                           << u"description"_s << u"#4fc3f7"_s << u"docx"_s << u"Documentos"_s << sistema;
        QTest::newRow("7") << u"xlsx"_s << u"Hoja de cálculo"_s << u"Se abre en LibreOffice Calc"_s << u"table_chart"_s
                           << u"#3db87a"_s << u"xlsx"_s << u"Documentos"_s << sistema;
        QTest::newRow("8") << u"pptx"_s << u"Presentación"_s << u"Se abre en LibreOffice Impress"_s << u"slideshow"_s
                           << u"#f5a623"_s << u"pptx"_s << u"Documentos"_s << sistema;
        QTest::newRow("9") << u"pdf"_s << u"PDF"_s << u"Documento listo para compartir"_s << u"picture_as_pdf"_s
                           << u"#ef5350"_s << u"pdf"_s << u"Documentos"_s << sistema;
        QTest::newRow("10") << u"csv"_s << u"CSV"_s << u"Tabla en texto plano"_s << u"dataset"_s << u"#3db87a"_s
                            << u"csv"_s << u"Documentos"_s << app;
        // The one template that needs the model; the check in plantillas ties that flag to this
        // id.
        QTest::newRow("11") << u"imagen"_s << u"Imagen"_s << u"Generada a partir de una descripción"_s << u"image"_s
                            << u"#9b7fe8"_s << u"png"_s << u"Imágenes"_s << sistema;
    }
    void plantillas()
    {
        QFETCH(QString, id);
        QFETCH(QString, nombre);
        QFETCH(QString, descripcion);
        QFETCH(QString, icono);
        QFETCH(QString, color);
        QFETCH(QString, extension);
        QFETCH(QString, carpeta);
        QFETCH(EdicionDoc, edicion);
        // Without the count, a thirteenth template could be added and no row would notice.
        QCOMPARE(kPlantillas().size(), 12);
        // The row name is turned into the index. A name that is not a number would convert to 0
        // and compare the wrong template.
        const PlantillaDoc &p = kPlantillas().at(QString::fromLatin1(QTest::currentDataTag()).toInt());
        QCOMPARE(p.id, id);
        QCOMPARE(p.nombre, nombre);
        QCOMPARE(p.descripcion, descripcion);
        QCOMPARE(p.icono, icono);
        // QColor gives its name in lower case as #rrggbb, so the table has to spell the colors
        // that way.
        QCOMPARE(p.color.name(), color);
        QCOMPARE(p.extension, extension);
        QCOMPARE(p.carpeta, carpeta);
        QCOMPARE(p.edicion, edicion);
        QCOMPARE(p.requiereModelo, id == u"imagen");
    }

    // The office documents name the programs of the platform; nothing of another one.
    void programasDeLaPlataforma_data()
    {
        // The platform is an argument, so the texts for both are tested on whichever system runs
        // the tests.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("descripcion");
        QTest::newRow("docx windows") << u"docx"_s << true << u"Se abre en Word o LibreOffice Writer"_s;
        QTest::newRow("xlsx windows") << u"xlsx"_s << true << u"Se abre en Excel o LibreOffice Calc"_s;
        QTest::newRow("pptx windows") << u"pptx"_s << true << u"Se abre en PowerPoint o LibreOffice Impress"_s;
        QTest::newRow("docx linux") << u"docx"_s << false << u"Se abre en LibreOffice Writer"_s;
        QTest::newRow("xlsx linux") << u"xlsx"_s << false << u"Se abre en LibreOffice Calc"_s;
        QTest::newRow("pptx linux") << u"pptx"_s << false << u"Se abre en LibreOffice Impress"_s;
        // A description that names no program is the same on Windows as in the main table.
        QTest::newRow("pdf igual") << u"pdf"_s << true << u"Documento listo para compartir"_s;
    }
    void programasDeLaPlataforma()
    {
        QFETCH(QString, id);
        QFETCH(bool, windows);
        QFETCH(QString, descripcion);
        QCOMPARE(descripcionEn(*plantillaPorId(id), windows), descripcion);
        // Goes through the whole list, not just the row's template, so a new one is covered
        // without adding a row. The search is for the exact case and also finds the name inside a
        // longer word.
        for (const PlantillaDoc &p : kPlantillas()) {
            for (const QString &mac : {u"Pages"_s, u"Numbers"_s, u"Keynote"_s, u"Mac"_s})
                QVERIFY2(!descripcionEn(p, windows).contains(mac), qPrintable(p.id));
        }
    }

    // Covers both ends of the year, where an index into the month names that is off by one would
    // show, and both ends of the day, 00:00 and 23:59.
    void fechaYHora_data()
    {
        QTest::addColumn<QDateTime>("d");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("hora");
        QTest::newRow("marzo") << kCuando << u"5 de marzo de 2025"_s << u"09:07"_s;
        QTest::newRow("enero") << QDateTime(QDate(2026, 1, 31), QTime(0, 0)) << u"31 de enero de 2026"_s << u"00:00"_s;
        QTest::newRow("diciembre") << QDateTime(QDate(2024, 12, 1), QTime(23, 59)) << u"1 de diciembre de 2024"_s
                                   << u"23:59"_s;
    }
    void fechaYHora()
    {
        QFETCH(QDateTime, d);
        QFETCH(QString, fecha);
        QFETCH(QString, hora);
        // The month names are expected in Spanish and in lower case, without depending on the
        // language of the system.
        QCOMPARE(doc_templates::_fecha(d), fecha);
        QCOMPARE(doc_templates::_hora(d), hora);
    }

    // All rows use the title Semana and the fixed moment, so the expected bytes can be written out
    // whole, blank lines and final line feed included.
    void textos_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("idea") << u"idea"_s
                              << QByteArray("# Semana\n\n> Anotada el 5 de marzo de 2025 a las 09:07\n\n"
                                            "## En una l\xc3\xadnea\n\n\n## Por qu\xc3\xa9 vale la pena\n\n\n"
                                            "## C\xc3\xb3mo se ve si funciona\n\n\n## Primer paso concreto\n\n\n"
                                            "## Cabos sueltos\n-\n");
        QTest::newRow("reunion") << u"reunion"_s
                                 << QByteArray("# Semana\n\n- **Fecha:** 5 de marzo de 2025, 09:07\n"
                                               "- **Participantes:**\n- **Tema:**\n\n## Puntos tratados\n-\n\n"
                                               "## Decisiones\n-\n\n## Pendientes\n- [ ]\n");
        // The literal is split before the last letter of the third heading because a hexadecimal
        // escape takes every hex digit that follows: the a would be read as part of the byte
        // before it.
        QTest::newRow("tareas") << u"tareas"_s
                                << QByteArray("# Semana\n\n_5 de marzo de 2025_\n\n## Hoy\n- [ ]\n\n"
                                              "## Esta semana\n- [ ]\n\n## Alg\xc3\xban d\xc3\xad"
                                              "a\n- [ ]\n");
        QTest::newRow("bitacora") << u"bitacora"_s
                                  << QByteArray(
                                         "# Semana\n\n_5 de marzo de 2025, 09:07_\n\n## Qu\xc3\xa9 pas\xc3\xb3\n\n\n"
                                         "## Qu\xc3\xa9 aprend\xc3\xad\n\n\n## Qu\xc3\xa9 sigue\n");
        QTest::newRow("nota") << u"nota"_s << QByteArray("# Semana\n\n");
        // Plain text has the title without the heading mark that the Markdown note puts before it.
        QTest::newRow("txt") << u"txt"_s << QByteArray("Semana\n\n");
        // The title does not appear in the table. The headings take 22 bytes, the line feed one
        // and the empty row two commas, which makes 25, with no line feed at the end.
        QTest::newRow("csv, 25 bytes") << u"csv"_s << QByteArray("Concepto,Cantidad,Nota\n,,");
    }
    void textos()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, bytes);
        const DocGenerado g = generar(id, u"Semana"_s);
        // Checked before the bytes so that a template that ends in an error is reported as such
        // and not as a difference in content.
        QVERIFY(g.ok());
        QCOMPARE(g.bytes, bytes);
    }

    // The exact form of each package is tested with DocBuilder; here it matters which texts the
    // templates hand over to it.
    void oficina()
    {
        const QByteArray docx = parteZip(generar(u"docx"_s, u"Q1"_s).bytes, u"word/document.xml"_s);
        // The match runs from the date to the section, so it also requires exactly one empty
        // paragraph between the two.
        QVERIFY(docx.contains(">Creado por Moxel el 5 de marzo de 2025.</w:t></w:r></w:p><w:p><w:r><w:rPr><w:sz "
                              "w:val=\"22\"/><w:szCs w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\"></w:t>"
                              "</w:r></w:p><w:sectPr>"));
        const QByteArray pptx = generar(u"pptx"_s, u"Q1"_s).bytes;
        // The closing tag right after the year shows that the slide, unlike the Word document, has
        // no full stop there.
        QVERIFY(
            parteZip(pptx, u"ppt/slides/slide1.xml"_s).contains("<a:t>Creado por Moxel el 5 de marzo de 2025</a:t>"));
        // The end of the text body in the match makes this the last paragraph of its box; the next
        // check asks for an empty run on the same slide.
        QVERIFY(parteZip(pptx, u"ppt/slides/slide2.xml"_s)
                    .contains("<a:t>Segunda l\xc3\xa1mina</a:t></a:r></a:p></p:txBody>"));
        QVERIFY(parteZip(pptx, u"ppt/slides/slide2.xml"_s).contains("<a:t></a:t>"));
        const QByteArray xlsx = generar(u"xlsx"_s, u"Q1: ventas"_s).bytes;
        // The colon is not allowed in a sheet name and becomes a blank, which together with the
        // existing space makes two.
        QVERIFY(parteZip(xlsx, u"xl/workbook.xml"_s).contains("name=\"Q1  ventas\""));
        // The headings end with Nota, and the second row, whose cells are empty, is still written
        // without any cell.
        QVERIFY(parteZip(xlsx, u"xl/worksheets/sheet1.xml"_s).contains("Nota</t></is></c></row><row r=\"2\"></row>"));
        // Just the signature that opens a PDF is checked, since the content depends on fonts and
        // layout.
        QVERIFY(generar(u"pdf"_s, u"Q1"_s).bytes.startsWith("%PDF"));
    }

    // The image template is in the list but produces nothing by itself: it ends with an error and
    // no bytes, so a caller has to check ok() before saving the result.
    void imagenSinGenerador()
    {
        const DocGenerado g = generar(u"imagen"_s, u"un gato"_s);
        QVERIFY(!g.ok());
        QCOMPARE(g.error, u"La imagen la genera el modelo, no una plantilla."_s);
        QVERIFY(g.bytes.isEmpty());
    }
};

QTEST_MAIN(TestDocTemplates)
#include "test_doc_templates.moc"
