/*
 * Checks which command each request turns into on a Linux desktop, given the programs and desktop
 * entries that exist. The tests write small files into a temporary folder through programa() and
 * entrada(), and _e points the code at those folders in place of the real system. Many tests ask,
 * add one more file and ask again, so the order of the steps is part of what they check. init()
 * empties the folder before each run, and no command is ever executed.
 */
#include "platform/comandos_linux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using comandos_linux::EntornoLinux;

// Each test builds the programs and desktop entries it needs in a folder of its own.
class TestComandosLinux : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    // The first list holds the data folders and the second the PATH folders, both in order of
    // precedence. The folders do not exist until a helper creates them.
    EntornoLinux _e;

    QString ruta(const QString &r) const { return _dir.filePath(r); }
    QString programa(const QString &bin, const QString &nombre, bool ejecutable = true)
    {
        QDir().mkpath(ruta(bin));
        QFile f(ruta(bin + u'/' + nombre));
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        // A new file has no execute permission, so it must be added by hand. With ejecutable false
        // the file stays as one that a PATH search has to pass over.
        if (ejecutable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return f.fileName();
    }
    QString entrada(const QString &datos, const QString &id, const QByteArray &mas = {})
    {
        // The id may contain a folder: kde4/kate is written as applications/kde4/kate.desktop, so
        // the parent of the final path is created and not just applications.
        QDir().mkpath(QFileInfo(ruta(datos + u"/applications/"_s + id)).path());
        QFile f(ruta(datos + u"/applications/"_s + id + u".desktop"_s));
        f.open(QIODevice::WriteOnly);
        f.write("[Desktop Entry]\nType=Application\n" + mas);
        // The file is still open here; it is flushed and closed when f goes out of scope, before
        // the caller can use the path.
        return f.fileName();
    }

private Q_SLOTS:
    void init()
    {
        // Several tests check that something is refused while a program is absent, so leftovers
        // from an earlier test would change their result. removeRecursively deletes the folder
        // itself too, hence the mkpath after it.
        QVERIFY(QDir(_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(_dir.path()));
        _e = {{ruta(u"datos1"_s), ruta(u"datos2"_s)}, {ruta(u"bin1"_s), ruta(u"bin2"_s)}};
    }

    void programaEnPath()
    {
        const QString segundo = programa(u"bin2"_s, u"firefox"_s);
        QCOMPARE(_e.programa(u"firefox"_s), segundo);
        const QString primero = programa(u"bin1"_s, u"firefox"_s);
        // bin1 comes first in the list and wins over the copy in bin2. The same _e now gives
        // another answer, so the earlier one must not have been remembered.
        QCOMPARE(_e.programa(u"firefox"_s), primero);
        programa(u"bin1"_s, u"noejecutable"_s, false);
        QCOMPARE(_e.programa(u"noejecutable"_s), QString());
        // The path bin1/../bin2/firefox does exist, so the refusal has to come from the slash in
        // the name and not from a failed search.
        QCOMPARE(_e.programa(u"../bin2/firefox"_s), QString());
        QCOMPARE((EntornoLinux{{}, {u"relativo"_s}}).programa(u"firefox"_s), QString());
    }

    void iniciarPorEntradaDeEscritorio()
    {
        const QString archivo = entrada(u"datos2"_s, u"firefox"_s);
        programa(u"bin1"_s, u"firefox"_s);
        const QString gio = programa(u"bin2"_s, u"gio"_s);
        // gio launch is given the full path of the entry file, while gtk-launch, preferred once it
        // is there, takes only the id. The firefox program in bin1 is never the command.
        QCOMPARE(comandos_linux::iniciar(u"firefox"_s, _e), (Comando{gio, {u"launch"_s, archivo}}));
        const QString gtk = programa(u"bin2"_s, u"gtk-launch"_s);
        // The typed name is trimmed and compared without case, but the launcher gets the id as the
        // file spells it.
        QCOMPARE(comandos_linux::iniciar(u" Firefox "_s, _e), (Comando{gtk, {u"firefox"_s}}));
    }

    void nuncaUnProgramaSoloDelPath()
    {
        programa(u"bin1"_s, u"gtk-launch"_s);
        programa(u"bin1"_s, u"firefox"_s);
        programa(u"bin1"_s, u"killall5"_s);
        // Both the launcher and the program exist, so all that is missing is a desktop entry.
        // Adding one for firefox a little further down is enough to make the same call succeed.
        QVERIFY(!comandos_linux::iniciar(u"firefox"_s, _e));
        QVERIFY(!comandos_linux::iniciar(u"killall5"_s, _e));
        entrada(u"datos1"_s, u"firefox"_s);
        QVERIFY(comandos_linux::iniciar(u"firefox"_s, _e));
        // An entry whose program powers off is not started by name either.
        entrada(u"datos1"_s, u"apagar"_s, "Name=Apagar\nExec=/sbin/poweroff\n");
        QVERIFY(!comandos_linux::iniciar(u"apagar"_s, _e));
        // The refusal also covers the program's own name, in any mix of case.
        QVERIFY(!comandos_linux::iniciar(u"PowerOff"_s, _e));
    }

    void entradasDelMenu()
    {
        programa(u"bin1"_s, u"editor"_s);
        // The menu entry must report kate as its program, so env, the LANG=C assignment, the
        // quotes, the folder and the %U code all have to be stripped from Exec.
        entrada(u"datos1"_s, u"kde4/kate"_s,
                "Name=Kate\nGenericName=Editor avanzado\nExec=env LANG=C \"/opt/kate/bin/kate\" %U\n");
        // TryExec names a program that has to be found for the entry to count. This one is in bin1
        // because of the first line of the test; /no/existe below is not there, and its entry is
        // dropped.
        entrada(u"datos1"_s, u"editor"_s, "Name=Editor\nTryExec=editor\nExec=editor\n");
        entrada(u"datos1"_s, u"oculta"_s, "Name=Oculta\nNoDisplay=true\n");
        entrada(u"datos1"_s, u"borrada"_s, "Name=Borrada\nHidden=true\n");
        entrada(u"datos2"_s, u"borrada"_s, "Name=Borrada\n"); // hidden by the user's copy
        entrada(u"datos2"_s, u"sin-programa"_s, "Name=Sin\nTryExec=/no/existe\n");
        // The helper has already written Type=Application, so this file holds two Type lines, and
        // the entry must still be left out.
        entrada(u"datos2"_s, u"enlace"_s, "Name=Enlace\nType=Link\n");
        const auto menu = comandos_linux::entradasDelMenu(_e);
        QStringList ids;
        for (const auto &m : menu)
            ids << m.id;
        // A folder in the path becomes a dash in the id, so kde4/kate turns into kde4-kate. The
        // order is checked too, and it is not the one in which the files were written.
        QCOMPARE(ids, (QStringList{u"editor"_s, u"kde4-kate"_s}));
        QCOMPARE(menu[1].programa, u"kate"_s);
        QStringList nombres = menu[1].nombres;
        // Sorted first because the order of the names is not part of what is checked. They are
        // kept in lower case, ready to compare with a typed name.
        nombres.sort();
        QCOMPARE(nombres, (QStringList{u"editor avanzado"_s, u"kate"_s}));
    }

    void iniciarEquivalentesDeAlias()
    {
        const QString gtk = programa(u"bin1"_s, u"gtk-launch"_s);
        entrada(u"datos1"_s, u"org.gnome.Calculator"_s, "Name=Calculator\nExec=gnome-calculator\n");
        // calc is the Windows name; it finds the calculator's entry although neither its id nor
        // its Name is calc.
        QCOMPARE(comandos_linux::iniciar(u"calc"_s, _e), (Comando{gtk, {u"org.gnome.Calculator"_s}}));
        programa(u"bin2"_s, u"x-terminal-emulator"_s);
        // A terminal on PATH does not satisfy the alias either; wt works only after the xterm
        // entry is added.
        QVERIFY(!comandos_linux::iniciar(u"wt"_s, _e));
        entrada(u"datos2"_s, u"debian-xterm"_s, "Name=XTerm\nExec=xterm\n");
        QCOMPARE(comandos_linux::iniciar(u"wt"_s, _e), (Comando{gtk, {u"debian-xterm"_s}}));
        entrada(u"datos2"_s, u"gnome-control-center"_s);
        QCOMPARE(comandos_linux::iniciar(u"ms-settings:"_s, _e), (Comando{gtk, {u"gnome-control-center"_s}}));
    }

    void iniciarRechaza_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("vacío") << u"   "_s;
        QTest::newRow("ruta") << u"/usr/bin/firefox"_s;
        QTest::newRow("subir") << u"../bin1/firefox"_s;
        QTest::newRow("opción") << u"--help"_s;
        QTest::newRow("oculto") << u".firefox"_s;
        QTest::newRow("salto") << u"firefox\nrm"_s;
    }
    void iniciarRechaza()
    {
        QFETCH(QString, nombre);
        // The launcher, the programs and a valid entry are all present, so a refusal can only be
        // due to the name itself.
        programa(u"bin1"_s, u"gtk-launch"_s);
        programa(u"bin1"_s, u"firefox"_s);
        programa(u"bin1"_s, u".firefox"_s);
        entrada(u"datos1"_s, u"firefox"_s);
        QVERIFY(!comandos_linux::iniciar(nombre, _e));
    }

    void apagar()
    {
        QCOMPARE(comandos_linux::apagar(false), (Comando{u"systemctl"_s, {u"poweroff"_s}}));
        QCOMPARE(comandos_linux::apagar(true), (Comando{u"systemctl"_s, {u"reboot"_s}}));
    }

    void abrir()
    {
        QVERIFY(!comandos_linux::abrir(u"/home/ana/x.pdf"_s, _e));
        const QString xdg = programa(u"bin2"_s, u"xdg-open"_s);
        // The path goes as one argument and no shell reads it, so the space, the & and the $ need
        // no escaping.
        QCOMPARE(comandos_linux::abrir(u"/home/ana/R&D $x.pdf"_s, _e), (Comando{xdg, {u"/home/ana/R&D $x.pdf"_s}}));
        const QString gio = programa(u"bin1"_s, u"gio"_s);
        // With both openers present gio is the one chosen, and it needs its own verb, open, before
        // the target.
        QCOMPARE(comandos_linux::abrir(u"https://example.com"_s, _e),
                 (Comando{gio, {u"open"_s, u"https://example.com"_s}}));
        QVERIFY(!comandos_linux::abrir(QString(), _e));
        // A leading dash would be taken as an option by the opener and not as something to open.
        QVERIFY(!comandos_linux::abrir(u"--help"_s, _e));
    }

    void teclaMedia()
    {
        // With no player or volume tool on PATH there is no command at all, for a playback key or
        // a volume key.
        QVERIFY(!comandos_linux::teclaMedia(179, _e));
        QVERIFY(!comandos_linux::teclaMedia(175, _e));
        const QString playerctl = programa(u"bin1"_s, u"playerctl"_s);
        const QString pactl = programa(u"bin1"_s, u"pactl"_s);
        QCOMPARE(comandos_linux::teclaMedia(179, _e), (Comando{playerctl, {u"play-pause"_s}}));
        QCOMPARE(comandos_linux::teclaMedia(176, _e), (Comando{playerctl, {u"next"_s}}));
        QCOMPARE(comandos_linux::teclaMedia(177, _e), (Comando{playerctl, {u"previous"_s}}));
        QCOMPARE(comandos_linux::teclaMedia(175, _e),
                 (Comando{pactl, {u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, u"+2%"_s}}));
        QCOMPARE(comandos_linux::teclaMedia(174, _e),
                 (Comando{pactl, {u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, u"-2%"_s}}));
        QCOMPARE(comandos_linux::teclaMedia(173, _e),
                 (Comando{pactl, {u"set-sink-mute"_s, u"@DEFAULT_SINK@"_s, u"toggle"_s}}));
        const QString wpctl = programa(u"bin2"_s, u"wpctl"_s);
        // wpctl is preferred even though it sits in bin2, after the folder that holds pactl: the
        // choice of tool comes before the order of folders. The -l 1.0 limit keeps repeated steps
        // from going above full volume.
        QCOMPARE(comandos_linux::teclaMedia(175, _e),
                 (Comando{wpctl, {u"set-volume"_s, u"-l"_s, u"1.0"_s, u"@DEFAULT_AUDIO_SINK@"_s, u"2%+"_s}}));
        QCOMPARE(comandos_linux::teclaMedia(173, _e),
                 (Comando{wpctl, {u"set-mute"_s, u"@DEFAULT_AUDIO_SINK@"_s, u"toggle"_s}}));
        // 172 and 180 lie just outside the lowest and highest codes handled here, 173 and 179.
        QVERIFY(!comandos_linux::teclaMedia(172, _e));
        QVERIFY(!comandos_linux::teclaMedia(180, _e));
    }

    void buscarContacto()
    {
        QVERIFY(!comandos_linux::buscarContacto(u"ana"_s, _e));
        const QString khard = programa(u"bin1"_s, u"khard"_s);
        // The -- ends khard's options, so a search text that begins with a dash is still taken as
        // text, in a single argument.
        QCOMPARE(comandos_linux::buscarContacto(u"-ana; rm"_s, _e),
                 (Comando{khard, {u"email"_s, u"--parsable"_s, u"--"_s, u"-ana; rm"_s}}));
    }
};

QTEST_GUILESS_MAIN(TestComandosLinux)
#include "test_comandos_linux.moc"
