// The documents opened by real readers: LibreOffice converts each Office file to PDF,
// openpyxl and python-docx read the packages, poppler reads our own PDF. A file that a
// reader repairs or refuses fails here, whatever its XML looks like.
#include "workspace/doc_templates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroFuture>
#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed moment, so the tests can spell out the date that the documents carry.
const QDateTime kCuando(QDate(2025, 3, 5), QTime(9, 7));

// Quotes, markup characters, an apostrophe and a control character; once the control
// character is dropped the emoji sits at position 31, where the sheet name is cut.
QString tituloHostil()
{
    // The base has 20 characters and is filled with x up to 31. Without the control character that
    // leaves 30 before the emoji, whose two UTF-16 units are then 31 and 32, right across the cut.
    // The fill is computed, so the base can change as long as it stays within 31 and keeps exactly
    // one dropped character.
    const QString base = u"Q1 \"ventas\" <&> d'O\u0001"_s;
    return base + QString(31 - base.size(), u'x') + u"😀fin"_s;
}

// Besides spaces and line ends this removes the form feeds that pdftotext puts between pages. The
// argument is a copy, since remove changes the string in place.
QString sinBlancos(QString texto)
{
    static const QRegularExpression blancos(u"\\s+"_s);
    return texto.remove(blancos);
}

// One "Clave: valor" line of pdfinfo's report.
QString campo(const QString &informe, const QString &clave)
{
    for (const QString &linea : informe.split(u'\n')) {
        // The colon belongs to the match so that a key cannot match a longer one that begins with
        // it. A missing key gives an empty string, which toInt later reads as 0.
        if (linea.startsWith(clave + u':'))
            return linea.mid(clave.size() + 1).trimmed();
    }
    return {};
}

// The code is -1 when the program did not start or crashed, so it cannot be confused with a
// successful 0.
struct Salida
{
    int codigo = -1;
    QString texto;
};

// Debian's openpyxl and python-docx load only under the system interpreter.
Salida correr(const QString &programa, const QStringList &args)
{
    QProcess p;
    // Error output joins the normal output, so a failing test can print the reason. It also means
    // that a warning from the program becomes part of the text being compared.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForStarted())
        return {-1, programa + u" no arranca"_s};
    // Waits up to five minutes, since converting with an office suite can be slow.
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

} // namespace

// One temporary directory serves all tests and is removed along with the object, so the file names
// have to differ between tests and between rows.
class TestDocConformidad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the full path, or an empty one if the file cannot be opened or takes fewer bytes than
    // given. The file closes on return, so its content is written out before a reader starts.
    QString escribir(const QString &nombre, const QByteArray &bytes)
    {
        const QString ruta = m_dir.filePath(nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return ruta;
    }

    // Waits for the template's coroutine and keeps just the bytes, so an error it reports shows up
    // as an empty file. The id must be that of an existing template, because the pointer is used
    // without a check.
    QByteArray generar(const QString &id, const QString &titulo)
    {
        const DocGenerado g = QCoro::waitFor(plantillaPorId(id)->generar(titulo, kCuando));
        return g.bytes;
    }

    // LibreOffice's PDF of `archivo` as text; its own profile so it never meets another
    // running office, one output folder per file.
    QString comoPdf(const QString &archivo)
    {
        // For docx-hostil.docx the folder is docx-hostil-pdf, and the converted file in it takes
        // the same base name.
        const QString salida = m_dir.filePath(QFileInfo(archivo).completeBaseName() + u"-pdf"_s);
        QDir().mkpath(salida);
        const Salida s = correr(u"soffice"_s,
                                {u"-env:UserInstallation=file://"_s + m_dir.filePath(u"perfil"_s), u"--headless"_s,
                                 u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, salida, archivo});
        const QString pdf = salida + u'/' + QFileInfo(archivo).completeBaseName() + u".pdf"_s;
        // An exit code of 0 is not enough, the PDF must exist too. On failure the message is
        // returned in place of the text, so the search in the test fails and prints it.
        if (s.codigo != 0 || !QFile::exists(pdf))
            return u"soffice falló: "_s + s.texto;
        // The dash makes pdftotext write to standard output instead of to a file.
        return correr(u"pdftotext"_s, {pdf, u"-"_s}).texto;
    }

private Q_SLOTS:
    // Qt Test runs this slot first and skips the rest if it fails, so no test writes to a
    // directory that was not created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void libreOffice_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("esperado");
        const QString hostil = tituloHostil();
        // What a reader should show: the title without its control character and otherwise whole,
        // emoji included.
        const QString visible = QString(hostil).remove(u'\u0001');
        QTest::newRow("docx") << u"docx"_s << u"Informe trimestral"_s << u"Informe trimestral"_s;
        QTest::newRow("docx hostil") << u"docx"_s << hostil << visible;
        QTest::newRow("pptx") << u"pptx"_s << u"Informe trimestral"_s << u"Informe trimestral"_s;
        QTest::newRow("pptx hostil") << u"pptx"_s << hostil << visible;
        // For a spreadsheet the title goes to the sheet name, so the text to look for is a column
        // heading instead.
        QTest::newRow("xlsx") << u"xlsx"_s << u"Informe trimestral"_s << u"Concepto"_s;
        QTest::newRow("xlsx hostil") << u"xlsx"_s << hostil << u"Cantidad"_s;
    }
    void libreOffice()
    {
        QFETCH(QString, id);
        QFETCH(QString, titulo);
        QFETCH(QString, esperado);
        // The row name becomes the file name, with hyphens for blanks, so every row gets its own
        // file and output folder.
        const QString nombre = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u'.' + id;
        const QString ruta = escribir(nombre, generar(id, titulo));
        QVERIFY(!ruta.isEmpty());
        const QString texto = comoPdf(ruta);
        // The reader wraps long titles wherever it likes.
        QVERIFY2(sinBlancos(texto).contains(sinBlancos(esperado)), qPrintable(texto));
    }

    // Builds the sheet directly to choose its cells. Numbers must come back as numbers (12.50 as
    // 12.5), while NaN and 1e999 must stay text.
    void openpyxl()
    {
        const QString ruta =
            escribir(u"leer.xlsx"_s,
                     DocBuilder::xlsx(tituloHostil(),
                                      {{u"Concepto"_s, u"12.50"_s, u"NaN"_s, u"1e999"_s}, {QString(), u"-3"_s}}));
        const Salida s = correr(u"/usr/bin/python3"_s,
                                {u"-c"_s,
                                 u"import sys, openpyxl\n"
                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "ws = wb.active\n"
                                 "print(ws.title)\n"
                                 "for row in ws.iter_rows(values_only=True): print(repr(row))\n"_s,
                                 ruta});
        QCOMPARE(s.codigo, 0);
        const QStringList lineas = s.texto.trimmed().split(u'\n');
        // Thirty characters, not 31: the emoji would straddle the limit, so it is left out whole.
        QCOMPARE(lineas.value(0), QString(tituloHostil()).remove(u'\u0001').left(30));
        QCOMPARE(lineas.value(1), u"('Concepto', 12.5, 'NaN', '1e999')"_s);
        // Cells that were not written are read as None, and the row is filled up to the four
        // columns of the first one.
        QCOMPARE(lineas.value(2), u"(None, -3, None, None)"_s);
    }

    void pythonDocx()
    {
        const QString ruta = escribir(u"leer.docx"_s, generar(u"docx"_s, tituloHostil()));
        const Salida s = correr(u"/usr/bin/python3"_s,
                                {u"-c"_s,
                                 u"import sys, docx\n"
                                 "for p in docx.Document(sys.argv[1]).paragraphs: print(p.text)\n"_s,
                                 ruta});
        QCOMPARE(s.codigo, 0);
        // The two line ends after the date are one for that paragraph and one for the empty
        // paragraph that closes the document.
        QCOMPARE(s.texto,
                 QString(tituloHostil()).remove(u'\u0001') + u"\nCreado por Moxel el 5 de marzo de 2025.\n\n"_s);
    }

    void nuestroPdf_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("parrafos");
        QTest::addColumn<int>("paginas");
        QTest::newRow("plantilla") << u"Informe <Q1> & \"ventas\""_s << 0 << 1;
        QTest::newRow("varias páginas") << u"Largo"_s << 60 << 2;
    }
    void nuestroPdf()
    {
        QFETCH(QString, titulo);
        QFETCH(int, parrafos);
        QFETCH(int, paginas);
        QStringList texto{u"Creado por Moxel el 5 de marzo de 2025."_s};
        for (int i = 0; i < parrafos; ++i)
            texto.append(u"Párrafo %1: "_s.arg(i) + QString(u"palabra "_s).repeated(60));
        QFuture<QByteArray> futuro = DocBuilder::pdf(titulo, texto);
        // Blocks without running an event loop, unlike QCoro::waitFor in generar, so producing the
        // PDF must not depend on events of this thread.
        futuro.waitForFinished();
        const QByteArray bytes = futuro.result();
        const QString ruta = escribir(u"propio-%1.pdf"_s.arg(parrafos), bytes);
        const Salida info = correr(u"pdfinfo"_s, {ruta});
        QCOMPARE(info.codigo, 0);
        // The title in the metadata must come back with its quotes and markup characters
        // unchanged.
        QCOMPARE(campo(info.texto, u"Title"_s), titulo);
        QCOMPARE(campo(info.texto, u"Page size"_s), u"595 x 842 pts (A4)"_s);
        // How many pages past the first depends on the default font; that it flows does not.
        const int hechas = campo(info.texto, u"Pages"_s).toInt();
        // The short document must have exactly one page; for the long one the expected number is a
        // minimum.
        QVERIFY2(parrafos == 0 ? hechas == paginas : hechas >= paginas, qPrintable(info.texto));
        const QString leido = correr(u"pdftotext"_s, {ruta, u"-"_s}).texto;
        QVERIFY2(leido.contains(titulo), qPrintable(leido));
        QVERIFY(leido.contains(u"Creado por Moxel el 5 de marzo de 2025."_s));
    }

    // A title with nowhere to break, 130 000 characters long: poppler reads every
    // character back, in order, line after line, and the document keeps the whole title.
    void nuestroPdfPalabraEnorme()
    {
        const QString titulo = QString(u"abcdefghijklm"_s).repeated(10'000);
        QFuture<QByteArray> futuro = DocBuilder::pdf(titulo, {u"Fin."_s});
        futuro.waitForFinished();
        const QString ruta = escribir(u"palabra-enorme.pdf"_s, futuro.result());
        const Salida info = correr(u"pdfinfo"_s, {ruta});
        QCOMPARE(info.codigo, 0);
        // The metadata must hold the title as given, free of the breaks made to fit it on the
        // page.
        QCOMPARE(campo(info.texto, u"Title"_s), titulo);
        QVERIFY(campo(info.texto, u"Pages"_s).toInt() > 1);
        const Salida leido = correr(u"pdftotext"_s, {ruta, u"-"_s});
        QCOMPARE(leido.codigo, 0);
        QVERIFY(leido.texto.count(u'\n') > 1000);
        // With line ends and page breaks removed, the title and the closing paragraph must remain,
        // so one character lost, repeated or moved fails here.
        QCOMPARE(sinBlancos(leido.texto), titulo + u"Fin."_s);
    }
};

QTEST_MAIN(TestDocConformidad)
#include "test_doc_conformidad.moc"
