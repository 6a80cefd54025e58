/*
 * Runs the updater against a real local service: builds are published with the service's own
 * command line, then found, downloaded and checked over HTTP. The program runner and the clock are
 * fakes, so the installer's command line is recorded instead of run and waits pass when the test
 * says so. Both tests first tamper with what was published and expect a specific message and no
 * launch, then publish again and expect one launch with the original bytes. They share the service
 * and the temp folder prepared in initTestCase.
 */
#include "desktop/actualizador_windows.h"
#include "link/moxel_http.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"
#include "servicio_local.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// The Debian package `bash scripts/package` built in this run, or MOXEL_PAQUETE's.
QString paqueteConstruido()
{
    const QString elegido = qEnvironmentVariable("MOXEL_PAQUETE");
    return elegido.isEmpty() ? QStringLiteral(MOXEL_PAQUETE_DEB) : elegido;
}

// A package with nothing but its control file, built with dpkg-deb in `carpeta`; empty
// when it could not be built.
QString paqueteMinimo(const QString &carpeta)
{
    const QString raiz = carpeta + u"/raiz"_s;
    if (!QDir().mkpath(raiz + u"/DEBIAN"_s))
        return {};
    QFile control(raiz + u"/DEBIAN/control"_s);
    if (!control.open(QIODevice::WriteOnly))
        return {};
    control.write("Package: moxel-workspace-prueba\nVersion: 0.0.1\nArchitecture: all\n"
                  "Maintainer: Moxel <soporte@moxel.app>\nDescription: paquete de prueba del actualizador\n");
    // Closing flushes the control file to disk before dpkg-deb, a separate process, reads it.
    control.close();
    const QString deb = carpeta + u"/moxel-workspace-prueba.deb"_s;
    QProcess dpkg;
    // With --root-owner-group the packaged files belong to root without the test having to run as
    // root.
    dpkg.start(u"dpkg-deb"_s, {u"--root-owner-group"_s, u"--build"_s, raiz, deb});
    if (!dpkg.waitForFinished(60000) || dpkg.exitStatus() != QProcess::NormalExit || dpkg.exitCode() != 0)
        return {};
    return deb;
}

// The same bytes announced as the next patch: the updater only looks at newer builds.
QString siguienteVersion()
{
    // The last part is raised as a number, not as text: "1.0.3" becomes "1.0.4" and "1.0.9"
    // becomes "1.0.10".
    QStringList partes = ActualizadorWindows::versionActual().split(u'.');
    partes.last() = QString::number(partes.last().toInt() + 1);
    return partes.join(u'.');
}

// Runs the service binary to its end with `args`. False when it does not start, takes over 30
// seconds or exits with another code than 0; `salida` is filled only on success.
bool servicio(const QStringList &args, QByteArray *salida = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(MOXEL_SERVICE_BIN), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    if (salida)
        *salida = p.readAllStandardOutput();
    return true;
}

// The shared pointers are taken by value, so the suspended coroutine keeps its results alive by
// itself. `lista` is needed because an empty `texto` is also the result of a successful check. The
// updater is held by reference and must outlive the task.
QCoro::Task<> revisar(ActualizadorWindows &a, std::shared_ptr<std::optional<QString>> texto,
                      std::shared_ptr<bool> lista)
{
    *texto = co_await a.revisar(true);
    *lista = true;
}

} // namespace

// A build published with `moxel_service publicar` reaches the updater of a running app;
// a manifest edited in the service's data folder does not get installed.
class TestActualizadorE2e : public QObject
{
    Q_OBJECT

    EntornoPrueba _entorno;
    // Started in initTestCase: merely listing the test functions must not leave a
    // service running.
    std::unique_ptr<ServicioLocal> _servicio;
    // Starts with "MZ", the mark of a Windows executable, and repeats 15 bytes 5000 times, 75,000
    // in all.
    QByteArray _build = QByteArray("MZ build 1.0.4 ").repeated(5000);

    // Needs the build.exe that initTestCase writes. Calling it again also undoes what a test did
    // to the manifest or the published file.
    bool publicar()
    {
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN),
                {u"publicar"_s, u"--datos"_s, _servicio->datos(), u"--puerto"_s, QString::number(_servicio->puerto()),
                 u"1.0.4"_s, _entorno.ruta(u"build.exe"_s)});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }
    QString manifiesto() const { return _servicio->datos() + u"/descargas/workspace-windows.json"_s; }
    bool retocar(const QString &clave, const QString &valor) const
    {
        QFile f(manifiesto());
        if (!f.open(QIODevice::ReadWrite))
            return false;
        QJsonObject m = QJsonDocument::fromJson(f.readAll()).object();
        m.insert(clave, valor);
        // Emptied before writing, so that no tail of a longer old JSON is left behind the new one.
        f.resize(0);
        return f.write(QJsonDocument(m).toJson()) > 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _servicio = std::make_unique<ServicioLocal>();
        QVERIFY(_servicio->listo());
        // The service has to be up by now, because its base address is what the updater's HTTP
        // calls will use.
        moxel_http::configurar({_servicio->base(), {}});
        QFile build(_entorno.ruta(u"build.exe"_s));
        QVERIFY(build.open(QIODevice::WriteOnly));
        build.write(_build);
        build.close();
        QVERIFY(QDir().mkpath(_entorno.ruta(u"temp"_s)));
    }

    void cleanupTestCase() { _servicio.reset(); }

    void publicadoEInstalado()
    {
        QSettings prefs(_entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        RunnerFalso runner;
        RelojFalso reloj;
        QList<int> salidas;
        ActualizadorWindows actualizador(&prefs, runner, reloj, Plataforma::Windows);
        actualizador.carpeta = [this] { return _entorno.ruta(u"temp"_s); };
        // Records the exit code instead of ending the process, which would take the test run with
        // it.
        actualizador.salir = [&salidas](int codigo) { salidas << codigo; };
        // Blocks until the check ends. "(nada)" stands for a check that ended without a message,
        // so it cannot be mistaken for one of the expected errors.
        const auto revisarYa = [&] { return QCoro::waitFor(actualizador.revisar(true)).value_or(u"(nada)"_s); };

        QVERIFY(publicar());
        // A well-formed digest of 64 digits that does not match the file, so the failure comes
        // from comparing the download.
        QVERIFY(retocar(u"sha256"_s, QString(64, u'a')));
        QCOMPARE(revisarYa(), u"La descarga llegó dañada. Intenta de nuevo."_s);
        // The digest is still the wrong one from the step before; getting another message shows
        // that the address is refused before the download is compared.
        QVERIFY(retocar(u"url"_s, u"https://descargas.otro.example/MoxelWorkspace-Setup-1.0.4.exe"_s));
        QCOMPARE(revisarYa(), u"La actualización publicada no es válida."_s);
        // Publishing restores a valid manifest, so the missing file is the only thing wrong in
        // this step.
        QVERIFY(publicar());
        QVERIFY(QFile::remove(_servicio->datos() + u"/descargas/MoxelWorkspace-Setup-1.0.4.exe"_s));
        QCOMPARE(revisarYa(), u"No pude descargarla (404)."_s);
        // None of the three failed checks may have reached the point of starting an installer.
        QVERIFY(runner.llamadas.isEmpty());

        QVERIFY(publicar());
        auto texto = std::make_shared<std::optional<QString>>();
        auto lista = std::make_shared<bool>(false);
        // Not awaited with waitFor: the check finishes after the fake clock is moved further down,
        // and a blocking wait would not let the test get there.
        [[maybe_unused]] auto tarea = revisar(actualizador, texto, lista);
        // Keeps the event loop turning while the download goes on, until the installer is
        // launched.
        QTRY_COMPARE(runner.llamadas.size(), 1);
        const QString instalador = _entorno.ruta(u"temp/MoxelWorkspace-Setup-1.0.4.exe"_s);
        QCOMPARE(runner.llamadas[0].programa, QDir::toNativeSeparators(instalador));
        QCOMPARE(runner.llamadas[0].args,
                 (QStringList{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/CLOSEAPPLICATIONS"}));
        QFile descargado(instalador);
        QVERIFY(descargado.open(QIODevice::ReadOnly));
        QCOMPARE(descargado.readAll(), _build);
        reloj.avanzar(2s);
        QVERIFY(*lista);
        // Success carries no message: the app is asked to exit once with code 0, and one attempt
        // is on record for this version.
        QVERIFY(!texto->has_value());
        QCOMPARE(salidas, QList<int>{0});
        QCOMPARE(prefs.value(u"actualizador_intentos_1.0.4"_s).toInt(), 1);
    }

    // The package this run built, signed and published for Linux, is what the updater
    // downloads, checks and hands to the package manager; altered on the service, it is not.
    void paqueteLinuxFirmado()
    {
        QString deb = paqueteConstruido();
        if (!QFile::exists(deb)) {
            // Without the program's package (scripts/package makes it, CI builds it first)
            // a minimal one stands in: the path under test is the same for any package.
            deb = paqueteMinimo(_entorno.ruta(u"paquete-minimo"_s));
            QVERIFY2(!deb.isEmpty(), "dpkg-deb no pudo construir el paquete mínimo");
            qInfo().noquote() << u"sin paquete de la app en "_s + paqueteConstruido()
                    + u": se publica un paquete mínimo (bash scripts/package construye el real)"_s;
        }
        QFile original(deb);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        // A .deb is an ar archive, and this is the signature such archives open with.
        QVERIFY(bytes.startsWith("!<arch>\n"));

        const QString llaves = _entorno.ruta(u"llaves"_s);
        QByteArray publica;
        // The command leaves the signing key in the folder and prints the public key, which is
        // read from its output.
        QVERIFY(servicio({u"llaves"_s, llaves}, &publica));
        const QString version = siguienteVersion();
        const QStringList publicarFirmado = {u"publicar"_s,
                                             u"--datos"_s,
                                             _servicio->datos(),
                                             u"--puerto"_s,
                                             QString::number(_servicio->puerto()),
                                             u"--plataforma"_s,
                                             u"linux"_s,
                                             u"--firmar"_s,
                                             llaves + u"/actualizacion.llave"_s,
                                             version,
                                             deb};
        QVERIFY(servicio(publicarFirmado));

        QSettings prefs(_entorno.ruta(u"linux.ini"_s), QSettings::IniFormat);
        // Makes the updater check signatures against the key pair of this run; trimming drops the
        // line end of the printed key.
        prefs.setValue(u"actualizador_llave"_s, QString::fromLatin1(publica.trimmed()));
        RunnerFalso runner;
        RelojFalso reloj;
        ActualizadorWindows actualizador(&prefs, runner, reloj, Plataforma::Linux);
        actualizador.carpeta = [this] { return _entorno.ruta(u"temp"_s); };
        actualizador.salir = [](int) {};
        const auto revisarYa = [&] { return QCoro::waitFor(actualizador.revisar(true)).value_or(u"(nada)"_s); };

        const QString publicado = _servicio->datos() + u"/descargas/MoxelWorkspace-Setup-"_s + version + u".deb"_s;
        QFile alterado(publicado);
        QVERIFY(alterado.open(QIODevice::ReadWrite));
        // Overwrites inside the file, so its length and opening bytes stay the same and only the
        // digest can give the change away.
        QVERIFY(alterado.seek(bytes.size() / 2));
        alterado.write("\xff\x00\xff");
        alterado.close();
        QCOMPARE(revisarYa(), u"La descarga llegó dañada. Intenta de nuevo."_s);
        // Announcing the altered file's own digest breaks the signature instead.
        QVERIFY(alterado.open(QIODevice::ReadOnly));
        const QString digesto =
            QString::fromLatin1(QCryptographicHash::hash(alterado.readAll(), QCryptographicHash::Sha256).toHex());
        alterado.close();
        QFile manifiesto(_servicio->datos() + u"/descargas/workspace-linux.json"_s);
        QVERIFY(manifiesto.open(QIODevice::ReadWrite));
        QJsonObject m = QJsonDocument::fromJson(manifiesto.readAll()).object();
        // The signature in the manifest stays as it was, made for the digest of the untouched
        // package.
        m.insert(u"sha256"_s, digesto);
        manifiesto.resize(0);
        manifiesto.write(QJsonDocument(m).toJson());
        manifiesto.close();
        QCOMPARE(revisarYa(), u"La actualización publicada no es válida."_s);
        QVERIFY(runner.llamadas.isEmpty());

        // Publishing again puts back both the package and its signed manifest before the run that
        // must succeed.
        QVERIFY(servicio(publicarFirmado));
        auto texto = std::make_shared<std::optional<QString>>();
        auto lista = std::make_shared<bool>(false);
        [[maybe_unused]] auto tarea = revisar(actualizador, texto, lista);
        QTRY_COMPARE(runner.llamadas.size(), 1);
        const QString descargado = _entorno.ruta(u"temp/MoxelWorkspace-Setup-"_s + version + u".deb"_s);
        QCOMPARE(runner.llamadas[0].programa, u"pkexec"_s);
        // The full path matters: apt-get takes an argument with a slash as a local file, and a
        // bare name as a package to look up.
        QCOMPARE(runner.llamadas[0].args, (QStringList{u"apt-get"_s, u"install"_s, u"-y"_s, descargado}));
        QFile llegado(descargado);
        QVERIFY(llegado.open(QIODevice::ReadOnly));
        QVERIFY(llegado.readAll() == bytes);
        reloj.avanzar(2s);
        QTRY_VERIFY(*lista);
        QVERIFY(!texto->has_value());
    }
};

QTEST_MAIN(TestActualizadorE2e)
#include "test_actualizador_e2e.moc"
