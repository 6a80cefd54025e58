/*
 * Checks the shell from two sides. Requests to open a section go through the shared DesktopNav,
 * which hands them to a living ShellModel or keeps them for the next one built. Robot statuses go
 * from a fake device through the controller to the chips, the link text, the face and the firmware
 * lines. DesktopNav outlives the single tests, so tests about waiting requests first destroy the
 * shell that init() made.
 */
#include "core/estado_robot.h"
#include "core/recientes_model.h"
#include "core/shell_model.h"
#include "ui/desktop_nav.h"

#include "dispositivo_falso.h"
#include "reloj_falso.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using moxel::ConnState;

// The shell's sections, requests from outside, and the sidebar's view of the robot.
class TestShellModel : public QObject
{
    Q_OBJECT

    RelojFalso _reloj;
    DispositivoFalso _device;
    std::unique_ptr<MoxelController> _controller;
    // Declared after the controller, so it is destroyed before the object it points to.
    std::unique_ptr<ShellModel> _shell;

    // Starts each time from a new connected status reported just now and lets `cambio` alter it.
    // Nothing carries over from the previous call: a battery level set once is back at its default
    // in the next status unless set again.
    void publicar(const std::function<void(DeviceStatus &)> &cambio)
    {
        DeviceStatus s;
        s.conn = ConnState::Connected;
        s.reportedAt = _reloj.ahora();
        cambio(s);
        _device.publicar(s);
    }

private Q_SLOTS:
    // Runs before each test function, so the selection and the chips start from a new shell.
    void init()
    {
        _controller = std::make_unique<MoxelController>(&_device, nullptr, _reloj);
        _shell = std::make_unique<ShellModel>();
        _shell->usarReloj(_reloj);
        _shell->setController(_controller.get());
    }

    void pedidosDeAfuera()
    {
        QSignalSpy cambios(_shell.get(), &ShellModel::seleccionChanged);
        DesktopNav::instancia().abrir(QStringLiteral("Resumen"));
        QCOMPARE(cambios.size(), 0); // already there
        // Names match whatever their case, and the view and the date travel with the request for
        // the section to collect.
        DesktopNav::instancia().abrir(QStringLiteral("EVENTOS"), {{"fecha", "2026-12-24T10:00:00"}, {"vista", "dia"}});
        QCOMPARE(_shell->seleccion(), 1);
        QCOMPARE(DesktopNav::instancia().vista(), QStringLiteral("dia"));
        // Another section gets nothing and does not use the view up. The right one gets "dia" and
        // clears it, so its second call comes back empty.
        QCOMPARE(DesktopNav::instancia().tomarVista(QStringLiteral("Archivos")), QString());
        QCOMPARE(DesktopNav::instancia().tomarVista(QStringLiteral("EVENTOS")), QStringLiteral("dia"));
        QCOMPARE(DesktopNav::instancia().tomarVista(QStringLiteral("EVENTOS")), QString());
        QVERIFY(DesktopNav::instancia().fecha().has_value());
        DesktopNav::instancia().abrir(QStringLiteral("moxel store"));
        QCOMPARE(_shell->seleccion(), 7);
        // An unknown name and an empty one are both ignored, which leaves the selection at 7.
        DesktopNav::instancia().abrir(QStringLiteral("Cocina"));
        DesktopNav::instancia().abrir(QString());
        QCOMPARE(_shell->seleccion(), 7);
        QCOMPARE(ShellModel::indiceDe(QStringLiteral("archivos")), 5);
        QCOMPARE(ShellModel::indiceDe(QStringLiteral("nada")), -1);
    }

    void entradasDeLaBarra()
    {
        QAbstractItemModelTester probador(_shell->entradas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const FilasModel &e = *_shell->entradas();
        // One row for each section, so a row number is also the section index that seleccion()
        // gives.
        QCOMPARE(e.cuantos(), ShellModel::secciones().size());
        QCOMPARE(e.valor(5, ShellModel::EntradaNombre).toString(), QStringLiteral("Archivos"));
        QCOMPARE(e.valor(5, ShellModel::EntradaIcono).toString(), QStringLiteral("folder"));
        QVERIFY(e.valor(5, ShellModel::EntradaPunto).toBool());
        QVERIFY(!e.valor(0, ShellModel::EntradaPunto).toBool());
    }

    void pedidoAntesDelEscritorio()
    {
        // With no shell alive the request has to wait in DesktopNav, as when it comes before the
        // desktop exists.
        _shell.reset();
        DesktopNav::instancia().abrir(QStringLiteral("Finanzas"));
        QVERIFY(DesktopNav::instancia().pendiente());
        ShellModel shell;
        // The constructor itself takes the waiting request, so the selection is right without a
        // further call.
        QCOMPARE(shell.seleccion(), 3);
        QVERIFY(!DesktopNav::instancia().pendiente());
        // Taken once: a shell built later starts on the summary.
        ShellModel otra;
        QCOMPARE(otra.seleccion(), 0);
    }

    void abrirDesdeElEntorno_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<int>("seccion");
        QTest::addColumn<QString>("vista");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("name only") << "Archivos" << QByteArray() << 5 << ""
                                   << "";
        QTest::newRow("with args") << "planner" << QByteArray(R"({"vista":"semana"})") << 1 << "semana"
                                   << "";
        // An unknown section leaves the shell on index 0 and logs a warning.
        QTest::newRow("unknown name") << "Cocina" << QByteArray() << 0 << ""
                                      << "desktop_nav: no hay una sección Cocina";
        // Bad arguments cost only the arguments: the section still opens, at 4, with an empty
        // view.
        QTest::newRow("bad json") << "Ideas" << QByteArray("{vista:") << 4 << ""
                                  << "desktop_nav: los argumentos no son un objeto JSON: {vista:";
        // "[1]" is valid JSON but not an object, so it is treated like text that cannot be parsed.
        QTest::newRow("not an object") << "Ideas" << QByteArray("[1]") << 4 << ""
                                       << "desktop_nav: los argumentos no son un objeto JSON: [1]";
    }
    void abrirDesdeElEntorno()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, args);
        QFETCH(int, seccion);
        QFETCH(QString, vista);
        QFETCH(QString, aviso);
        _shell.reset();
        // Has to be set before the call that logs. It also makes the warning compulsory, since Qt
        // Test fails a test whose expected message never comes.
        if (!aviso.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(aviso));
        DesktopNav::instancia().abrirDesdeEntorno(nombre, args);
        ShellModel shell;
        QCOMPARE(shell.seleccion(), seccion);
        // Left out when no section was opened, because the shared DesktopNav may still hold the
        // view of an earlier row.
        if (seccion > 0)
            QCOMPARE(DesktopNav::instancia().vista(), vista);
    }

    void figuraSegunAltura_data()
    {
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("figura");
        QTest::newRow("500") << 500 << 0;
        // The height goes in steps instead of scaling: 520 and 600 both give 120, 640 gives 165,
        // and at 500 there is no figure.
        QTest::newRow("520") << 520 << 120;
        QTest::newRow("600") << 600 << 120;
        QTest::newRow("640") << 640 << 165;
    }
    void figuraSegunAltura()
    {
        QFETCH(int, alto);
        QFETCH(int, figura);
        QCOMPARE(ShellModel::alturaFigura(alto), figura);
    }

    void chipsYEnlace()
    {
        QAbstractItemModelTester probador(_shell->chips(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        FilasModel &chips = *_shell->chips();
        QSignalSpy filas(&chips, &QAbstractItemModel::dataChanged);
        publicar([](DeviceStatus &s) { s.battery = 20; });
        // At 20 the battery chip is off and red but not struck through; off and struck through are
        // separate flags.
        QCOMPARE(chips.valor(3, ShellModel::ChipEncendido).toBool(), false);
        QCOMPARE(chips.valor(3, ShellModel::ChipTono).toInt(), int(Tinte::Rojo));
        QCOMPARE(chips.valor(3, ShellModel::ChipTachado).toBool(), false);
        // Only the difference matters here, since the first status may have touched several rows.
        const qsizetype antes = filas.size();
        publicar([](DeviceStatus &s) { s.battery = 20; });
        QCOMPARE(filas.size(), antes); // the same status announces nothing
        // Level and charging change together, so the checks below cover the charging look, green
        // with a bolt, and not the tone of an uncharged 21.
        publicar([](DeviceStatus &s) {
            s.battery = 21;
            s.charging = true;
            s.place = QStringLiteral("Oficina");
        });
        QCOMPARE(chips.valor(3, ShellModel::ChipTono).toInt(), int(Tinte::Verde));
        QCOMPARE(chips.valor(3, ShellModel::ChipIcono).toString(), QStringLiteral("bolt"));
        QCOMPARE(chips.valor(2, ShellModel::ChipEtiqueta).toString(), QStringLiteral("Oficina"));
        QCOMPARE(chips.valor(0, ShellModel::ChipTachado).toBool(), true); // Wi-Fi off
        QCOMPARE(_shell->tinteEnlace(), Tinte::Oro);
        QCOMPARE(_shell->enlace(), QStringLiteral("En línea"));

        // Still connected, but a report 41 minutes old makes the link read as no signal.
        publicar([this](DeviceStatus &s) { s.reportedAt = _reloj.ahora().addSecs(-41 * 60); });
        QCOMPARE(_shell->enlace(), QStringLiteral("Sin señal de Moxel"));
        QCOMPARE(_shell->tinteEnlace(), Tinte::Naranja);
        // The helper sets a fresh report time, yet the missing connection decides the text and the
        // tint.
        publicar([](DeviceStatus &s) { s.conn = ConnState::Connecting; });
        QCOMPARE(_shell->enlace(), QStringLiteral("Sin conexión"));
        QCOMPARE(_shell->tinteEnlace(), Tinte::Gris);
    }

    void caraYPie()
    {
        publicar([](DeviceStatus &s) {
            s.mood = moxel::Mood::Sleepy;
            s.updateAvailable = QStringLiteral("1.5.0");
        });
        QCOMPARE(_shell->caraFigura(), QStringLiteral("neutral")); // awake but reporting sleepy
        QCOMPARE(_shell->versionNueva(), QStringLiteral("v1.5.0"));
        QCOMPARE(_shell->estadoFirmware(), QStringLiteral("Hay una actualización lista"));
        // This status names no update, so the firmware line goes back to up to date, and an empty
        // version is shown as a dash.
        publicar([](DeviceStatus &s) {
            s.durmiendo = true;
            s.firmware = QString();
        });
        QCOMPARE(_shell->caraFigura(), QStringLiteral("sleepy"));
        QCOMPARE(_shell->firmware(), QStringLiteral("Moxel —"));
        QCOMPARE(_shell->estadoFirmware(), QStringLiteral("Firmware al día"));
    }

    void fichasDelEstado()
    {
        DeviceStatus s;
        // The value is in bytes: 3.5 * 1024 * 1024 = 3670016 is shown as 3.5 MB. The uptime is in
        // seconds: 5400 / 3600 = 1.5 h.
        s.ram = int(3.5 * 1024 * 1024);
        s.uptime = 5400;
        s.place = QStringLiteral("Oficina");
        const auto f = estado_robot::fichas(s);
        QCOMPARE(f[0], std::pair(QStringLiteral("ID del robot"), QStringLiteral("—")));
        QCOMPARE(f[3].second, QStringLiteral("3.5 MB"));
        QCOMPARE(f[4].second, QStringLiteral("Oficina"));
        QCOMPARE(f[5].second, QStringLiteral("1.5 h"));
        // Being at home wins over the named place, which is still "Oficina" in the same status.
        s.atHome = true;
        QCOMPARE(estado_robot::fichas(s)[4].second, QStringLiteral("Casa"));
        // Fractions above 1 are held at 100. Others are rounded, not cut: 0.155 is 15.5 percent
        // and gives 16.
        QCOMPARE(estado_robot::porcentaje(1.4), 100);
        QCOMPARE(estado_robot::porcentaje(0.155), 16);
    }
};

QTEST_GUILESS_MAIN(TestShellModel)
#include "test_shell_model.moc"
