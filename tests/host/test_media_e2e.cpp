#include "agent/pc_actions.h"
#include "canal_linux.h"
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"
#include "robot/moxel_controller.h"
#include "robot/server_moxel_device.h"

#include "entorno_prueba.h"
#include "pulse_privado.h"
#include "reloj_falso.h"
#include "servicio_local.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Counts the calls and the answers of a channel, so that the test knows when a poll of
// the link (which awaits the sound server) has ended.
class CanalContado final : public WorkspaceChannel
{
public:
    explicit CanalContado(WorkspaceChannel &canal) : _canal(canal) {}
    QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap args) override
    {
        ++llamadas;
        auto r = co_await _canal.invocar(std::move(metodo), std::move(args));
        ++respuestas;
        co_return r;
    }
    int llamadas = 0;
    int respuestas = 0;

private:
    WorkspaceChannel &_canal;
};

} // namespace

// What the robot hears about this PC's sound, end to end: a program plays on a real
// PulseAudio server, the Linux channel reads it, the link's poll reports it, and the
// local service holds it as the PC's last media report.
class TestMediaE2e : public QObject
{
    Q_OBJECT

    // The service's own view: GET /admin/media with its admin secret.
    static QJsonObject media(const ServicioLocal &servicio)
    {
        QFile secreto(servicio.datos() + u"/admin-secreto"_s);
        if (!secreto.open(QIODevice::ReadOnly))
            return {};
        QNetworkAccessManager red;
        QNetworkRequest pedido(QUrl(servicio.base() + u"/admin/media?robot=moxel-00c0de"_s));
        pedido.setRawHeader("X-Moxel-Admin", secreto.readAll().trimmed());
        std::unique_ptr<QNetworkReply> r(red.get(pedido));
        if (!QTest::qWaitFor([&r] { return r->isFinished(); }, 10000))
            return {};
        return QJsonDocument::fromJson(r->readAll()).object();
    }

private Q_SLOTS:
    void musicaQueSuenaLlegaAlServicio()
    {
        PulsePrivado pulse;
        if (!pulse.listo())
            QSKIP("pulseaudio y pacat (pulseaudio-utils) no están instalados o no arrancan");
        EntornoPrueba entorno;
        ServicioLocal servicio;
        QVERIFY(servicio.listo());
        moxel_http::configurar({servicio.base(), {}});
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        Vinculo vinculo;
        vinculo.usarAlmacen(&prefs, std::make_unique<ProteccionConLlave>(entorno.ruta(u"k"_s)));
        vinculo.cargar();
        Vinculo::usar(&vinculo);
        QCOMPARE(QCoro::waitFor(vinculo.entrar(u"moxel-00c0de"_s, u"481516"_s)).status, 200);

        const QString sinBus = u"unix:path="_s + entorno.ruta(u"no-hay-bus"_s);
        CanalLinux canal(CanalLinux::Piezas{
            .sesion = QDBusConnection::connectToBus(sinBus, u"e2e-sesion"_s),
            .sistema = QDBusConnection::connectToBus(sinBus, u"e2e-sistema"_s),
            .servidorSonido = pulse.servidor().toStdString(),
        });
        CanalContado contado(canal);
        CanalSeguro seguro(contado);
        RelojFalso reloj;
        PcActions acciones;
        PcLinkService link(acciones, seguro, reloj);
        ServerMoxelDevice device(QString(), link);
        prefs.setValue("robotDeviceId", "moxel-00c0de");
        MoxelController controller(&device, &prefs, reloj);
        QTRY_VERIFY(link.conectado());

        QProcess *musica = pulse.reproducir(u"spotify"_s);
        QVERIFY(pulse.esperarFlujos(1, 0));
        // One poll at a time: the next tick comes after the last answer.
        const auto sondear = [&] {
            QTRY_COMPARE(contado.respuestas, contado.llamadas);
            reloj.avanzar(2s);
            QCOMPARE(contado.llamadas, contado.respuestas + 1);
            QTRY_COMPARE(contado.respuestas, contado.llamadas);
        };
        // Sound counts after three polls in a row that hear it.
        for (int i = 0; i < 3; ++i)
            sondear();
        QJsonObject ultimo;
        QTRY_VERIFY((ultimo = media(servicio)).value(u"sonando"_s).toBool());
        qInfo().noquote() << "informe de medios:" << QJsonDocument(ultimo).toJson(QJsonDocument::Compact);
        QCOMPARE(ultimo.value(u"clase"_s).toString(), u"musica"_s);
        QCOMPARE(ultimo.value(u"app"_s).toString(), u"Spotify"_s);
        QCOMPARE(ultimo.value(u"reunion"_s).toBool(), false);

        pulse.quitar(musica);
        QVERIFY(pulse.esperarFlujos(0, 0));
        sondear();
        QTRY_VERIFY(!(ultimo = media(servicio)).value(u"sonando"_s).toBool(true));
        qInfo().noquote() << "informe de medios:" << QJsonDocument(ultimo).toJson(QJsonDocument::Compact);
        QCOMPARE(ultimo.value(u"clase"_s).toString(), u"nada"_s);
        Vinculo::usar(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestMediaE2e)
#include "test_media_e2e.moc"
