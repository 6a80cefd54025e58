/*
 * Exercises the resident program's window handling and its start-up entry with a fake tray, a fake
 * runner and a plain QWindow. A test hands the tray to a WindowsEscritorio and calls iniciar,
 * which ties window and tray together, before it closes the window or emits the tray's signals.
 * The platform passed in decides how the program registers to start with the session: a file on
 * Linux, a call to reg through the runner on Windows.
 */
#include "desktop/windows_escritorio.h"

#include "entorno_prueba.h"
#include "runner_falso.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
// The two answers are independent: disponible is what the desktop promises, while mostrar returns
// an error text if the icon then fails. That allows a tray that is announced but does not appear.
class BandejaFalsa final : public Bandeja
{
public:
    explicit BandejaFalsa(QString error, bool disponible = true) : _error(std::move(error)), _disponible(disponible) {}
    bool disponible() const override { return _disponible; }
    QString mostrar() override { return _error; }
    void quitar() override { quitada = true; }
    bool quitada = false;

private:
    QString _error;
    bool _disponible;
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
        // Ownership moves to the WindowsEscritorio below, so this pointer, kept to emit the tray's
        // signals, is valid only while e lives.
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
        // Hidden again so that the left click is shown to bring the window back on its own, apart
        // from abrir.
        ventana.close();
        Q_EMIT b->clicIzquierdo();
        QVERIFY(ventana.isVisible());
    }

    // Started with the session: hidden only where a tray icon can bring the window back.
    void empezarOculta_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("hayBandeja");
        QTest::addColumn<bool>("oculta");
        const QStringList normal{u"moxel_app"_s};
        const QStringList minimizado{u"moxel_app"_s, u"--minimizado"_s};
        QTest::newRow("normal, con bandeja") << normal << true << false;
        QTest::newRow("normal, sin bandeja") << normal << false << false;
        QTest::newRow("minimizado, con bandeja") << minimizado << true << true;
        QTest::newRow("minimizado, sin bandeja") << minimizado << false << false;
        // The argument has to match exactly: one different letter leaves a normal start.
        QTest::newRow("otra forma") << QStringList{u"moxel_app"_s, u"--minimizada"_s} << true << false;
    }
    void empezarOculta()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, hayBandeja);
        // The rule is checked twice, first with the tray's state passed in and then with the
        // object asking its own tray; both must agree with the row.
        QTEST(WindowsEscritorio::empezarOculta(args, hayBandeja), "oculta");
        RunnerFalso runner;
        WindowsEscritorio e(std::make_unique<BandejaFalsa>(QString(), hayBandeja), runner, Plataforma::Linux);
        QTEST(e.empezarOculta(args), "oculta");
    }

    void minimizadoConBandeja()
    {
        EntornoPrueba entorno;
        RunnerFalso runner;
        WindowsEscritorio e(std::make_unique<BandejaFalsa>(QString()), runner, Plataforma::Linux);
        QWindow ventana;
        // The window was never shown, so iniciar must leave it that way when a tray is there.
        e.iniciar({u"moxel_app"_s, u"--minimizado"_s}, &ventana);
        QVERIFY(!ventana.isVisible());
        QVERIFY(!e.sinBandeja());
    }

    void minimizadoYSinBandeja()
    {
        EntornoPrueba entorno;
        RunnerFalso runner;
        // Here disponible says true by default, but mostrar reports an error.
        WindowsEscritorio e(std::make_unique<BandejaFalsa>(QStringLiteral("sin bandeja")), runner, Plataforma::Linux);
        // Made hidden because the desktop said it had a tray, which then failed: with no
        // icon to bring it back, the window shows.
        QWindow ventana;
        QTest::ignoreMessage(QtWarningMsg, "bandeja: sin bandeja");
        e.iniciar({QStringLiteral("moxel_app"), QStringLiteral("--minimizado")}, &ventana);
        QVERIFY(ventana.isVisible());
        QVERIFY(e.sinBandeja());
        ventana.close();
        // Nothing could bring a hidden window back: it goes to the taskbar instead.
        QVERIFY(ventana.windowStates() & Qt::WindowMinimized);
    }

    void arranqueConLaSesion()
    {
        EntornoPrueba entorno;
        RunnerFalso runner;
        WindowsEscritorio enLinux(std::make_unique<BandejaFalsa>(QString()), runner, Plataforma::Linux);
        // Replaces the path of the running test program. The space in it is why the entry must put
        // the path in quotes.
        enLinux.programa = [] { return QStringLiteral("/opt/Moxel Workspace/moxel_app"); };
        QWindow ventana;
        enLinux.iniciar({}, &ventana);
        enLinux.iniciar({}, &ventana); // every start: still one entry
        QFile entrada(WindowsEscritorio::rutaEntradaArranque());
        QVERIFY(entrada.open(QIODevice::ReadOnly));
        QVERIFY(entrada.readAll().contains("Exec=\"/opt/Moxel Workspace/moxel_app\" --minimizado\n"));
        // Inside the quotes of an Exec line the dollar sign and the double quote need a backslash,
        // so /a/$b"c is written as /a/\$b\"c.
        QCOMPARE(WindowsEscritorio::entradaArranque(QStringLiteral("/a/$b\"c")),
                 QStringLiteral(
                     "[Desktop Entry]\nType=Application\nName=Moxel Workspace\nExec=\"/a/\\$b\\\"c\" --minimizado\n"
                     "X-GNOME-Autostart-enabled=true\nTerminal=false\n"));

        WindowsEscritorio windows(std::make_unique<BandejaFalsa>(QString()), runner, Plataforma::Windows);
        windows.programa = [] { return QStringLiteral("C:/Program Files/Moxel/moxel_app.exe"); };
        windows.iniciar({}, &ventana);
        // A count of 1 also shows that the two Linux starts above, which share this runner,
        // launched nothing.
        QTRY_COMPARE(runner.llamadas.size(), 1);
        QCOMPARE(runner.llamadas[0].programa, QStringLiteral("reg"));
        // The path is stored with backslashes and in quotes because of the space in Program Files.
        // With /f, reg overwrites an existing value without asking, so repeating this at a later
        // start leaves a single entry.
        QCOMPARE(runner.llamadas[0].args,
                 (QStringList{"add", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "Moxel Workspace",
                              "/t", "REG_SZ", "/d", "\"C:\\Program Files\\Moxel\\moxel_app.exe\" --minimizado", "/f"}));
    }
};

// A QWindow needs a QGuiApplication, which this macro sets up before the tests run when Qt Gui is
// linked.
QTEST_MAIN(TestWindowsEscritorio)
#include "test_windows_escritorio.moc"
