/*
 * Table-driven checks of the helpers that turn a file's size, date, type and folder into short
 * Spanish text, an icon name and a color. Tests come in pairs: Qt Test calls the slot ending in
 * `_data` to fill a table, then runs its namesake once per row, where QFETCH reads the columns by
 * name. A column's name and type must therefore match in both slots. The rows sit mostly on the
 * borders where one format gives way to the next.
 */
#include "workspace/archivos_texto.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestArchivosTexto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tamano_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << qint64(0) << u"—"_s;
        QTest::newRow("negativo") << qint64(-5) << u"—"_s;
        QTest::newRow("1") << qint64(1) << u"1 B"_s;
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_s;
        QTest::newRow("1024") << qint64(1024) << u"1 KB"_s;
        // 1536 bytes is 1.5 KB but must read "2 KB": KB are rounded to whole numbers, while MB and
        // GB keep one decimal, so 1572864 / 1048576 gives "1.5 MB".
        QTest::newRow("1536") << qint64(1536) << u"2 KB"_s;
        QTest::newRow("1572864") << qint64(1572864) << u"1.5 MB"_s;
        QTest::newRow("1 GB") << qint64(1073741824) << u"1.0 GB"_s;
        // This value does not fit in a signed 32-bit integer, so sizes have to stay qint64 all the
        // way through.
        QTest::newRow("2.5 GB") << qint64(2684354560) << u"2.5 GB"_s;
    }
    void tamano()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, texto);
        QCOMPARE(tamanoLegible(bytes), texto);
    }

    void cuando_data()
    {
        QTest::addColumn<QDateTime>("cuando");
        QTest::addColumn<QString>("texto");
        // The same date is written again in cuando() as the current moment; change both together
        // or the rows lose their meaning.
        const QDate hoy(2026, 12, 15);
        QTest::newRow("hoy") << QDateTime(hoy, QTime(0, 1)) << u"Hoy, 00:01"_s;
        QTest::newRow("ayer") << QDateTime(hoy.addDays(-1), QTime(9, 5)) << u"Ayer, 09:05"_s;
        // Calendar days count, not spans of 24 hours: from 23:00 on the 13th to noon on the 15th
        // is 37 hours, yet it reads as two days.
        QTest::newRow("2 días") << QDateTime(hoy.addDays(-2), QTime(23, 0)) << u"Hace 2 días"_s;
        QTest::newRow("6 días") << QDateTime(hoy.addDays(-6), QTime(1, 0)) << u"Hace 6 días"_s;
        // Seven days back is where relative wording ends and the date takes over; the year is left
        // out while it equals the current one.
        QTest::newRow("7 días") << QDateTime(hoy.addDays(-7), QTime(1, 0)) << u"8 dic"_s;
        QTest::newRow("otro año") << QDateTime(QDate(2025, 1, 3), QTime(1, 0)) << u"3 ene 2025"_s;
        // Future dates get no relative wording, not even for tomorrow.
        QTest::newRow("mañana") << QDateTime(hoy.addDays(1), QTime(8, 0)) << u"16 dic"_s;
        QTest::newRow("el año que viene") << QDateTime(QDate(2027, 2, 1), QTime(8, 0)) << u"1 feb 2027"_s;
    }
    void cuando()
    {
        QFETCH(QDateTime, cuando);
        QFETCH(QString, texto);
        // The current moment is passed in, so the result does not depend on the day the test runs.
        QCOMPARE(cuandoLegible(cuando, QDateTime(QDate(2026, 12, 15), QTime(12, 0))), texto);
    }

    void tipos_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("carpeta");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("icono");
        QTest::addColumn<QString>("color");
        const QString gris = u"#73ffffff"_s;
        QTest::newRow("carpeta") << u"/w/Notas"_s << true << u"Carpeta"_s << u"folder"_s << u"#ffc6a15b"_s;
        QTest::newRow("documento") << u"/w/a.docx"_s << false << u"Documento"_s << u"description"_s << u"#ff4fc3f7"_s;
        QTest::newRow("hoja") << u"/w/a.xlsx"_s << false << u"Hoja de cálculo"_s << u"table_chart"_s << u"#ff3db87a"_s;
        QTest::newRow("presentación") << u"/w/a.pptx"_s << false << u"Presentación"_s << u"slideshow"_s
                                      << u"#fff5a623"_s;
        QTest::newRow("pdf") << u"/w/a.pdf"_s << false << u"PDF"_s << u"picture_as_pdf"_s << u"#ffef5350"_s;
        QTest::newRow("imagen") << u"/w/a.png"_s << false << u"Imagen"_s << u"image"_s << u"#ff9b7fe8"_s;
        QTest::newRow("audio") << u"/w/a.mp3"_s << false << u"Audio"_s << u"mic"_s << u"#ff9b7fe8"_s;
        QTest::newRow("video") << u"/w/a.mp4"_s << false << u"Video"_s << u"movie"_s << u"#ff4fc3f7"_s;
        QTest::newRow("nota") << u"/w/a.md"_s << false << u"Nota"_s << u"notes"_s << u"#fff5a623"_s;
        QTest::newRow("código") << u"/w/a.json"_s << false << u"Código"_s << u"code"_s << gris;
        // The last suffix alone names the type, in capitals: "a.tar.gz" gives "GZ", not "TAR.GZ".
        QTest::newRow("otro con extensión") << u"/w/a.tar.gz"_s << false << u"GZ"_s << u"insert_drive_file"_s << gris;
        QTest::newRow("otro sin extensión") << u"/w/LEEME"_s << false << u"Archivo"_s << u"insert_drive_file"_s << gris;
    }
    void tipos()
    {
        QFETCH(QString, ruta);
        QFETCH(bool, carpeta);
        QFETCH(QString, tipo);
        QFETCH(QString, icono);
        QFETCH(QString, color);
        // Path and folder flag are enough to classify a file. tipoDe takes the whole file because
        // the label of an unknown type comes from its extension; icon and color need just the
        // kind.
        WsFile f;
        f.path = ruta;
        f.isDir = carpeta;
        QCOMPARE(tipoDe(f), tipo);
        QCOMPARE(iconoDe(f.kind()), icono);
        // HexArgb keeps the alpha digits in front; the plain name() would drop them and hide a
        // wrong opacity such as the 73 of the gray.
        QCOMPARE(colorDe(f.kind()).name(QColor::HexArgb), color);
    }

    void carpeta_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("corta");
        QTest::newRow("tres partes") << u"/home/ana/Documentos/a.txt"_s << u"/home/ana/Documentos"_s;
        QTest::newRow("cuatro partes") << u"/home/ana/Documentos/Viejos/a.txt"_s << u"…/Documentos/Viejos"_s;
        // Backslashes come out as slashes, and the drive counts as a part: C:, Users, ana and Docs
        // make four, so the last two remain after the ellipsis.
        QTest::newRow("windows") << u"C:\\Users\\ana\\Docs\\a.txt"_s << u"…/ana/Docs"_s;
    }
    void carpeta()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, corta);
        QCOMPARE(carpetaCorta(ruta), corta);
    }
};

QTEST_GUILESS_MAIN(TestArchivosTexto)
#include "test_archivos_texto.moc"
