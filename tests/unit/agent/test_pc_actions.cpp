#include "agent/opcion_borrar.h"
#include "agent/pc_actions.h"

#include "runner_falso.h"

#include <QJsonArray>
#include <QTest>

namespace {

WsFile archivo(const QString &ruta, bool carpeta = false, int dia = 1)
{
    WsFile f;
    f.path = ruta;
    f.isDir = carpeta;
    f.modified = QDateTime(QDate(2026, 12, dia), QTime(9, 0));
    return f;
}

QCoro::Task<QList<WsFile>> lista(QList<WsFile> l) { co_return l; }

// Whether the command failed by throwing, as the link sees it.
QCoro::Task<bool> lanza(PcActions &a, QString accion, QJsonObject args)
{
    try {
        co_await a.ejecutar(accion, args);
    } catch (const std::exception &) {
        co_return true;
    }
    co_return false;
}

} // namespace

// The agent's answers and what it does on the PC, with every port faked.
class TestPcActions : public QObject
{
    Q_OBJECT

    RunnerFalso _runner;
    QList<WsFile> _workspace, _maquina;
    QStringList _abiertas, _carpetas;
    QList<QUrl> _urls;
    QList<std::pair<QString, QVariantMap>> _canal;
    std::optional<QVariant> _respuestaCanal;
    QVariantMap _audio;
    bool _hayAudio = false;
    QList<std::pair<QList<WsFile>, QString>> _mostrados;
    QStringList _correos;
    std::optional<QString> _contacto;

    PcActions agente(Plataforma plataforma = Plataforma::Windows)
    {
        PuertosPc p;
        p.buscarEnWorkspace = [this](QString q) {
            QList<WsFile> r;
            for (const WsFile &f : _workspace)
                if (f.name().contains(q, Qt::CaseInsensitive))
                    r << f;
            return lista(r);
        };
        p.buscarTolerante = [this](QString, std::function<bool(const WsFile &)> sirve) {
            QList<WsFile> r;
            for (const WsFile &f : _maquina)
                if (!sirve || sirve(f))
                    r << f;
            return lista(r);
        };
        p.abrirRuta = [this](QString ruta) -> QCoro::Task<bool> {
            _abiertas << ruta;
            co_return true;
        };
        p.canal = [this](QString metodo, QVariantMap args) -> QCoro::Task<std::optional<QVariant>> {
            _canal.append({metodo, args});
            if (metodo == u"audioEstado")
                co_return _hayAudio ? std::optional<QVariant>(_audio) : std::nullopt;
            // A copy: g++ 12 moves from a member named alone in a lambda's co_return.
            co_return std::optional<QVariant>(_respuestaCanal);
        };
        p.abrirUrl = [this](QUrl u) {
            _urls << u;
            return true;
        };
        p.abrirCorreo = [this](QString asunto, QString, QStringList para) -> QCoro::Task<bool> {
            _correos << asunto + u'|' + para.join(u',');
            co_return true;
        };
        p.buscarContacto = [this](QString) -> QCoro::Task<std::optional<QString>> { co_return _contacto; };
        p.entorno = [](QString v) {
            return v == u"USERPROFILE" ? QStringLiteral("C:\\Users\\ana")
                                       : (v == u"OneDrive" ? QStringLiteral("C:\\Users\\ana\\OneDrive") : QString());
        };
        p.existeCarpeta = [this](QString ruta) { return _carpetas.contains(ruta); };
        p.runner = &_runner;
        p.plataforma = plataforma;
        PcActions a(std::move(p));
        a.onResultados = [this](QList<WsFile> f, QString q) { _mostrados.append({f, q}); };
        return a;
    }
    PcResultado correr(PcActions &a, const QString &accion, const QJsonObject &args = {})
    {
        return QCoro::waitFor(a.ejecutar(accion, args));
    }

private Q_SLOTS:
    void init()
    {
        _runner = RunnerFalso();
        _workspace.clear();
        _maquina.clear();
        _abiertas.clear();
        _carpetas.clear();
        _urls.clear();
        _canal.clear();
        _respuestaCanal.reset();
        _hayAudio = false;
        _mostrados.clear();
        _correos.clear();
        _contacto.reset();
    }

    void despacho_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("voz");
        QTest::newRow("other case") << "Abrir" << QJsonObject{{"q", "x"}} << false << "No pude hacerlo.";
        QTest::newRow("unknown") << "volar" << QJsonObject{} << false << "No pude hacerlo.";
        QTest::newRow("whatsapp") << "whatsapp" << QJsonObject{{"para", "Ana"}, {"texto", 3}} << false
                                  << "No pude hacerlo.";
        QTest::newRow("search without q") << "buscar_archivo" << QJsonObject{} << false << "No entendí.";
        QTest::newRow("open null q") << "abrir" << QJsonObject{{"q", QJsonValue::Null}} << false << "No entendí.";
        QTest::newRow("screen without name") << "abrir_pantalla" << QJsonObject{{"pantalla", ""}} << true << "";
        QTest::newRow("delete, no maps") << "elegir_borrar" << QJsonObject{{"opciones", QJsonArray{1, "x"}}} << true
                                         << "";
        QTest::newRow("delete, empty") << "elegir_borrar" << QJsonObject{{"opciones", QJsonArray{}}} << true << "";
        QTest::newRow("power unknown") << "sistema" << QJsonObject{{"que", "hibernar"}} << false << "No entendí.";
        QTest::newRow("media unknown") << "musica" << QJsonObject{{"que", "shuffle"}} << false << "No entendí.";
        QTest::newRow("url without scheme")
            << "abrir_url" << QJsonObject{{"url", "youtube.com"}} << false << "No pude hacerlo.";
    }
    void despacho()
    {
        QFETCH(QString, accion);
        QFETCH(QJsonObject, args);
        QFETCH(bool, ok);
        QFETCH(QString, voz);
        PcActions a = agente();
        int pantallas = 0;
        a.onAbrirPantalla = [&](QString, QVariantMap) -> QCoro::Task<> {
            ++pantallas;
            co_return;
        };
        const PcResultado r = correr(a, accion, args);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.voz, voz);
        QCOMPARE(r.error, ok ? QString() : voz); // ok never carries an error; a failure repeats voz
        QCOMPARE(pantallas, 0);
        QVERIFY(_urls.isEmpty());
    }

    void borrarConOpcionesQueNoSonLista()
    {
        PcActions a = agente();
        QVERIFY(QCoro::waitFor(lanza(a, QStringLiteral("elegir_borrar"), {{"opciones", "x"}})));
        QList<QVariantMap> vistas;
        QString titulo;
        a.onElegirBorrar = [&](QString t, QList<QVariantMap> o) -> QCoro::Task<> {
            vistas = o;
            titulo = t;
            co_return;
        };
        const QJsonArray opciones{QJsonObject{{"id", "7"}, {"dom", "fin"}}, 3};
        QCOMPARE(correr(a, QStringLiteral("elegir_borrar"), {{"titulo", "¿Cuál borro?"}, {"opciones", opciones}}),
                 PcResultado::silencio());
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(titulo, QStringLiteral("¿Cuál borro?"));
        // What the panel will show of each option.
        const OpcionBorrar o = OpcionBorrar::fromJson(QJsonObject::fromVariantMap(vistas[0]));
        QCOMPARE(o, (OpcionBorrar{QStringLiteral("7"), QStringLiteral("fin"), QString(), QString()}));
        QCOMPARE(OpcionBorrar::fromJson({{"id", 12}, {"label", QJsonValue::Null}, {"cuando", "mañana"}}),
                 (OpcionBorrar{QStringLiteral("12"), QString(), QString(), QStringLiteral("mañana")}));
    }

    void buscarArchivos()
    {
        PcActions a = agente();
        _workspace = {archivo(QStringLiteral("/ws/informe.docx"))};
        PcResultado r = correr(a, QStringLiteral("buscar_archivo"), {{"q", "informe"}});
        QCOMPARE(r,
                 PcResultado::listo(QStringLiteral("Encontré 1 archivos."),
                                    {QStringLiteral("encontre"), QStringLiteral("#1"), QStringLiteral("archivos")}));
        QCOMPARE(_mostrados.size(), 1);
        _workspace.clear();
        r = correr(a, QStringLiteral("buscar_archivo"), {{"q", "nada"}});
        QCOMPARE(r, PcResultado::listo(QStringLiteral("No encontré nada."), {QStringLiteral("no_encontre_nada")}));
        _maquina = {archivo(QStringLiteral("C:\\a\\x.txt")), archivo(QStringLiteral("C:\\b\\x.txt"))};
        QCOMPARE(correr(a, QStringLiteral("buscar_archivo"), {{"q", "x"}}).clips.value(1), QStringLiteral("#2"));
    }

    void abrirCarpetasConocidas()
    {
        PcActions a = agente();
        _carpetas = {QStringLiteral("C:\\Users\\ana\\Downloads"), QStringLiteral("C:\\Users\\ana\\OneDrive\\Music")};
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "Descargas"}, {"tipo", "archivo"}}).ok);
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "Música"}}).ok);
        QCOMPARE(_abiertas,
                 (QStringList{QStringLiteral("C:\\Users\\ana\\Downloads"),
                              QStringLiteral("C:\\Users\\ana\\OneDrive\\Music")}));
        QVERIFY(_runner.llamadas.isEmpty());
    }

    void abrirServiciosWeb()
    {
        PcActions a = agente();
        const PcResultado r = correr(a, QStringLiteral("abrir"), {{"q", "YouTube"}});
        QCOMPARE(r, PcResultado::listo(QStringLiteral("YouTube"), {QStringLiteral("hecho")}));
        QCOMPARE(_urls.value(0).host(), QStringLiteral("www.youtube.com"));
        // A folder was asked for: the web table is skipped and folders are searched.
        _maquina = {archivo(QStringLiteral("C:\\x\\drive"), true), archivo(QStringLiteral("C:\\x\\drive.txt"))};
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "drive"}, {"tipo", "carpeta"}}).ok);
        QCOMPARE(_abiertas, QStringList{QStringLiteral("C:\\x\\drive")});
        QCOMPARE(_urls.size(), 1);
    }

    void abrirAplicacionConAlias()
    {
        PcActions a = agente();
        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{true, false, l.args.contains(QStringLiteral("calc")) ? 0 : 1, {}, {}};
        };
        QCOMPARE(correr(a, QStringLiteral("abrir"), {{"q", "calculadora"}}).voz, QStringLiteral("Listo."));
        QCOMPARE(_runner.llamadas.size(), 2);
        QCOMPARE(_runner.llamadas[0].programa, QStringLiteral("cmd"));
        QCOMPARE(_runner.llamadas[1].args, (QStringList{"/c", "start", "", "calc"}));
    }

    void abrirEligeEntreCandidatos()
    {
        PcActions a = agente();
        _runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{true, false, 1, {}, {}}; };
        _workspace = {archivo(QStringLiteral("/ws/informe final.docx")), archivo(QStringLiteral("/ws/Informe.docx"))};
        QVERIFY(correr(a, QStringLiteral("abrir"), {{"q", "informe"}}).ok);
        QCOMPARE(_abiertas, QStringList{QStringLiteral("/ws/Informe.docx")});

        _workspace = {archivo(QStringLiteral("/ws/a/b/informe.docx"), false, 9),
                      archivo(QStringLiteral("/ws/otro.txt")), archivo(QStringLiteral("/ws/c/informe.pdf"), false, 2)};
        _workspace[1].path = QStringLiteral("/ws/informe viejo.txt");
        const PcResultado r = correr(a, QStringLiteral("abrir"), {{"q", "informe"}});
        QCOMPARE(r,
                 PcResultado::listo(QStringLiteral("Acá tengo varias, elige cuál."), {QStringLiteral("varias_elige")}));
        const QList<WsFile> orden = _mostrados.last().first;
        QCOMPARE(orden[0].path, QStringLiteral("/ws/c/informe.pdf")); // exact, shallower
        QCOMPARE(orden[1].path, QStringLiteral("/ws/a/b/informe.docx")); // exact, deeper
        QCOMPARE(orden[2].path, QStringLiteral("/ws/informe viejo.txt"));

        _workspace.clear();
        QCOMPARE(correr(a, QStringLiteral("abrir"), {{"q", "nada"}}),
                 PcResultado::fallo(QStringLiteral("No encontré nada."), {QStringLiteral("no_encontre_nada")}));
    }

    void bloquearYApagar()
    {
        PcActions a = agente();
        _respuestaCanal = QVariant(true);
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "bloquear"}}).voz, QStringLiteral("Listo."));
        QCOMPARE(_canal.last().second.value("que").toString(), QStringLiteral("bloquear"));
        _respuestaCanal.reset();
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "suspender"}}).voz, QStringLiteral("No pude."));

        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{
                true, false, 0, l.programa == u"powershell" ? QByteArray("2\r\n") : QByteArray(), {}};
        };
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "apagar"}}),
                 PcResultado::listo(QStringLiteral("Claro."), {QStringLiteral("claro")}));
        QCOMPARE(_runner.llamadas.size(), 1);
        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{true, false, 0, l.programa == u"powershell" ? QByteArray("-1") : QByteArray(), {}};
        };
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "reiniciar"}}).voz, QStringLiteral("Listo."));
        QCOMPARE(_runner.llamadas.last().args, (QStringList{"/r", "/t", "0"}));
        _runner.responder = [](const RunnerFalso::Llamada &l) {
            return ResultadoProceso{true, false, l.programa == u"shutdown" ? 1190 : 0, "1", {}};
        };
        QCOMPARE(correr(a, QStringLiteral("sistema"), {{"que", "apagar"}}).voz, QStringLiteral("No pude."));
    }

    void apagarEnLinuxPreguntaPrimero()
    {
        PcActions sinDialogo = agente(Plataforma::Linux);
        QCOMPARE(correr(sinDialogo, QStringLiteral("sistema"), {{"que", "apagar"}}).voz, QStringLiteral("Claro."));
        QVERIFY(_runner.llamadas.isEmpty());
    }

    void teclasDeMedios()
    {
        PcActions a = agente();
        _hayAudio = true;
        _audio = {{"sonando", false}};
        QCOMPARE(correr(a, QStringLiteral("musica"), {{"que", "play"}}),
                 PcResultado::fallo(QStringLiteral("No hay nada sonando."), {QStringLiteral("nada_sonando")}));
        _respuestaCanal = QVariant(true);
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "vol+"}}).ok);
        QVERIFY(!a.teclaMediaEnviada);
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "pausa"}}).ok);
        QVERIFY(a.teclaMediaEnviada);
        _canal.clear();
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "play"}}).ok); // no question this time
        QCOMPARE(_canal.size(), 1);
        QCOMPARE(_canal[0].second.value("key").toInt(), 179);

        // The channel cannot: PowerShell sends the key.
        _respuestaCanal.reset();
        QVERIFY(correr(a, QStringLiteral("musica"), {{"que", "next"}}).ok);
        QCOMPARE(_runner.llamadas.last().programa, QStringLiteral("powershell"));
        QVERIFY(_runner.llamadas.last().args.last().endsWith(QStringLiteral("keybd_event(176, 0, 0, 0)")));
    }

    void correo()
    {
        PcActions a = agente();
        _contacto = QStringLiteral("ana.perez@example.com");
        QCOMPARE(correr(a, QStringLiteral("correo"), {{"para", "ana"}, {"asunto", "Hola"}}),
                 PcResultado::listo(QStringLiteral("Listo. Revisa, por favor."),
                                    {QStringLiteral("listo"), QStringLiteral("revisa_por_favor")}));
        QVERIFY(correr(a, QStringLiteral("correo"), {{"para", ""}, {"asunto", "Sin"}}).ok);
        QVERIFY(correr(a, QStringLiteral("correo"), {{"para", "b@x.co"}, {"asunto", "Dir"}}).ok);
        QCOMPARE(_correos, (QStringList{"Hola|ana.perez@example.com", "Sin|", "Dir|b@x.co"}));
        _contacto.reset();
        QVERIFY(QCoro::waitFor(lanza(a, QStringLiteral("correo"), {{"para", "ana"}})));
    }
};

QTEST_GUILESS_MAIN(TestPcActions)
#include "test_pc_actions.moc"
