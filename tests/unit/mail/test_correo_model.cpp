/*
 * Runs CorreoModel on top of the real AvisosCorreoService and MoxelController, with the network,
 * clock and device replaced by fakes. Scripted JSON enters through the controller, passes through
 * the service and comes out as the model's rows and subtitles, which is where most checks look.
 * init() builds the chain from the settings upwards, each test adds its own model with
 * setServicio(), and cleanup() takes the chain down from the top.
 */
#include "link/moxel_http.h"
#include "mail/avisos_correo_service.h"
#include "mail/correo_model.h"
#include "robot/moxel_controller.h"
#include "utils/tarea.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_guionado.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The "Correo" screen's view-model over the notices service talking to a fake service.
class TestCorreoModel
    : public QObject
    , ConServicioGuionado
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    // Noon on 10 March 2026, so the arrival of 9 March at 21:05 in kAvisos reads as "ayer 9:05 p.
    // m."
    RelojFalso _reloj{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    DispositivoFalso _device;
    std::unique_ptr<MoxelController> _robot;
    // Declared after _robot because it holds a pointer to it, and members are destroyed in reverse
    // order.
    std::unique_ptr<AvisosCorreoService> _c;

    // Counts reads of the list only. The "?" in the prefix keeps out requests such as
    // "/correo/avisos/visto?...", which marking an arrival sends.
    int lecturas() const
    {
        int n = 0;
        for (const auto &p : _servidor->pedidos)
            n += p.ruta.startsWith("/correo/avisos?") ? 1 : 0;
        return n;
    }

    // Plain literals: moc reads "//" inside a raw string as a comment.
    static constexpr const char *kAvisos =
        "{\"avisos\":["
        "{\"id\":1,\"tipo\":\"remitente\",\"valor\":\"juan perez\",\"activo\":true,\"llegados\":["
        "{\"id\":7,\"visto\":false,\"de\":\"\",\"asunto\":\"Hola\",\"url\":\"https://mail.example.com/"
        "7\",\"llego\":\"2026-03-10T09:00:00\"},"
        "{\"id\":8,\"visto\":true,\"de\":\"Juan\",\"asunto\":\"Viejo\",\"url\":\"file:///etc/"
        "passwd\",\"llego\":\"2026-03-09T21:05:00\"}]},"
        "{\"id\":2,\"tipo\":\"asunto\",\"valor\":\"luz\",\"activo\":true},"
        "{\"id\":3,\"tipo\":\"cualquiera\",\"activo\":false}]}";

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        armarServicio(Clave::Ruta, {200, "{}"});
        _guion["/correo/avisos"] = {200, kAvisos};
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        _robot = std::make_unique<MoxelController>(&_device, _prefs.get(), _reloj);
        _c = std::make_unique<AvisosCorreoService>(_robot.get());
    }
    // The service goes before the controller it points to. By now the model, a local of the test,
    // is already gone.
    void cleanup()
    {
        _c.reset();
        _robot.reset();
    }

    void filasYTextos()
    {
        CorreoModel m;
        m.usarReloj(_reloj);
        // The testers are attached while the lists are still empty, so they also watch the rows
        // being added by the read.
        QAbstractItemModelTester t1(m.activos(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(m.llegados(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setServicio(_c.get());
        // Connecting the service reads nothing by itself, so the texts for an empty list show
        // first.
        QCOMPARE(m.subtituloEsperando(), QStringLiteral("Ningún aviso puesto"));
        QCOMPARE(m.subtituloLlegaron(), QStringLiteral("Todavía no llega ninguno"));
        QCoro::waitFor(_c->fetchCorreoAvisos());
        // Rows are split by activo: notices 1 and 2 are waiting, 3 has ended.
        QCOMPARE(m.activos()->rowCount(), 2);
        QCOMPARE(m.terminados()->rowCount(), 1);
        QCOMPARE(m.subtituloEsperando(), QStringLiteral("2 avisos activos"));
        // Arrival 7 is unread and 8 is read, hence one of two.
        QCOMPARE(m.subtituloLlegaron(), QStringLiteral("1 nuevo de 2"));
        QVERIFY(m.hayNuevos());
        QCOMPARE(m.activos()->valor(0, CorreoModel::Asunto).toString(), QStringLiteral("De Juan Perez"));
        QCOMPARE(m.llegados()->valor(0, CorreoModel::De).toString(), QStringLiteral("(sin remitente)"));
        QCOMPARE(m.llegados()->valor(1, CorreoModel::Detalles).toString(),
                 QStringLiteral("ayer 9:05 p. m. · Aviso: De Juan Perez"));

        // "Marcar todo leído" shows at once, before the service answers.
        m.marcarTodoLeido();
        QCOMPARE(m.subtituloLlegaron(), QStringLiteral("2 correos, todos leídos"));
        QVERIFY(!m.hayNuevos());
    }

    void errorSoloSinNada()
    {
        CorreoModel m;
        m.setServicio(_c.get());
        _guion["/correo/avisos"] = {500, "{}"};
        QCoro::waitFor(_c->fetchCorreoAvisos());
        // No notice has been read yet, so the failure is all there is to show.
        QVERIFY(m.errorLectura());
        _guion["/correo/avisos"] = {200, kAvisos};
        QCoro::waitFor(_c->fetchCorreoAvisos());
        _guion["/correo/avisos"] = {500, "{}"};
        QCoro::waitFor(_c->fetchCorreoAvisos());
        QVERIFY(!m.errorLectura()); // the old notices stay on screen
    }

    void refrescoCada60sMientrasExiste()
    {
        // Kept on the heap so that it can be destroyed halfway through the test.
        auto m = std::make_unique<CorreoModel>();
        m->usarReloj(_reloj);
        m->setServicio(_c.get());
        m->iniciar();
        // iniciar() reads straight away, without waiting for the first minute.
        QTRY_COMPARE(lecturas(), 1);
        _reloj.avanzar(59s);
        // Once all the work started so far is over, a read it sent has been answered.
        QTRY_COMPARE(tarea::enCurso(), 0);
        QCOMPARE(lecturas(), 1);
        // Completes the 60 seconds: 59 were not enough, one more is.
        _reloj.avanzar(1s);
        QTRY_COMPARE(lecturas(), 2);
        _reloj.avanzar(60s);
        QTRY_COMPARE(lecturas(), 3);
        m.reset();
        // Five more reads would fit in this time; none may come once the model is destroyed.
        _reloj.avanzar(300s);
        QTRY_COMPARE(tarea::enCurso(), 0);
        QCOMPARE(lecturas(), 3);
    }

    void tocarLlegado()
    {
        CorreoModel m;
        QList<QUrl> abiertas;
        // Takes the place of the real opener: it notes the address and reports success, so no
        // browser starts.
        m.abridor = [&abiertas](const QUrl &u) {
            abiertas << u;
            return true;
        };
        m.setServicio(_c.get());
        QCoro::waitFor(_c->fetchCorreoAvisos());
        // The last argument says whether the arrival was already read. With false, touching it
        // also marks it, and that is visible at once in the service's list.
        m.tocarLlegado(7, QStringLiteral("https://mail.example.com/7"), false);
        QVERIFY(_c->correoAvisos()[0].llegados[0].visto);
        // A file: address never reaches the opener, so the list below holds only the https one.
        m.tocarLlegado(8, QStringLiteral("file:///etc/passwd"), true);
        QCOMPARE(abiertas, (QList<QUrl>{QUrl(QStringLiteral("https://mail.example.com/7"))}));
    }

    void dialogoEditar()
    {
        QCOMPARE(CorreoModel::tipoInicial(QStringLiteral("asunto")), QStringLiteral("asunto"));
        // An unknown type falls back to the one that needs no value.
        QCOMPARE(CorreoModel::tipoInicial(QStringLiteral("otro")), QStringLiteral("cualquiera"));
        QCOMPARE(CorreoModel::pista(QStringLiteral("asunto")), QStringLiteral("Palabras del asunto"));
        QVERIFY(CorreoModel::pista(QStringLiteral("remitente")).startsWith(QStringLiteral("Nombre o correo (")));
        QVERIFY(!CorreoModel::sePuedeGuardar(QStringLiteral("asunto"), QStringLiteral("  ")));
        // "cualquiera" matches any mail, so an empty value is no obstacle to saving.
        QVERIFY(CorreoModel::sePuedeGuardar(QStringLiteral("cualquiera"), QString()));

        CorreoModel m;
        m.setServicio(_c.get());
        QSignalSpy avisos(&m, &CorreoModel::aviso);
        // Awaits the coroutine itself, which gives the test its result.
        QVERIFY(!QCoro::waitFor(m._guardarAviso(1, QStringLiteral("asunto"), QStringLiteral(" "))));
        QCOMPARE(avisos.size(), 0); // blank: nothing sent, nothing said
        _guion["/correo/avisos/editar"] = {500, "{}"};
        QVERIFY(!QCoro::waitFor(m._guardarAviso(1, QStringLiteral("asunto"), QStringLiteral("luz"))));
        // The refused save produces exactly one message; the blank attempt before it added none.
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos[0][0].toString(), QStringLiteral("No se pudo guardar."));
    }
};

QTEST_GUILESS_MAIN(TestCorreoModel)
#include "test_correo_model.moc"
