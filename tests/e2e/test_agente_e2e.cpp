/*
 * Sends voice orders through a local service process and checks both the spoken answer and the
 * effect on the PC. An order goes from servicio.orden to the service, across the link to
 * PcLinkService, and PcActions carries it out with the workspace, mail and organizer it was given
 * as ports. Fakes take the place of the desktop channel and the process runner, so their recorded
 * calls show what would have been launched. The account is signed in first and the link must be up
 * before the first order goes out.
 */
#include "agent/pc_actions.h"
#include "agent/pc_organizer.h"
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"
#include "mail/correo_web.h"
#include "mail/mail_service.h"
#include "workspace/workspace_service.h"

#include "archivos_prueba.h"
#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"
#include "servicio_local.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

// Voice commands sent with `moxel_service orden` are carried out on this PC by the real
// agent, workspace and organizer, on a throw-away home folder.
class TestAgenteE2e : public QObject
{
    Q_OBJECT

    // Two hours old: the organizer leaves files younger than a minute where they are.
    static void crear(const QString &ruta)
    {
        archivos_prueba::escribirArchivo(ruta, "x", QDateTime::currentDateTime().addSecs(-7200));
    }

private Q_SLOTS:
    void ordenesDeVoz()
    {
        EntornoPrueba entorno;
        ServicioLocal servicio;
        QVERIFY(servicio.listo());
        moxel_http::configurar({servicio.base(), {}});
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        Vinculo vinculo;
        vinculo.usarAlmacen(&prefs, nullptr);
        vinculo.cargar();
        // Registers a pointer to a local object, so the end of the test takes it back with
        // usar(nullptr) before vinculo is destroyed.
        Vinculo::usar(&vinculo);
        QCOMPARE(QCoro::waitFor(vinculo.entrar(QStringLiteral("moxel-00c0de"), QStringLiteral("481516"))).status, 200);

        // The files below get real times, so "now" must be the real one too.
        RelojFalso reloj(QDateTime::currentDateTime());
        CanalFalso canal;
        // Canned answers for the channel calls the orders below lead to; both report success.
        canal.responder(QStringLiteral("sistema"), QVariant(true));
        canal.responder(QStringLiteral("openPath"), QVariant(true));
        RunnerFalso runner;
        WorkspaceService workspace(&prefs, canal, runner, reloj);
        workspace.setPlataforma(Plataforma::Linux);
        QCoro::waitFor(workspace.init());
        QVERIFY2(workspace.disponible(), qPrintable(workspace.error()));
        // The file is written after init() has run, so refrescar() is needed for the workspace to
        // see it and for the search order to find it.
        crear(workspace.root() + QStringLiteral("/Documentos/informe anual.docx"));
        QCoro::waitFor(workspace.refrescar());

        crear(entorno.ruta(QStringLiteral("Downloads/foto.jpg")));
        crear(entorno.ruta(QStringLiteral("Downloads/factura.pdf")));
        PcOrganizer organizador(reloj);
        QList<QUrl> abiertas;
        CorreoWeb correo(&prefs, [&](const QUrl &u) {
            abiertas << u;
            return true;
        });
        correo.init();
        MailService mail(runner, Plataforma::Linux);
        PuertosPc puertos = PcActions::puertosDe(workspace, correo, mail, organizador, &prefs);
        // The fake runner and the platform are set on the ports by hand, before the move hands
        // them over to PcActions; the mail check below reads the launch from this runner.
        puertos.runner = &runner;
        puertos.plataforma = Plataforma::Linux;
        PcActions acciones(std::move(puertos));
        QStringList mostrados;
        // The spoken answer gives only a count; the files found leave through this signal, so
        // their names are gathered here.
        QObject::connect(&acciones, &PcActions::resultadosEncontrados, &acciones, [&](const QList<WsFile> &archivos) {
            for (const WsFile &f : archivos)
                mostrados << f.name();
        });
        PcLinkService link(acciones, workspace.canal(), reloj);
        link.iniciar(QStringLiteral("moxel-00c0de"));
        // The connection is made while the event loop runs, so wait for it: an order sent earlier
        // would find no PC.
        QTRY_VERIFY(link.conectado());

        const auto voz = [&](const char *accion, const char *args) {
            return servicio.orden(QString::fromLatin1(accion), QString::fromUtf8(args)).respuesta;
        };
        QJsonObject r = voz("buscar_archivo", R"({"q":"informe"})");
        QCOMPARE(r.value("voz").toString(), QStringLiteral("Encontré 1 archivos."));
        QCOMPARE(mostrados, QStringList{QStringLiteral("informe anual.docx")});

        r = voz("abrir", R"({"q":"Descargas"})");
        QCOMPARE(r.value("voz").toString(), QStringLiteral("Listo."));
        // The spoken name "Descargas" is resolved to the Downloads folder of the throw-away home.
        QCOMPARE(canal.llamadas.last().second.value("path").toString(), entorno.ruta(QStringLiteral("Downloads")));

        r = voz("sistema", R"({"que":"bloquear"})");
        QCOMPARE(r.value("ok").toBool(), true);

        r = voz("ordenar", R"({"carpeta":"descargas"})");
        QCOMPARE(r.value("voz").toString(), QStringLiteral("Listo. 2 archivos."));
        QVERIFY(QFile::exists(entorno.ruta(QStringLiteral("Downloads/.moxel-orden.json"))));
        // Undoing reports the same 2 files that the order moved, and foto.jpg is back where it
        // started.
        QCOMPARE(QCoro::waitFor(organizador.deshacer()), 2);
        QVERIFY(QFile::exists(entorno.ruta(QStringLiteral("Downloads/foto.jpg"))));

        r = voz("correo", R"({"para":"ana@example.com","asunto":"Hola"})");
        QCOMPARE(r.value("voz").toString(), QStringLiteral("Listo. Revisa, por favor."));
        // On Linux the desktop's mail program composes it, through xdg-email.
        QVERIFY(runner.llamadas.last().programa.endsWith(QStringLiteral("xdg-email")));
        QVERIFY(runner.llamadas.last().args.contains(QStringLiteral("ana@example.com")));

        // An order that isn't carried out still gets a spoken answer instead of silence.
        r = voz("whatsapp", R"({"para":"Ana","texto":"hola"})");
        QCOMPARE(r.value("voz").toString(), QStringLiteral("No pude hacerlo."));
        Vinculo::usar(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestAgenteE2e)
#include "test_agente_e2e.moc"
