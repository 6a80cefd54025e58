#include "desktop/actualizador_windows.h"
#include "link/moxel_http.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"
#include "servicio_local.h"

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
    QByteArray _build = QByteArray("MZ build 1.0.4 ").repeated(5000);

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
        f.resize(0);
        return f.write(QJsonDocument(m).toJson()) > 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _servicio = std::make_unique<ServicioLocal>();
        QVERIFY(_servicio->listo());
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
        actualizador.salir = [&salidas](int codigo) { salidas << codigo; };
        const auto revisarYa = [&] { return QCoro::waitFor(actualizador.revisar(true)).value_or(u"(nada)"_s); };

        QVERIFY(publicar());
        QVERIFY(retocar(u"sha256"_s, QString(64, u'a')));
        QCOMPARE(revisarYa(), u"La descarga llegó dañada. Intenta de nuevo."_s);
        QVERIFY(retocar(u"url"_s, u"https://descargas.otro.example/MoxelWorkspace-Setup-1.0.4.exe"_s));
        QCOMPARE(revisarYa(), u"La actualización publicada no es válida."_s);
        QVERIFY(publicar());
        QVERIFY(QFile::remove(_servicio->datos() + u"/descargas/MoxelWorkspace-Setup-1.0.4.exe"_s));
        QCOMPARE(revisarYa(), u"No pude descargarla (404)."_s);
        QVERIFY(runner.llamadas.isEmpty());

        QVERIFY(publicar());
        auto texto = std::make_shared<std::optional<QString>>();
        auto lista = std::make_shared<bool>(false);
        [[maybe_unused]] auto tarea = revisar(actualizador, texto, lista);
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
        QVERIFY(!texto->has_value());
        QCOMPARE(salidas, QList<int>{0});
        QCOMPARE(prefs.value(u"actualizador_intentos_1.0.4"_s).toInt(), 1);
    }
};

QTEST_MAIN(TestActualizadorE2e)
#include "test_actualizador_e2e.moc"
