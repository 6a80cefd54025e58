#include "desktop/windows_escritorio.h"

#include "entorno_prueba.h"
#include "runner_falso.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace {
class BandejaFalsa final : public Bandeja
{
public:
    explicit BandejaFalsa(QString error) : _error(std::move(error)) {}
    QString mostrar() override { return _error; }
    void quitar() override { quitada = true; }
    bool quitada = false;

private:
    QString _error;
};
} // namespace

// The resident program: close hides, the tray brings back, start-up registers itself.
class TestWindowsEscritorio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cerrarEsconderYVolver()
    {
        EntornoPrueba entorno;
        RunnerFalso runner;
        auto bandeja = std::make_unique<BandejaFalsa>(QString());
        BandejaFalsa *b = bandeja.get();
        WindowsEscritorio e(std::move(bandeja), runner, Plataforma::Linux);
        QWindow ventana;
        ventana.show();
        e.iniciar({QStringLiteral("moxel_app")}, &ventana);
        QVERIFY(!e.sinBandeja());
        ventana.close();
        QVERIFY(!ventana.isVisible());
        Q_EMIT b->abrir();
        QVERIFY(ventana.isVisible());
        ventana.close();
        Q_EMIT b->clicIzquierdo();
        QVERIFY(ventana.isVisible());
    }

    void minimizadoYSinBandeja()
    {
        EntornoPrueba entorno;
        RunnerFalso runner;
        WindowsEscritorio e(std::make_unique<BandejaFalsa>(QStringLiteral("sin bandeja")), runner, Plataforma::Linux);
        QWindow ventana;
        ventana.show();
        QTest::ignoreMessage(QtWarningMsg, "bandeja: sin bandeja");
        e.iniciar({QStringLiteral("moxel_app"), QStringLiteral("--minimizado")}, &ventana);
        QVERIFY(!ventana.isVisible());
        QVERIFY(e.sinBandeja());
        ventana.show();
        ventana.close();
        // Nothing could bring a hidden window back: it goes to the taskbar instead.
        QVERIFY(ventana.windowStates() & Qt::WindowMinimized);
    }

    void arranqueConLaSesion()
    {
        EntornoPrueba entorno;
        RunnerFalso runner;
        WindowsEscritorio enLinux(std::make_unique<BandejaFalsa>(QString()), runner, Plataforma::Linux);
        enLinux.programa = [] { return QStringLiteral("/opt/Moxel Workspace/moxel_app"); };
        QWindow ventana;
        enLinux.iniciar({}, &ventana);
        enLinux.iniciar({}, &ventana); // every start: still one entry
        QFile entrada(WindowsEscritorio::rutaEntradaArranque());
        QVERIFY(entrada.open(QIODevice::ReadOnly));
        QVERIFY(entrada.readAll().contains("Exec=\"/opt/Moxel Workspace/moxel_app\" --minimizado\n"));
        QCOMPARE(WindowsEscritorio::entradaArranque(QStringLiteral("/a/$b\"c")),
                 QStringLiteral(
                     "[Desktop Entry]\nType=Application\nName=Moxel Workspace\nExec=\"/a/\\$b\\\"c\" --minimizado\n"
                     "X-GNOME-Autostart-enabled=true\nTerminal=false\n"));

        WindowsEscritorio windows(std::make_unique<BandejaFalsa>(QString()), runner, Plataforma::Windows);
        windows.programa = [] { return QStringLiteral("C:/Program Files/Moxel/moxel_app.exe"); };
        windows.iniciar({}, &ventana);
        QTRY_COMPARE(runner.llamadas.size(), 1);
        QCOMPARE(runner.llamadas[0].programa, QStringLiteral("reg"));
        QCOMPARE(runner.llamadas[0].args,
                 (QStringList{"add", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "Moxel Workspace",
                              "/t", "REG_SZ", "/d", "\"C:\\Program Files\\Moxel\\moxel_app.exe\" --minimizado", "/f"}));
    }
};

QTEST_MAIN(TestWindowsEscritorio)
#include "test_windows_escritorio.moc"
