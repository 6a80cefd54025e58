/*
 * Checks deletion of offered items over HTTP and the order that offers them, using an in-process
 * service whose store the tests can also read directly. Each test gets a new service with four
 * demo items per robot, so deletions in one test don't reach the next. Requests go in through the
 * endpoint, and the result is confirmed in the store as well as in the reply. The last test adds a
 * simulated PC that receives orders and answers them.
 */
#include "servicio_prueba.h"

// "/borrar/elegido": a linked PC deletes what the user picked among the items the robot
// offered; and "elegir_borrar" orders from the admin offer those items when they name none.
class TestBorrarElegido : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServicioPrueba> m_s;

    Recibido borrar(const QByteArray &cuerpo, const QByteArray &token)
    {
        return m_s->enviar("POST", QStringLiteral("borrar/elegido"), cuerpo, ServicioPrueba::bearer(token));
    }
    // Reads the ids straight from the store in its own order, so a test sees what was really
    // deleted and not just what the reply claims.
    QStringList quedan(const QString &robot) const
    {
        QStringList ids;
        for (const Almacen::PorBorrar &p : m_s->almacen.porBorrar(robot))
            ids << p.id;
        return ids;
    }

private slots:
    void init()
    {
        m_s = std::make_unique<ServicioPrueba>();
        QVERIFY(m_s->listo);
    }
    void cleanup() { m_s.reset(); }

    void borraLoElegido()
    {
        QCOMPARE(quedan(kAna), (QStringList{"fin-cafe", "fin-taxi", "rec-dentista", "correo-paquete"}));
        // Two of the four ids are sent, so "borrados" must be 2 and the other two must keep their
        // relative order.
        const Recibido r = borrar(R"({"device":"c0de","ids":["fin-taxi","correo-paquete"]})", m_s->tokenAna);
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.cuerpo, (QJsonObject{{"ok", true}, {"borrados", 2}}));
        QCOMPARE(quedan(kAna), (QStringList{"fin-cafe", "rec-dentista"}));
        // Bea's robot keeps its own.
        QCOMPARE(quedan(kBea).size(), 4);

        // Gone already: the service says so, in words the PC can show.
        const Recibido otra = borrar(R"({"device":"c0de","ids":["fin-taxi"]})", m_s->tokenAna);
        // Finding nothing to delete is not an HTTP error: the status stays 200 and "ok" is false.
        QCOMPARE(otra.estado, 200);
        QCOMPARE(otra.cuerpo, (QJsonObject{{"ok", false}, {"error", QStringLiteral("Eso ya no está.")}}));

        // Emptied, the demo list comes back with the next start.
        QVERIFY(borrar(R"({"device":"c0de","ids":["fin-cafe","rec-dentista"]})", m_s->tokenAna)
                    .cuerpo.value("ok")
                    .toBool());
        QVERIFY(quedan(kAna).isEmpty());
        // Seeding is called by hand in place of a restart; on the emptied list it brings back all
        // four items.
        QVERIFY(m_s->servidor->vinculacion().sembrarDemo());
        QCOMPARE(quedan(kAna).size(), 4);
    }

    void pideTokenDeEseRobot_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("deBea");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("error");
        // Bea's token is valid, but for another robot, so it is refused with 401 just as a bad
        // token would be.
        QTest::newRow("token ajeno") << QByteArray(R"({"device":"c0de","ids":["fin-cafe"]})") << true << 401 << "token";
        QTest::newRow("sin device") << QByteArray(R"({"ids":["fin-cafe"]})") << false << 400 << "device";
        QTest::newRow("robot inexistente")
            << QByteArray(R"({"device":"beef","ids":["fin-cafe"]})") << false << 404 << "no_existe";
    }
    void pideTokenDeEseRobot()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, deBea);
        const Recibido r = borrar(cuerpo, deBea ? m_s->tokenBea : m_s->tokenAna);
        QTEST(r.estado, "estado");
        QTEST(r.cuerpo.value("error").toString(), "error");
        // Whatever the reason for the refusal, Ana's four items must still be there.
        QCOMPARE(quedan(kAna).size(), 4);
    }

    void idsMalFormados_data()
    {
        QTest::addColumn<QByteArray>("ids");
        QTest::newRow("falta") << QByteArray("null");
        QTest::newRow("vacía") << QByteArray("[]");
        QTest::newRow("texto") << QByteArray(R"("fin-cafe")");
        // One bad entry spoils the whole list: "fin-cafe" exists, yet it must not be deleted when
        // a number comes with it.
        QTest::newRow("número") << QByteArray(R"(["fin-cafe", 3])");
        QTest::newRow("id vacío") << QByteArray(R"([""])");
        QTest::newRow("id largo") << "[\"" + QByteArray(101, 'x') + "\"]";
        QByteArray muchos = "[";
        // The loop runs up to and including kMaxIds, which makes one id too many. With a limit of
        // 3 it would build ["0","1","2","3"], the first entry without a leading comma.
        for (int i = 0; i <= Dispositivo::kMaxIds; ++i)
            muchos += (i ? ",\"" : "\"") + QByteArray::number(i) + "\"";
        QTest::newRow("demasiados") << muchos + "]";
    }
    void idsMalFormados()
    {
        QFETCH(QByteArray, ids);
        // The row's text is spliced in as raw JSON, so a row can put null, a string or a list in
        // the place of "ids".
        const Recibido r = borrar(R"({"device":"c0de","ids":)" + ids + "}", m_s->tokenAna);
        QCOMPARE(r.estado, 400);
        QCOMPARE(r.cuerpo.value("error").toString(), QStringLiteral("ids"));
        QCOMPARE(quedan(kAna).size(), 4);
    }

    void ordenSinOpcionesOfreceLasPendientes()
    {
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        // The simulated PC answers each order by returning its id with "ok" true, so the order can
        // end with status 200.
        QObject::connect(&pc.socket, &QWebSocket::textMessageReceived, [&pc](const QString &t) {
            const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
            if (o.value("t") == QStringLiteral("orden"))
                pc.enviar({{"id", o.value("id")}, {"ok", true}});
        });
        // The latest expenses stand in for the canned finance items.
        const QJsonObject cafe{{"tipo", "gasto"}, {"monto", 4500}, {"categoria", "comida"}, {"descripcion", "Café"}};
        const QString id = m_s->servidor->finanzas()
                               .anotarPorVoz(kAna, cafe)
                               .cuerpo.value("movimiento")
                               .toObject()
                               .value("id")
                               .toString();
        QCOMPARE(m_s->orden({{"accion", "elegir_borrar"}, {"args", QJsonObject{{"titulo", "¿Cuál borro?"}}}}).estado,
                 200);
        // The first order is at index 1 because another message reached the PC before it; the
        // second order is therefore at index 2.
        const QJsonObject args = pc.recibidos.value(1).value("args").toObject();
        QCOMPARE(args.value("titulo").toString(), QStringLiteral("¿Cuál borro?"));
        const QJsonArray opciones = args.value("opciones").toArray();
        // The two demo expenses give way to the one just noted, and the reminder and the mail
        // stay: 1 + 2 = 3 options.
        QCOMPARE(opciones.size(), 3);
        // The offered id is the movement's own id with "fin-" in front, and 4500 is shown with a
        // dot for thousands. No date was given, so it counts as today.
        QCOMPARE(
            opciones.first().toObject(),
            (QJsonObject{
                {"id", "fin-" + id}, {"dom", "fin"}, {"label", QStringLiteral("Café · $4.500")}, {"cuando", "Hoy"}}));
        QCOMPARE(opciones.at(1).toObject().value("id").toString(), QStringLiteral("rec-dentista"));

        // Options given in the order are passed on untouched.
        const QJsonArray propias{QJsonObject{{"id", "x"}, {"label", "Otra cosa"}}};
        QCOMPARE(m_s->orden({{"accion", "elegir_borrar"}, {"args", QJsonObject{{"opciones", propias}}}}).estado, 200);
        QCOMPARE(pc.recibidos.value(2).value("args").toObject().value("opciones").toArray(), propias);
    }
};

QTEST_GUILESS_MAIN(TestBorrarElegido)
#include "test_borrar_elegido.moc"
