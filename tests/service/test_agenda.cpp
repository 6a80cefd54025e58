/*
 * Drives the agenda endpoints of a service in this process whose clock is m_ahora, so time stands
 * still unless a test moves it. ServicioPrueba has already seeded the demo week: Ana starts with
 * 10 reminders and 6 events and Bea with no reminders, and the counts below build on that. get()
 * and post() address Ana's robot by default, so passing Bea's token through them is how a test
 * tries the wrong owner. The nextS cases skip HTTP and call the calculation directly, with their
 * own time and zone.
 */
#include "agenda/agenda.h"
#include "agenda/recomendaciones.h"
#include "servicio_prueba.h"

#include "planner/fechas.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

// The robot's agenda over HTTP: reminders, calendar, recommendations and weather, each
// behind the robot's token; the demo week; and the next firing of each reminder.
class TestAgenda : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServicioPrueba> m_s;
    static constexpr qint64 kAhora = 1773136800; // 2026-03-10 10:00 UTC, a Tuesday
    // The service's clock reads this on each call, so assigning to it moves time for a service
    // that is already running.
    qint64 m_ahora = kAhora;

    // Adds the query itself, so `ruta` must come without one. The device is fixed to Ana's robot
    // whatever the token.
    Recibido get(const QString &ruta, const QByteArray &token)
    {
        return m_s->enviar("GET", ruta + QStringLiteral("?device=moxel-00c0de"), {}, ServicioPrueba::bearer(token));
    }
    Recibido post(const QString &ruta, const QJsonObject &cuerpo, const QByteArray &token)
    {
        QJsonObject conDevice = cuerpo;
        // A body that names its own device keeps it, which lets a test speak for Bea's robot.
        if (!conDevice.contains("device"))
            conDevice.insert("device", kAna);
        return m_s->enviar("POST", ruta, QJsonDocument(conDevice).toJson(QJsonDocument::Compact),
                           ServicioPrueba::bearer(token));
    }
    QJsonArray recordatorios()
    {
        return get(QStringLiteral("reminders"), m_s->tokenAna).cuerpo.value("reminders").toArray();
    }
    // A body the service accepts, for tests to spoil one member at a time. The spaces around the
    // title are there to be trimmed, and at_s can be 0 because a daily reminder takes its times
    // from `horas`.
    static QJsonObject valido()
    {
        return {{"tipo", "alarma"},
                {"titulo", " Medicina "},
                {"at_s", 0},
                {"recurrencia", "diaria"},
                {"dias", ""},
                {"leads", ""},
                {"cat", "medicina"},
                {"horas", "08:00,14:00"},
                {"dia_completo", false}};
    }

private slots:
    void init()
    {
        Servidor::Opciones o;
        // QtTest uses one object for the whole run, so a clock moved by an earlier row would
        // otherwise reach this one. It is set before the service is built, because building it can
        // already read the clock.
        m_ahora = kAhora;
        o.vinculacion.reloj = [this] { return m_ahora; };
        m_s = std::make_unique<ServicioPrueba>(o);
        QVERIFY(m_s->listo);
    }
    void cleanup() { m_s.reset(); }

    void semanaDeDemostracion()
    {
        const QJsonArray lista = recordatorios();
        QCOMPARE(lista.size(), 10);
        // The shape is fixed: a reminder comes with 12 members whatever its kind.
        for (const QJsonValue v : lista)
            QCOMPARE(v.toObject().keys().size(), 12);
        bool dentista = false;
        bool apagado = false;
        for (const QJsonValue v : lista) {
            dentista = dentista || v.toObject().value("id") == QJsonValue("rec-dentista");
            apagado = apagado || !v.toObject().value("enabled").toBool();
        }
        QVERIFY(dentista);
        QVERIFY(apagado);
        const QJsonArray eventos = get(QStringLiteral("gcal/agenda"), m_s->tokenAna).cuerpo.value("events").toArray();
        QCOMPARE(eventos.size(), 6);
        QStringList provs;
        for (const QJsonValue v : eventos)
            provs << v.toObject().value("prov").toString();
        QVERIFY(provs.contains("google") && provs.contains("ms") && provs.contains("moxel"));
        const QJsonArray recos =
            get(QStringLiteral("agenda/recomendaciones"), m_s->tokenAna).cuerpo.value("recos").toArray();
        QVERIFY(!recos.isEmpty());
        QStringList tipos;
        for (const QJsonValue v : recos) {
            // At the moment of asking, nothing already expired may be offered.
            QVERIFY(v.toObject().value("vence_s").toInteger() > kAhora);
            tipos << v.toObject().value("tipo").toString();
        }
        QVERIFY(tipos.contains("choque"));
        QVERIFY(tipos.contains("libre"));
        // Seeding again, as every --demo start does, adds nothing.
        QVERIFY(m_s->servidor->vinculacion().sembrarDemo());
        QCOMPARE(recordatorios().size(), 10);
        // Bea's robot has an empty agenda.
        const Recibido bea = m_s->enviar("GET", QStringLiteral("reminders?device=moxel-00d9b4"), {},
                                         ServicioPrueba::bearer(m_s->tokenBea));
        QCOMPARE(bea.cuerpo.value("reminders").toArray().size(), 0);
    }

    void creaBorraYAlterna()
    {
        const Recibido creado = post(QStringLiteral("reminders"), valido(), m_s->tokenAna);
        QCOMPARE(creado.estado, 200);
        const QString id = creado.cuerpo.value("id").toString();
        QVERIFY(!id.isEmpty());
        QJsonObject nuevo;
        for (const QJsonValue v : recordatorios()) {
            if (v.toObject().value("id").toString() == id)
                nuevo = v.toObject();
        }
        QCOMPARE(nuevo.value("titulo").toString(), QStringLiteral("Medicina"));
        // The body sent at_s 0, so this time was worked out by the service from "08:00,14:00".
        QVERIFY(nuevo.value("next_s").toInteger() > kAhora);

        QCOMPARE(post(QStringLiteral("reminders/toggle"), {{"id", id}, {"enabled", false}}, m_s->tokenAna).estado, 200);
        for (const QJsonValue v : recordatorios()) {
            if (v.toObject().value("id").toString() == id) {
                QCOMPARE(v.toObject().value("enabled").toBool(), false);
                QVERIFY(v.toObject().value("next_s").toInteger() > kAhora); // disabled keeps it
            }
        }
        // Another robot's token cannot touch it, and its own robot cannot find it.
        QCOMPARE(post(QStringLiteral("reminders/delete"), {{"id", id}}, m_s->tokenBea).estado, 401);
        // The line above gave Bea's token with Ana's device and was refused as a stranger (401).
        // Here the token fits the device, but that robot has no such reminder (404), so the id is
        // looked up within one robot.
        QCOMPARE(post(QStringLiteral("reminders/delete"), {{"device", kBea}, {"id", id}}, m_s->tokenBea).estado, 404);
        QCOMPARE(post(QStringLiteral("reminders/delete"), {{"id", id}}, m_s->tokenAna).estado, 200);
        // Deleting is not repeatable: the second try finds nothing and says so, and so does
        // switching it on again.
        QCOMPARE(post(QStringLiteral("reminders/delete"), {{"id", id}}, m_s->tokenAna).estado, 404);
        QCOMPARE(post(QStringLiteral("reminders/toggle"), {{"id", id}, {"enabled", true}}, m_s->tokenAna).estado, 404);
        // A number as id is answered like an unknown id, with 404 and not 400.
        QCOMPARE(post(QStringLiteral("reminders/delete"), {{"id", 42}}, m_s->tokenAna).estado, 404);
        QCOMPARE(post(QStringLiteral("reminders/delete"), {{"id", ""}}, m_s->tokenAna).cuerpo.value("error"),
                 QJsonValue("id"));
    }

    // A caller that picks the id can repeat a request without knowing whether the first one
    // arrived. Both get 200 and the same id, and the list grows by one, from 10 to 11.
    void idPropioCreaUnaSolaVez()
    {
        QJsonObject cuerpo = valido();
        cuerpo.insert("id", "pc-0123abcd");
        const Recibido primero = post(QStringLiteral("reminders"), cuerpo, m_s->tokenAna);
        QCOMPARE(primero.estado, 200);
        QCOMPARE(primero.cuerpo.value("id").toString(), QStringLiteral("pc-0123abcd"));
        // The same request again, as after an answer lost to a time-out: nothing new.
        const Recibido segundo = post(QStringLiteral("reminders"), cuerpo, m_s->tokenAna);
        QCOMPARE(segundo.estado, 200);
        QCOMPARE(segundo.cuerpo.value("id").toString(), QStringLiteral("pc-0123abcd"));
        QCOMPARE(recordatorios().size(), 11);
        // The id is the robot's own: another robot may use the same one.
        QJsonObject deBea = cuerpo;
        deBea.insert("device", kBea);
        QCOMPARE(post(QStringLiteral("reminders"), deBea, m_s->tokenBea).estado, 200);
        // Still Ana's 11: Bea's reminder with the same id neither replaced hers nor joined her
        // list.
        QCOMPARE(recordatorios().size(), 11);
    }

    void borrarElegidoQuitaElRecordatorio()
    {
        // This endpoint takes a list of ids and the short form of the device. It removes the one
        // reminder named, 10 down to 9, and the delete after it confirms which one went.
        const Recibido r =
            m_s->enviar("POST", QStringLiteral("borrar/elegido"), R"({"device":"c0de","ids":["rec-dentista"]})",
                        ServicioPrueba::bearer(m_s->tokenAna));
        QCOMPARE(r.estado, 200);
        QCOMPARE(recordatorios().size(), 9);
        QCOMPARE(post(QStringLiteral("reminders/delete"), {{"id", "rec-dentista"}}, m_s->tokenAna).estado, 404);
    }

    // In each row the error names the member at fault. Some are of the wrong JSON type, some well
    // typed but out of range, such as hour 25, and two are just too long at 201 and 65 characters.
    void validacion_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("error");
        QTest::newRow("tipo") << "tipo" << QJsonValue("cumple") << "tipo";
        QTest::newRow("tipo número") << "tipo" << QJsonValue(1) << "tipo";
        QTest::newRow("titulo vacío") << "titulo" << QJsonValue("   ") << "titulo";
        QTest::newRow("titulo largo") << "titulo" << QJsonValue(QString(201, 'x')) << "titulo";
        QTest::newRow("titulo nulo") << "titulo" << QJsonValue(QJsonValue::Null) << "titulo";
        QTest::newRow("recurrencia") << "recurrencia" << QJsonValue("mensual") << "recurrencia";
        QTest::newRow("horas basura") << "horas" << QJsonValue("8,25:00") << "horas";
        QTest::newRow("horas vacías en rutina") << "horas" << QJsonValue("") << "horas";
        QTest::newRow("horas número") << "horas" << QJsonValue(8) << "horas";
        QTest::newRow("dias") << "dias" << QJsonValue("1,9") << "dias";
        QTest::newRow("leads letras") << "leads" << QJsonValue("10m") << "leads";
        QTest::newRow("leads negativos") << "leads" << QJsonValue("-5") << "leads";
        QTest::newRow("at_s fracción") << "at_s" << QJsonValue(1.5) << "at_s";
        QTest::newRow("at_s texto") << "at_s" << QJsonValue("0") << "at_s";
        // 1e300 is a valid JSON number but far beyond 64 bits, and converting such a double to an
        // integer is undefined in C++, so the range has to be checked first.
        QTest::newRow("at_s enorme") << "at_s" << QJsonValue(1e300) << "at_s";
        QTest::newRow("at_s negativo") << "at_s" << QJsonValue(-1) << "at_s";
        QTest::newRow("id vacío") << "id" << QJsonValue("") << "id";
        QTest::newRow("id con espacio") << "id" << QJsonValue("pc x") << "id";
        QTest::newRow("id largo") << "id" << QJsonValue(QString(65, 'x')) << "id";
        QTest::newRow("id número") << "id" << QJsonValue(7) << "id";
    }
    void validacion()
    {
        QFETCH(QString, campo);
        QFETCH(QJsonValue, valor);
        QJsonObject cuerpo = valido();
        // insert() replaces a member that is there and adds one that is not; valido() has no "id",
        // so the id rows add it.
        cuerpo.insert(campo, valor);
        const Recibido r = post(QStringLiteral("reminders"), cuerpo, m_s->tokenAna);
        QCOMPARE(r.estado, 400);
        // QTEST compares with the "error" column of the current row, which is why that column has
        // no QFETCH.
        QTEST(r.cuerpo.value("error").toString(), "error");
        // A refused body must leave nothing behind: still the 10 seeded reminders.
        QCOMPARE(recordatorios().size(), 10);
    }

    // Rules that depend on several members at once: a weekly reminder needs its days, and one that
    // does not repeat needs a moment in at_s, where the 0 that valido() carries no longer serves.
    void otrasReglas()
    {
        QJsonObject semanal = valido();
        semanal.insert("recurrencia", "semanal");
        QCOMPARE(post(QStringLiteral("reminders"), semanal, m_s->tokenAna).cuerpo.value("error"), QJsonValue("dias"));
        QJsonObject unaVez = valido();
        unaVez.insert("recurrencia", "");
        unaVez.insert("horas", "");
        QCOMPARE(post(QStringLiteral("reminders"), unaVez, m_s->tokenAna).cuerpo.value("error"), QJsonValue("at_s"));
        // The text "false" is refused and not converted, as a loose reading could turn it into
        // true.
        QCOMPARE(post(QStringLiteral("reminders/toggle"), {{"id", "rec-dentista"}, {"enabled", "false"}}, m_s->tokenAna)
                     .cuerpo.value("error"),
                 QJsonValue("enabled"));
        QCOMPARE(post(QStringLiteral("reminders"), valido(), m_s->tokenBea).estado, 401);
        // With {} as the token, the header goes out as "Bearer " with nothing after it, and that
        // must count as not signed in.
        QCOMPARE(get(QStringLiteral("reminders"), {}).estado, 401);
        QCOMPARE(get(QStringLiteral("agenda/recomendaciones"), m_s->tokenBea).estado, 401);
        QCOMPARE(get(QStringLiteral("gcal/agenda"), m_s->tokenBea).estado, 401);
        QCOMPARE(get(QStringLiteral("clima"), m_s->tokenBea).estado, 401);
        // An unknown category is stored as the general one, not refused.
        QJsonObject rara = valido();
        rara.insert("cat", "<script>");
        QCOMPARE(post(QStringLiteral("reminders"), rara, m_s->tokenAna).estado, 200);
    }

    // Served from the store until the robot's data changes or one of them expires: a
    // marker written over the stored list shows which reads were rebuilt.
    void recomendacionesGuardadas_data()
    {
        // The two expiry rows mark the edge: one second before vence_s the stored list still
        // serves, and at vence_s itself it is already stale.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("reconstruye");
        QTest::newRow("nada") << "" << false;
        QTest::newRow("antes de vencer") << "casi vence" << false;
        QTest::newRow("vence una") << "vence" << true;
        QTest::newRow("nuevo recordatorio") << "crear" << true;
        QTest::newRow("apagado") << "apagar" << true;
        QTest::newRow("evento nuevo") << "evento" << true;
    }
    void recomendacionesGuardadas()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, reconstruye);
        const auto recos = [this] {
            return get(QStringLiteral("agenda/recomendaciones"), m_s->tokenAna).cuerpo.value("recos").toArray();
        };
        // This first read also makes the service store the list, so there is a row for the marker
        // to overwrite.
        const QJsonArray primeras = recos();
        QVERIFY(!primeras.isEmpty());
        // The list goes stale with the first of its recommendations to expire, so the earliest
        // vence_s is the one that matters.
        qint64 vence = std::numeric_limits<qint64>::max();
        for (const QJsonValue v : primeras)
            vence = std::min(vence, qint64(v.toObject().value("vence_s").toDouble()));
        QSqlQuery q(m_s->almacen.db());
        QVERIFY(q.exec(QStringLiteral("UPDATE recomendaciones SET lista = '[{\"id\":\"marca\"}]'")));
        // One row, because Ana's robot is the one that has asked so far. With none changed there
        // would be no marker, and a rebuild could not be told from a stored list.
        QCOMPARE(q.numRowsAffected(), 1);
        // "evento" writes through the store and not over HTTP, so the list has to be dropped where
        // the data is saved; doing it in a request handler would miss this case. Its start is in
        // milliseconds: kAhora plus 3600 s, times 1000, is 11:00 that day.
        if (cambio == "casi vence")
            m_ahora = vence - 1;
        else if (cambio == "vence")
            m_ahora = vence;
        else if (cambio == "crear")
            QCOMPARE(post(QStringLiteral("reminders"), valido(), m_s->tokenAna).estado, 200);
        else if (cambio == "apagar")
            QCOMPARE(
                post(QStringLiteral("reminders/toggle"), {{"id", "rec-dentista"}, {"enabled", false}}, m_s->tokenAna)
                    .estado,
                200);
        else if (cambio == "evento")
            QVERIFY(AlmacenAgenda(m_s->almacen).crearEvento(kAna, {{}, "Dentista", (kAhora + 3600) * 1000}));
        const QJsonArray segundas = recos();
        // If the marker comes back, the stored list was served; if it is gone, the list was
        // rebuilt.
        QCOMPARE(segundas.first().toObject().value("id") != QJsonValue("marca"), reconstruye);
    }

    void clima()
    {
        // Without a place in the robot's settings there is no weather to give, and the body says
        // so with ok false.
        QCOMPARE(get(QStringLiteral("clima"), m_s->tokenAna).cuerpo, (QJsonObject{{"ok", false}}));
        QVERIFY(m_s->almacen.guardarConfig(kAna, QStringLiteral("colombia"), QStringLiteral("Pereira")));
        const QJsonObject c = get(QStringLiteral("clima"), m_s->tokenAna).cuerpo;
        QCOMPARE(c.value("ok"), QJsonValue(true));
        QVERIFY(c.value("temp").isDouble());
        QVERIFY(!c.value("cond").toString().isEmpty());
        // Asked again with the same place and the clock still, the answer must be identical.
        QCOMPARE(get(QStringLiteral("clima"), m_s->tokenAna).cuerpo, c);
    }

    void eventoDeAdmin()
    {
        // 1773230400000 ms is 93,600 s after kAhora, that is 26 hours later: 12:00 UTC the next
        // day.
        const QJsonObject evento{{"title", "Dentista"}, {"startMs", 1773230400000.0}, {"prov", "google"}};
        const Recibido r =
            m_s->terminar(m_s->empezar(QStringLiteral("admin/calendario"), {{"robot", "c0de"}, {"evento", evento}}));
        QCOMPARE(r.estado, 200);
        QVERIFY(!r.cuerpo.value("id").toString().isEmpty());
        // An event sent without an end comes back with endMs present and null, not left out.
        QCOMPARE(r.cuerpo.value("endMs"), QJsonValue(QJsonValue::Null));
        // The 6 seeded events plus this one, seen through the robot's own endpoint and not the
        // admin's.
        QCOMPARE(get(QStringLiteral("gcal/agenda"), m_s->tokenAna).cuerpo.value("events").toArray().size(), 7);
        QCOMPARE(
            m_s->terminar(m_s->empezar(QStringLiteral("admin/calendario"), {{"robot", "beef"}, {"evento", evento}}))
                .estado,
            404);
        QCOMPARE(m_s->terminar(m_s->empezar(QStringLiteral("admin/calendario"),
                                            {{"robot", "c0de"}, {"evento", QJsonObject{{"title", "x"}}}}))
                     .cuerpo.value("error"),
                 QJsonValue("startMs"));
        QCOMPARE(m_s->terminar(m_s->empezar(QStringLiteral("admin/calendario"), {{"robot", "c0de"}, {"evento", evento}},
                                            "otro"))
                     .estado,
                 403);
    }

    void nextS_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QString>("recurrencia");
        QTest::addColumn<QString>("dias");
        QTest::addColumn<QString>("horas");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QString>("ahora");
        QTest::addColumn<QString>("esperado"); // UTC, or "0"
        // 11:00 in Madrid on the day its clocks go forward. The one-off rows use it as their
        // moment and the last row as its time of day.
        const qint64 futuro = QDateTime::fromString("2025-03-30T09:00:00Z", Qt::ISODate).toSecsSinceEpoch();
        QTest::newRow("una vez adelante") << "Europe/Madrid"_ba
                                          << ""
                                          << ""
                                          << "" << futuro << "2025-03-30T08:00:00Z"
                                          << "2025-03-30T09:00:00Z";
        // Now equals the set moment, and the answer is 0: the next firing must lie strictly after
        // now, or a reminder could fire twice in the same second.
        QTest::newRow("una vez pasada") << "Europe/Madrid"_ba
                                        << ""
                                        << ""
                                        << "" << futuro << "2025-03-30T09:00:00Z"
                                        << "0";
        // On 30 March 2025 Madrid jumps from 02:00 to 03:00, so 02:30 does not exist. The reminder
        // is not skipped that day but moves on by the missing hour, to 03:30 local time, 01:30
        // UTC.
        QTest::newRow("diaria en la hora saltada") << "Europe/Madrid"_ba
                                                   << "diaria"
                                                   << ""
                                                   << "02:30" << qint64(0) << "2025-03-29T12:00:00Z"
                                                   << "2025-03-30T01:30:00Z";
        // On 26 October 2025 Madrid has 02:30 twice, at 00:30 and at 01:30 UTC. The first one is
        // expected.
        QTest::newRow("diaria hora repetida") << "Europe/Madrid"_ba
                                              << "diaria"
                                              << ""
                                              << "02:30" << qint64(0) << "2025-10-25T12:00:00Z"
                                              << "2025-10-26T00:30:00Z";
        // Day "0" is Sunday here: now is Saturday 08:00 in Santiago and the answer falls on 7
        // September, a Sunday. Clocks jump from 00:00 to 01:00 that night, so midnight is missing
        // and the firing lands on 01:00 local time, 04:00 UTC.
        QTest::newRow("semanal sábado santiago") << "America/Santiago"_ba
                                                 << "semanal"
                                                 << "0"
                                                 << "00:00" << qint64(0) << "2025-09-06T12:00:00Z"
                                                 << "2025-09-07T04:00:00Z";
        // With no hours given, the time of day comes from at_s, 11:00 in Madrid. Now is 14:00 on
        // 31 March, so today's has passed and the next is 1 April at 11:00, 09:00 UTC.
        QTest::newRow("rutina sin horas usa at_s") << "Europe/Madrid"_ba
                                                   << "diaria"
                                                   << ""
                                                   << "" << futuro << "2025-03-31T12:00:00Z"
                                                   << "2025-04-01T09:00:00Z";
    }
    void nextS()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QString, recurrencia);
        QFETCH(QString, dias);
        QFETCH(QString, horas);
        QFETCH(qint64, at);
        QFETCH(QString, ahora);
        QFETCH(QString, esperado);
        AlmacenAgenda::Recordatorio r;
        r.recurrencia = recurrencia;
        r.dias = dias;
        r.horas = horas;
        r.atS = at;
        // The zone is passed in with the time, so the result does not hang on the zone of the
        // machine running the test.
        const qint64 n =
            recomendaciones::nextS(r, QDateTime::fromString(ahora, Qt::ISODate).toSecsSinceEpoch(), QTimeZone(zona));
        // 0 means that nothing is left to fire and would print as a date in 1970, so it is kept as
        // "0". Comparing texts makes a failure show readable dates.
        QCOMPARE(n == 0 ? QStringLiteral("0") : QDateTime::fromSecsSinceEpoch(n, Qt::UTC).toString(Qt::ISODate),
                 esperado);
    }
};

// Runs with a QCoreApplication and no display. The service, its sockets and the HTTP client share
// this thread's event loop, so the waits above have to keep it turning.
QTEST_GUILESS_MAIN(TestAgenda)
#include "test_agenda.moc"
