/*
 * Runs PC actions by name with JSON arguments and checks both the answer and the effects. agente()
 * builds a PcActions whose ports are lambdas: they read canned data from the test's members and
 * log what they were asked to do. correr waits for the coroutine and returns its PcResultado. A
 * test therefore fills members, runs an action, then compares the spoken text, the clips and the
 * logs. The last mail test instead takes the ports that puertosDe builds from real services and
 * fakes only what lies beneath them.
 */
#include "agent/opcion_borrar.h"
#include "agent/pc_actions.h"

#include "agent/pc_organizer.h"
#include "mail/correo_web.h"
#include "mail/mail_service.h"
#include "workspace/workspace_service.h"

#include "canal_falso.h"
#include "runner_falso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Files differ in age only by dia, a day of the same month, so a higher number means a more recent
// file.
WsFile archivo(const QString &ruta, bool carpeta = false, int dia = 1)
{
    WsFile f;
    f.path = ruta;
    f.isDir = carpeta;
    f.modified = QDateTime(QDate(2026, 12, dia), QTime(9, 0));
    return f;
}

// Wraps a ready list as a task. The list is taken by value, so it lives in the coroutine's frame
// and a caller may pass a temporary or a local.
QCoro::Task<QList<WsFile>> lista(QList<WsFile> l) { co_return l; }

// Whether the command failed by throwing, as the link sees it.
QCoro::Task<bool> lanza(PcActions &a, QString accion, QJsonObject args)
{
    // An exception from ejecutar reaches its caller at the co_await, so the catch must sit in a
    // coroutine. A failure returned as a PcResultado is not an exception and gives false.
    try {
        co_await a.ejecutar(accion, args);
    } catch (const std::exception &) {
        co_return true;
    }
    co_return false;
}

} // namespace

// The agent's answers and what it does on the PC, with every port faked.
class TestPcActions : public QObject
{
    Q_OBJECT

    RunnerFalso _runner;
    // What the two searches draw from: _workspace is filtered by name, _maquina only by the
    // caller's predicate.
    QList<WsFile> _workspace, _maquina;
    // _abiertas is a log of opened paths; _carpetas is input, the folders that are to exist.
    QStringList _abiertas, _carpetas;
    QList<QUrl> _urls;
    QList<std::pair<QString, QVariantMap>> _canal;
    // Empty means the channel could not do it, which is a different answer from a stored false.
    std::optional<QVariant> _respuestaCanal;
    // Read only while _hayAudio is true, so resetting that flag in init is enough to hide an old
    // value.
    QVariantMap _audio;
    bool _hayAudio = false;
    QList<std::pair<QList<WsFile>, QString>> _mostrados;
    QStringList _correos;
    // Empty stands for a name with no contact behind it.
    std::optional<QString> _contacto;

    // The lambdas hold this and read the members when called, so a test may change the canned data
    // after building the agent. Ports not set here, such as ajustes, keep their default.
    std::unique_ptr<PcActions> agente(Plataforma plataforma = Plataforma::Windows)
    {
        PuertosPc p;
        p.buscarEnWorkspace = [this](QString q) {
            QList<WsFile> r;
            // A substring match without regard to case: "informe" finds both "Informe.docx" and
            // "informe final.docx". Choosing between them is left to the agent.
            for (const WsFile &f : _workspace)
                if (f.name().contains(q, Qt::CaseInsensitive))
                    r << f;
            return lista(r);
        };
        // The query is ignored, so a test decides the matches by what it puts in _maquina. An
        // empty predicate lets everything through.
        p.buscarTolerante = [this](QString, std::function<bool(const WsFile &)> sirve) {
            QList<WsFile> r;
            for (const WsFile &f : _maquina)
                if (!sirve || sirve(f))
                    r << f;
            return lista(r);
        };
        p.abrirRuta = [this](QString ruta) -> QCoro::Task<bool> {
            _abiertas << ruta;
            co_return true;
        };
        p.canal = [this](QString metodo, QVariantMap args) -> QCoro::Task<std::optional<QVariant>> {
            _canal.append({metodo, args});
            // The audio question has its own answer, apart from _respuestaCanal, but it is logged
            // like other calls and counts in _canal.size().
            if (metodo == u"audioEstado")
                co_return _hayAudio ? std::optional<QVariant>(_audio) : std::nullopt;
            // A copy: g++ 12 moves from a member named alone in a lambda's co_return.
            co_return std::optional<QVariant>(_respuestaCanal);
        };
        p.abrirUrl = [this](QUrl u) {
            _urls << u;
            return true;
        };
        p.abrirCorreo = [this](QString asunto, QString, QStringList para) -> QCoro::Task<bool> {
            _correos << asunto + u'|' + para.join(u',');
            co_return true;
        };
        p.buscarContacto = [this](QString) -> QCoro::Task<std::optional<QString>> { co_return _contacto; };
        // Only two variables are defined; a different name reads as unset. Both values are Windows
        // paths, whatever the platform of the agent.
        p.entorno = [](QString v) {
            return v == u"USERPROFILE" ? QStringLiteral("C:\\Users\\ana")
                                       : (v == u"OneDrive" ? QStringLiteral("C:\\Users\\ana\\OneDrive") : QString());
        };
        // An exact string match, so separators and case must be the same as in the path the agent
        // builds.
        p.existeCarpeta = [this](QString ruta) { return _carpetas.contains(ruta); };
        p.runner = &_runner;
        p.plataforma = plataforma;
        // The two lists stand for Start menu shortcuts, given by full path, and registered program
        // names. They are the whole set of installed applications in these tests.
        p.aplicacionesWindows = [] {
            return comandos_windows::Aplicaciones{
                {QStringLiteral("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Spotify.lnk")},
                {QStringLiteral("WINWORD.EXE")}};
        };
        // The ports are moved into the agent, so they all have to be filled in before this point.
        auto a = std::make_unique<PcActions>(std::move(p));
        connect(a.get(), &PcActions::resultadosEncontrados, this, [this](const QList<WsFile> &f, const QString &q) {
            _mostrados.append({f, q});
        });
        return a;
    }
    // Blocks in an event loop until the coroutine ends, which lets tests read the logs right after
    // the call.
    PcResultado correr(PcActions &a, const QString &accion, const QJsonObject &args = {})
    {
        return QCoro::waitFor(a.ejecutar(accion, args));
    }

private Q_SLOTS:
    void init()
    {
        // A whole new runner rather than a cleared log: this also drops the responder a previous
        // test installed.
        _runner = RunnerFalso();
        _workspace.clear();
        _maquina.clear();
        _abiertas.clear();
        _carpetas.clear();
        _urls.clear();
        _canal.clear();
        _respuestaCanal.reset();
        _hayAudio = false;
        _mostrados.clear();
        _correos.clear();
        _contacto.reset();
    }

    // Calls that must end without effect. "No pude hacerlo." answers an unknown action or a
    // refused address, "No entendí." arguments that are missing or unusable, and an empty voice
    // with ok means there was nothing to do.
    void despacho_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("voz");
        // Action names are compared exactly: "Abrir" is not "abrir", although q itself is matched
        // without regard to case in other tests.
        QTest::newRow("other case") << "Abrir" << QJsonObject{{"q", "x"}} << false << "No pude hacerlo.";
        QTest::newRow("unknown") << "volar" << QJsonObject{} << false << "No pude hacerlo.";
        QTest::newRow("whatsapp") << "whatsapp" << QJsonObject{{"para", "Ana"}, {"texto", 3}} << false
                                  << "No pude hacerlo.";
        QTest::newRow("search without q") << "buscar_archivo" << QJsonObject{} << false << "No entendí.";
        QTest::newRow("open null q") << "abrir" << QJsonObject{{"q", QJsonValue::Null}} << false << "No entendí.";
        // Length alone is enough for a refusal: 501 characters are answered just like a missing q,
        // before anything is searched.
        QTest::newRow("search, 501 characters")
            << "buscar_archivo" << QJsonObject{{"q", QString(501, u'a')}} << false << "No entendí.";
        QTest::newRow("open, 100 000 characters")
            << "abrir" << QJsonObject{{"q", QString(100000, u'(')}} << false << "No entendí.";
        QTest::newRow("screen without name") << "abrir_pantalla" << QJsonObject{{"pantalla", ""}} << true << "";
        // Neither 1 nor "x" is an object, so no option is left and the answer is the same as for
        // the empty list.
        QTest::newRow("delete, no maps") << "elegir_borrar" << QJsonObject{{"opciones", QJsonArray{1, "x"}}} << true
                                         << "";
        QTest::newRow("delete, empty") << "elegir_borrar" << QJsonObject{{"opciones", QJsonArray{}}} << true << "";
        QTest::newRow("power unknown") << "sistema" << QJsonObject{{"que", "hibernar"}} << false << "No entendí.";
        QTest::newRow("media unknown") << "musica" << QJsonObject{{"que", "shuffle"}} << false << "No entendí.";
        QTest::newRow("url without scheme")
            << "abrir_url" << QJsonObject{{"url", "youtube.com"}} << false << "No pude hacerlo.";
    }
    void despacho()
    {
        QFETCH(QString, accion);
        QFETCH(QJsonObject, args);
        QFETCH(bool, ok);
        QFETCH(QString, voz);
        // The owner stays in a local because the reference below owns nothing; dereferencing
        // agente() directly would leave it dangling.
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        int pantallas = 0;
        connect(&a, &PcActions::pantallaPedida, this, [&] { ++pantallas; });
        const PcResultado r = correr(a, accion, args);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.voz, voz);
        QCOMPARE(r.error, ok ? QString() : voz); // ok never carries an error; a failure repeats voz
        // Matters most for the screen without a name: the call succeeds, yet no signal may ask for
        // a screen.
        QCOMPARE(pantallas, 0);
        QVERIFY(_urls.isEmpty());
    }

    // Only http and https with a host may reach the opener. The other schemes would have the
    // desktop open local files, start programs or connect to other machines.
    void abrirUrlSoloWeb_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << "https://www.youtube.com/watch?v=1" << true;
        // QUrl lowercases the scheme when it parses, so capitals make no difference.
        QTest::newRow("http, capitals") << "HTTP://example.com/" << true;
        QTest::newRow("key file") << "file:///home/ana/.config/Moxel/llave-vinculo" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("share") << "smb://servidor/c$" << false;
        QTest::newRow("remote shell") << "ssh://root@servidor" << false;
        QTest::newRow("game launcher") << "steam://run/440" << false;
        QTest::newRow("settings page") << "ms-settings:" << false;
        QTest::newRow("mail with attachment") << "mailto:a@b.co?attach=/etc/passwd" << false;
        // Three slashes leave the host empty and turn the rest into a path, so the scheme passes
        // but the address is still refused.
        QTest::newRow("web without host") << "https:///etc/passwd" << false;
    }
    void abrirUrlSoloWeb()
    {
        QFETCH(QString, url);
        QFETCH(bool, abre);
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        // ignoreMessage also fails the test if the warning never comes, so it doubles as a check.
        // Rows that begin with http are not refused for their scheme, so none is expected for
        // them.
        if (!url.startsWith(u"http", Qt::CaseInsensitive))
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^PC abrir_url: esquema no permitido")));
        const PcResultado r = correr(a, QStringLiteral("abrir_url"), {{"url", url}});
        QCOMPARE(r.voz, abre ? QStringLiteral("¡Hecho!") : QStringLiteral("No pude hacerlo."));
        QCOMPARE(_urls.size(), abre ? 1 : 0);
    }

    // The address of a web service can be replaced in the settings, and the replacement goes
    // through the same scheme check as abrir_url. The ports are built by hand because agente()
    // sets no settings.
    void servicioWebConDireccionAjena()
    {
        QTemporaryDir dir;
        QSettings ajustes(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        ajustes.setValue("web/youtube", "file:///etc/passwd");
        PuertosPc p;
        QList<QUrl> urls;
        p.abrirUrl = [&urls](QUrl u) {
            urls << u;
            return true;
        };
        p.ajustes = &ajustes;
        PcActions a(std::move(p));
        // The whole message is compared: it names the scheme and leaves out the rest of the
        // address.
        QTest::ignoreMessage(QtWarningMsg, "PC abrir_url: esquema no permitido file");
        QCOMPARE(correr(a, QStringLiteral("abrir"), {{"q", "YouTube"}}).voz, QStringLiteral("No pude hacerlo."));
        // Changed after the agent was built, and the next call already uses it: the setting is
        // read on each request, not kept from construction.
        ajustes.setValue("web/youtube", "https://youtube.example/");
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "YouTube"}}).ok);
        // One entry after two calls: the refused address never got as far as the port.
        QCOMPARE(urls, QList<QUrl>{QUrl(QStringLiteral("https://youtube.example/"))});
    }

    void borrarConOpcionesQueNoSonLista()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        // A list with useless elements is tolerated, but a value that is no list at all makes the
        // action throw.
        QVERIFY(QCoro::waitFor(lanza(a, QStringLiteral("elegir_borrar"), {{"opciones", "x"}})));
        QList<QVariantMap> vistas;
        QString titulo;
        connect(&a, &PcActions::borrarPedido, this, [&](const QString &t, const QList<QVariantMap> &o) {
            vistas = o;
            titulo = t;
        });
        // The 3 is no object and is dropped, so two elements reach the signal as one option.
        const QJsonArray opciones{QJsonObject{{"id", "7"}, {"dom", "fin"}}, 3};
        QCOMPARE(correr(a, QStringLiteral("elegir_borrar"), {{"titulo", "¿Cuál borro?"}, {"opciones", opciones}}),
                 PcResultado::silencio());
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(titulo, QStringLiteral("¿Cuál borro?"));
        // What the panel will show of each option.
        const OpcionBorrar o = OpcionBorrar::fromJson(QJsonObject::fromVariantMap(vistas[0]));
        QCOMPARE(o, (OpcionBorrar{QStringLiteral("7"), QStringLiteral("fin"), QString(), QString()}));
        // Fields are read leniently: the number 12 becomes the text "12", and a null or absent
        // field becomes an empty string.
        QCOMPARE(OpcionBorrar::fromJson({{"id", 12}, {"label", QJsonValue::Null}, {"cuando", "mañana"}}),
                 (OpcionBorrar{QStringLiteral("12"), QString(), QString(), QStringLiteral("mañana")}));
    }

    void buscarArchivos()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        _workspace = {archivo(QStringLiteral("/ws/informe.docx"))};
        PcResultado r = correr(a, QStringLiteral("buscar_archivo"), {{"q", "informe"}});
        // The count appears twice: in the text to be spoken and as the clip "#1", between the two
        // recorded words.
        QCOMPARE(r,
                 PcResultado::listo(QStringLiteral("Encontré 1 archivos."),
                                    {QStringLiteral("encontre"), QStringLiteral("#1"), QStringLiteral("archivos")}));
        QCOMPARE(_mostrados.size(), 1);
        _workspace.clear();
        r = correr(a, QStringLiteral("buscar_archivo"), {{"q", "nada"}});
        // A search without matches is still a success. The same outcome for "abrir" is a failure,
        // with the same words and clip.
        QCOMPARE(r, PcResultado::listo(QStringLiteral("No encontré nada."), {QStringLiteral("no_encontre_nada")}));
        // With nothing in the workspace the wider search supplies the files, here two, so the
        // number clip becomes "#2".
        _maquina = {archivo(QStringLiteral("C:\\a\\x.txt")), archivo(QStringLiteral("C:\\b\\x.txt"))};
        QCOMPARE(correr(a, QStringLiteral("buscar_archivo"), {{"q", "x"}}).clips.value(1), QStringLiteral("#2"));
    }

    void abrirCarpetasConocidas()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        // Music exists only under OneDrive, so the profile folder must be tried and given up first
        // or the OneDrive one preferred; either way the existing one is opened.
        _carpetas = {QStringLiteral("C:\\Users\\ana\\Downloads"), QStringLiteral("C:\\Users\\ana\\OneDrive\\Music")};
        // A known folder name wins even though the request says it wants a file.
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "Descargas"}, {"tipo", "archivo"}}).ok);
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "Música"}}).ok);
        QCOMPARE(_abiertas,
                 (QStringList{QStringLiteral("C:\\Users\\ana\\Downloads"),
                              QStringLiteral("C:\\Users\\ana\\OneDrive\\Music")}));
        // Folders go through the abrirRuta port; no process is started for them.
        QVERIFY(_runner.llamadas.isEmpty());
    }

    void abrirServiciosWeb()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        const PcResultado r = correr(a, QStringLiteral("abrir"), {{"q", "YouTube"}});
        // The text names the service while the clip is a generic one, so the two differ on purpose
        // of the expected value, not by mistake.
        QCOMPARE(r, PcResultado::listo(QStringLiteral("YouTube"), {QStringLiteral("hecho")}));
        QCOMPARE(_urls.value(0).host(), QStringLiteral("www.youtube.com"));
        // A folder was asked for: the web table is skipped and folders are searched.
        _maquina = {archivo(QStringLiteral("C:\\x\\drive"), true), archivo(QStringLiteral("C:\\x\\drive.txt"))};
        // The predicate must reject drive.txt. That leaves a single candidate, which is opened at
        // once instead of being offered in a list.
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "drive"}, {"tipo", "carpeta"}}).ok);
        QCOMPARE(_abiertas, QStringList{QStringLiteral("C:\\x\\drive")});
        // Still the one address from the first request: asking for a folder added none.
        QCOMPARE(_urls.size(), 1);
    }

    void abrirAplicacionConAlias()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        // Exit code 0 only if one argument is exactly "calc"; a try with "calculadora" would fail
        // and show up as an extra call.
        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{true, false, l.args.contains(QStringLiteral("calc")) ? 0 : 1, {}, {}};
        };
        // "calculadora" is no application Windows lists: only its alias is handed to start.
        QCOMPARE(correr(a, QStringLiteral("abrir"), {{"q", "calculadora"}}).voz, QStringLiteral("Listo."));
        QCOMPARE(_runner.llamadas.size(), 1);
        QCOMPARE(_runner.llamadas[0].programa, QStringLiteral("cmd"));
        // As start takes a first quoted argument as the window title, an empty one is passed
        // before the program.
        QCOMPARE(_runner.llamadas[0].args, (QStringList{"/c", "start", "", "calc"}));
    }

    void abrirAplicacionEnWindows_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("pasado"); // empty: nothing started
        // The name matches the shortcut's file name without ".lnk", but what is handed to start is
        // its full path.
        QTest::newRow("shortcut") << "spotify"
                                  << "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Spotify.lnk";
        QTest::newRow("App Paths") << "Winword"
                                   << "WINWORD.EXE";
        // taskkill is a real Windows command, yet it is not among the listed applications, so it
        // must not start. Being found on PATH is not enough.
        QTest::newRow("only on PATH") << "taskkill"
                                      << "";
        // Spaces and capitals do not get the shell past that same rule.
        QTest::newRow("shell") << " CMD "
                               << "";
    }
    void abrirAplicacionEnWindows()
    {
        QFETCH(QString, q);
        QFETCH(QString, pasado);
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        const PcResultado r = correr(a, QStringLiteral("abrir"), {{"q", q}});
        // The file searches are empty here, so a name that is no application ends as not found.
        QCOMPARE(r.voz, pasado.isEmpty() ? QStringLiteral("No encontré nada.") : QStringLiteral("Listo."));
        QCOMPARE(_runner.llamadas.size(), pasado.isEmpty() ? 0 : 1);
        if (!pasado.isEmpty())
            QCOMPARE(_runner.llamadas[0].args, (QStringList{"/c", "start", "", pasado}));
    }

    // A program starts only through a visible desktop entry. The query may match its name,
    // translated name, generic name or Exec program, and the entry's id is what gets launched.
    void abrirAplicacionEnLinux_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("id"); // the desktop entry started; empty: nothing started
        const QString calculadora = QStringLiteral("org.gnome.Calculator");
        QTest::newRow("translated name") << "Calculadora" << calculadora;
        QTest::newRow("name, other case and spaces") << " CALCULATOR " << calculadora;
        QTest::newRow("generic name") << "calculadora de escritorio" << calculadora;
        QTest::newRow("Exec program") << "gnome-calculator" << calculadora;
        // An executable with this name is put in bin below, but no desktop entry mentions it.
        QTest::newRow("only on PATH") << "killall5"
                                      << "";
        QTest::newRow("only on PATH, other case and spaces") << "  KillAll5 "
                                                             << "";
        QTest::newRow("pkexec") << "pkexec"
                                << "";
        QTest::newRow("NoDisplay") << "xkill"
                                   << "";
        // The query equals the Name of gestor.desktop, so only Hidden=true keeps it from starting.
        QTest::newRow("Hidden") << "systemctl"
                                << "";
        // The entry is otherwise valid; its TryExec path does not exist, which marks the program
        // as not installed.
        QTest::newRow("TryExec missing") << "editor"
                                         << "";
    }
    void abrirAplicacionEnLinux()
    {
        QFETCH(QString, q);
        QFETCH(QString, id);
        QTemporaryDir dir;
        // rel may contain folders; they are made first because QFile does not create them. The
        // executable bit is needed for a lookup on PATH to accept the file.
        const auto escribir = [&dir](const QString &rel, const QByteArray &texto, bool ejecutable = false) {
            QDir().mkpath(QFileInfo(dir.filePath(rel)).path());
            QFile f(dir.filePath(rel));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto);
            f.close();
            if (ejecutable)
                f.setPermissions(f.permissions() | QFile::ExeOwner);
        };
        // Fakes only: the runner is fake too, so nothing here ever runs.
        for (const char *programa : {"gtk-launch", "killall5", "xkill", "systemctl", "pkexec", "gnome-calculator"})
            escribir(QStringLiteral("bin/") + QLatin1String(programa), "#!/bin/sh\nexit 1\n", true);
        const QByteArray cabeza = "[Desktop Entry]\nType=Application\n";
        escribir(QStringLiteral("datos/applications/org.gnome.Calculator.desktop"),
                 cabeza
                     + "Name=Calculator\nName[es]=Calculadora\nGenericName[es]=Calculadora de escritorio\n"
                       "Exec=gnome-calculator\n");
        escribir(QStringLiteral("datos/applications/xkill.desktop"),
                 cabeza + "Name=Xkill\nExec=xkill\nNoDisplay=true\n");
        escribir(QStringLiteral("datos/applications/gestor.desktop"),
                 cabeza + "Name=systemctl\nExec=systemctl\nHidden=true\n");
        escribir(QStringLiteral("datos/applications/editor.desktop"),
                 cabeza + "Name=Editor\nTryExec=/no/existe/editor\nExec=editor\n");
        // PATH is narrowed to the fake programs only while the agent is built, so the value is
        // kept to be put back.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8());
        // Points to a folder that does not exist, so the desktop entries of whoever runs the test
        // cannot match.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("vacio")).toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("datos")).toUtf8());
        const auto agenteDePrueba = agente(Plataforma::Linux);
        PcActions &a = *agenteDePrueba;
        // Restored before the action runs, yet the call still names gtk-launch in the temporary
        // folder: the program is located during construction, so building the agent after this
        // line would break the test.
        qputenv("PATH", path);
        const PcResultado r = correr(a, QStringLiteral("abrir"), {{"q", q}});
        QCOMPARE(r.voz, id.isEmpty() ? QStringLiteral("No encontré nada.") : QStringLiteral("Listo."));
        QCOMPARE(_runner.llamadas.size(), id.isEmpty() ? 0 : 1);
        if (!id.isEmpty()) {
            QCOMPARE(_runner.llamadas[0].programa, dir.filePath(QStringLiteral("bin/gtk-launch")));
            QCOMPARE(_runner.llamadas[0].args, QStringList{id});
        }
    }

    void abrirEligeEntreCandidatos()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        // A start that is attempted fails with exit code 1, so the request has to be settled by
        // the files.
        _runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{true, false, 1, {}, {}}; };
        _workspace = {archivo(QStringLiteral("/ws/informe final.docx")), archivo(QStringLiteral("/ws/Informe.docx"))};
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "informe"}}).ok);
        // Both names contain the query, but "Informe" without its extension equals it, so the only
        // exact match is opened without asking.
        QCOMPARE(_abiertas, QStringList{QStringLiteral("/ws/Informe.docx")});

        // Two exact matches this time, so the agent asks. The day 9 file ends up behind the day 2
        // file: depth outranks age.
        _workspace = {archivo(QStringLiteral("/ws/a/b/informe.docx"), false, 9),
                      archivo(QStringLiteral("/ws/otro.txt")), archivo(QStringLiteral("/ws/c/informe.pdf"), false, 2)};
        // Renamed so that the name contains the query without being equal to it. As "otro.txt" it
        // would not pass the workspace filter and the list would have two entries.
        _workspace[1].path = QStringLiteral("/ws/informe viejo.txt");
        const PcResultado r = correr(a, QStringLiteral("abrir"), {{"q", "informe"}});
        QCOMPARE(r,
                 PcResultado::listo(QStringLiteral("Acá tengo varias, elige cuál."), {QStringLiteral("varias_elige")}));
        const QList<WsFile> orden = _mostrados.last().first;
        QCOMPARE(orden[0].path, QStringLiteral("/ws/c/informe.pdf")); // exact, shallower
        QCOMPARE(orden[1].path, QStringLiteral("/ws/a/b/informe.docx")); // exact, deeper
        QCOMPARE(orden[2].path, QStringLiteral("/ws/informe viejo.txt"));

        _workspace.clear();
        QCOMPARE(correr(a, QStringLiteral("abrir"), {{"q", "nada"}}),
                 PcResultado::fallo(QStringLiteral("No encontré nada."), {QStringLiteral("no_encontre_nada")}));
    }

    void bloquearYApagar()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        // Locking and suspending go through the channel: a true answer gives "Listo.", no answer
        // gives "No pude."
        _respuestaCanal = QVariant(true);
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "bloquear"}}).voz, QStringLiteral("Listo."));
        QCOMPARE(_canal.last().second.value("que").toString(), QStringLiteral("bloquear"));
        _respuestaCanal.reset();
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "suspender"}}).voz, QStringLiteral("No pude."));

        // Shutting down asks first, and what PowerShell prints is the reply. "2", even with its
        // line break, ends in "Claro."; the single call is the question, so shutdown was never
        // started.
        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{
                true, false, 0, l.programa == u"powershell" ? QByteArray("2\r\n") : QByteArray(), {}};
        };
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "apagar"}}),
                 PcResultado::listo(QStringLiteral("Claro."), {QStringLiteral("claro")}));
        QCOMPARE(_runner.llamadas.size(), 1);
        // "-1" does not stop the action: shutdown follows as a second process, with /r to restart
        // and /t 0 for no delay.
        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{true, false, 0, l.programa == u"powershell" ? QByteArray("-1") : QByteArray(), {}};
        };
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "reiniciar"}}).voz, QStringLiteral("Listo."));
        QCOMPARE(_runner.llamadas.last().args, (QStringList{"/r", "/t", "0"}));
        // "1" goes ahead too, but now shutdown itself exits with 1190, and that code decides the
        // answer, not the reply.
        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{true, false, l.programa == u"shutdown" ? 1190 : 0, "1", {}};
        };
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "apagar"}}).voz, QStringLiteral("No pude."));
    }

    // Without a confirmation nothing may be shut down: the answer is the one Windows gives for a
    // declined question, and no process is started.
    void apagarEnLinuxPreguntaPrimero()
    {
        const auto agenteLinux = agente(Plataforma::Linux);
        PcActions &sinDialogo = *agenteLinux;
        QCOMPARE(correr(sinDialogo, QStringLiteral("sistema"), {{"que", "apagar"}}).voz, QStringLiteral("Claro."));
        QVERIFY(_runner.llamadas.isEmpty());
    }

    void teclasDeMedios()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        _hayAudio = true;
        // Audio can be queried and reports silence, so play is refused before a key is sent.
        _audio = {{"sonando", false}};
        QCOMPARE(correr(a, QStringLiteral("musica"), {{"que", "play"}}),
                 PcResultado::fallo(QStringLiteral("No hay nada sonando."), {QStringLiteral("nada_sonando")}));
        _respuestaCanal = QVariant(true);
        // A volume key is sent but does not count as a media key, so the flag that play relies on
        // stays false.
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "vol+"}}).ok);
        QVERIFY(!a.teclaMediaEnviada());
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "pausa"}}).ok);
        QVERIFY(a.teclaMediaEnviada());
        _canal.clear();
        // The audio state still says silence, which refused play at the start. The pause sent in
        // between makes the difference: play now skips that question, and the only channel call is
        // the key.
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "play"}}).ok); // no question this time
        QCOMPARE(_canal.size(), 1);
        QCOMPARE(_canal[0].second.value("key").toInt(), 179);

        // The channel cannot: PowerShell sends the key.
        _respuestaCanal.reset();
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "next"}}).ok);
        QCOMPARE(_runner.llamadas.last().programa, QStringLiteral("powershell"));
        // Only the end of the script is compared: the key for "next", 176, must be the last thing
        // it does.
        QVERIFY(_runner.llamadas.last().args.last().endsWith(QStringLiteral("keybd_event(176, 0, 0, 0)")));
    }

    void correo()
    {
        const auto agenteDePrueba = agente();
        PcActions &a = *agenteDePrueba;
        // Stays set for the first three mails, so the test shows when the contact lookup is used
        // and when it is not.
        _contacto = QStringLiteral("ana.perez@example.com");
        QCOMPARE(correr(a, QStringLiteral("correo"), {{"para", "ana"}, {"asunto", "Hola"}}),
                 PcResultado::listo(QStringLiteral("Listo. Revisa, por favor."),
                                    {QStringLiteral("listo"), QStringLiteral("revisa_por_favor")}));
        // An empty recipient is no error: the mail opens with nobody in it, logged as "Sin|".
        QVERIFY(correr(a, QStringLiteral("correo"), {{"para", ""}, {"asunto", "Sin"}}).ok);
        // A text that is already an address is used as it stands; a lookup would have replaced it
        // with the contact's.
        QVERIFY(correr(a, QStringLiteral("correo"), {{"para", "b@x.co"}, {"asunto", "Dir"}}).ok);
        QCOMPARE(_correos, (QStringList{"Hola|ana.perez@example.com", "Sin|", "Dir|b@x.co"}));
        _contacto.reset();
        // A name without a contact throws instead of returning a failed result, so no mail opens
        // with the wrong recipient.
        QVERIFY(QCoro::waitFor(lanza(a, QStringLiteral("correo"), {{"para", "ana"}})));
    }
    // On Linux, with the system's mail program chosen, "correo" takes the desktop's mail
    // program through xdg-email, as a file sent by mail does; a web service stays a web page.
    void correoEnLinuxPorXdgEmail_data()
    {
        QTest::addColumn<bool>("web");
        // The exit code the fake runner gives for xdg-email. In the gmail row it has no effect,
        // because no process is started.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("abierto");
        QTest::newRow("programa del sistema") << false << 0 << true;
        QTest::newRow("sin programa de correo") << false << 3 << false;
        QTest::newRow("gmail") << true << 0 << true;
    }
    void correoEnLinuxPorXdgEmail()
    {
        QFETCH(bool, web);
        QFETCH(int, codigo);
        QFETCH(bool, abierto);
        QTemporaryDir dir;
        // An empty file is enough: it only has to be found and be executable, since the fake
        // runner never runs it.
        QFile xdg(dir.filePath(u"xdg-email"_s));
        QVERIFY(xdg.open(QIODevice::WriteOnly));
        xdg.close();
        xdg.setPermissions(xdg.permissions() | QFile::ExeOwner | QFile::ExeUser);
        QSettings prefs(dir.filePath(u"p.ini"_s), QSettings::IniFormat);
        CanalFalso canal;
        RunnerFalso runner;
        runner.responder = [codigo](const RunnerFalso::Llamada &) {
            return ResultadoProceso{true, false, codigo, {}, {}};
        };
        WorkspaceService ws(&prefs, canal, runner);
        QList<QUrl> abiertas;
        // Takes the place of the browser: the address is collected, and true reports it as opened.
        CorreoWeb correo(nullptr, [&abiertas](const QUrl &u) {
            abiertas << u;
            return true;
        });
        // Without this choice the system's mail program stays selected, which is the xdg-email
        // case.
        if (web)
            correo.elegir(ProveedorCorreo::Gmail);
        // The temporary folder is handed over for the program lookup, so the result does not
        // depend on an xdg-email installed on the machine.
        MailService mail(runner, Plataforma::Linux, {{}, {dir.path()}});
        PcOrganizer organizador;
        // The ports work on these services, so the services are declared first and outlive them.
        const PuertosPc p = PcActions::puertosDe(ws, correo, mail, organizador, nullptr);
        // Quotes and an ñ in the body show that the text travels as one argument, with no shell to
        // escape it for.
        const bool r = QCoro::waitFor(p.abrirCorreo(u"Hola"_s, u"Nos vemos \"mañana\"."_s, {u"ana@x.cl"_s}));
        QCOMPARE(r, abierto);
        QCOMPARE(abiertas.size(), web ? 1 : 0);
        QCOMPARE(runner.llamadas.size(), web ? 0 : 1);
        // Success follows the exit code, but the arguments must be right in the failing row too:
        // options first, the recipient last.
        if (!web)
            QCOMPARE(runner.llamadas.at(0).args,
                     (QStringList{u"--utf8"_s, u"--subject"_s, u"Hola"_s, u"--body"_s, u"Nos vemos \"mañana\"."_s,
                                  u"ana@x.cl"_s}));
    }
};

// Runs on a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestPcActions)
#include "test_pc_actions.moc"
