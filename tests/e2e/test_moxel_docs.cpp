// moxel_docs as a user runs it: exit codes, what lands in SALIDA, and the image path
// through a real service.
#include "servicio_local.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Corrida
{
    // Stays apart from the tool's own exit codes, so a crash can't pass for one of them.
    int codigo = -1;
    QString error;
};

// Runs the tool once and collects its exit code and error output. By default it is pointed at port
// 9 of this machine and not at a running service, so a test that needs one passes its address.
Corrida correr(const QStringList &args, const QString &servicio = u"http://127.0.0.1:9"_s)
{
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"MOXEL_SERVICIO_BASE"_s, servicio);
    entorno.remove(u"QT_QPA_PLATFORM"_s); // it must choose "offscreen" itself
    // With no display to be found, a tool that tried to open a real window system would fail here.
    entorno.remove(u"DISPLAY"_s);
    entorno.remove(u"WAYLAND_DISPLAY"_s);
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral(MOXEL_DOCS_BIN), args);
    p.waitForFinished(120000);
    // A crash has no meaningful exit code, so it is reported as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// The product's own message comes last, after whatever Qt logged on the way.
QString ultimaLinea(const QString &texto) { return texto.trimmed().split(u'\n').constLast(); }

// A file that can't be opened reads as empty, so the tests that need a file to be absent ask
// QFile::exists instead.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The tests rely on three exit codes: 0 when the file was written, 2 for a command line that makes
// no sense, and 1 for a sound command that could not be completed. They share one folder but use
// different file names, so their order doesn't matter.
class TestMoxelDocs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void plantillas_data()
    {
        QTest::addColumn<QStringList>("args");
        // Only the start of each file is compared, which is enough to tell the format and, for the
        // text templates, the title.
        QTest::addColumn<QByteArray>("inicio");
        const QStringList marzo{u"--fecha"_s, u"2025-03-05T09:07"_s};
        // The spaces around the title are dropped: "  Hola " is written as "Hola".
        QTest::newRow("título recortado")
            << (QStringList{u"txt"_s, u"--titulo"_s, u"  Hola "_s} + marzo) << QByteArray("Hola\n\n");
        QTest::newRow("título por defecto") << QStringList{u"txt"_s} << QByteArray("Texto plano\n\n");
        QTest::newRow("bitácora") << (QStringList{u"bitacora"_s, u"--titulo"_s, u"Semana"_s} + marzo)
                                  << QByteArray("# Semana\n\n_5 de marzo de 2025, 09:07_\n\n");
        // A header row, then a row with three empty fields, hence the two commas.
        QTest::newRow("csv") << QStringList{u"csv"_s} << QByteArray("Concepto,Cantidad,Nota\n,,");
        // A docx is a ZIP archive, and these four bytes open one. The colon in the title must not
        // get in the way.
        QTest::newRow("docx") << QStringList{u"docx"_s, u"--titulo"_s, u"Q1: ventas"_s} << QByteArray("PK\x03\x04");
        QTest::newRow("pdf") << QStringList{u"pdf"_s} << QByteArray("%PDF");
    }
    void plantillas()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, inicio);
        const QString salida = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        // The output path goes right after the template name: {txt, --titulo, Hola} becomes {txt,
        // path, --titulo, Hola}.
        args.insert(1, salida);
        const Corrida c = correr(args);
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        QVERIFY2(leer(salida).startsWith(inicio), leer(salida).constData());
    }

    // Each row breaks one rule of the command line and leaves the rest in order, so it is that
    // rule which causes the refusal.
    void malUso_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("plantilla desconocida") << QStringList{u"nada"_s, u"SALIDA"_s};
        QTest::newRow("imagen sin descripción") << QStringList{u"imagen"_s, u"SALIDA"_s};
        // A description made of spaces counts as none.
        QTest::newRow("imagen con descripción en blanco")
            << QStringList{u"imagen"_s, u"SALIDA"_s, u"--descripcion"_s, u"  "_s};
        QTest::newRow("sin salida") << QStringList{u"txt"_s};
        QTest::newRow("fecha imposible") << QStringList{u"txt"_s, u"SALIDA"_s, u"--fecha"_s, u"2025-13-01T00:00"_s};
        QTest::newRow("opción desconocida") << QStringList{u"txt"_s, u"SALIDA"_s, u"--color"_s, u"azul"_s};
        QTest::newRow("opción sin valor") << QStringList{u"txt"_s, u"SALIDA"_s, u"--titulo"_s};
    }
    void malUso()
    {
        QFETCH(QStringList, args);
        // Rows can't know the temporary folder, so they carry a placeholder that is replaced here.
        // The row without an output has none and stays as it is.
        args.replaceInStrings(u"SALIDA"_s, m_dir.filePath(u"mal"_s));
        const Corrida c = correr(args);
        QCOMPARE(c.codigo, 2);
        QVERIFY(c.error.contains(u"uso: moxel_docs"_s));
        // The arguments are checked before anything is written, so no file is left behind.
        QVERIFY(!QFile::exists(m_dir.filePath(u"mal"_s)));
    }

    void noSePuedeEscribir()
    {
        // The parent folders don't exist and the tool doesn't create them. The command itself is
        // well formed, hence 1 and not 2.
        const Corrida c = correr({u"txt"_s, m_dir.filePath(u"no/hay/carpeta.txt"_s)});
        QCOMPARE(c.codigo, 1);
        QVERIFY2(ultimaLinea(c.error).startsWith(u"No se pudo escribir "_s), qPrintable(c.error));
    }

    void imagenSinModeloNoTocaLaSalida()
    {
        // Started without an image generator, so the service answers but has no model to offer.
        ServicioLocal servicio;
        QVERIFY(servicio.listo());
        const QString salida = m_dir.filePath(u"previa.png"_s);
        QFile f(salida);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("previa");
        f.close();
        const Corrida c = correr({u"imagen"_s, salida, u"--descripcion"_s, u"un gato"_s}, servicio.base());
        QCOMPARE(c.codigo, 1);
        QCOMPARE(ultimaLinea(c.error),
                 u"Necesita un modelo de imagen conectado al server de Moxel. Todavía no hay ninguno."_s);
        // A failed run must leave an earlier file with its old content, neither emptied nor
        // removed.
        QCOMPARE(leer(salida), QByteArray("previa"));
    }

    void imagenCortadaNoSeEscribe()
    {
        // The service gets a test program as its image generator. The description is what differs
        // in substance from the successful run below, and it brings about the cut-off answer.
        ServicioLocal servicio({u"--generador-imagen"_s, QStringLiteral(MOXEL_GENERADOR_IMAGEN)});
        QVERIFY(servicio.listo());
        const QString salida = m_dir.filePath(u"cortada.png"_s);
        // The model's answer starts like a PNG but ends halfway through its header.
        const Corrida c = correr({u"imagen"_s, salida, u"--descripcion"_s, u"cortado"_s}, servicio.base());
        QCOMPARE(c.codigo, 1);
        QCOMPARE(ultimaLinea(c.error), u"El modelo de imagen falló: no entregó una imagen que se pueda abrir."_s);
        // The image is checked before it is saved, so a broken one doesn't even leave a partial
        // file.
        QVERIFY(!QFile::exists(salida));
    }

    void imagenConModelo()
    {
        ServicioLocal servicio({u"--generador-imagen"_s, QStringLiteral(MOXEL_GENERADOR_IMAGEN)});
        QVERIFY(servicio.listo());
        const QString salida = m_dir.filePath(u"gato.png"_s);
        const Corrida c = correr({u"imagen"_s, salida, u"--descripcion"_s, u"un gato"_s}, servicio.base());
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        // The full eight-byte PNG signature, so an error text saved as an image would be noticed.
        QVERIFY(leer(salida).startsWith("\x89PNG\r\n\x1a\n"));
    }
};

QTEST_GUILESS_MAIN(TestMoxelDocs)
#include "test_moxel_docs.moc"
