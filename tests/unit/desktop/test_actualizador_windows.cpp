/*
 * Drives the self-updater from end to end against a fake service, clock and program runner, so
 * nothing real is installed and no test waits out a real time limit. A typical test fills a
 * Banco's Publicado with the answers to serve, starts a check, and then reads the text it gave,
 * the requests received, the programs launched and the exit codes. Checks are coroutines that
 * progress with the Qt event loop, while time limits, the delay before quitting and the schedule
 * move only through reloj.avanzar. Tests therefore wait for a check to reach a known point before
 * they advance the clock.
 */
#include "desktop/actualizador_windows.h"
#include "link/moxel_http.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"
#include "servidor_falso.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// Makes the enum known to Qt's metatype system, which addColumn and QFETCH use to carry it in
// instalaVerificada.
Q_DECLARE_METATYPE(Plataforma)

namespace {

// 24 bytes repeated 400 times, so a body of 9600 bytes.
const QByteArray kInstalador = QByteArray("MZ instalador de prueba ").repeated(400);
// Variables of one file are initialised from top to bottom, so this must stay below kInstalador,
// whose bytes it hashes. toHex gives 64 lower-case digits; the upper-case variant is made where it
// is tested.
const QString kDigesto = QString::fromLatin1(QCryptographicHash::hash(kInstalador, QCryptographicHash::Sha256).toHex());

// A published build: what the fake service answers for the manifest and the installer.
struct Publicado
{
    int statusManifiesto = 200;
    QByteArray manifiesto;
    int statusInstalador = 200;
    // Matches kDigesto by default. Changing it without publishing another digest is how a damaged
    // download is simulated.
    QByteArray instalador = kInstalador;
    bool retenerInstalador = false; // the answer never comes
    bool cortarInstalador = false; // the body never ends
    QByteArray redireccion; // when set, the installer's address answers 302 to it
};

QByteArray manifiesto(const QString &version, const QString &url, const QString &digesto)
{
    return QJsonDocument(QJsonObject{{u"version"_s, version}, {u"url"_s, url}, {u"sha256"_s, digesto}}).toJson();
}

// Keeps the outcome of a check that may finish only after the clock moves.
struct Revision
{
    bool lista = false;
    // Empty both before the check ends and when it ends with nothing to say, so lista has to be
    // read first.
    std::optional<QString> texto;
};

// The shared pointer is copied into the coroutine, so the result still has somewhere to go if the
// test that began the check has already returned. The updater is held by reference and must
// outlive the check. The text is stored before lista is raised, so whoever sees lista true reads a
// final text.
QCoro::Task<> revisar(ActualizadorWindows &a, bool manual, std::shared_ptr<Revision> r)
{
    r->texto = co_await a.revisar(manual);
    r->lista = true;
}

// What the user would read; "(nada)" for a silent check.
QString leido(const std::optional<QString> &texto) { return texto.value_or(u"(nada)"_s); }

// The updater with everything around it faked: service, clock, programs and exit.
class Banco
{
public:
    explicit Banco(Plataforma plataforma = Plataforma::Windows) : actualizador(&prefs, runner, reloj, plataforma)
    {
        // The service address reaches the updater through moxel_http, not its constructor, so it
        // has to be set before the first check.
        moxel_http::configurar({servidor.base(), {}});
        actualizador.carpeta = [this] { return entorno.ruta(); };
        actualizador.salir = [this](int codigo) { salidas << codigo; };
        // Reads publicado at each request, so a test can change what is published after building
        // the Banco or between two checks.
        servidor.responder = [this](const ServidorFalso::Pedido &p) {
            if (p.ruta.startsWith("/descargas/workspace-"))
                return ServidorFalso::Guion{publicado.statusManifiesto, publicado.manifiesto};
            // Must come before the next branch, which matches the same prefix and would serve the
            // file directly. The redirected request asks for /espejo/, so it falls through to that
            // branch and gets the installer.
            if (p.ruta.startsWith("/descargas/MoxelWorkspace-Setup-") && !publicado.redireccion.isEmpty())
                return ServidorFalso::Guion{302, {}, false, false, publicado.redireccion};
            if (p.ruta.startsWith("/descargas/MoxelWorkspace-Setup-") || p.ruta.startsWith("/espejo/"))
                return ServidorFalso::Guion{publicado.statusInstalador, publicado.instalador,
                                            publicado.retenerInstalador, publicado.cortarInstalador};
            return ServidorFalso::Guion{404, "{}"};
        };
    }

    [[nodiscard]] QString url(const QString &archivo) const { return servidor.base() + u"/descargas/"_s + archivo; }
    // Builds the address from this Banco's own service, because the updater refuses another host.
    // Version 1.0.4 becomes /descargas/MoxelWorkspace-Setup-1.0.4.exe; the name ends in .exe
    // whatever the platform, so the Linux case writes its own manifest.
    void publicar(const QString &version, const QString &digesto = kDigesto)
    {
        publicado.manifiesto = manifiesto(version, url(u"MoxelWorkspace-Setup-"_s + version + u".exe"_s), digesto);
    }

    std::shared_ptr<Revision> empezar(bool manual)
    {
        auto r = std::make_shared<Revision>();
        // A QCoro task starts running at once and goes on after its handle is destroyed, so
        // dropping it here does not stop the check. The caller follows it through r.
        [[maybe_unused]] auto tarea = revisar(actualizador, manual, r);
        return r;
    }
    // A check that ends without installing anything.
    std::optional<QString> revisarYa(bool manual)
    {
        auto r = empezar(manual);
        // QTRY_VERIFY leaves with a bare return when it times out, which a function returning a
        // value cannot contain; the lambda takes that return. The clock is not moved here, so a
        // check waiting on a time limit would never end this way.
        [&] { QTRY_VERIFY(r->lista); }();
        return r->texto;
    }
    // A check that ends starting the installer: the program quits 2 s later.
    bool instalar(bool manual)
    {
        // Counted from here because one Banco may install several times: after two installs this
        // is 2, and only a third call ends the wait below.
        const qsizetype antes = runner.llamadas.size();
        auto r = empezar(manual);
        // A check that ends without launching anything also stops the wait, instead of using up
        // the whole timeout. The final condition then fails, since no exit follows.
        if (!QTest::qWaitFor([&] { return runner.llamadas.size() > antes || r->lista; }))
            return false;
        const qsizetype salidasAntes = salidas.size();
        // 1999 ms plus 1 ms pins the delay to exactly 2 s: an exit before the last millisecond
        // fails.
        reloj.avanzar(1999ms);
        if (salidas.size() != salidasAntes)
            return false;
        reloj.avanzar(1ms);
        // Read straight after the clock moves, with no event loop in between, so that last
        // millisecond must leave the check over, without text, and exactly one new exit with code
        // 0.
        return r->lista && !r->texto && salidas.size() == salidasAntes + 1 && salidas.last() == 0;
    }
    [[nodiscard]] int intentos(const QString &version)
    {
        // Each version has its own key, and one that was never tried reads as 0.
        return prefs.value(u"actualizador_intentos_"_s + version, 0).toInt();
    }

    // The order of these members matters. prefs takes its path from entorno, and actualizador,
    // built last from prefs, runner and reloj, is destroyed first, before the objects it was
    // given.
    EntornoPrueba entorno;
    ServidorFalso servidor;
    QSettings prefs{entorno.ruta(u"p.ini"_s), QSettings::IniFormat};
    RunnerFalso runner;
    RelojFalso reloj;
    Publicado publicado;
    QList<int> salidas;
    ActualizadorWindows actualizador;
};

} // namespace

// The self-updater: when a build counts as newer, what a published manifest leads to,
// how often it runs on its own, and one check at a time.
class TestActualizadorWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is compared with 1.0.3. As text "1.0.10" would sort before "1.0.3", so the first
    // row fails if the parts are not compared as numbers.
    void esMayor_data()
    {
        QTest::addColumn<QString>("publicada");
        QTest::addColumn<bool>("mayor");
        QTest::newRow("patch 10 compares as a number") << "1.0.10" << true;
        QTest::newRow("next patch") << "1.0.4" << true;
        QTest::newRow("next major") << "2.0.0" << true;
        QTest::newRow("same") << "1.0.3" << false;
        QTest::newRow("older") << "0.9.9" << false;
        QTest::newRow("older patch, newer minor wins") << "1.1.0" << true;
        // Anything but three numeric parts is never newer, even where the number looks higher, as
        // 1.1 does next to 1.0.3.
        QTest::newRow("two parts") << "1.1" << false;
        QTest::newRow("four parts") << "1.0.4.1" << false;
        QTest::newRow("letter patch") << "1.0.x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void esMayor()
    {
        QFETCH(QString, publicada);
        QFETCH(bool, mayor);
        // The base version is written out instead of taken from versionActual(), so the rows hold
        // whatever version is being built.
        QCOMPARE(ActualizadorWindows::esMayorQue(publicada, u"1.0.3"_s), mayor);
    }
    void versionActualNoEsMayor()
    {
        QVERIFY(!ActualizadorWindows::_esMayor(ActualizadorWindows::versionActual()));
        // The three-part rule holds for the installed version too: against "1.0" nothing counts as
        // newer.
        QVERIFY(!ActualizadorWindows::esMayorQue(u"1.0.4"_s, u"1.0"_s));
    }

    // None of these rows installs anything. The pedidos column tells how far the check got: 1
    // means it stopped at the manifest, 2 that the installer was requested as well.
    void respuestas_data()
    {
        QTest::addColumn<int>("statusManifiesto");
        QTest::addColumn<QByteArray>("cuerpo"); // "{url}" and "{sha}" stand for the good ones
        QTest::addColumn<int>("statusInstalador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("pedidos");
        const QString ultima = u"Ya tienes la última versión (%1)."_s.arg(ActualizadorWindows::versionActual());
        const QString invalida = u"La actualización publicada no es válida."_s;
        // A valid manifest, for the rows where the download itself fails. 1.0.4 has to be newer
        // than versionActual() for this and the other rows that publish it to get past the version
        // comparison.
        const QByteArray ok = R"({"version":"1.0.4","url":"{url}","sha256":"{sha}"})";
        QTest::newRow("same version") << 200 << QByteArray(R"({"version":"1.0.3","url":"{url}","sha256":"{sha}"})")
                                      << 200 << ultima << 1;
        QTest::newRow("older version") << 200 << QByteArray(R"({"version":"0.9.9","url":"{url}","sha256":"{sha}"})")
                                       << 200 << ultima << 1;
        // Without a version there is nothing newer, so the answer is the up-to-date text and not
        // the invalid one: the version is judged before the address and the digest.
        QTest::newRow("members missing") << 200 << QByteArray("{}") << 200 << ultima << 1;
        QTest::newRow("foreign host")
            << 200 << QByteArray(R"({"version":"1.0.4","url":"https://otro.example/s.exe","sha256":"{sha}"})") << 200
            << invalida << 1;
        // This address begins with the service's own base, so comparing prefixes as text would
        // accept it. The host has to be compared as a whole.
        QTest::newRow("look-alike host")
            << 200 << QByteArray(R"({"version":"1.0.4","url":"{base}.otro.example/s.exe","sha256":"{sha}"})") << 200
            << invalida << 1;
        QTest::newRow("short digest") << 200 << QByteArray(R"({"version":"1.0.4","url":"{url}","sha256":"abc123"})")
                                      << 200 << invalida << 1;
        // The right length is not enough: with 64 letters g, only a check of the characters
        // themselves can refuse it.
        QTest::newRow("64 characters, not hexadecimal")
            << 200 << QByteArray(R"({"version":"1.0.4","url":"{url}","sha256":")" + QByteArray(64, 'g') + "\"}") << 200
            << invalida << 1;
        QTest::newRow("manifest 404") << 404 << QByteArray("{}") << 200 << u"No pude revisar (404)."_s << 1;
        // The words after the last colon are the Qt JSON parser's own error text.
        QTest::newRow("manifest not JSON")
            << 200 << QByteArray("<html>") << 200 << u"No pude revisar: manifiesto ilegible: illegal value"_s << 1;
        QTest::newRow("manifest a list") << 200 << QByteArray("[]") << 200
                                         << u"No pude revisar: el manifiesto no es un objeto JSON"_s << 1;
        QTest::newRow("installer 404") << 200 << ok << 404 << u"No pude descargarla (404)."_s << 2;
        QTest::newRow("installer 500") << 200 << ok << 500 << u"No pude descargarla (500)."_s << 2;
    }
    void respuestas()
    {
        QFETCH(int, statusManifiesto);
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, statusInstalador);
        QFETCH(QString, texto);
        QFETCH(int, pedidos);
        Banco b;
        b.publicado.statusManifiesto = statusManifiesto;
        // The service's address exists only once the Banco does, after the data rows were built,
        // which is why they carry placeholders.
        b.publicado.manifiesto = cuerpo.replace("{url}", b.url(u"MoxelWorkspace-Setup-1.0.4.exe"_s).toUtf8())
                                     .replace("{base}", b.servidor.base().toUtf8())
                                     .replace("{sha}", kDigesto.toUtf8());
        b.publicado.statusInstalador = statusInstalador;
        QCOMPARE(leido(b.revisarYa(true)), texto);
        QCOMPARE(b.servidor.pedidos.size(), pedidos);
        QCOMPARE(b.servidor.pedidos[0].ruta, QByteArray("/descargas/workspace-windows.json"));
        // A check that ends this way leaves no trace: no program, no exit, no file and no attempt
        // counted. A count here would use up one of the two automatic attempts a version gets.
        QVERIFY(b.runner.llamadas.isEmpty());
        QVERIFY(b.salidas.isEmpty());
        QVERIFY(!QFile::exists(b.entorno.ruta(u"MoxelWorkspace-Setup-1.0.4.exe"_s)));
        QCOMPARE(b.intentos(u"1.0.4"_s), 0);
    }

    // A destination may carry a text replacement after a bar, written from>to and applied once the
    // base address is in place. The last row thus becomes the service's own address with https:
    // for http:, and the one before it names localhost for 127.0.0.1.
    void redirecciones_data()
    {
        QTest::addColumn<QString>("destino"); // "{base}": the service, "{otro}": another server
        QTest::addColumn<bool>("instala");
        QTest::newRow("same origin") << "{base}/espejo/s.exe" << true;
        QTest::newRow("relative") << "/espejo/s.exe" << true;
        QTest::newRow("other port") << "{otro}/espejo/s.exe" << false;
        QTest::newRow("other host name") << "{base}/espejo/s.exe|127.0.0.1>localhost" << false;
        QTest::newRow("other scheme") << "{base}/espejo/s.exe|http:>https:" << false;
    }
    void redirecciones()
    {
        QFETCH(QString, destino);
        QFETCH(bool, instala);
        Banco b;
        ServidorFalso otro;
        // The other server offers the genuine installer, so its digest would match. Only the
        // origin check can stop the updater from installing it.
        otro.responder = [](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{200, kInstalador}; };
        b.publicar(u"1.0.4"_s);
        QString url = destino.section(u'|', 0, 0);
        url.replace(u"{base}"_s, b.servidor.base()).replace(u"{otro}"_s, otro.base());
        // Rows without a bar give an empty second section and keep their address as it is.
        if (const QString cambio = destino.section(u'|', 1); !cambio.isEmpty())
            url.replace(cambio.section(u'>', 0, 0), cambio.section(u'>', 1));
        b.publicado.redireccion = url.toUtf8();
        if (instala) {
            // Besides silencing the line, ignoreMessage fails the test if that exact message never
            // appears.
            QTest::ignoreMessage(QtInfoMsg, "actualizador: instalando 1.0.4");
            QVERIFY(b.instalar(true));
            QCOMPARE(b.servidor.pedidos.last().ruta, QByteArray("/espejo/s.exe"));
        } else {
            QVERIFY(leido(b.revisarYa(true)).startsWith(u"No pude revisar: redirección fuera del servicio"_s));
            QVERIFY(b.runner.llamadas.isEmpty());
            QVERIFY(!QFile::exists(b.entorno.ruta(u"MoxelWorkspace-Setup-1.0.4.exe"_s)));
        }
        // Holds for the refused rows as well: the redirect is turned down before the other server
        // is contacted, not after the download.
        QVERIFY(otro.pedidos.isEmpty());
    }

    void instalaVerificada_data()
    {
        QTest::addColumn<Plataforma>("plataforma");
        QTest::addColumn<bool>("mayusculas");
        QTest::newRow("windows") << Plataforma::Windows << false;
        QTest::newRow("digest in upper case") << Plataforma::Windows << true;
        QTest::newRow("linux") << Plataforma::Linux << false;
    }
    void instalaVerificada()
    {
        QFETCH(Plataforma, plataforma);
        QFETCH(bool, mayusculas);
        Banco b(plataforma);
        const bool windows = plataforma == Plataforma::Windows;
        const QString archivo = u"MoxelWorkspace-Setup-1.0.4"_s + (windows ? u".exe"_s : u".deb"_s);
        // The digest may be announced in either case, although the one computed from the download
        // has to equal it.
        b.publicado.manifiesto = manifiesto(u"1.0.4"_s, b.url(archivo), mayusculas ? kDigesto.toUpper() : kDigesto);
        QTest::ignoreMessage(QtInfoMsg, "actualizador: instalando 1.0.4");
        QVERIFY(b.instalar(true));

        const QString ruta = b.entorno.ruta(archivo);
        QCOMPARE(b.servidor.pedidos[0].ruta,
                 windows ? QByteArray("/descargas/workspace-windows.json")
                         : QByteArray("/descargas/workspace-linux.json"));
        QCOMPARE(b.servidor.pedidos[1].ruta, "/descargas/" + archivo.toUtf8());
        // The download carries no link token: it is a plain file.
        QVERIFY(!b.servidor.pedidos[1].cabeceras.contains("authorization"));
        QFile descargado(ruta);
        QVERIFY(descargado.open(QIODevice::ReadOnly));
        QCOMPARE(descargado.readAll(), kInstalador);
        QCOMPARE(b.runner.llamadas.size(), 1);
        const RunnerFalso::Llamada &l = b.runner.llamadas[0];
        QVERIFY(l.suelto);
        if (windows) {
            QCOMPARE(l.programa, QDir::toNativeSeparators(ruta));
            QCOMPARE(l.args, (QStringList{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/CLOSEAPPLICATIONS"}));
        } else {
            // apt-get takes an argument with a slash in it as a local package file, so the full
            // path is passed and not the bare name.
            QCOMPARE(l.programa, u"pkexec"_s);
            QCOMPARE(l.args, (QStringList{"apt-get", "install", "-y", ruta}));
        }
        QCOMPARE(b.intentos(u"1.0.4"_s), 1);
        // Written through to the file before the installer runs.
        QCOMPARE(
            QSettings(b.entorno.ruta(u"p.ini"_s), QSettings::IniFormat).value(u"actualizador_intentos_1.0.4"_s).toInt(),
            1);
    }

    void descargaDanada()
    {
        Banco b;
        b.publicar(u"1.0.4"_s);
        // One extra byte, 9601 instead of 9600, while the manifest still announces the digest of
        // the original.
        b.publicado.instalador = kInstalador + "x";
        const QString ruta = b.entorno.ruta(u"MoxelWorkspace-Setup-1.0.4.exe"_s);
        QTest::ignoreMessage(QtInfoMsg, qPrintable(u"actualizador: sha256 no coincide, descarto "_s + ruta));
        QCOMPARE(leido(b.revisarYa(true)), u"La descarga llegó dañada. Intenta de nuevo."_s);
        QVERIFY(!QFile::exists(ruta));
        QVERIFY(b.runner.llamadas.isEmpty());
        QVERIFY(b.salidas.isEmpty());
        // A damaged download is not an attempt to install, so the counter stays at 0.
        QCOMPARE(b.intentos(u"1.0.4"_s), 0);
    }

    void instaladorQueNoArrancaNoCierraElPrograma()
    {
        Banco b;
        b.publicar(u"1.0.4"_s);
        // A default result stands for a program that could not be started.
        b.runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{}; };
        const QString programa = QDir::toNativeSeparators(b.entorno.ruta(u"MoxelWorkspace-Setup-1.0.4.exe"_s));
        QCOMPARE(leido(b.revisarYa(true)), u"No pude revisar: no pude iniciar el instalador "_s + programa);
        // Well past the 2 s after which a launched installer makes the program quit.
        b.reloj.avanzar(10s);
        QVERIFY(b.salidas.isEmpty());
    }

    void dosIntentosAutomaticosYLuegoSilencio()
    {
        Banco b;
        b.publicar(u"1.0.4"_s);
        // Each automatic install raises the counter by one, and at 2 the automatic checks stop
        // installing this version.
        QVERIFY(b.instalar(false));
        QVERIFY(b.instalar(false));
        QCOMPARE(b.intentos(u"1.0.4"_s), 2);
        // Two installs make 4 requests, a manifest and an installer each. The silent check adds a
        // fifth and stops there.
        const qsizetype pedidos = b.servidor.pedidos.size();
        QCOMPARE(leido(b.revisarYa(false)), u"(nada)"_s);
        QCOMPARE(b.servidor.pedidos.size(), pedidos + 1); // the manifest only
        QCOMPARE(b.runner.llamadas.size(), 2);
        // The button still downloads and installs it.
        QVERIFY(b.instalar(true));
        QCOMPARE(b.runner.llamadas.size(), 3);
        QCOMPARE(b.intentos(u"1.0.4"_s), 3);
        // A newer build has a counter of its own.
        b.publicar(u"1.0.5"_s);
        QVERIFY(b.instalar(false));
        QCOMPARE(b.intentos(u"1.0.5"_s), 1);
    }

    void plazos_data()
    {
        QTest::addColumn<bool>("retener");
        QTest::addColumn<int>("plazo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("no answer in 120 s") << true << 120'000 << u"No pude revisar: no hubo respuesta en 120 s"_s;
        QTest::newRow("body not over in 900 s")
            << false << 900'000 << u"No pude revisar: la descarga no terminó en 900 s"_s;
    }
    // A server that never answers runs into the limit for the headers, 120 s. One that sends
    // headers but never ends the body runs into the limit for the whole download, 900 s.
    void plazos()
    {
        QFETCH(bool, retener);
        QFETCH(int, plazo);
        QFETCH(QString, texto);
        Banco b;
        b.publicar(u"1.0.4"_s);
        b.publicado.retenerInstalador = retener;
        b.publicado.cortarInstalador = !retener;
        auto r = b.empezar(true);
        // Once the request is out the connection limit is gone; once the headers are in,
        // the answer limit too.
        QTRY_COMPARE(b.reloj.esperas(), QList<qint64>{plazo});
        // One millisecond short of the limit the check must still be open, at 119,999 ms in the
        // first row, and the next one ends it.
        b.reloj.avanzar(std::chrono::milliseconds(plazo - 1));
        QVERIFY(!r->lista);
        b.reloj.avanzar(1ms);
        QTRY_VERIFY(r->lista);
        QCOMPARE(leido(r->texto), texto);
        QVERIFY(!QFile::exists(b.entorno.ruta(u"MoxelWorkspace-Setup-1.0.4.exe"_s)));
        QVERIFY(b.runner.llamadas.isEmpty());
    }

    void unaRevisionALaVez()
    {
        Banco b;
        b.publicar(u"1.0.4"_s);
        b.publicado.retenerInstalador = true;
        auto primera = b.empezar(false);
        // The second request is the installer's, which is held back, so the first check is certain
        // to be still running when the others are tried.
        QTRY_COMPARE(b.servidor.pedidos.size(), 2);
        // An automatic check is not silent here: it gets the same text as a manual one.
        for (const bool manual : {true, false})
            QCOMPARE(leido(b.revisarYa(manual)), u"Ya se está revisando."_s);
        QCOMPARE(b.servidor.pedidos.size(), 2);
        // Ends the first check through the 120 s limit for an answer.
        b.reloj.avanzar(120s);
        QTRY_VERIFY(primera->lista);
        // Every way out clears the mark.
        b.publicado.statusManifiesto = 503;
        // Two runs on purpose: the first shows that the timeout cleared the mark, the second that
        // a failed manifest does too.
        QCOMPARE(leido(b.revisarYa(true)), u"No pude revisar (503)."_s);
        QCOMPARE(leido(b.revisarYa(true)), u"No pude revisar (503)."_s);
    }

    void revisionesProgramadas()
    {
        Banco b;
        // With no manifest to find, each scheduled check ends after a single request, so requests
        // count checks.
        b.publicado.statusManifiesto = 404;
        b.actualizador.iniciar();
        b.actualizador.iniciar();
        // A second iniciar adds no timers. The waits are 30 s for the first check and 6 h for the
        // repeating one.
        QCOMPARE(b.reloj.esperas(), (QList<qint64>{30'000, 21'600'000}));
        b.reloj.avanzar(29s);
        QCOMPARE(b.servidor.pedidos.size(), 0);
        b.reloj.avanzar(1s);
        QTRY_COMPARE(b.servidor.pedidos.size(), 1);
        // The next tick must find the check over, or it is skipped as a second one.
        QTRY_VERIFY(!b.actualizador.revisando());
        // Both waits began at iniciar, so the repeating one falls due 21,570 s after the first
        // check and not a full 6 h.
        b.reloj.avanzar(21600s - 30s);
        QTRY_COMPARE(b.servidor.pedidos.size(), 2);
        QTRY_VERIFY(!b.actualizador.revisando());
        b.reloj.avanzar(21600s);
        QTRY_COMPARE(b.servidor.pedidos.size(), 3);
        // The first wait was for one check only; the repeating one stays.
        QCOMPARE(b.reloj.esperas(), QList<qint64>{21'600'000});
    }

    void carpetaPrivadaEnLinux()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        RunnerFalso runner;
        RelojFalso reloj;
        ActualizadorWindows enLinux(&prefs, runner, reloj, Plataforma::Linux);
        // The folder function is left as the constructor set it, unlike in Banco, because the
        // default is what is tested here.
        const QString carpeta = enLinux.carpeta();
        QVERIFY(carpeta.startsWith(entorno.ruta()));
        // The verified file is installed as root later: nobody else may swap it meanwhile.
        QCOMPARE(QFile::permissions(carpeta)
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther),
                 QFile::Permissions());
        QCOMPARE(enLinux.archivoInstalador(u"1.0.4"_s), u"MoxelWorkspace-Setup-1.0.4.deb"_s);
        QCOMPARE(enLinux.rutaManifiesto(), u"/descargas/workspace-linux.json"_s);
    }

    void botonDelTablero()
    {
        Banco b;
        b.publicar(u"1.0.3"_s);
        QSignalSpy respuestas(&b.actualizador, &ActualizadorWindows::respuesta);
        b.actualizador.buscarActualizacion();
        QTRY_COMPARE(respuestas.size(), 1);
        QCOMPARE(respuestas[0][0].toString(),
                 u"Ya tienes la última versión (%1)."_s.arg(ActualizadorWindows::versionActual()));
        // Installing leaves nothing to say: the program is about to end.
        b.publicar(u"1.0.4"_s);
        b.actualizador.buscarActualizacion();
        // The launch comes first and the exit 2 s later, so the clock may move only once the call
        // has been seen.
        QTRY_COMPARE(b.runner.llamadas.size(), 1);
        b.reloj.avanzar(2s);
        QCOMPARE(b.salidas, QList<int>{0});
        QCOMPARE(respuestas.size(), 1);
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestActualizadorWindows)
#include "test_actualizador_windows.moc"
