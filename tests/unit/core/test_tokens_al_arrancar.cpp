#include "core/arranque.h"
#include "core/moxel_servicios.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "planner/agenda_service.h"
#include "planner/calendar_event.h"
#include "platform/proteccion_tokens.h"
#include "platform/workspace_channel.h"
#include "robot/moxel_controller.h"

#include "entorno_prueba.h"
#include "llavero_falso.h"
#include "servidor_falso.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTokens = uR"({"moxel-00c0de":"tok-ana"})"_s;
const QByteArray kLlave(32, 'k');

enum class Fuente {
    Llavero, // sealed with the key the keyring holds
    ArchivoDeLlave, // sealed with the key file, no keyring
    ClaroConLlavero, // the older plain JSON, a keyring with no entry yet
    ClaroSinLlavero, // the older plain JSON, no keyring
};

} // namespace

Q_DECLARE_METATYPE(Fuente)

// Start-up with the tokens in each of their stored forms, and a keyring that answers
// late: nothing reaches the service before the tokens are read, so no request goes out
// without them and the reminders an older version kept here are not lost to a 401.
class TestTokensAlArrancar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nadaSaleSinLosTokens_data()
    {
        QTest::addColumn<Fuente>("fuente");
        QTest::addColumn<bool>("tarde");
        QTest::newRow("llavero") << Fuente::Llavero << false;
        QTest::newRow("llavero que responde tarde") << Fuente::Llavero << true;
        QTest::newRow("archivo de llave") << Fuente::ArchivoDeLlave << false;
        QTest::newRow("formato viejo, llavero tarde") << Fuente::ClaroConLlavero << true;
        QTest::newRow("formato viejo, sin llavero") << Fuente::ClaroSinLlavero << false;
    }
    void nadaSaleSinLosTokens()
    {
        QFETCH(Fuente, fuente);
        QFETCH(bool, tarde);
        EntornoPrueba entorno;
        ServidorFalso servidor;
        // The service refuses whatever comes without the token, as the real one does.
        servidor.responder = [](const ServidorFalso::Pedido &p) {
            if (p.cabeceras.value("authorization") != "Bearer tok-ana")
                return ServidorFalso::Guion{401, R"({"error":"token"})"};
            if (p.ruta.startsWith("/reminders?"))
                return ServidorFalso::Guion{200, R"({"reminders":[]})"};
            if (p.ruta == "/reminders")
                return ServidorFalso::Guion{200, R"({"ok":true,"id":"r1"})"};
            return ServidorFalso::Guion{200, "{}"};
        };
        moxel_http::configurar({servidor.base(), {}});

        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        prefs.setValue(u"robotDeviceId"_s, u"moxel-00c0de"_s);
        prefs.setValue(u"provisioned"_s, true);
        CalendarEvent viejo;
        viejo.id = u"x1"_s;
        viejo.title = u"Dentista"_s;
        viejo.start = QDateTime::currentDateTime().addDays(3);
        prefs.setValue(u"agenda.events"_s,
                       QString::fromUtf8(QJsonDocument(QJsonArray{viejo.toJson()}).toJson(QJsonDocument::Compact)));
        auto llavero = std::make_unique<LlaveroFalso>();
        llavero->tarde = tarde;
        switch (fuente) {
        case Fuente::Llavero:
            llavero->respuesta = {LecturaLlave::Estado::Hallada, kLlave, {}};
            prefs.setValue(u"vinculo_tokens"_s, *ProteccionConLlave(kLlave, {}).proteger(kTokens.toUtf8()));
            break;
        case Fuente::ArchivoDeLlave:
            llavero.reset();
            QVERIFY(QDir().mkpath(QFileInfo(rutaLlaveDelVinculo()).path()));
            prefs.setValue(u"vinculo_tokens"_s, *ProteccionConLlave(rutaLlaveDelVinculo()).proteger(kTokens.toUtf8()));
            break;
        case Fuente::ClaroConLlavero:
            llavero->respuesta = {LecturaLlave::Estado::Ausente, {}, {}};
            prefs.setValue(u"vinculo_tokens"_s, kTokens);
            break;
        case Fuente::ClaroSinLlavero:
            llavero.reset();
            prefs.setValue(u"vinculo_tokens"_s, kTokens);
            break;
        }
        prefs.sync();

        Vinculo vinculo;
        Vinculo::usar(&vinculo);
        LlaveroFalso *falso = llavero.get();
        arranque::cargarTokens(&prefs, std::move(llavero));
        CanalVacio canal;
        {
            arranque::Armado armado;
            // As with a window on screen: the link waits for its first frame.
            armado.aplazarEnlace = true;
            const MoxelServicios servicios = arranque::_armar(armado, &prefs, canal);
            QVERIFY(servicios.controller);
            if (falso) {
                // The window is up and the services built while the keyring is silent.
                for (int i = 0; i < 50; ++i)
                    QCoreApplication::processEvents();
                falso->responder();
            }
            QTRY_VERIFY(vinculo.cargado());
            QTRY_VERIFY(servicios.agenda->localEvents().isEmpty());
            const auto enlazado = [&servidor] {
                return std::any_of(servidor.pedidos.cbegin(), servidor.pedidos.cend(),
                                   [](const auto &p) { return p.ruta.startsWith("/pc/link?"); });
            };
            QTRY_VERIFY(std::any_of(servidor.pedidos.cbegin(), servidor.pedidos.cend(),
                                    [](const auto &p) { return p.ruta.startsWith("/reminders?"); }));
            QVERIFY(!enlazado()); // held back: nothing but `enlazar` starts it
            armado.enlazar();
            QTRY_VERIFY(enlazado());
            armado.enlazar(); // once only
        }
        // The link calls and the phone-app catalogue carry no token by design.
        for (const auto &p : std::as_const(servidor.pedidos)) {
            if (p.ruta.startsWith("/vinculo/") || p.ruta.startsWith("/api/v1/notifications/catalog"))
                continue;
            QVERIFY2(p.cabeceras.value("authorization") == "Bearer tok-ana", p.metodo + ' ' + p.ruta);
        }
        QCOMPARE(int(std::count_if(servidor.pedidos.cbegin(), servidor.pedidos.cend(),
                                   [](const auto &p) { return p.metodo == "POST" && p.ruta == "/reminders"; })),
                 1);
        // The older plain value is sealed now.
        QVERIFY(!prefs.value(u"vinculo_tokens"_s).toString().startsWith(u'{'));
        Vinculo::usar(nullptr);
    }
};

QTEST_MAIN(TestTokensAlArrancar)
#include "test_tokens_al_arrancar.moc"
