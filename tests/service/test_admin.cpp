/*
 * Plays both ends of an admin order: HTTP calls bring the secret and the order to the service, and
 * PcPrueba sockets act as the PC that must answer. orden() blocks until the HTTP reply is in,
 * while empezar() and terminar() split that wait so a test can act as the PC in between. QtTest
 * runs init() and cleanup() around each test function and data row, so no link, media report or
 * pending order carries over. The first object a PC receives is not an order, so the tests look
 * for orders from index 1 on.
 */
#include "ordenes/admin.h"
#include "servicio_prueba.h"

#include <QFile>
#include <QTcpSocket>

using namespace std::chrono_literals;

// Orders from whoever runs the service to a robot's PC, and the PC's media report,
// through the admin endpoints of a service running in this process.
class TestAdmin : public QObject
{
    Q_OBJECT

private:
    // Clients made inside a test are locals of that test, so they are gone before cleanup()
    // destroys the service they talk to.
    std::unique_ptr<ServicioPrueba> m_s;

    // Tests that need a short wait call this again after init(). It must run before any PcPrueba
    // is built, because the new service has another port and other tokens.
    void arrancar(std::chrono::milliseconds espera)
    {
        Servidor::Opciones o;
        o.esperaOrden = espera;
        // The new service is built before the assignment destroys the old one, so two live side by
        // side for a moment. That works because each has its own temporary folder and asks the
        // system for a free port.
        m_s = std::make_unique<ServicioPrueba>(o);
        QVERIFY(m_s->listo);
    }

    // A PC that answers every order with ok true and says which action it ran.
    static void responderSiempre(PcPrueba &pc)
    {
        // The lambda holds `pc` by reference and the connection lives in pc.socket, so both end
        // together. PcPrueba connected its own handler first, and slots run in connection order,
        // so the order is already in `recibidos` when this answer goes out.
        QObject::connect(&pc.socket, &QWebSocket::textMessageReceived, [&pc](const QString &t) {
            const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
            if (o.value("t") == QStringLiteral("orden"))
                pc.enviar(
                    {{"id", o.value("id")}, {"ok", true}, {"voz", o.value("accion")}, {"clips", QJsonArray{"listo"}}});
        });
    }

private slots:
    // 30 s is longer than the 10 s terminar() is ready to wait, so with this setting a lost answer
    // shows up as status 0 and not as the service's own 504.
    void init() { arrancar(30s); }
    void cleanup() { m_s.reset(); }

    // Besides a wrong secret of the right length, the rows try 63 and 65 characters that agree
    // with the real one as far as they go, so a comparison by prefix would fail here. HTTP header
    // names ignore case, hence the lower-case row that passes.
    void soloConSecreto_data()
    {
        QTest::addColumn<QByteArray>("cabecera");
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<bool>("pasa");
        QTest::newRow("sin-cabecera") << QByteArray("X-Otra") << kSecreto << false;
        QTest::newRow("secreto-malo") << QByteArray("X-Moxel-Admin") << QByteArray(64, 'b') << false;
        QTest::newRow("secreto-corto") << QByteArray("X-Moxel-Admin") << kSecreto.left(63) << false;
        QTest::newRow("secreto-largo") << QByteArray("X-Moxel-Admin") << kSecreto + "a" << false;
        QTest::newRow("bueno") << QByteArray("X-Moxel-Admin") << kSecreto << true;
        QTest::newRow("minusculas") << QByteArray("x-moxel-admin") << kSecreto << true;
    }

    void soloConSecreto()
    {
        QFETCH(QByteArray, cabecera);
        QFETCH(QByteArray, valor);
        QFETCH(bool, pasa);
        const Recibido orden =
            m_s->enviar("POST", QStringLiteral("admin/orden"), R"({"accion":"hola"})", {{cabecera, valor}});
        const Recibido media = m_s->enviar("GET", QStringLiteral("admin/media?robot=c0de"), {}, {{cabecera, valor}});
        // No PC is linked, so an order that gets past the secret ends in 404. Here 404 means "let
        // in" and 403 "refused at the door".
        QCOMPARE(orden.estado, pasa ? 404 : 403);
        QCOMPARE(media.estado, pasa ? 200 : 403);
        if (!pasa)
            QCOMPARE(orden.cuerpo, (QJsonObject{{"error", "admin"}}));
    }

    void soloDesdeEstaMaquina_data()
    {
        QTest::addColumn<QString>("origen");
        QTest::addColumn<bool>("pasa");
        QTest::newRow("ipv4") << "127.0.0.1" << true;
        QTest::newRow("ipv6") << "::1" << true;
        QTest::newRow("ipv4-en-ipv6") << "::ffff:127.0.0.1" << true;
        QTest::newRow("lan") << "192.168.1.20" << false;
        QTest::newRow("lan-en-ipv6") << "::ffff:192.168.1.20" << false;
    }

    void soloDesdeEstaMaquina()
    {
        QFETCH(QString, origen);
        QFETCH(bool, pasa);
        Servidor &s = *m_s->servidor;
        // Requests in this process come from loopback, so other origins can't be tried over HTTP.
        // The test builds its own Admin on the running service's parts and asks permitido()
        // directly.
        Ordenes ordenes(s.enlace(), 1s);
        const Admin admin(kSecreto, s.vinculacion(), s.enlace(), ordenes);
        QCOMPARE(admin.permitido(QHostAddress(origen), {{"X-Moxel-Admin", kSecreto}}), pasa);
        // An Admin given {} as its secret refuses the rows from loopback too: having no secret
        // means nobody gets in, not that the check is off.
        const Admin sinSecreto({}, s.vinculacion(), s.enlace(), ordenes);
        QVERIFY(!sinSecreto.permitido(QHostAddress(origen), {{"X-Moxel-Admin", ""}}));
    }

    // The 400 rows fail on the body itself and the 404 rows on finding someone to send it to.
    // "c0de" gets sin_pc where "moxel-abcdef" gets no_existe, which shows that the short form was
    // resolved to Ana's robot and that only its PC was lacking.
    void ordenMalFormada_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("error");
        QTest::newRow("no-json") << QByteArray("{") << 400 << "json";
        QTest::newRow("sin-accion") << QByteArray("{}") << 400 << "accion";
        QTest::newRow("accion-vacia") << QByteArray(R"({"accion":" "})") << 400 << "accion";
        QTest::newRow("args-lista") << QByteArray(R"({"accion":"a","args":[]})") << 400 << "args";
        QTest::newRow("robot-numero") << QByteArray(R"({"accion":"a","robot":5})") << 400 << "robot";
        QTest::newRow("robot-desconocido")
            << QByteArray(R"({"accion":"a","robot":"moxel-abcdef"})") << 404 << "no_existe";
        QTest::newRow("sin-pc") << QByteArray(R"({"accion":"a"})") << 404 << "sin_pc";
        QTest::newRow("sin-pc-nombrado") << QByteArray(R"({"accion":"a","robot":"c0de"})") << 404 << "sin_pc";
    }

    void ordenMalFormada()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, estado);
        QFETCH(QString, error);
        const Recibido r = m_s->enviar("POST", QStringLiteral("admin/orden"), cuerpo, {{"X-Moxel-Admin", kSecreto}});
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.cuerpo.value("error").toString(), error);
    }

    void respuestaDelPc()
    {
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        responderSiempre(pc);
        const Recibido r = m_s->orden({{"accion", "abrir"}, {"args", QJsonObject{{"que", "notas"}}}});
        QCOMPARE(r.estado, 200);
        // This needs no wait: the PC answers on receiving the order and the HTTP reply follows
        // that answer, so the order is already stored once orden() returns.
        const QJsonObject orden = pc.recibidos.value(1);
        QCOMPARE(orden.value("t").toString(), QStringLiteral("orden"));
        QCOMPARE(orden.value("args").toObject(), (QJsonObject{{"que", "notas"}}));
        QVERIFY(!orden.value("id").toString().isEmpty());
        QCOMPARE(
            r.cuerpo,
            (QJsonObject{{"id", orden.value("id")}, {"ok", true}, {"voz", "abrir"}, {"clips", QJsonArray{"listo"}}}));

        // Without "args" the PC still gets an object.
        QCOMPARE(m_s->orden({{"accion", "hora"}, {"robot", "moxel-00C0DE"}}).estado, 200);
        QCOMPARE(pc.recibidos.value(2).value("args"), QJsonValue(QJsonObject{}));
    }

    // Bea's PC answers with the id of an order sent to Ana's. The id alone must not settle it, so
    // the request runs into its 200 ms limit as if nobody had spoken.
    void respuestaAjenaNoCuenta()
    {
        arrancar(200ms);
        PcPrueba ana(m_s->base, kAna, m_s->tokenAna);
        PcPrueba bea(m_s->base, kBea, m_s->tokenBea);
        QNetworkReply *pendiente = m_s->empezar(QStringLiteral("admin/orden"), {{"accion", "hola"}, {"robot", kAna}});
        // Waiting for the id here makes sure the order is out before Bea answers it; it also runs
        // the event loop that carries the pending request.
        const QString id = ana.mensaje(1).value("id").toString();
        QVERIFY(!id.isEmpty());
        bea.enviar({{"id", id}, {"ok", true}});
        QCOMPARE(ServicioPrueba::terminar(pendiente).cuerpo, (QJsonObject{{"error", "sin_respuesta"}}));
    }

    void sinRespuesta()
    {
        arrancar(200ms);
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        const Recibido r = m_s->orden({{"accion", "hola"}});
        QCOMPARE(r.estado, 504);
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "sin_respuesta"}}));
        // A timed-out order must leave the pending list, or each silent PC would make it grow.
        QCOMPARE(m_s->servidor->ordenes().pendientes(), 0u);
        // A late answer is dropped quietly.
        pc.enviar({{"id", pc.mensaje(1).value("id")}, {"ok", true}});
        // 504 and not 200 shows that the late answer was not taken for this new order; 504 and not
        // 404 shows that the PC still counted as linked when it arrived.
        QCOMPARE(m_s->orden({{"accion", "otra"}}).estado, 504);
    }

    // The service would wait 30 s for an answer and terminar() gives up after 10 s, so a 504 here
    // can't come from the time limit: losing the link has to end the order.
    void pcQueSeVaNoHaceEsperar()
    {
        auto pc = std::make_unique<PcPrueba>(m_s->base, kAna, m_s->tokenAna);
        QNetworkReply *pendiente = m_s->empezar(QStringLiteral("admin/orden"), {{"accion", "hola"}});
        QVERIFY(!pc->mensaje(1).isEmpty());
        pc.reset();
        QCOMPARE(ServicioPrueba::terminar(pendiente).estado, 504);
    }

    void clienteQueSeVaNoRompeNada()
    {
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        QTcpSocket cliente;
        cliente.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_s->base.port()));
        // This blocks the thread the service runs in, yet it succeeds, because the system
        // completes the connection on a listening port before the program accepts it. The request
        // itself moves once mensaje() runs the event loop.
        QVERIFY(cliente.waitForConnected(5000));
        const QByteArray cuerpo(R"({"accion":"hola"})");
        cliente.write("POST /admin/orden HTTP/1.1\r\nHost: x\r\nX-Moxel-Admin: " + kSecreto
                      + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(cuerpo.size())
                      + "\r\n\r\n" + cuerpo);
        const QString id = pc.mensaje(1).value("id").toString();
        // Counted while the order is still unanswered and the client connected, to have a figure
        // that must drop after abort().
        const int abiertas = m_s->servidor->conexiones();
        cliente.abort();
        // The service sees the hang-up and frees that connection, so the answer below
        // finds its client gone (the crash this guards against).
        QVERIFY(esperarHasta([&] { return m_s->servidor->conexiones() < abiertas; }));
        pc.enviar({{"id", id}, {"ok", true}});
        // Connected this late so that the first order stays open until the client has gone.
        responderSiempre(pc);
        QCOMPARE(m_s->orden({{"accion", "sigue"}}).estado, 200);
    }

    void variosPcs()
    {
        PcPrueba ana(m_s->base, kAna, m_s->tokenAna);
        PcPrueba bea(m_s->base, kBea, m_s->tokenBea);
        // Bea's PC is the one that answers, so the last check gets its "hola" only if "d9b4"
        // picked her robot.
        responderSiempre(bea);
        const Recibido r = m_s->orden({{"accion", "hola"}});
        QCOMPARE(r.estado, 409);
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "varios"}, {"robots", QJsonArray{kAna, kBea}}}));
        QCOMPARE(m_s->orden({{"accion", "hola"}, {"robot", "d9b4"}}).cuerpo.value("voz").toString(),
                 QStringLiteral("hola"));
    }

    // Two PCs are linked to one robot and the order goes to the later one. When the older one
    // leaves, the order must stay open, unlike in pcQueSeVaNoHaceEsperar, where the PC that left
    // was the one holding it.
    void ordenAlMasNuevoSobreviveAlViejo()
    {
        const QByteArray portatil = m_s->enviar("POST", QStringLiteral("vinculo/entrar"),
                                                R"({"device":"moxel-00c0de","pin":"481516","telefono":"portatil"})")
                                        .cuerpo.value("token")
                                        .toString()
                                        .toLatin1();
        auto viejo = std::make_unique<PcPrueba>(m_s->base, kAna, m_s->tokenAna);
        PcPrueba nuevo(m_s->base, kAna, portatil);
        QCOMPARE(m_s->servidor->enlace().pcs(kAna), (QStringList{"", "portatil"}));
        QNetworkReply *pendiente = m_s->empezar(QStringLiteral("admin/orden"), {{"accion", "hola"}});
        const QString id = nuevo.mensaje(1).value("id").toString();
        QVERIFY(!id.isEmpty());
        viejo.reset();
        // Waits until the service has noticed the departure. Answering sooner could settle the
        // order before the case under test had happened.
        QTRY_COMPARE(m_s->servidor->enlace().pcs(kAna), QStringList{"portatil"});
        // As long as the app's own frames: a long spoken answer does not cut the link.
        nuevo.enviar({{"id", id}, {"ok", true}, {"voz", QString(70'000, u'x')}});
        const Recibido r = ServicioPrueba::terminar(pendiente);
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.cuerpo.value("voz").toString().size(), 70'000);
        QVERIFY(nuevo.abierto());
    }

    void mediaGuardada()
    {
        // Makes a new request on each call. The PC's reports get no reply, so the checks below
        // repeat this through QTRY_COMPARE until the report has reached the service.
        const auto media = [this] {
            return m_s->enviar("GET", QStringLiteral("admin/media?robot=c0de"), {}, {{"X-Moxel-Admin", kSecreto}});
        };
        QCOMPARE(media().cuerpo, QJsonObject{});
        auto pc = std::make_unique<PcPrueba>(m_s->base, kAna, m_s->tokenAna);
        const QJsonObject informe{
            {"t", "media"}, {"sonando", true}, {"reunion", false}, {"clase", "musica"}, {"app", "Spotify"}};
        pc->enviar(informe);
        QTRY_COMPARE(media().cuerpo.value("app").toString(), QStringLiteral("Spotify"));
        // Only the last report counts, and only its four known members.
        pc->enviar(
            {{"t", "media"}, {"sonando", true}, {"reunion", true}, {"clase", "video"}, {"app", "VLC"}, {"extra", 1}});
        QTRY_COMPARE(media().cuerpo,
                     (QJsonObject{{"sonando", true}, {"reunion", true}, {"clase", "video"}, {"app", "VLC"}}));
        QCOMPARE(m_s->enviar("GET", QStringLiteral("admin/media?robot=d9b4"), {}, {{"X-Moxel-Admin", kSecreto}}).cuerpo,
                 QJsonObject{});
        QCOMPARE(m_s->enviar("GET", QStringLiteral("admin/media"), {}, {{"X-Moxel-Admin", kSecreto}})
                     .cuerpo.value("error")
                     .toString(),
                 QStringLiteral("robot"));
        // A report lasts as long as its link: once the PC is gone, the robot is back to an empty
        // object.
        pc.reset();
        QTRY_COMPARE(media().cuerpo, QJsonObject{});
    }

    void secretoEnArchivoPrivado()
    {
        QTemporaryDir dir;
        QString error;
        const QByteArray secreto = Admin::prepararSecreto(dir.path(), &error);
        QVERIFY2(!secreto.isEmpty(), qPrintable(error));
        // 64 lower-case hexadecimal digits, that is 32 bytes.
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(QString::fromLatin1(secreto)).hasMatch());
        QFile archivo(dir.filePath("admin-secreto"));
        const QFileDevice::Permissions p = archivo.permissions();
        QVERIFY(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner));
        QVERIFY(!(p
                  & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                     | QFileDevice::WriteOther | QFileDevice::ExeOther)));
        // A second call must hand back the stored secret, since a fresh one would shut out whoever
        // had read the first.
        QCOMPARE(Admin::prepararSecreto(dir.path(), &error), secreto);
        QCOMPARE(Admin::leerSecreto(dir.path(), &error), secreto);

        // A file cut short must give an empty secret and an error naming the file, not a
        // five-letter secret.
        QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write("corto\n");
        archivo.close();
        QVERIFY(Admin::leerSecreto(dir.path(), &error).isEmpty());
        QVERIFY(error.contains("admin-secreto"));
    }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "test_admin.moc"
