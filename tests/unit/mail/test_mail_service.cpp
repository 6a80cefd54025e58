/*
 * Checks mail handling from the inside out: first the PowerShell texts and the parsers as plain
 * strings, then how a process result becomes an error, then whole MailService calls with a fake
 * runner. The Windows tests decode the script out of the recorded arguments and compare it with
 * what the generator returns, so the exact wording is pinned in `guiones` alone. The Linux tests
 * give the service temporary folders to search, which keeps the programs installed on the machine
 * out of the result. One test launches a real process, to prove that arguments arrive unchanged.
 */
#include "mail/mail_service.h"
#include "platform/powershell.h"

#include "runner_falso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Joins the bytes in pairs, low byte first, so the result does not depend on the host's byte
// order. For "ñ" the bytes F1 00 give 0x00F1; without the uchar casts a signed F1 would spread its
// sign into the high byte. A lone byte at the end is ignored.
QString decodificar(const QString &base64)
{
    const QByteArray b = QByteArray::fromBase64(base64.toLatin1());
    QString r;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        r += QChar(char16_t(uchar(b.at(i)) | (uchar(b.at(i + 1)) << 8)));
    return r;
}

// The script a recorded PowerShell call ran, without the common prefix.
QString guionDe(const RunnerFalso::Llamada &l)
{
    // A script that lacks the prefix comes back empty, so a comparison with the expected text
    // fails instead of hiding the difference.
    const QString completo = decodificar(l.args.value(3));
    return completo.startsWith(mail_guiones::prefijo()) ? completo.mid(mail_guiones::prefijo().size()) : QString();
}

// A process that started and did not time out, which leaves the exit code and the texts to decide.
// The fields are, in order: started, timed out, code, output, errors.
ResultadoProceso termino(int codigo, const QByteArray &salida, const QByteArray &errores = {})
{
    return {true, false, codigo, salida, errores};
}

// PowerShell takes the typographic single quotes as string delimiters too, so escaping just the
// ASCII one would let this text close its literal. The C++ escapes put one backslash after "C:"
// and real line breaks in the middle.
const QString kHostil = u"O'Brien ’quote‘ $(Remove-Item C:\\) `n; & \"x\" %PATH%\nsegunda"_s;

// An executable file with `contenido` (its folders made first).
void ejecutable(const QString &ruta, const QByteArray &contenido)
{
    // QVERIFY expands to a bare return, so this helper has to stay void.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    // A newly written file has no execute bit, and the test with the real process needs it to
    // launch the script.
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace

// Makes both structs known to the meta-type system, through which `addColumn` and QFETCH carry the
// table's values.
Q_DECLARE_METATYPE(ResultadoProceso)
Q_DECLARE_METATYPE(CuentaCorreo)

class TestMailService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void guiones()
    {
        // The scripts depend on this start: "Stop" turns cmdlet errors into ones that end the
        // script, UTF-8 output is what the parsers decode, and $o is the Outlook object the other
        // texts use.
        QCOMPARE(mail_guiones::prefijo(),
                 u"$ErrorActionPreference = \"Stop\"\n[Console]::OutputEncoding = "
                 u"[Text.Encoding]::UTF8\n$o = New-Object -ComObject Outlook.Application\n"_s);
        // The name enters once, as a literal in $n, and the search refers to the variable. `break`
        // ends the loop at the first match that has an address, so one line is printed at most.
        QCOMPARE(mail_guiones::buscarContacto(u"ana"_s),
                 u"$n = 'ana'\nforeach ($c in $o.Session.GetDefaultFolder(10).Items) { if ($c.FullName -like \"*$n*\" "
                 u"-and $c.Email1Address) { $c.Email1Address; break } }"_s);
        QCOMPARE(
            mail_guiones::redactar({u"C:\\a\\informe.docx"_s, u"C:\\b\\O'Neil.pdf"_s}, u"Año"_s, u"Hola"_s,
                                   u"yo@x.cl"_s, false, {u" a@x.cl"_s, u""_s, u"  "_s, u"b@y.cl "_s}),
            u"$m = $o.CreateItem(0)\n"
            u"$m.Subject = 'Año'\n"
            u"$m.Body = 'Hola'\n"
            u"$m.To = 'a@x.cl; b@y.cl'\n"
            u"foreach ($a in $o.Session.Accounts) { if ($a.SmtpAddress -eq 'yo@x.cl') { $m.SendUsingAccount = $a } }\n"
            u"$m.Attachments.Add('C:\\a\\informe.docx') | Out-Null\n"
            u"$m.Attachments.Add('C:\\b\\O''Neil.pdf') | Out-Null\n"
            u"$m.Display()"_s);
        // The flag decides the last statement: true sends, false shows the message. Empty fields
        // do not change that.
        QVERIFY(mail_guiones::redactar({}, {}, {}, {}, true, {}).endsWith(u"\n$m.Send()"_s));
        QVERIFY(mail_guiones::cuentas().contains(u"$o.Session.Accounts"_s));
        // The `t is a tab inside a PowerShell string, the separator `leerCuentas` splits the name
        // from the address by.
        QVERIFY(mail_guiones::cuentas().contains(u"$($a.DisplayName)`t$($a.SmtpAddress)"_s));
    }

    // Each hostile text ends up whole inside one literal, and the script around it is
    // exactly what it is for harmless text.
    void textoHostilSoloDentroDeLiterales()
    {
        // Swapping the quoted hostile text for 'x' must give the very script made for "x". A piece
        // that had slipped out of its literal, or been escaped differently in one place, would
        // remain and break the equality.
        const QString buscar = mail_guiones::buscarContacto(kHostil);
        QCOMPARE(QString(buscar).replace(literalPs(kHostil), u"'x'"_s), mail_guiones::buscarContacto(u"x"_s));
        const QString redactar = mail_guiones::redactar({kHostil}, kHostil, kHostil, kHostil, true, {kHostil});
        QCOMPARE(QString(redactar).replace(literalPs(kHostil), u"'x'"_s),
                 mail_guiones::redactar({u"x"_s}, u"x"_s, u"x"_s, u"x"_s, true, {u"x"_s}));
        // 40,000 typographic quotes in front make the literal very long; it must still be found in
        // one piece, neither cut nor split.
        const QString largo = QString(40000, u'’') + kHostil;
        QCOMPARE(QString(mail_guiones::buscarContacto(largo)).replace(literalPs(largo), u"'x'"_s),
                 mail_guiones::buscarContacto(u"x"_s));
    }

    // The script travels as base64, so its quotes and line breaks need no escaping on the command
    // line. The prefix is put in front here, and callers pass just their own part.
    void comandoOutlook()
    {
        const Comando c = MailService::comandoOutlook(u"$o.Quit()"_s);
        QCOMPARE(c.programa, u"powershell"_s);
        QCOMPARE(c.args.mid(0, 3), (QStringList{u"-NoProfile"_s, u"-NonInteractive"_s, u"-EncodedCommand"_s}));
        QCOMPARE(decodificar(c.args.at(3)), mail_guiones::prefijo() + u"$o.Quit()"_s);
    }

    void leerCuentas_data()
    {
        QTest::addColumn<QByteArray>("salida");
        QTest::addColumn<QList<CuentaCorreo>>("cuentas");
        QTest::newRow("vacía") << QByteArray() << QList<CuentaCorreo>{};
        // The two bytes C3 A9 are "é" in UTF-8. The escape ends at the "r" because that is not a
        // hexadecimal digit. The carriage returns must not stay attached to the addresses.
        QTest::newRow("dos") << QByteArray("Ana P\xC3\xA9rez\tana@x.cl\r\nTrabajo\tana@empresa.cl\r\n")
                             << QList<CuentaCorreo>{{u"Ana Pérez"_s, u"ana@x.cl"_s},
                                                    {u"Trabajo"_s, u"ana@empresa.cl"_s}};
        // The three leading bytes are the UTF-8 byte order mark. Left in place they would become
        // part of the first account's name.
        QTest::newRow("marca de orden") << QByteArray("\xEF\xBB\xBF  Ana \t ana@x.cl \n")
                                        << QList<CuentaCorreo>{{u"Ana"_s, u"ana@x.cl"_s}};
        QTest::newRow("basura") << QByteArray("WARNING: algo\nsin tab\n\tx@y.cl\nNombre\t   \n\n\t\t\nA\tb\tc\n")
                                << QList<CuentaCorreo>{{QString(), u"x@y.cl"_s}, {u"A"_s, u"b"_s}};
        // The length is given because the first byte is zero: without it the text would end there
        // and the row would test empty input.
        QTest::newRow("binario") << QByteArray("\x00\xFF\xFE\t \r\n\x01", 8) << QList<CuentaCorreo>{};
        // Only a blank address is skipped; what Outlook calls an address is not judged.
        QTest::newRow("dirección rara") << QByteArray("X\tno es dirección\n")
                                        << QList<CuentaCorreo>{{u"X"_s, u"no es dirección"_s}};
    }
    void leerCuentas()
    {
        QFETCH(QByteArray, salida);
        QFETCH(QList<CuentaCorreo>, cuentas);
        QCOMPARE(mail_guiones::leerCuentas(mail_guiones::texto(salida)), cuentas);
    }

    // Both parsers look for the first line with an "@". The Outlook one returns that whole line,
    // trimmed; the khard one returns just its first tab-separated field.
    void leerContacto_data()
    {
        QTest::addColumn<QByteArray>("salida");
        QTest::addColumn<QString>("outlook");
        QTest::addColumn<QString>("khard");
        QTest::newRow("vacía") << QByteArray() << QString() << QString();
        QTest::newRow("una") << QByteArray("  ana@x.cl \r\n") << u"ana@x.cl"_s << u"ana@x.cl"_s;
        QTest::newRow("basura antes") << QByteArray("Buscando...\n\nana@x.cl\nluis@y.cl\n") << u"ana@x.cl"_s
                                      << u"ana@x.cl"_s;
        // The row where the two parsers differ: khard prints address, name and kind on one line.
        QTest::newRow("khard") << QByteArray("ana@x.cl\tAna P\xC3\xA9rez\thome\n") << u"ana@x.cl\tAna Pérez\thome"_s
                               << u"ana@x.cl"_s;
        QTest::newRow("sin arroba") << QByteArray("Ana\nerror\n") << QString() << QString();
    }
    void leerContacto()
    {
        QFETCH(QByteArray, salida);
        QFETCH(QString, outlook);
        QFETCH(QString, khard);
        QCOMPARE(mail_guiones::leerContacto(mail_guiones::texto(salida)), outlook);
        QCOMPARE(mail_guiones::leerContactoKhard(mail_guiones::texto(salida)), khard);
    }

    void fallos_data()
    {
        QTest::addColumn<ResultadoProceso>("proceso");
        QTest::addColumn<QString>("mensaje");
        // Exit code 0 means no failure, whatever was printed.
        QTest::newRow("bien") << termino(0, "x") << QString();
        // A default result stands for a process that did not start. To the user it reads the same
        // as a timeout.
        QTest::newRow("no arrancó") << ResultadoProceso{} << u"Outlook no respondió."_s;
        QTest::newRow("vencido") << ResultadoProceso{true, true, -1, {}, {}} << u"Outlook no respondió."_s;
        // Outlook counts as missing when the error text has the COM code 80040154 or, as in the
        // next row, names Outlook.Application. Other nonzero exits get the general message.
        QTest::newRow("clase no registrada")
            << termino(1, {}, "New-Object : Retrieving the COM class factory ... 80040154 Class not registered")
            << MailNoDisponible::sinOutlook().mensaje;
        // "#< CLIXML" is how PowerShell opens its error stream when it writes it as XML, so the
        // search has to work on text wrapped in markup.
        QTest::newRow("objeto") << termino(1, {}, "#< CLIXML\r\n<S S=\"Error\">Outlook.Application</S>")
                                << MailNoDisponible::sinOutlook().mensaje;
        QTest::newRow("otro") << termino(1, {}, "Exception calling Send") << u"Outlook no respondió."_s;
    }
    void fallos()
    {
        QFETCH(ResultadoProceso, proceso);
        QFETCH(QString, mensaje);
        const auto f = MailService::fallo(proceso);
        // With no failure `value_or` supplies an empty object, whose message matches the empty one
        // in the "bien" row.
        QCOMPARE(f.value_or(MailNoDisponible{}).mensaje, mensaje);
        QVERIFY(!f.value_or(MailNoDisponible{}).faltaPermiso);
    }

    void cuentasEnWindows()
    {
        RunnerFalso runner;
        runner.responder = [](const RunnerFalso::Llamada &) { return termino(0, "Ana\tana@x.cl\n"); };
        MailService mail(runner, Plataforma::Windows);
        const auto r = QCoro::waitFor(mail.cuentas());
        QVERIFY(r.ok());
        QCOMPARE(r.valor, (QList<CuentaCorreo>{{u"Ana"_s, u"ana@x.cl"_s}}));
        QCOMPARE(runner.llamadas.size(), 1);
        QCOMPARE(guionDe(runner.llamadas.at(0)), mail_guiones::cuentas());

        // The output holds a valid account line on purpose: with exit code 1 it must be discarded,
        // leaving the failure and an empty list.
        runner.responder = [](const RunnerFalso::Llamada &) { return termino(1, "Ana\tana@x.cl\n", "80040154"); };
        const auto sin = QCoro::waitFor(mail.cuentas());
        QCOMPARE(sin.fallo, MailNoDisponible::sinOutlook());
        QVERIFY(sin.valor.isEmpty());
    }

    void contactoEnWindows()
    {
        RunnerFalso runner;
        runner.responder = [](const RunnerFalso::Llamada &) { return termino(0, "ana.perez@x.cl\r\n"); };
        MailService mail(runner, Plataforma::Windows);
        const auto r = QCoro::waitFor(mail.buscarContacto(kHostil));
        QCOMPARE(r.valor, u"ana.perez@x.cl"_s);
        QVERIFY(r.ok());
        // Comparing with the generator's text shows that the service passes the name through
        // untouched, hostile characters included.
        QCOMPARE(guionDe(runner.llamadas.at(0)), mail_guiones::buscarContacto(kHostil));
        runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{}; };
        QCOMPARE(QCoro::waitFor(mail.buscarContacto(u"ana"_s)).fallo, MailNoDisponible::noRespondio());
    }

    void redactarEnWindows()
    {
        RunnerFalso runner;
        // No responder is set, so the success expected below rests on the fake's default reply
        // being one of a process that ended well.
        MailService mail(runner, Plataforma::Windows);
        QCOMPARE(
            QCoro::waitFor(mail.redactar({u"C:\\x.pdf"_s}, u"A'sunto"_s, u"c"_s, u"yo@x.cl"_s, true, {u"a@x.cl"_s})),
            std::nullopt);
        QCOMPARE(guionDe(runner.llamadas.at(0)),
                 mail_guiones::redactar({u"C:\\x.pdf"_s}, u"A'sunto"_s, u"c"_s, u"yo@x.cl"_s, true, {u"a@x.cl"_s}));
        // The comparison above has the generator on both sides, so this one checks the doubled
        // quote against fixed text.
        QVERIFY(guionDe(runner.llamadas.at(0)).contains(u"$m.Subject = 'A''sunto'"_s));
        runner.responder = [](const RunnerFalso::Llamada &) { return termino(5, {}, "boom"); };
        QCOMPARE(QCoro::waitFor(mail.redactar({}, {}, {}, {}, false, {})), MailNoDisponible::noRespondio());
    }

    void enLinux()
    {
        QTemporaryDir dir;
        RunnerFalso runner;
        // The folder is still empty, so no program can be found. Accounts and contacts then answer
        // that they belong to Windows, while composing and asking for the mail program report that
        // none is set.
        MailService sinHerramienta(runner, Plataforma::Linux, {{}, {dir.path()}});
        QCOMPARE(QCoro::waitFor(sinHerramienta.cuentas()).fallo, MailNoDisponible::soloWindows());
        QCOMPARE(QCoro::waitFor(sinHerramienta.buscarContacto(u"ana"_s)).fallo, MailNoDisponible::soloWindows());
        QCOMPARE(QCoro::waitFor(sinHerramienta.redactar({}, {}, {}, {}, false, {})),
                 MailNoDisponible::sinProgramaDeCorreo());
        QCOMPARE(QCoro::waitFor(sinHerramienta.programaDeCorreo()).fallo, MailNoDisponible::sinProgramaDeCorreo());
        // The failures came from the search for the programs, before a process was launched.
        QVERIFY(runner.llamadas.isEmpty());

        QFile khard(dir.filePath(u"khard"_s));
        QVERIFY(khard.open(QIODevice::WriteOnly));
        khard.close();
        khard.setPermissions(khard.permissions() | QFile::ExeOwner | QFile::ExeUser);
        // The same folder as before, now with khard in it: the presence of that file is what
        // enables the contact search on Linux.
        MailService conKhard(runner, Plataforma::Linux, {{}, {dir.path()}});
        runner.responder = [](const RunnerFalso::Llamada &) { return termino(0, "ana@x.cl\tAna\thome\n"); };
        QCOMPARE(QCoro::waitFor(conKhard.buscarContacto(u"ana"_s)).valor, u"ana@x.cl"_s);
        // The "--" ends the options, so a name that begins with a dash is searched for and not
        // read as a switch.
        QCOMPARE(runner.llamadas.at(0).args, (QStringList{u"email"_s, u"--parsable"_s, u"--"_s, u"ana"_s}));
        // Finding nobody makes khard end with code 1, yet this is a valid answer: `ok()` holds and
        // the address is empty, which callers can tell apart from a failure.
        runner.responder = [](const RunnerFalso::Llamada &) { return termino(1, {}, "Found no email addresses"); };
        const auto nadie = QCoro::waitFor(conKhard.buscarContacto(u"zoe"_s));
        QVERIFY(nadie.ok());
        QCOMPARE(nadie.valor, QString());
    }
    // Linux: the file goes to the desktop's mail program through xdg-email, each text
    // one argument, shown and never sent.
    void borradorEnLinux_data()
    {
        QTest::addColumn<ResultadoProceso>("respuesta");
        QTest::addColumn<QString>("fallo"); // empty: the draft is open
        QTest::newRow("abierto") << termino(0, {}) << QString();
        // On Windows a timeout is a failure, but here it counts as success: xdg-email may not
        // return until the mail program is closed, and by then the draft has long been on screen.
        QTest::newRow("el programa sigue abierto") << ResultadoProceso{true, true, -1, {}, {}} << QString();
        QTest::newRow("sin programa de correo")
            << termino(3, {}, "no method available") << MailNoDisponible::sinProgramaDeCorreo().mensaje;
        // A tool that cannot be launched reads to the user like having no mail program. Code 4, in
        // the next row, gets a message of its own.
        QTest::newRow("xdg-email no arranca") << ResultadoProceso{} << MailNoDisponible::sinProgramaDeCorreo().mensaje;
        QTest::newRow("falló") << termino(4, {}) << MailNoDisponible::borradorNoAbierto().mensaje;
    }
    void borradorEnLinux()
    {
        QFETCH(ResultadoProceso, respuesta);
        QFETCH(QString, fallo);
        QTemporaryDir dir;
        ejecutable(dir.filePath(u"xdg-email"_s), {});
        RunnerFalso runner;
        runner.responder = [respuesta](const RunnerFalso::Llamada &) { return respuesta; };
        MailService mail(runner, Plataforma::Linux, {{}, {dir.path()}});
        const QString adjunto = u"/home/ana/Moxel/Informe \"final\" de O'Brien.docx"_s;
        // Asks for sending and names a sender, and neither shows up in the arguments: on Linux the
        // result is a draft from whichever account the mail program uses. Among the recipients the
        // blank one is dropped, and so is "-x@evil", since xdg-email would read a leading dash as
        // an option.
        const auto r = QCoro::waitFor(mail.redactar({adjunto}, kHostil, u"Te comparto\nesto."_s, u"yo@x.cl"_s, true,
                                                    {u" a@x.cl"_s, u""_s, u"-x@evil"_s, u"b@x.cl "_s}));
        // No value means the draft is open, which the table writes as an empty text.
        QCOMPARE(r ? r->mensaje : QString(), fallo);
        QCOMPARE(runner.llamadas.size(), 1);
        QCOMPARE(runner.llamadas.at(0).programa, dir.filePath(u"xdg-email"_s));
        QCOMPARE(runner.llamadas.at(0).args,
                 (QStringList{u"--utf8"_s, u"--subject"_s, kHostil, u"--body"_s, u"Te comparto\nesto."_s, u"--attach"_s,
                              adjunto, u"a@x.cl"_s, u"b@x.cl"_s}));
        QVERIFY(!runner.llamadas.at(0).suelto);
    }

    // The real process with a recording stand-in: no shell comes between, names arrive whole.
    void xdgEmailDeVerdad()
    {
        QTemporaryDir dir;
        const QString registro = dir.filePath(u"args"_s);
        ejecutable(dir.filePath(u"xdg-email"_s),
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + registro.toUtf8() + "'\n");
        MailService mail(ProcessRunner::real(), Plataforma::Linux, {{}, {dir.path()}});
        // The attachment is not created on disk: the name alone matters here, with double quotes,
        // $( ) and backquotes that a shell would interpret.
        const QString adjunto = dir.filePath(u"Plan de \"Año\" $(touch x) `id`.pdf"_s);
        QCOMPARE(QCoro::waitFor(mail.redactar({adjunto}, kHostil, {}, {}, false, {u"ana@x.cl"_s})), std::nullopt);
        QFile f(registro);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList recibidos;
        for (const QByteArray &a : f.readAll().split('\0'))
            recibidos << QString::fromUtf8(a);
        // The record ends with a zero byte, so the split leaves an empty piece after the last
        // argument.
        recibidos.removeLast();
        // The empty body adds no --body option, unlike the test above, where there was a text.
        QCOMPARE(recibidos, (QStringList{u"--utf8"_s, u"--subject"_s, kHostil, u"--attach"_s, adjunto, u"ana@x.cl"_s}));
        QVERIFY(!QFile::exists(dir.filePath(u"x"_s)));
    }

    void programaDeCorreo_data()
    {
        QTest::addColumn<QByteArray>("salida");
        QTest::addColumn<QString>("programa"); // empty: none set
        // The name shown comes from the desktop entry written below, found by the file name
        // xdg-mime returns.
        QTest::newRow("con entrada") << QByteArray("thunderbird.desktop\n") << u"Thunderbird"_s;
        // No such entry exists in the data folder, so the file name without ".desktop" is used
        // instead of failing.
        QTest::newRow("sin entrada instalada") << QByteArray("org.kde.kmail2.desktop\n") << u"org.kde.kmail2"_s;
        QTest::newRow("ninguno") << QByteArray("\n") << QString();
    }
    void programaDeCorreo()
    {
        QFETCH(QByteArray, salida);
        QFETCH(QString, programa);
        QTemporaryDir dir;
        ejecutable(dir.filePath(u"bin/xdg-email"_s), {});
        ejecutable(dir.filePath(u"bin/xdg-mime"_s), {});
        QDir().mkpath(dir.filePath(u"datos/applications"_s));
        QFile entrada(dir.filePath(u"datos/applications/thunderbird.desktop"_s));
        QVERIFY(entrada.open(QIODevice::WriteOnly));
        // Both a plain and a Spanish name are present, and the table expects "Thunderbird": the
        // reader has to take the exact key Name, not Name[es].
        entrada.write("[Desktop Entry]\nType=Application\nName=Thunderbird\nName[es]=Correo\nExec=thunderbird %u\n");
        entrada.close();
        RunnerFalso runner;
        runner.responder = [salida](const RunnerFalso::Llamada &) { return termino(0, salida); };
        // The first list holds data folders, whose "applications" subfolder has the desktop
        // entries; the second holds the folders searched for programs.
        MailService mail(runner, Plataforma::Linux, {{dir.filePath(u"datos"_s)}, {dir.filePath(u"bin"_s)}});
        const auto r = QCoro::waitFor(mail.programaDeCorreo());
        QCOMPARE(runner.llamadas.at(0).args, (QStringList{u"query"_s, u"default"_s, u"x-scheme-handler/mailto"_s}));
        QCOMPARE(r.valor, programa);
        // An empty name and a failure go together: having no default program is reported as a
        // failure, not as a blank success.
        QCOMPARE(r.ok(), !programa.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMailService)
#include "test_mail_service.moc"
