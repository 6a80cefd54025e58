/*
 * Keeps the fixed catalogue of new-document templates and makes the first content of each. `armar`
 * fills the list once through the `nota` and `oficina` helpers, `kPlantillas` holds it for the
 * rest of the run, and `plantillaPorId` searches it. Calling an entry's `generar` with a title and
 * a time starts a coroutine that ends in a DocGenerado: Markdown and plain text go through
 * `deTexto`, while Word, Excel, PowerPoint and PDF bytes pass through `listo`, which turns an
 * empty result into an error. Only the PDF generator awaits other work.
 */
#include "workspace/doc_templates.h"

#include "platform/comando.h"

#include <QCoroFuture>

using namespace Qt::Literals::StringLiterals;

namespace doc_templates {

// Needs a valid date: QDate gives month 0 for an invalid one, and the index would then be -1,
// outside the list.
QString _fecha(const QDateTime &d)
{
    static const QStringList meses{u"enero"_s,      u"febrero"_s, u"marzo"_s,     u"abril"_s,
                                   u"mayo"_s,       u"junio"_s,   u"julio"_s,     u"agosto"_s,
                                   u"septiembre"_s, u"octubre"_s, u"noviembre"_s, u"diciembre"_s};
    const QDate f = d.date();
    // Months count from 1 and the list from 0, so March (3) reads index 2, "marzo".
    return u"%1 de %2 de %3"_s.arg(f.day()).arg(meses.at(f.month() - 1)).arg(f.year());
}

QString _hora(const QDateTime &d)
{
    const QTime h = d.time();
    // Width 2 with a '0' fill keeps both fields at two digits; without it 9:07 would come out as
    // "9:7".
    return u"%1:%2"_s.arg(h.hour(), 2, 10, QLatin1Char('0')).arg(h.minute(), 2, 10, QLatin1Char('0'));
}

QString _idea(const QString &t, const QDateTime &d)
{
    // The title is joined with `+` and not passed as a format string, so a title holding "%1"
    // stays as typed. The same goes for the other Markdown bodies.
    return u"# "_s + t + u"\n\n> Anotada el "_s + _fecha(d) + u" a las "_s + _hora(d)
        + u"\n\n## En una línea\n\n\n## Por qué vale la pena\n\n\n## Cómo se ve si funciona\n\n\n"
          u"## Primer paso concreto\n\n\n## Cabos sueltos\n-\n"_s;
}

QString _reunion(const QString &t, const QDateTime &d)
{
    return u"# "_s + t + u"\n\n- **Fecha:** "_s + _fecha(d) + u", "_s + _hora(d)
        + u"\n- **Participantes:**\n- **Tema:**\n\n## Puntos tratados\n-\n\n## Decisiones\n-\n\n## Pendientes\n- [ ]\n"_s;
}

QString _tareas(const QString &t, const QDateTime &d)
{
    return u"# "_s + t + u"\n\n_"_s + _fecha(d)
        + u"_\n\n## Hoy\n- [ ]\n\n## Esta semana\n- [ ]\n\n## Algún día\n- [ ]\n"_s;
}

QString _bitacora(const QString &t, const QDateTime &d)
{
    return u"# "_s + t + u"\n\n_"_s + _fecha(d) + u", "_s + _hora(d)
        + u"_\n\n## Qué pasó\n\n\n## Qué aprendí\n\n\n## Qué sigue\n"_s;
}

} // namespace doc_templates

namespace {

using namespace doc_templates;

// A header and one blank row of the same width, shared by the spreadsheet and the CSV so both
// start with the same three columns.
const QList<QStringList> kTabla{{u"Concepto"_s, u"Cantidad"_s, u"Nota"_s}, {QString(), QString(), QString()}};

// Has no closing full stop: `word` and `pdf` add one because they use it as a sentence, while the
// slide shows it bare.
QString creadoEl(const QDateTime &d) { return u"Creado por Moxel el "_s + _fecha(d); }

// DocGenerado::ok() looks only at the error text, so empty bytes without a message would pass for
// a finished document. This check is what ties the two together.
DocGenerado listo(QByteArray bytes)
{
    // An empty package means the zip writer failed: a zero-byte .docx is no document.
    if (bytes.isEmpty())
        return {{}, u"No pude armar el documento."_s};
    return {std::move(bytes), {}};
}

// Takes the text by value so that the coroutine frame owns it. The result skips `listo`, since no
// zip package is involved.
QCoro::Task<DocGenerado> deTexto(QString texto) { co_return DocGenerado{DocBuilder::texto(texto), {}}; }

QCoro::Task<DocGenerado> word(QString t, QDateTime d)
{
    co_return listo(DocBuilder::docx(t, {creadoEl(d) + u'.', QString()}));
}

QCoro::Task<DocGenerado> hoja(QString t, QDateTime) { co_return listo(DocBuilder::xlsx(t, kTabla)); }

QCoro::Task<DocGenerado> presentacion(QString t, QDateTime d)
{
    co_return listo(DocBuilder::pptx({{t, {creadoEl(d)}}, {u"Segunda lámina"_s, {QString()}}}));
}

// Title and time are by-value parameters, so they live in the coroutine frame and survive the
// suspension at the co_await.
QCoro::Task<DocGenerado> pdf(QString t, QDateTime d)
{
    // Built before the co_await: g++ 12 miscompiles literals inside the awaited call.
    const QStringList parrafos{creadoEl(d) + u'.'};
    QByteArray bytes = co_await DocBuilder::pdf(t, parrafos);
    co_return listo(std::move(bytes));
}

QCoro::Task<DocGenerado> tabla(QString, QDateTime) { co_return DocGenerado{DocBuilder::csv(kTabla), {}}; }

// Always refuses, so a caller that runs this generator despite `requiereModelo` gets an error
// message instead of an empty file.
QCoro::Task<DocGenerado> imagen(QString, QDateTime) { co_return DocGenerado{{}, kSinGenerador}; }

// Entry for a text file edited inside the app. Id and extension are separate arguments because
// five of the entries share "md". The `const char *` arguments are read as Latin-1; texts with
// accents come in as QString.
PlantillaDoc nota(const char *id, const QString &nombre, const QString &descripcion, const char *icono,
                  const char *color, const char *ext, const QString &carpeta, GeneradorDoc generar)
{
    return {QString::fromLatin1(id),
            nombre,
            descripcion,
            QString::fromLatin1(icono),
            QColor(QString::fromLatin1(color)),
            QString::fromLatin1(ext),
            carpeta,
            EdicionDoc::enLaApp,
            false,
            std::move(generar)};
}

// Entry for a file opened by a system program and stored in "Documentos". The id doubles as the
// extension, so "docx" yields a .docx file; changing an id here also changes the file type.
PlantillaDoc oficina(const char *id, const QString &nombre, const QString &descripcion, const char *icono,
                     const char *color, GeneradorDoc generar)
{
    return {QString::fromLatin1(id),
            nombre,
            descripcion,
            QString::fromLatin1(icono),
            QColor(QString::fromLatin1(color)),
            QString::fromLatin1(id),
            u"Documentos"_s,
            EdicionDoc::appDelSistema,
            false,
            std::move(generar)};
}

// The order of the appends is the menu order. Ids must stay unique, because `plantillaPorId` stops
// at the first match.
QList<PlantillaDoc> armar()
{
    QList<PlantillaDoc> p;
    // This lambda is no coroutine itself: it builds the whole text at once and hands it to
    // `deTexto`, so nothing in the task refers back to the lambda.
    p.append(nota("idea", u"Idea"_s, u"Con las preguntas que la vuelven accionable"_s, "lightbulb", "#C6A15B", "md",
                  u"Ideas"_s, [](QString t, QDateTime d) { return deTexto(_idea(t, d)); }));
    p.append(nota("reunion", u"Nota de reunión"_s, u"Puntos, decisiones y pendientes"_s, "groups", "#4FC3F7", "md",
                  u"Notas"_s, [](QString t, QDateTime d) { return deTexto(_reunion(t, d)); }));
    p.append(nota("tareas", u"Lista de tareas"_s, u"Hoy, esta semana y algún día"_s, "checklist", "#3DB87A", "md",
                  u"Notas"_s, [](QString t, QDateTime d) { return deTexto(_tareas(t, d)); }));
    p.append(nota("bitacora", u"Bitácora"_s, u"Qué pasó, qué aprendí, qué sigue"_s, "menu_book", "#9B7FE8", "md",
                  u"Notas"_s, [](QString t, QDateTime d) { return deTexto(_bitacora(t, d)); }));
    p.append(nota("nota", u"Nota en blanco"_s, u"Markdown, sin estructura"_s, "notes", "#F5A623", "md", u"Notas"_s,
                  [](QString t, QDateTime) { return deTexto(u"# "_s + t + u"\n\n"_s); }));
    p.append(nota("txt", u"Texto plano"_s, u"Un .txt, nada más"_s, "text_snippet", "#F5A623", "txt", u"Notas"_s,
                  [](QString t, QDateTime) { return deTexto(t + u"\n\n"_s); }));
    p.append(oficina("docx", u"Documento de Word"_s, QString(), "description", "#4FC3F7", word));
    p.append(oficina("xlsx", u"Hoja de cálculo"_s, QString(), "table_chart", "#3DB87A", hoja));
    p.append(oficina("pptx", u"Presentación"_s, QString(), "slideshow", "#F5A623", presentacion));
    // Runs after the three office entries, which were added with an empty description, and fills
    // it in. The notes pass through unchanged, because `descripcionEn` returns the existing text
    // for ids it does not know.
    for (PlantillaDoc &t : p)
        t.descripcion = descripcionEn(t, plataformaActual() == Plataforma::Windows);
    p.append(oficina("pdf", u"PDF"_s, u"Documento listo para compartir"_s, "picture_as_pdf", "#EF5350", pdf));
    // Borrows the office defaults for folder and extension, then switches the editing mode, since
    // a CSV is edited in the app.
    PlantillaDoc csv = oficina("csv", u"CSV"_s, u"Tabla en texto plano"_s, "dataset", "#3DB87A", tabla);
    csv.edicion = EdicionDoc::enLaApp;
    p.append(csv);
    // Written out field by field because both helpers set `requiereModelo` to false.
    p.append({u"imagen"_s, u"Imagen"_s, u"Generada a partir de una descripción"_s, u"image"_s, QColor(u"#9B7FE8"_s),
              u"png"_s, u"Imágenes"_s, EdicionDoc::appDelSistema, true, imagen});
    return p;
}

} // namespace

QString descripcionEn(const PlantillaDoc &p, bool windows)
{
    // LibreOffice is there on both; Microsoft Office only on Windows.
    const auto programas = [windows](const QString &office, const QString &libre) {
        // With "Word" and "Writer" the result is "Se abre en Word o LibreOffice Writer" on Windows
        // and "Se abre en LibreOffice Writer" elsewhere.
        return u"Se abre en "_s + (windows ? office + u" o "_s : QString()) + u"LibreOffice "_s + libre;
    };
    if (p.id == u"docx")
        return programas(u"Word"_s, u"Writer"_s);
    if (p.id == u"xlsx")
        return programas(u"Excel"_s, u"Calc"_s);
    if (p.id == u"pptx")
        return programas(u"PowerPoint"_s, u"Impress"_s);
    return p.descripcion;
}

const QList<PlantillaDoc> &kPlantillas()
{
    // Built on the first call; C++ guarantees a single initialisation even if several threads
    // arrive together.
    static const QList<PlantillaDoc> plantillas = armar();
    return plantillas;
}

// The pointer leads into the static list, which is never changed after it is built, so it stays
// valid and the caller must not delete it. The match is case-sensitive: "DOCX" finds nothing.
const PlantillaDoc *plantillaPorId(const QString &id)
{
    for (const PlantillaDoc &p : kPlantillas()) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}
