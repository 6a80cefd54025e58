/*
 * Looks up programs by name and names by process number in a process table whose root is an
 * argument, which lets a small made-up tree take the place of /proc. initTestCase builds that tree
 * once, and the table-driven tests only read it. The last test uses the real /proc and finds
 * itself there.
 */
#include "procesos_linux.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// The process table, from a fake /proc with the shapes the kernel gives, and from the
// real one with this test's own process.
class TestProcesosLinux : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    std::string raiz() const { return _dir.filePath(u"proc"_s).toStdString(); }

    void proceso(int pid, const QByteArray &comm, const QString &exe = {})
    {
        // Lays out one process: "comm" ends in a line feed, as the kernel writes it, and "exe" is
        // a symbolic link whose target need not exist. With no exe given there is no link, as for
        // a process whose executable cannot be read.
        const QString carpeta = _dir.filePath(u"proc/"_s + QString::number(pid));
        QVERIFY(QDir().mkpath(carpeta));
        QFile f(carpeta + u"/comm"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(comm + '\n');
        if (!exe.isEmpty())
            QVERIFY(QFile::link(exe, carpeta + u"/exe"_s));
    }

private Q_SLOTS:
    void initTestCase()
    {
        proceso(1, "systemd", u"/usr/lib/systemd/systemd"_s);
        proceso(10, "spotify");
        // The two names differ on purpose, so that each way of finding the process can be tested
        // apart.
        proceso(11, "Web Content", u"/usr/lib/firefox-esr/firefox-esr"_s);
        // The kernel adds " (deleted)" to the link when the running file was removed or replaced,
        // as an update does. It must be cut off before comparing.
        proceso(12, "chrome", u"/opt/google/chrome/chrome (deleted)"_s);
        // The kernel cuts command names at 15 bytes; the executable has the whole name.
        proceso(13, "amazon music.ex", u"/opt/Amazon Music/Amazon Music.exe"_s);
        // Entries that are not numbers, as the real table has, which the search must get past.
        QVERIFY(QDir().mkpath(_dir.filePath(u"proc/self"_s)));
        QVERIFY(QDir().mkpath(_dir.filePath(u"proc/sys"_s)));
    }

    void appCorriendo_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("por nombre") << u"Spotify"_s << true;
        // Case is ignored and ".exe" is dropped, so this finds "spotify".
        QTest::newRow("con .exe") << u"SPOTIFY.EXE"_s << true;
        QTest::newRow("por ejecutable") << u"firefox-esr"_s << true;
        QTest::newRow("por nombre del hilo") << u"Web Content"_s << true;
        QTest::newRow("ejecutable reemplazado") << u"chrome"_s << true;
        // "amazon music.ex" is exactly 15 bytes, cut short of its suffix. The match comes from the
        // executable, "Amazon Music.exe".
        QTest::newRow("nombre largo") << u"Amazon Music"_s << true;
        QTest::newRow("ausente") << u"vlc"_s << false;
        // Names must match whole: "spot" is only the beginning of "spotify".
        QTest::newRow("parte de un nombre") << u"spot"_s << false;
        QTest::newRow("vacío") << QString() << false;
    }

    void appCorriendo()
    {
        QFETCH(QString, bundle);
        QFETCH(bool, esperado);
        QCOMPARE(procesos_linux::appCorriendo(raiz(), bundle.toStdString()), esperado);
    }

    void nombreDeProceso_data()
    {
        QTest::addColumn<uint>("pid");
        QTest::addColumn<QString>("esperado");
        // The executable's name is preferred to the command name, which here is "Web Content".
        QTest::newRow("ejecutable") << 11u << u"firefox-esr"_s;
        QTest::newRow("reemplazado") << 12u << u"chrome"_s;
        // With no link to read, the command name is the fallback.
        QTest::newRow("sin ejecutable legible") << 10u << u"spotify"_s;
        // No folder exists for 99, as when a process ends before it is looked up: the answer is
        // empty, not an error.
        QTest::newRow("terminado") << 99u << QString();
        QTest::newRow("cero") << 0u << QString();
    }

    void nombreDeProceso()
    {
        QFETCH(uint, pid);
        QFETCH(QString, esperado);
        QCOMPARE(QString::fromStdString(procesos_linux::nombreDeProceso(raiz(), pid)), esperado);
    }

    void tablaReal()
    {
        const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(QString::fromStdString(procesos_linux::nombreDeProceso("/proc", std::uint32_t(::getpid()))), propio);
        QVERIFY(procesos_linux::appCorriendo("/proc", propio.toUpper().toStdString()));
        QVERIFY(!procesos_linux::appCorriendo("/proc", "ningun-programa-se-llama-asi"));
        // A table that cannot be read counts as nothing running.
        QVERIFY(!procesos_linux::appCorriendo(raiz() + "/no-existe", "spotify"));
    }
};

QTEST_GUILESS_MAIN(TestProcesosLinux)
#include "test_procesos_linux.moc"
