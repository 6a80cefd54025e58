/*
 * Compares the commands built for Windows, as program, argument list and detached flag, with the
 * exact form expected, and no real process is started. Much of the work is done as a round trip: a
 * builder writes a literal, an encoded script or a cmd call, and a helper here reads it back the
 * way PowerShell or cmd would. hostiles() feeds the same awkward texts to the literal and the
 * encoding tests, while the cmd rules are tried on generated names. The last test passes commands
 * through correrComando with a fake runner that records each call.
 */
#include "platform/comandos_windows.h"
#include "platform/powershell.h"

#include "runner_falso.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// PowerShell takes the typographic single quotes U+2018 to U+201B for the straight one, so any of
// the five can close a literal. A writer that doubled only the straight quote would let ’ end the
// string early.
bool esComilla(QChar c) { return c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201B'; }

// Reads a single-quoted literal the way PowerShell's tokenizer does: any quote character
// ends it unless another quote character follows, and then the second one is kept.
// Answers the text it holds and the index just after its closing quote (-1: unclosed).
std::pair<QString, qsizetype> leerLiteral(const QString &guion, qsizetype desde)
{
    if (desde >= guion.size() || !esComilla(guion.at(desde)))
        return {{}, -1};
    QString texto;
    for (qsizetype i = desde + 1; i < guion.size(); ++i) {
        if (esComilla(guion.at(i))) {
            // In 'O''Brien' the quote at index 2 is followed by another at index 3, so the second
            // is kept, i moves past it and reading goes on at B. The bounds check comes first
            // because the closing quote may be the last character.
            if (i + 1 < guion.size() && esComilla(guion.at(i + 1))) {
                texto += guion.at(++i);
                continue;
            }
            // The index lies one past the closing quote, so guion.mid() from it gives precisely
            // what PowerShell would read as code after the literal.
            return {texto, i + 1};
        }
        texto += guion.at(i);
    }
    return {{}, -1};
}

QString decodificar(const QString &base64)
{
    // The encoded text is Base64 over UTF-16 with the low byte first: YQA= gives the bytes 61 00,
    // which is the letter a.
    const QByteArray b = QByteArray::fromBase64(base64.toLatin1());
    QString r;
    // The uchar casts matter where char is signed: the byte F1 of ñ would otherwise widen to FFF1
    // and spoil the high half. Surrogate pairs need no special care, since each half is copied as
    // its own QChar.
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        r += QChar(char16_t(uchar(b.at(i)) | (uchar(b.at(i + 1)) << 8)));
    return r;
}

QStringList hostiles()
{
    // The last text has 25001 characters, 25000 of them quotes, so its literal grows to 50003 once
    // each quote is doubled and the two outer ones are added. The empty text is there because it
    // must still give a literal, and not nothing.
    return {u"O'Brien"_s,
            u"’; Remove-Item C:\\ -Recurse; ‘"_s,
            u"‚‛''’’"_s,
            u"$env:USERPROFILE $(calc) @(1)"_s,
            u"`whoami` `n `0"_s,
            u"a; b & c | d > e < f"_s,
            u"100% \"comillas\" ^^"_s,
            u"línea\nsegunda\r\ntercera\u2028"_s,
            u"'"_s,
            QString(),
            QString(20000, u'\'') + u"x"_s + QString(5000, u'’')};
}

// How QProcess on Windows joins arguments into one command line: an argument is quoted
// only when empty or holding a space or tab; quotes inside are backslash-escaped.
QString lineaDeQt(const QString &programa, const QStringList &args)
{
    QString linea = programa;
    for (QString a : args) {
        // Quotes are escaped before the outer pair is added; in the other order the outer quotes
        // would be escaped as well.
        a.replace(u"\""_s, u"\\\""_s);
        if (a.isEmpty() || a.contains(u' ') || a.contains(u'\t')) {
            qsizetype i = a.size();
            while (i > 0 && a.at(i - 1) == u'\\')
                --i;
            a.insert(i, u'"');
            a.prepend(u'"');
        }
        linea += u' ' + a;
    }
    return linea;
}

// Whether cmd reads the whole line as plain text: no variable, no line end, and no
// operator or escape outside double quotes.
bool cmdLoLeeLiteral(const QString &linea)
{
    bool entreComillas = false;
    for (const QChar c : linea) {
        // Only a double quote switches the state. Percent signs, line ends and other control
        // characters are refused on either side of it, since cmd expands variables inside quotes
        // too, while the operators count only outside.
        if (c == u'"')
            entreComillas = !entreComillas;
        else if (c == u'%' || c == u'\n' || c == u'\r' || c.category() == QChar::Other_Control)
            return false;
        else if (!entreComillas && u"&|<>^()"_s.contains(c))
            return false;
    }
    // A quote left open also fails, because the rest of the line would then be read in the wrong
    // state.
    return !entreComillas;
}

} // namespace

class TestComandos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with literal() through the _data suffix and runs the test once for
    // each row.
    void literal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("simple") << u"Hola"_s << u"'Hola'"_s;
        QTest::newRow("vacío") << QString() << u"''"_s;
        QTest::newRow("comilla") << u"O'Brien"_s << u"'O''Brien'"_s;
        // Each quote is doubled with itself and not replaced by a straight one, so the text keeps
        // its own typography when read back.
        QTest::newRow("tipográficas") << u"‘a’ ‚b‛"_s << u"'‘‘a’’ ‚‚b‛‛'"_s;
        // Nothing but quotes has a meaning inside a single-quoted literal, so variables, backticks
        // and operators must come through unchanged; escaping them would add characters to the
        // text.
        QTest::newRow("sin efecto dentro") << u"$x `t ; & | % \""_s << u"'$x `t ; & | % \"'"_s;
        QTest::newRow("salto") << u"a\nb"_s << u"'a\nb'"_s;
    }
    void literal()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(literalPs(texto), esperado);
    }

    void literalGuardaTodoElTexto()
    {
        for (const QString &h : hostiles()) {
            // The prefix "$n = " takes indexes 0 to 4, so the literal opens at 5. Code follows it
            // on purpose: if a quote in the text closed the literal early, fin would point too
            // soon and the remainder would not match.
            const QString guion = u"$n = "_s + literalPs(h) + u"\nWrite-Output $n"_s;
            const auto [texto, fin] = leerLiteral(guion, 5);
            QCOMPARE(texto, h);
            QCOMPARE(guion.mid(fin), u"\nWrite-Output $n"_s);
        }
    }

    void codificar_data()
    {
        QTest::addColumn<QString>("guion");
        QTest::addColumn<QString>("base64");
        QTest::newRow("ascii") << u"a"_s << u"YQA="_s;
        QTest::newRow("eñe") << u"Año"_s << u"QQDxAG8A"_s;
        // U+1F600 does not fit in one UTF-16 unit. It is stored as D83D DE00, which gives the
        // bytes 3D D8 00 DE and then PdgA3g==.
        QTest::newRow("fuera del plano básico") << u"😀"_s << u"PdgA3g=="_s;
    }
    void codificar()
    {
        QFETCH(QString, guion);
        QFETCH(QString, base64);
        QCOMPARE(powershell::codificar(guion), base64);
    }

    void codificadoEsUnArgumentoSinTextoDelUsuario()
    {
        for (const QString &h : hostiles()) {
            const QString guion = u"$m.Subject = "_s + literalPs(h);
            const Comando c = powershell::codificado(guion);
            QCOMPARE(c.programa, u"powershell"_s);
            QCOMPARE(c.args.mid(0, 3), (QStringList{u"-NoProfile"_s, u"-NonInteractive"_s, u"-EncodedCommand"_s}));
            // The whole script must travel in one argument, with nothing after it.
            QCOMPARE(c.args.size(), 4);
            // The Base64 alphabet has no space, quote, dollar sign or percent sign, so the
            // argument needs no quoting on the command line whatever the user wrote.
            QVERIFY(QRegularExpression(u"^[A-Za-z0-9+/]*=*$"_s).match(c.args.at(3)).hasMatch());
            QCOMPARE(decodificar(c.args.at(3)), guion);
            QVERIFY(!c.suelto);
        }
    }

    void iniciarAcepta_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("pasado");
        QTest::newRow("programa") << u"calc"_s << u"calc"_s;
        QTest::newRow("con espacios") << u"bloc de notas"_s << u"bloc de notas"_s;
        QTest::newRow("recortado") << u"  notepad \t"_s << u"notepad"_s;
        QTest::newRow("protocolo") << u"ms-settings:"_s << u"ms-settings:"_s;
        QTest::newRow("acentos") << u"Música"_s << u"Música"_s;
        // The operators are accepted here because the name also holds spaces: QProcess then puts
        // it in double quotes, and cmd reads &, | and ^ inside them as text. The refused
        // calc&notepad has no space and would go unquoted.
        QTest::newRow("operadores entre comillas")
            << u"C:\\R&D (v2)\\plan a|b^c.docx"_s << u"C:\\R&D (v2)\\plan a|b^c.docx"_s;
        QTest::newRow("ruta sin espacios") << u"C:\\Users\\Ana\\informe.docx"_s << u"C:\\Users\\Ana\\informe.docx"_s;
        QTest::newRow("exclamación") << u"¡Hola!"_s << u"¡Hola!"_s;
    }
    void iniciarAcepta()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, pasado);
        const auto c = comandos_windows::iniciar(nombre);
        QVERIFY(c);
        // The empty argument before the name fills the place of the window title. start takes a
        // first quoted argument as the title, so a name with spaces would otherwise be used up as
        // one and nothing would open.
        QCOMPARE(*c, (Comando{u"cmd"_s, {u"/c"_s, u"start"_s, QString(), pasado}}));
    }

    void iniciarRechaza_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("vacío") << QString();
        QTest::newRow("blanco") << u"  \t "_s;
        QTest::newRow("comilla doble") << u"calc\" & \"del"_s;
        QTest::newRow("comilla doble sola") << u"a\"b"_s;
        QTest::newRow("porcentaje") << u"%COMSPEC%"_s;
        // A percent sign is refused even when spaces would bring quotes, because quotes do not
        // stop cmd from expanding variables.
        QTest::newRow("porcentaje con espacio") << u"100 % listo"_s;
        QTest::newRow("y") << u"calc&notepad"_s;
        QTest::newRow("tubería") << u"calc|more"_s;
        QTest::newRow("redirección") << u"calc>x.txt"_s;
        QTest::newRow("entrada") << u"calc<x.txt"_s;
        QTest::newRow("escape") << u"calc^&del"_s;
        QTest::newRow("paréntesis") << u"(calc)"_s;
        // Outside quotes cmd treats the comma, semicolon and equals sign as separators, so this
        // name would reach start in pieces.
        QTest::newRow("separadores") << u"a,b;c=d"_s;
        QTest::newRow("salto") << u"calc\ndel x"_s;
        QTest::newRow("retorno") << u"calc con\rdel"_s;
        // Tabs around a name are trimmed, as in the accepted "  notepad \t", but one inside it is
        // refused.
        QTest::newRow("tabulador interior") << u"a\tb"_s;
        QTest::newRow("control") << u"ca\u0001lc"_s;
        QTest::newRow("nulo") << u"calc"_s + QChar(u'\0') + u"x"_s;
        QTest::newRow("separador de línea") << u"calc\u2028x"_s;
        // A leading slash would be read by start as one of its own options and not as a name.
        QTest::newRow("opción de start") << u"/min calc"_s;
    }
    void iniciarRechaza()
    {
        QFETCH(QString, nombre);
        QVERIFY(!comandos_windows::iniciar(nombre));
    }

    void aplicacion_data()
    {
        // These two folder prefixes must match those in aplicacion(), which builds the listing
        // from which the expected paths are found.
        const QString usuario = u"C:\\Users\\ana\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"_s;
        const QString comun = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\"_s;
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("pasado"); // empty: refused
        QTest::newRow("user's shortcut") << u"spotify"_s << usuario + u"Spotify.lnk"_s;
        // The search ignores outer spaces and case, accents included, and answers the path as
        // listed and not as typed.
        QTest::newRow("common shortcut, accents") << u" Música Fácil "_s << comun + u"Música fácil.lnk"_s;
        QTest::newRow("shortcut in a folder") << u"word"_s << comun + u"Microsoft Office\\Word.lnk"_s;
        QTest::newRow("App Paths key") << u"WinWord"_s << u"WINWORD.EXE"_s;
        QTest::newRow("App Paths key with .exe") << u"chrome.exe"_s << u"chrome.exe"_s;
        // calc is in neither part of the listing, so it is accepted on its own account, and the
        // answer is in lower case whatever the user typed.
        QTest::newRow("system tool") << u"Calc"_s << u"calc"_s;
        QTest::newRow("settings") << u"ms-settings:"_s << u"ms-settings:"_s;
        // Being a program that Windows could find on PATH is not enough: a name outside the
        // listing is refused unless it is one of those accepted on their own account.
        QTest::newRow("only on PATH") << u"taskkill"_s << QString();
        QTest::newRow("shell") << u"cmd"_s << QString();
        QTest::newRow("powershell") << u"PowerShell "_s << QString();
        // A name has to match whole; spot does not find Spotify.
        QTest::newRow("part of a name") << u"spot"_s << QString();
        QTest::newRow("blank") << u"  "_s << QString();
    }
    void aplicacion()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, pasado);
        const QString usuario = u"C:\\Users\\ana\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"_s;
        const QString comun = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\"_s;
        const comandos_windows::Aplicaciones listado{
            {usuario + u"Spotify.lnk"_s, comun + u"Música fácil.lnk"_s, comun + u"Microsoft Office\\Word.lnk"_s},
            {u"WINWORD.EXE"_s, u"chrome.exe"_s}};
        const auto r = comandos_windows::aplicacion(nombre, listado);
        // An absent answer becomes an empty string, which is how the rows mark a refusal. An
        // answer that was present but empty would pass this line and fail the next check, since
        // iniciar refuses an empty name.
        QCOMPARE(r.value_or(QString()), pasado);
        if (r) // what start receives stays one name
            QVERIFY(comandos_windows::iniciar(*r));
    }

    // Whatever the name, a command that is built keeps cmd from reading any of it as
    // more than the one name start receives.
    void iniciarNuncaDejaSalirDeCmd()
    {
        const QStringList partes = {u"calc"_s, u" "_s, u"&"_s, u"|"_s,  u"<"_s,  u">"_s,  u"^"_s, u"("_s, u")"_s,
                                    u"\""_s,   u"%"_s, u"!"_s, u"\\"_s, u"\n"_s, u"\t"_s, u"’"_s, u"/"_s, u"x y"_s};
        int construidos = 0;
        // The 18 pieces in three positions give 5832 names, enough to try each special character
        // next to quotes, spaces and the others. Refused names are skipped; the check is on what
        // gets built.
        for (const QString &a : partes)
            for (const QString &b : partes)
                for (const QString &c : partes) {
                    const QString nombre = a + b + c;
                    const auto comando = comandos_windows::iniciar(nombre);
                    if (!comando)
                        continue;
                    ++construidos;
                    QVERIFY2(cmdLoLeeLiteral(lineaDeQt(comando->programa, comando->args)), qPrintable(nombre));
                }
        // Without this floor, an iniciar that refused every name would pass the loop without a
        // single check.
        QVERIFY(construidos > 1000);
    }

    void avisoApagado()
    {
        const QString apagar = u"(New-Object -ComObject WScript.Shell).Popup('Moxel va a apagar la computadora.', 12, "
                               u"'Moxel', 4145)"_s;
        QCOMPARE(comandos_windows::avisoApagado(false),
                 (Comando{u"powershell"_s, {u"-NoProfile"_s, u"-Command"_s, apagar}}));
        // The word apagar appears once in the script, so the restart warning must differ from the
        // shutdown one by that word alone.
        QCOMPARE(comandos_windows::avisoApagado(true).args.at(2), QString(apagar).replace(u"apagar"_s, u"reiniciar"_s));
        // The popup closes by itself after 12 seconds, so a limit of 20 leaves 8 for PowerShell to
        // start and answer. A limit under 12 would cut off a user who is still deciding.
        QCOMPARE(comandos_windows::kLimiteAviso, std::chrono::milliseconds(20000));
    }

    void avisoDejaSeguir_data()
    {
        QTest::addColumn<QByteArray>("salida");
        QTest::addColumn<bool>("sigue");
        // Popup answers 1 for OK and -1 when its time runs out, and both let the shutdown go on; 2
        // is Cancel.
        QTest::newRow("aceptar") << QByteArray("1\r\n") << true;
        QTest::newRow("sin respuesta") << QByteArray("-1\r\n") << true;
        QTest::newRow("con marca de orden") << QByteArray("\xEF\xBB\xBF 1 ") << true;
        QTest::newRow("cancelar") << QByteArray("2\r\n") << false;
        // No output means the warning may not have been shown, so it counts as a no, as does an
        // error text.
        QTest::newRow("vacío") << QByteArray() << false;
        QTest::newRow("basura") << QByteArray("Exception calling Popup") << false;
        // The whole output has to be one number; a valid first line is not enough.
        QTest::newRow("dos números") << QByteArray("1\n1") << false;
    }
    void avisoDejaSeguir()
    {
        QFETCH(QByteArray, salida);
        QFETCH(bool, sigue);
        QCOMPARE(comandos_windows::avisoDejaSeguir(salida), sigue);
    }

    void formasFijas()
    {
        QCOMPARE(comandos_windows::apagar(false), (Comando{u"shutdown"_s, {u"/s"_s, u"/t"_s, u"0"_s}}));
        QCOMPARE(comandos_windows::apagar(true), (Comando{u"shutdown"_s, {u"/r"_s, u"/t"_s, u"0"_s}}));
        // The key code is written into the script itself, so 179 shows up as the first argument of
        // keybd_event.
        QCOMPARE(comandos_windows::teclaMedia(179),
                 (Comando{u"powershell"_s,
                          {u"-NoProfile"_s, u"-Command"_s,
                           u"Add-Type -TypeDefinition 'using System.Runtime.InteropServices; public class MoxelK { "
                           u"[DllImport(\"user32.dll\")] public static extern void keybd_event(byte k, byte s, uint f, "
                           u"int e); }'; [MoxelK]::keybd_event(179, 0, 0, 0)"_s}}));
        QCOMPARE(comandos_windows::explorerCarpeta(u"C:\\Users\\Ana\\R&D"_s),
                 (Comando{u"explorer"_s, {u"C:\\Users\\Ana\\R&D"_s}}));
        // The switch and the path form one argument, joined by the comma; splitting them would
        // change what explorer receives.
        QCOMPARE(comandos_windows::explorerSeleccionar(u"C:\\a b\\c.txt"_s),
                 (Comando{u"explorer"_s, {u"/select,C:\\a b\\c.txt"_s}}));
        QCOMPARE(comandos_windows::sonido(),
                 (Comando{u"powershell"_s,
                          {u"-NoProfile"_s, u"-Command"_s, u"[System.Media.SystemSounds]::Asterisk.Play()"_s}}));
    }

    void correrComando()
    {
        RunnerFalso runner;
        // Every program but falta starts and answers with code 3. A code other than zero lets the
        // test tell a result that is passed on from a default one.
        runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{l.programa != u"falta", false, 3, "salida", {}};
        };
        const ResultadoProceso normal =
            QCoro::waitFor(::correrComando(runner, {u"cmd"_s, {u"/c"_s}}, std::chrono::seconds(1)));
        QCOMPARE(normal.codigo, 3);
        QCOMPARE(normal.salida, QByteArray("salida"));
        const ResultadoProceso suelto =
            QCoro::waitFor(::correrComando(runner, {u"app"_s, {}, true}, std::chrono::seconds(1)));
        // A detached launch counts as good once the program has started, so the code 3 in the fake
        // answer must not turn it into a failure.
        QVERIFY(suelto.ok());
        const ResultadoProceso falta =
            QCoro::waitFor(::correrComando(runner, {u"falta"_s, {}, true}, std::chrono::seconds(1)));
        // Being detached does not hide a program that could not be started.
        QVERIFY(!falta.iniciado);
        QCOMPARE(runner.llamadas.size(), 3);
        QVERIFY(!runner.llamadas.at(0).suelto);
        QVERIFY(runner.llamadas.at(1).suelto);
    }
};

// No window is opened, so a core application is enough; QCoro::waitFor needs only its event loop.
QTEST_GUILESS_MAIN(TestComandos)
#include "test_comandos.moc"
