/*
 * Checks the values that a listed file derives from its path and folder flag, the name and icon of
 * its kinds, and the newest-first order. The derived values are table-driven: a row gives a path
 * and the expected name, extension, kind and editability.
 */
#include "workspace/ws_file.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestWsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derivados_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<WsKind>("kind");
        QTest::addColumn<bool>("editable");
        // The extension is lowered before the kind is chosen, while the name keeps its capitals.
        QTest::newRow("docx") << u"/ws/Documentos/Carta.DOCX"_s << false << u"Carta.DOCX"_s << u"docx"_s
                              << WsKind::Documento << false;
        // Being editable does not follow from the kind: this sheet is editable, and the docx
        // document above is not.
        QTest::newRow("csv es hoja y editable")
            << u"/ws/a.csv"_s << false << u"a.csv"_s << u"csv"_s << WsKind::Hoja << true;
        QTest::newRow("json es código y editable")
            << u"/ws/a.json"_s << false << u"a.json"_s << u"json"_s << WsKind::Codigo << true;
        QTest::newRow("key es presentación")
            << u"/ws/a.key"_s << false << u"a.key"_s << u"key"_s << WsKind::Presentacion << false;
        // A backslash separates folders too, so the name is "a.pdf" and not the whole path.
        QTest::newRow("pdf") << u"C:\\ws\\a.pdf"_s << false << u"a.pdf"_s << u"pdf"_s << WsKind::Pdf << false;
        QTest::newRow("imagen") << u"/ws/a.heic"_s << false << u"a.heic"_s << u"heic"_s << WsKind::Imagen << false;
        QTest::newRow("audio") << u"/ws/a.flac"_s << false << u"a.flac"_s << u"flac"_s << WsKind::Audio << false;
        QTest::newRow("video") << u"/ws/a.m4v"_s << false << u"a.m4v"_s << u"m4v"_s << WsKind::Video << false;
        QTest::newRow("nota") << u"/ws/a.markdown"_s << false << u"a.markdown"_s << u"markdown"_s << WsKind::Nota
                              << true;
        QTest::newRow("sin extensión") << u"/ws/informe"_s << false << u"informe"_s << QString() << WsKind::Otro
                                       << false;
        // A dot at the very start does not begin an extension, so ".env" has none and falls into
        // Otro.
        QTest::newRow("solo punto inicial")
            << u"/ws/.env"_s << false << u".env"_s << QString() << WsKind::Otro << false;
        // Only the part after the last dot counts: "gz", not "tar.gz".
        QTest::newRow("dos puntos") << u"/ws/a.tar.gz"_s << false << u"a.tar.gz"_s << u"gz"_s << WsKind::Otro << false;
        // The folder flag wins over the extension. "md" is still reported, but the kind is Carpeta
        // and the entry is not editable.
        QTest::newRow("carpeta con extensión")
            << u"/ws/notas.md"_s << true << u"notas.md"_s << u"md"_s << WsKind::Carpeta << false;
    }
    void derivados()
    {
        QFETCH(QString, path);
        QFETCH(bool, isDir);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(WsKind, kind);
        QFETCH(bool, editable);
        WsFile f;
        // Only these two fields are set, so the four results cannot depend on size or date.
        f.path = path;
        f.isDir = isDir;
        QCOMPARE(f.name(), name);
        QCOMPARE(f.ext(), ext);
        QCOMPARE(f.kind(), kind);
        QCOMPARE(f.editableEnLaApp(), editable);
    }

    void nombres()
    {
        // The names are plain lower-case ASCII, without the accent of the Spanish word.
        QCOMPARE(ws::nombre(WsKind::Presentacion), u"presentacion"_s);
        QCOMPARE(ws::nombre(WsKind::Otro), u"otro"_s);
    }

    void iconos_data()
    {
        QTest::addColumn<WsKind>("kind");
        QTest::addColumn<QString>("icono");
        QTest::newRow("carpeta") << WsKind::Carpeta << u"folder"_s;
        QTest::newRow("hoja") << WsKind::Hoja << u"table_chart"_s;
        QTest::newRow("pdf") << WsKind::Pdf << u"picture_as_pdf"_s;
        QTest::newRow("nota") << WsKind::Nota << u"sticky_note_2"_s;
        QTest::newRow("otro") << WsKind::Otro << u"insert_drive_file"_s;
    }

    void iconos()
    {
        QFETCH(WsKind, kind);
        QFETCH(QString, icono);
        QCOMPARE(ws::icono(kind), icono);
    }

    void recientesPrimero()
    {
        const QDateTime t(QDate(2026, 1, 1), QTime(9, 0));
        // The newest entry starts in the middle, so sorting has to move it. The two equal dates
        // around it show whether the sort is stable: the result must be /b, /a, /c, and an
        // unstable sort could swap the last two.
        QList<WsFile> l = {{.path = u"/a"_s, .modified = t},
                           {.path = u"/b"_s, .modified = t.addDays(1)},
                           {.path = u"/c"_s, .modified = t}};
        ordenarRecientesPrimero(l);
        QCOMPARE(l[0].path, u"/b"_s);
        QCOMPARE(l[1].path, u"/a"_s); // equal times keep their order
    }
};

QTEST_GUILESS_MAIN(TestWsFile)
#include "test_ws_file.moc"
