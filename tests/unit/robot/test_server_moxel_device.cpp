#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "robot/server_moxel_device.h"

#include "canal_falso.h"
#include "reloj_falso.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

using moxel::ConnState;

namespace {
class SinAcciones final : public EjecutorPc
{
public:
    QCoro::Task<PcResultado> ejecutar(QString, QJsonObject) override { co_return PcResultado::silencio(); }
};
} // namespace

// The device source on top of a real link to an in-process service.
class TestServerMoxelDevice : public QObject
{
    Q_OBJECT

    QWebSocketServer _servidor{QStringLiteral("prueba"), QWebSocketServer::NonSecureMode};
    QList<QWebSocket *> _pcs;
    RelojFalso _reloj;
    CanalFalso _canal;
    CanalSeguro _seguro{_canal};
    SinAcciones _acciones;

    void empujar(const QByteArray &json)
    {
        QTRY_VERIFY(!_pcs.isEmpty());
        _pcs.last()->sendTextMessage(QString::fromUtf8(json));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_servidor.listen(QHostAddress::LocalHost, 0));
        connect(&_servidor, &QWebSocketServer::newConnection, this, [this] {
            while (auto *s = _servidor.nextPendingConnection())
                _pcs << s;
        });
        moxel_http::configurar({QStringLiteral("http://127.0.0.1:%1").arg(_servidor.serverPort()), {}});
    }

    void estadosEmpujados()
    {
        PcLinkService link(_acciones, _seguro, _reloj);
        ServerMoxelDevice device(QStringLiteral(" moxel-00c0de "), link);
        QSignalSpy publicados(&device, &MoxelDevice::status);
        QCOMPARE(publicados.size(), 0); // nothing until an id is handed over
        device.setDeviceId(QStringLiteral("moxel-00c0de"));
        QCOMPARE(publicados.size(), 1);
        QCOMPARE(publicados[0][0].value<DeviceStatus>().conn, ConnState::Connecting);

        empujar(R"({"t":"estado","estado":{"name":"Lía","batt":64,"mood":1,"e":0.5,"b":0.9},"updated_at":1765800000})");
        QTRY_COMPARE(publicados.size(), 2);
        DeviceStatus s = device.actual();
        QCOMPARE(s.conn, ConnState::Connected);
        QCOMPARE(s.name, QStringLiteral("Lía"));
        QCOMPARE(s.needs.diversion, 0.9);

        // Nothing to report: the needs go back to their defaults, the rest stays.
        empujar(R"({"t":"estado","estado":{}})");
        QTRY_COMPARE(publicados.size(), 3);
        QCOMPARE(device.actual().battery, 64);
        QCOMPARE(device.actual().mood, moxel::Mood::Happy);
        QCOMPARE(device.actual().needs, MoxelNeeds{});

        // A report of the wrong shape is dropped; the screens keep the last record.
        empujar(R"({"t":"estado","estado":{"batt":"mucha"}})");
        empujar(R"({"t":"estado","estado":{"batt":70}})");
        QTRY_COMPARE(publicados.size(), 4);
        QCOMPARE(device.actual().battery, 70);

        // A second source built later starts from the last pushed state.
        ServerMoxelDevice tarde(QStringLiteral("moxel-00c0de"), link);
        QCOMPARE(tarde.actual().battery, 70);

        // Reconnecting while the link is open only marks the status as connecting: the
        // link keeps its socket, so a state pushed on it is still heard. A new socket
        // would have retired this one, and the push would be lost.
        const int sockets = _pcs.size();
        QCoro::waitFor(device.conectar());
        QCOMPARE(device.actual().conn, ConnState::Connecting);
        QCOMPARE(device.actual().battery, 70);
        empujar(R"({"t":"estado","estado":{"batt":71}})");
        QTRY_COMPARE(device.actual().battery, 71);
        QCOMPARE(_pcs.size(), sockets);
    }

    void otroRobotEmpiezaDeCero()
    {
        PcLinkService link(_acciones, _seguro, _reloj);
        ServerMoxelDevice device(QString(), link);
        const auto antes = _pcs.size();
        device.setDeviceId(QStringLiteral("moxel-00c0de"));
        QTRY_VERIFY(_pcs.size() > antes);
        empujar(R"({"t":"estado","estado":{"name":"Lía","batt":64}})");
        QTRY_COMPARE(device.actual().battery, 64);
        const auto deAntes = _pcs.size();
        device.setDeviceId(QStringLiteral("moxel-00beef"));
        QCOMPARE(device.actual().battery, 0);
        QCOMPARE(device.actual().name, QStringLiteral("Moxel"));
        QCOMPARE(device.actual().conn, ConnState::Connecting);
        device.dispose();
        QSignalSpy publicados(&device, &MoxelDevice::status);
        // Pushed on the other robot's link once it is open. The link hands each state to
        // its listeners as it reads it: once it has published this one, a source still
        // listening would have published it too.
        QSignalSpy leidos(&link, &PcLinkService::estado);
        QTRY_VERIFY(_pcs.size() > deAntes);
        empujar(R"({"t":"estado","estado":{"batt":10}})");
        QTRY_COMPARE(leidos.size(), 1);
        QCOMPARE(publicados.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerMoxelDevice)
#include "test_server_moxel_device.moc"
