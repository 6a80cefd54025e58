/*
 * Sends HTTP requests to a service built anew for each test and checks status codes, JSON bodies
 * and the state that later requests see. comoAna plays the app's user with a bearer token, while
 * ordenCorreo and a lambda in the music test post orders to the admin paths, which feed in
 * notices, mail and songs. Most tests write through one route and read back through another. The
 * order of calls matters, because reading the popup or the pending music uses up what it returns.
 */
#include "servicio_prueba.h"

// Ideas and mail notices over HTTP against the service running in this process, with
// Ana's demo data.
class TestPersonales : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServicioPrueba> m_s;

    // The query string travels inside ruta as it stands, and the body stays empty unless a test
    // gives one.
    Recibido comoAna(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {})
    {
        return m_s->enviar(metodo, ruta, cuerpo, ServicioPrueba::bearer(m_s->tokenAna));
    }
    // Admin orders carry no user token. The robot is fixed to Ana's, so what they change can be
    // read back through comoAna.
    Recibido ordenCorreo(const char *accion, const QJsonObject &args)
    {
        return ServicioPrueba::terminar(m_s->empezar(
            QStringLiteral("admin/correo"), QJsonObject{{"robot", "c0de"}, {"accion", accion}, {"args", args}}));
    }
    static QByteArray json(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
    // Asks the service again on each call, so an index used after a change refers to the new order
    // of the list, not to an earlier one.
    QJsonArray avisos() { return comoAna("GET", "correo/avisos?device=c0de").cuerpo.value("avisos").toArray(); }

private slots:
    // Runs before each test function and before each data row, so a deletion or cancellation in
    // one row cannot reach the next. If the service is not ready, the failed check here keeps the
    // test body from running.
    void init()
    {
        m_s = std::make_unique<ServicioPrueba>();
        QVERIFY(m_s->listo);
    }

    void cleanup() { m_s.reset(); }

    void pideToken_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("cuerpo");
        // The body defaults to empty for the routes that take everything from the query string.
        const auto fila = [](const char *nombre, const char *metodo, const char *ruta, const char *cuerpo = "") {
            QTest::newRow(nombre) << QByteArray(metodo) << QString::fromLatin1(ruta) << QByteArray(cuerpo);
        };
        fila("notas", "GET", "notas?device=c0de");
        fila("notas-post", "POST", "notas", R"({"device":"c0de","texto":"hola"})");
        // The fixed ids here and in the rows below belong to demo entries. They exist because each
        // row starts with a newly seeded service; otherwise Ana's request would get 404 instead of
        // 200.
        fila("notas-delete", "POST", "notas/delete", R"({"device":"c0de","id":"1"})");
        fila("avisos", "GET", "correo/avisos?device=c0de");
        fila("popup", "GET", "correo/popup?device=c0de");
        fila("visto", "POST", "correo/avisos/visto?device=c0de&todos=1");
        fila("cancelar", "POST", "correo/avisos/cancelar?device=c0de&id=1");
        fila("editar", "POST", "correo/avisos/editar?device=c0de&id=2", R"({"tipo":"asunto","valor":"x"})");
        fila("musica", "GET", "musica/pendiente?device=c0de");
    }

    void pideToken()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QByteArray, cuerpo);
        // No token, an invented one, and Bea's, which is valid for her own robot but not for this
        // one: all three must get the same 401.
        for (const QByteArray &token : {QByteArray(), QByteArray("inventado"), m_s->tokenBea}) {
            const Recibido r =
                m_s->enviar(metodo, ruta, cuerpo,
                            token.isEmpty() ? QList<QPair<QByteArray, QByteArray>>{} : ServicioPrueba::bearer(token));
            QCOMPARE(r.estado, 401);
        }
        // Coming after the refused attempts, this also shows they changed nothing: had one of them
        // deleted the idea, Ana's own delete would find it gone.
        QCOMPARE(comoAna(metodo, ruta, cuerpo).estado, 200);
        // The robot id may sit in the query or in the body, so both are rewritten:
        // "notas?device=c0de" becomes "notas?device=beef". The copies matter because replace edits
        // in place and the originals are used again below. An unknown robot gives 404, an empty id
        // 400.
        QCOMPARE(
            comoAna(metodo, QString(ruta).replace("c0de", "beef"), QByteArray(cuerpo).replace("c0de", "beef")).estado,
            404);
        QCOMPARE(comoAna(metodo, QString(ruta).replace("c0de", ""), QByteArray(cuerpo).replace("c0de", "")).estado,
                 400);
    }

    void ideas()
    {
        const QJsonArray demo = comoAna("GET", "notas?device=c0de").cuerpo.value("notas").toArray();
        QVERIFY(demo.size() >= 4);
        // Newest first, ids as text.
        for (qsizetype i = 1; i < demo.size(); ++i)
            QVERIFY(demo[i - 1]["created_s"].toInteger() >= demo[i]["created_s"].toInteger());
        QVERIFY(demo[0]["id"].isString());

        // The outer spaces must be gone when the idea is read back, and it must come first in the
        // list as the newest.
        const Recibido alta = comoAna("POST", "notas", R"({"device":"c0de","texto":"  regar las plantas  "})");
        QCOMPARE(alta.estado, 200);
        const QString id = alta.cuerpo.value("id").toString();
        QVERIFY(!id.isEmpty());
        const QJsonObject primera =
            comoAna("GET", "notas?device=c0de").cuerpo.value("notas").toArray().first().toObject();
        QCOMPARE(primera.value("texto"), QJsonValue("regar las plantas"));
        QCOMPARE(primera.value("fuente"), QJsonValue("pc"));
        QCOMPARE(primera.value("id").toString(), id);

        // The limit is 2000 characters inclusive: 2001 is refused and 2000 accepted.
        QCOMPARE(comoAna("POST", "notas", json({{"device", "c0de"}, {"texto", QString(2001, 'a')}})).estado, 400);
        QCOMPARE(comoAna("POST", "notas", json({{"device", "c0de"}, {"texto", QString(2000, 'a')}})).estado, 200);
        // Three kinds of bad input: text that is blank once trimmed, a number where text is
        // needed, and a body that is not JSON.
        for (const char *malo : {R"({"device":"c0de","texto":"   "})", R"({"device":"c0de","texto":5})", "nope"})
            QCOMPARE(comoAna("POST", "notas", malo).estado, 400);

        // Deleting twice is not silent: the second attempt finds nothing and gives 404. An id that
        // is not a number is a malformed request, hence 400.
        QCOMPARE(comoAna("POST", "notas/delete", json({{"device", "c0de"}, {"id", id}})).estado, 200);
        QCOMPARE(comoAna("POST", "notas/delete", json({{"device", "c0de"}, {"id", id}})).estado, 404);
        QCOMPARE(comoAna("POST", "notas/delete", R"({"device":"c0de","id":"x"})").estado, 400);
        // Bea's token cannot delete Ana's ideas, even by id through her own robot.
        const QString deAna = demo[0]["id"].toString();
        QCOMPARE(m_s->enviar("POST", "notas/delete", json({{"device", "d9b4"}, {"id", deAna}}),
                             ServicioPrueba::bearer(m_s->tokenBea))
                     .estado,
                 404);
    }

    void avisosDemo()
    {
        // The positions checked here are relied on by other tests, which take index 0 as Juan's
        // notice and index 1 as the electricity bill.
        const QJsonArray a = avisos();
        QCOMPARE(a.size(), 3);
        // Active ones first, the finished one last.
        QVERIFY(a[0]["activo"].toBool() && a[1]["activo"].toBool());
        QVERIFY(!a[2]["activo"].toBool());
        QCOMPARE(a[0]["valor"], QJsonValue("juan perez"));
        QCOMPARE(a[1]["valor"], QJsonValue("factura de la luz"));
        const QJsonArray llegados = a[0]["llegados"].toArray();
        QCOMPARE(llegados.size(), 2);
        QVERIFY(llegados[0].toObject().contains("anunciado"));
        QVERIFY(QDateTime::fromString(llegados[0]["llego"].toString(), Qt::ISODate).isValid());
    }

    void popupUnaVez()
    {
        // Juan's notice has two arrivals in the demo data, but only one is still waiting to be
        // announced.
        const QJsonObject p = comoAna("GET", "correo/popup?device=c0de").cuerpo;
        QCOMPARE(p.value("hay"), QJsonValue(true));
        QCOMPARE(p.value("items").toArray().size(), 1);
        QCOMPARE(p.value("items").toArray().at(0)["asunto"], QJsonValue("Fotos del paseo"));
        QVERIFY(!p.value("titulo").toString().isEmpty());
        // The first GET itself marked the item as announced, so the same request now comes back
        // empty.
        const QJsonObject otra = comoAna("GET", "correo/popup?device=c0de").cuerpo;
        QCOMPARE(otra.value("hay"), QJsonValue(false));
        QVERIFY(otra.value("items").toArray().isEmpty());
        // Announced is not seen: the screen still shows it as new.
        bool nuevo = false;
        // One unseen arrival is enough; the others may already be seen.
        for (const QJsonValue &l : avisos().at(0)["llegados"].toArray())
            nuevo = nuevo || !l["visto"].toBool();
        QVERIFY(nuevo);
    }

    void visto()
    {
        QCOMPARE(comoAna("POST", "correo/avisos/visto?device=c0de&id=x").estado, 400);
        QCOMPARE(comoAna("POST", "correo/avisos/visto?device=c0de&id=999").estado, 404);
        QCOMPARE(comoAna("POST", "correo/avisos/visto?device=c0de&todos=1").estado, 200);
        for (const QJsonValue &a : avisos())
            for (const QJsonValue &l : a["llegados"].toArray())
                QVERIFY(l["visto"].toBool());
        // Seeing an arrival also withdraws its popup: the item that popupUnaVez receives from the
        // same demo data is no longer offered.
        QCOMPARE(comoAna("GET", "correo/popup?device=c0de").cuerpo.value("hay"), QJsonValue(false));
    }

    void cancelarYEditar()
    {
        // Notice ids are JSON numbers, unlike the ids of ideas, which are text, so this one is
        // converted before it goes into the query.
        const QString id = QString::number(avisos().at(1)["id"].toInteger());
        const QString q = "?device=c0de&id=" + id;
        QCOMPARE(
            comoAna("POST", "correo/avisos/editar" + q, R"({"tipo":"remitente","valor":"  luz@example.com "})").estado,
            200);
        QCOMPARE(avisos().at(1)["valor"], QJsonValue("luz@example.com"));
        // "cualquiera" matches any mail and may have an empty valor, whereas "asunto" with a blank
        // one is refused below.
        QCOMPARE(comoAna("POST", "correo/avisos/editar" + q, R"({"tipo":"cualquiera","valor":""})").estado, 200);
        const QByteArray largo = json({{"tipo", "asunto"}, {"valor", QString(201, 'a')}});
        for (const QByteArray &malo : {largo, QByteArray(R"({"tipo":"asunto","valor":"  "})"),
                                       QByteArray(R"({"tipo":"otro","valor":"x"})"), QByteArray("nope")})
            QCOMPARE(comoAna("POST", "correo/avisos/editar" + q, malo).estado, 400);
        // The body is valid, so the 404 can only come from the unknown id.
        QCOMPARE(comoAna("POST", "correo/avisos/editar?device=c0de&id=999", R"({"tipo":"asunto","valor":"x"})").estado,
                 404);

        QCOMPARE(comoAna("POST", "correo/avisos/cancelar" + q).estado, 200);
        const QJsonArray a = avisos();
        QCOMPARE(a.size(), 3); // finished this week: still listed
        QCOMPARE(a[1]["activo"], QJsonValue(false));
        QCOMPARE(comoAna("POST", "correo/avisos/cancelar?device=c0de&id=999").estado, 404);
    }

    void llegaSegunReglas()
    {
        // No modo is given, so the reply also shows the default, "uno".
        const Recibido nuevo = ordenCorreo("aviso", {{"tipo", "asunto"}, {"valor", "Informe trimestral"}});
        QCOMPARE(nuevo.estado, 200);
        QCOMPARE(nuevo.cuerpo.value("modo"), QJsonValue("uno"));
        QCOMPARE(nuevo.cuerpo.value("activo"), QJsonValue(true));
        // Kept because a finished notice moves behind the active ones; later it has to be found by
        // id, not by position.
        const qint64 idNuevo = nuevo.cuerpo.value("id").toInteger();

        QCOMPARE(ordenCorreo("llega", {{"de", "Nadie <x@y.com>"}, {"asunto", "Hola"}}).estado, 404);
        // "uno" ends at its first arrival; Juan's "todos" stays active.
        const Recibido r = ordenCorreo("llega",
                                       {{"de", "Juan Perez <juan@example.com>"},
                                        {"asunto", "El informe TRIMESTRAL"},
                                        {"url", "https://mail.example.com/x"}});
        QCOMPARE(r.estado, 200);
        // One mail can satisfy several notices: Juan's by sender, and the new one because "Informe
        // trimestral" is found inside "El informe TRIMESTRAL" regardless of case.
        QCOMPARE(r.cuerpo.value("llegados").toArray().size(), 2);
        QJsonObject deNuevo;
        for (const QJsonValue &a : avisos())
            if (a["id"].toInteger() == idNuevo)
                deNuevo = a.toObject();
        QCOMPARE(deNuevo.value("activo"), QJsonValue(false));
        QCOMPARE(deNuevo.value("llegados").toArray().size(), 1);
        QCOMPARE(avisos().at(0)["activo"], QJsonValue(true));
        // The subject still fits the new notice, but that one ended with the previous mail, and
        // sender "x" does not fit Juan's.
        QCOMPARE(ordenCorreo("llega", {{"de", "x"}, {"asunto", "El informe trimestral"}}).estado, 404);

        // A file: link, a sender that is not text, and missing fields are each refused.
        for (const QJsonObject &malo : {QJsonObject{{"de", "a"}, {"asunto", "b"}, {"url", "file:///etc/passwd"}},
                                        QJsonObject{{"de", 5}, {"asunto", "b"}}, QJsonObject{}})
            QCOMPARE(ordenCorreo("llega", malo).estado, 400);
        // In turn: no valor, an unknown tipo, a vence that is not a date, and an unknown modo.
        for (const QJsonObject &malo : {QJsonObject{{"tipo", "asunto"}}, QJsonObject{{"tipo", "x"}, {"valor", "y"}},
                                        QJsonObject{{"tipo", "asunto"}, {"valor", "y"}, {"vence", "mañana"}},
                                        QJsonObject{{"tipo", "asunto"}, {"valor", "y"}, {"modo", "varios"}}})
            QCOMPARE(ordenCorreo("aviso", malo).estado, 400);
        // This body lacks robot and args too, yet the answer is 403 and not 400: the secret is
        // judged before the order.
        const Recibido sinSecreto = ServicioPrueba::terminar(
            m_s->empezar(QStringLiteral("admin/correo"), QJsonObject{{"accion", "aviso"}}, QByteArray("otro")));
        QCOMPARE(sinSecreto.estado, 403);
    }

    void vencidoTermina()
    {
        // A vence one minute in the past is accepted, but the notice is born inactive.
        const Recibido r = ordenCorreo(
            "aviso",
            {{"tipo", "cualquiera"}, {"vence", QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate)}});
        QCOMPARE(r.cuerpo.value("activo"), QJsonValue(false));
        // "cualquiera" would match this mail if the notice were active, so the 404 shows that the
        // expiry counts.
        QCOMPARE(ordenCorreo("llega", {{"de", "x"}, {"asunto", "nada que ver"}}).estado, 404);
    }

    void musicaPendienteUnaVez()
    {
        // The path is a parameter so that the last check can send a music order to the mail route.
        const auto pide = [this](const QJsonObject &args, const char *ruta = "admin/musica") {
            return ServicioPrueba::terminar(m_s->empezar(
                QString::fromLatin1(ruta), QJsonObject{{"robot", "c0de"}, {"accion", "pide"}, {"args", args}}));
        };
        // The extra parentheses keep the commas inside the braces from being read as further
        // QCOMPARE arguments.
        QCOMPARE(comoAna("GET", "musica/pendiente?device=c0de").cuerpo, (QJsonObject{{"hay", false}}));
        QCOMPARE(pide({{"titulo", "Hoy"}, {"url", "https://music.youtube.com/watch?v=1"}}).estado, 200);
        QCOMPARE(pide({{"q", "salsa"}, {"url", "https://music.youtube.com/search?q=salsa"}}).estado, 200);
        // Two requests are waiting, and the oldest comes out first. Comparing the whole body also
        // proves that no q key appears when none was sent.
        QCOMPARE(comoAna("GET", "musica/pendiente?device=c0de").cuerpo,
                 (QJsonObject{{"hay", true}, {"titulo", "Hoy"}, {"url", "https://music.youtube.com/watch?v=1"}}));
        QCOMPARE(comoAna("GET", "musica/pendiente?device=c0de").cuerpo.value("q"), QJsonValue("salsa"));
        QCOMPARE(comoAna("GET", "musica/pendiente?device=c0de").cuerpo.value("hay"), QJsonValue(false));
        // Refused in turn: a link that is not a web address, a url with neither titulo nor q, and
        // a titulo with no url.
        for (const QJsonObject &malo : {QJsonObject{{"titulo", "x"}, {"url", "file:///etc/passwd"}},
                                        QJsonObject{{"url", "https://a.example/"}}, QJsonObject{{"titulo", "x"}}})
            QCOMPARE(pide(malo).estado, 400);
        // Each admin path takes only its own orders.
        QCOMPARE(pide({{"titulo", "Hoy"}, {"url", "https://a.example/"}}, "admin/correo").estado, 400);
    }

    void semillaUnaVez()
    {
        const qsizetype antes = comoAna("GET", "notas?device=c0de").cuerpo.value("notas").toArray().size();
        // Seeding again over existing demo data reports success but adds nothing, so ideas and
        // notices keep their counts.
        QVERIFY(m_s->servidor->vinculacion().sembrarDemo());
        QCOMPARE(comoAna("GET", "notas?device=c0de").cuerpo.value("notas").toArray().size(), antes);
        QCOMPARE(avisos().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestPersonales)
#include "test_personales.moc"
