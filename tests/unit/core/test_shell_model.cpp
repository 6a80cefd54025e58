#include "core/desktop_nav.h"
#include "core/estado_robot.h"
#include "core/recientes_model.h"
#include "core/shell_model.h"

#include "dispositivo_falso.h"
#include "reloj_falso.h"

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
    std::unique_ptr<ShellModel> _shell;

    void publicar(const std::function<void(DeviceStatus &)> &cambio)
    {
        DeviceStatus s;
        s.conn = ConnState::Connected;
        s.reportedAt = _reloj.ahora();
        cambio(s);
        _device.publicar(s);
    }

private Q_SLOTS:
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
        DesktopNav::instancia().abrir(QStringLiteral("EVENTOS"), {{"fecha", "2026-12-24T10:00:00"}, {"vista", "dia"}});
        QCOMPARE(_shell->seleccion(), 1);
        QCOMPARE(DesktopNav::instancia().vista(), QStringLiteral("dia"));
        QVERIFY(DesktopNav::instancia().fecha().has_value());
        DesktopNav::instancia().abrir(QStringLiteral("moxel store"));
        QCOMPARE(_shell->seleccion(), 7);
        DesktopNav::instancia().abrir(QStringLiteral("Cocina"));
        DesktopNav::instancia().abrir(QString());
        QCOMPARE(_shell->seleccion(), 7);
        QCOMPARE(ShellModel::indiceDe(QStringLiteral("archivos")), 5);
        QCOMPARE(ShellModel::indiceDe(QStringLiteral("nada")), -1);
    }

    void figuraSegunAltura_data()
    {
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("figura");
        QTest::newRow("500") << 500 << 0;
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
        publicar([](DeviceStatus &s) { s.battery = 20; });
        QVariantMap bateria = _shell->chips().last().toMap();
        QCOMPARE(bateria.value("encendido").toBool(), false);
        QCOMPARE(bateria.value("tono").toString(), QStringLiteral("rojo"));
        QCOMPARE(bateria.value("tachado").toBool(), false);
        publicar([](DeviceStatus &s) {
            s.battery = 21;
            s.charging = true;
            s.place = QStringLiteral("Oficina");
        });
        bateria = _shell->chips().last().toMap();
        QCOMPARE(bateria.value("tono").toString(), QStringLiteral("verde"));
        QCOMPARE(bateria.value("icono").toString(), QStringLiteral("rayo"));
        QCOMPARE(_shell->chips()[2].toMap().value("etiqueta").toString(), QStringLiteral("Oficina"));
        QCOMPARE(_shell->chips()[0].toMap().value("tachado").toBool(), true); // Wi-Fi off
        QCOMPARE(_shell->enlace(), QStringLiteral("En línea"));

        publicar([this](DeviceStatus &s) { s.reportedAt = _reloj.ahora().addSecs(-41 * 60); });
        QCOMPARE(_shell->enlace(), QStringLiteral("Sin señal de Moxel"));
        publicar([](DeviceStatus &s) { s.conn = ConnState::Connecting; });
        QCOMPARE(_shell->enlace(), QStringLiteral("Sin conexión"));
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
        publicar([](DeviceStatus &s) {
            s.durmiendo = true;
            s.firmware = QString();
        });
        QCOMPARE(_shell->caraFigura(), QStringLiteral("sleepy"));
        QCOMPARE(_shell->firmware(), QStringLiteral("Moxel —"));
        QCOMPARE(_shell->estadoFirmware(), QStringLiteral("Firmware al día"));
    }

    void cuandoCambioUnArchivo_data()
    {
        QTest::addColumn<QDateTime>("modificado");
        QTest::addColumn<QString>("texto");
        const QDate hoy(2026, 12, 15);
        QTest::newRow("today") << QDateTime(hoy, QTime(9, 5)) << "Hoy 09:05";
        QTest::newRow("yesterday, late") << QDateTime(hoy.addDays(-1), QTime(23, 59)) << "Ayer 23:59";
        QTest::newRow("older") << QDateTime(hoy.addDays(-30), QTime(8, 0)) << "15/11/2026";
    }
    void cuandoCambioUnArchivo()
    {
        QFETCH(QDateTime, modificado);
        QFETCH(QString, texto);
        QCOMPARE(RecientesModel::cuando(modificado, QDateTime(QDate(2026, 12, 15), QTime(10, 0))), texto);
        QCOMPARE(RecientesModel::icono(WsKind::Pdf), QStringLiteral("picture_as_pdf"));
    }

    void fichasDelEstado()
    {
        DeviceStatus s;
        s.ram = int(3.5 * 1024 * 1024);
        s.uptime = 5400;
        s.place = QStringLiteral("Oficina");
        const auto f = estado_robot::fichas(s);
        QCOMPARE(f[0], std::pair(QStringLiteral("ID del robot"), QStringLiteral("—")));
        QCOMPARE(f[3].second, QStringLiteral("3.5 MB"));
        QCOMPARE(f[4].second, QStringLiteral("Oficina"));
        QCOMPARE(f[5].second, QStringLiteral("1.5 h"));
        s.atHome = true;
        QCOMPARE(estado_robot::fichas(s)[4].second, QStringLiteral("Casa"));
        QCOMPARE(estado_robot::porcentaje(1.4), 100);
        QCOMPARE(estado_robot::porcentaje(0.155), 16);
    }
};

QTEST_GUILESS_MAIN(TestShellModel)
#include "test_shell_model.moc"
