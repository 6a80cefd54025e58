/*
 * Tests how a folder becomes a line of the bookmarks file, how an existing entry for it is
 * recognised, and how it is added without disturbing the rest. Everything happens inside a
 * temporary folder that is emptied before each test, and results are compared as whole files, byte
 * for byte. The last test checks where the user's own file is looked for, by changing environment
 * variables.
 */
#include "marcadores.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    // The marker tells a file that cannot be opened from one that is merely empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

} // namespace

// The GTK bookmarks file that the file managers' side pane reads.
class TestMarcadores : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    QString ruta(const QString &r) const { return _dir.filePath(r); }
    // Computed because the temporary folder's name changes from run to run. It is the
    // percent-encoded form in which the entry must hold the path.
    QString uri(const QString &r) const { return QString::fromUtf8(QUrl::fromLocalFile(ruta(r)).toEncoded()); }

private Q_SLOTS:
    void init()
    {
        // Removes the folder itself as well as its contents, so it has to be made again before the
        // test can write there.
        QVERIFY(QDir(_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(_dir.path()));
    }

    void linea_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("simple") << u"/home/ana/Moxel"_s << u"file:///home/ana/Moxel Moxel"_s;
        QTest::newRow("espacios") << u"/home/ana/Mis Documentos/Moxel Workspace"_s
                                  << u"file:///home/ana/Mis%20Documentos/Moxel%20Workspace Moxel Workspace"_s;
        QTest::newRow("no ASCII") << u"/home/josé/Año"_s << u"file:///home/jos%C3%A9/A%C3%B1o Año"_s;
        // Left raw, these signs would be read as a fragment, a query and an escape. The address
        // encodes them as %23, %3F and %25, while the label keeps them as typed.
        QTest::newRow("signos de URL") << u"/srv/a#b?c%d"_s << u"file:///srv/a%23b%3Fc%25d a#b?c%d"_s;
        // Without dropping the final slash, the last part of the path, and so the label, would be
        // empty.
        QTest::newRow("barra final") << u"/home/ana/Moxel/"_s << u"file:///home/ana/Moxel Moxel"_s;
        // A line feed in the name would start a second, made-up entry.
        QTest::newRow("salto de línea") << u"/x/a\nfile:b"_s << u"file:///x/a%0Afile:b a file:b"_s;
        // The root has no folder name, so the entry is the address alone, without a space or label
        // after it.
        QTest::newRow("raíz") << u"/"_s << u"file:///"_s;
    }

    void linea()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, esperada);
        QCOMPARE(marcadores::linea(carpeta), esperada);
        // Ties the two functions together: whatever linea writes, contiene must find, or a folder
        // could be added twice.
        QVERIFY(marcadores::contiene(marcadores::linea(carpeta), carpeta));
    }

    void contiene_data()
    {
        QTest::addColumn<QString>("contenido");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("vacío") << QString() << false;
        QTest::newRow("sin etiqueta") << u"file:///home/ana/A%C3%B1o\n"_s << true;
        QTest::newRow("con otra etiqueta") << u"file:///tmp x\nfile:///home/ana/A%C3%B1o Mi año\n"_s << true;
        QTest::newRow("fin de línea de Windows") << u"file:///home/ana/A%C3%B1o\r\n"_s << true;
        // Entries written by hand may hold raw letters, so the comparison has to be between
        // decoded paths and not between the texts.
        QTest::newRow("letras sin codificar") << u"file:///home/ana/Año\n"_s << true;
        QTest::newRow("barra final") << u"file:///home/ana/A%C3%B1o/\n"_s << true;
        // The entry begins with the whole address sought but names another folder, so comparing
        // beginnings would be wrong.
        QTest::newRow("solo el prefijo") << u"file:///home/ana/A%C3%B1o2\n"_s << false;
        QTest::newRow("carpeta de adentro") << u"file:///home/ana/A%C3%B1o/sub\n"_s << false;
        QTest::newRow("otro esquema") << u"sftp://servidor/home/ana/A%C3%B1o\n"_s << false;
    }

    void contiene()
    {
        QFETCH(QString, contenido);
        QFETCH(bool, esperado);
        QCOMPARE(marcadores::contiene(contenido, u"/home/ana/Año"_s), esperado);
    }

    void agregaCreandoLaCarpeta()
    {
        QVERIFY(QDir().mkpath(ruta(u"Mi Área"_s)));
        // Neither "config" nor "gtk-3.0" exists yet, so adding must create both.
        const QString archivo = ruta(u"config/gtk-3.0/bookmarks"_s);
        QVERIFY(marcadores::agregar(archivo, ruta(u"Mi Área"_s)));
        QCOMPARE(leer(archivo), (uri(u"Mi Área"_s) + u" Mi Área\n"_s).toUtf8());
    }

    void agregaSinRepetirNiTocarLoDemas()
    {
        QVERIFY(QDir().mkpath(ruta(u"Moxel"_s)));
        const QString archivo = ruta(u"bookmarks"_s);
        // The last line has no line feed. One has to be added before the new entry, or that entry
        // would become part of the label "Servidor".
        const QByteArray antes = "file:///home/ana/Descargas\nsftp://servidor/ Servidor";
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(antes);
        }
        QVERIFY(marcadores::agregar(archivo, ruta(u"Moxel"_s)));
        // The final slash still means the same folder: the call succeeds and the file keeps a
        // single entry.
        QVERIFY(marcadores::agregar(archivo, ruta(u"Moxel"_s) + u'/'));
        QCOMPARE(leer(archivo), antes + '\n' + (uri(u"Moxel"_s) + u" Moxel\n"_s).toUtf8());
    }

    void rechazos()
    {
        const QString archivo = ruta(u"bookmarks"_s);
        QVERIFY(!marcadores::agregar(archivo, ruta(u"no-existe"_s)));
        QVERIFY(!marcadores::agregar(archivo, QString()));
        QVERIFY(!QFileInfo::exists(archivo));
        // A bookmarks path that is a folder cannot be written.
        QVERIFY(QDir().mkpath(ruta(u"carpeta"_s)));
        // The folder to add does exist here, so the refusal can only come from the place to write.
        QVERIFY(!marcadores::agregar(ruta(u"carpeta"_s), _dir.path()));
    }

    void archivoDelUsuario()
    {
        qputenv("XDG_CONFIG_HOME", ruta(u"cfg"_s).toUtf8());
        QCOMPARE(marcadores::archivo(), ruta(u"cfg/gtk-3.0/bookmarks"_s));
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", _dir.path().toUtf8());
        // Without XDG_CONFIG_HOME the path falls back to ".config" under HOME.
        QCOMPARE(marcadores::archivo(), ruta(u".config/gtk-3.0/bookmarks"_s));
    }
};

QTEST_GUILESS_MAIN(TestMarcadores)
#include "test_marcadores.moc"
