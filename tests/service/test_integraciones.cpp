/*
 * Runs the integration endpoints end to end: calendar accounts linked through a browser form,
 * removed store items, phone apps chosen for notifications, their catalogue and the city setting.
 * init() makes a new service with demo data, and the helpers act as a browser (pedir) or as a
 * client holding Ana's token (comoAna). In the authorisation tests a start address trades the
 * token for a state, the form carries that state back, and posting it links the account once.
 * Writes are checked by reading them back through another call. The last test works on the store
 * alone, to see what survives reopening.
 */
#include "integraciones/catalogo_notificaciones.h"
#include "servicio_prueba.h"

#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// An HTML page as the browser would get it, redirects not followed.
struct Html
{
    int estado = 0;
    QByteArray cuerpo;
    QMap<QByteArray, QByteArray> cabeceras; // names in lower case
};

// Builds a form body with names and values percent-encoded, so that characters with a meaning in
// forms survive: "a+b&c" becomes a%2Bb%26c, where a bare plus would be read as a space.
QByteArray form(const QList<std::pair<QString, QString>> &pares)
{
    QByteArray r;
    for (const auto &[k, v] : pares)
        r += (r.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    return r;
}

} // namespace

// Calendar accounts and their browser authorisation, the store's and the phone apps'
// choices, the phone-app catalogue and the known cities.
class TestIntegraciones : public QObject
{
    Q_OBJECT

    qint64 _ahora = 1'800'000'000;
    std::unique_ptr<ServicioPrueba> _s;

    Html pedir(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {},
               const QByteArray &tipo = "application/x-www-form-urlencoded")
    {
        QNetworkRequest p(_s->base.resolved(QUrl(ruta)));
        p.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!cuerpo.isEmpty())
            p.setRawHeader("Content-Type", tipo);
        std::unique_ptr<QNetworkReply> r(_s->red.sendCustomRequest(p, metodo, cuerpo));
        if (!esperarHasta([&] { return r->isFinished(); }, 10000))
            return {};
        Html h{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll(), {}};
        // HTTP header names do not depend on case, so they are folded here and must be looked up
        // in lower case. Of a repeated name the last value stays.
        for (const auto &[k, v] : r->rawHeaderPairs())
            h.cabeceras.insert(k.toLower(), v);
        return h;
    }
    Recibido comoAna(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {})
    {
        return _s->enviar(metodo, ruta, cuerpo, ServicioPrueba::bearer(_s->tokenAna));
    }
    QStringList cuentas(const QString &prov)
    {
        const QJsonArray a =
            comoAna("GET", u"gcal/accounts?device=moxel-00c0de&prov="_s + prov).cuerpo.value("accounts").toArray();
        QStringList r;
        for (const QJsonValue v : a)
            r << v.toString();
        return r;
    }
    // The state the start page hands the browser.
    QString empezar(const QString &ruta = u"gcal/start"_s)
    {
        // The token goes in the query because a browser opening a link sends no bearer header, and
        // it is percent-encoded in case it holds reserved characters. Any answer but a 303 yields
        // an empty string, so a caller that indexes the result relies on a successful start.
        const Html h = pedir("GET",
                             ruta + u"?device=moxel-00c0de&t="_s
                                 + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(_s->tokenAna))));
        if (h.estado != 303)
            return {};
        return QUrlQuery(QUrl(QString::fromLatin1(h.cabeceras.value("location"))).query()).queryItemValue(u"state"_s);
    }

private Q_SLOTS:
    void init()
    {
        Servidor::Opciones o;
        // The service reads its time from _ahora, so a test can age a state without waiting. The
        // test object lives through the whole run and init() does not reset the value: once moved
        // forward, it stays there for later tests.
        o.vinculacion.reloj = [this] { return _ahora; };
        _s = std::make_unique<ServicioPrueba>(o);
        QVERIFY(_s->listo);
        // The tests count on this demo data: one Google and one Outlook account for Ana, four
        // phone apps and nothing removed from the store.
        QVERIFY(_s->servidor->integraciones().sembrarDemo());
    }

    void cuentasYTokens_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QJsonObject>("cuerpo");
        // Data rows are built before init() has made the service whose tokens they need. They
        // therefore carry the words ANA and BEA, and the test body swaps in the real tokens.
        const QByteArray ana = "ANA";
        QTest::newRow("google") << u"gcal/accounts?device=moxel-00c0de&prov=google"_s << ana << 200
                                << QJsonObject{{"accounts", QJsonArray{"ana@example.com"}}};
        // The short device name c0de reaches the same robot as moxel-00c0de.
        QTest::newRow("outlook") << u"gcal/accounts?device=c0de&prov=ms"_s << ana << 200
                                 << QJsonObject{{"accounts", QJsonArray{"ana.trabajo@example.com"}}};
        QTest::newRow("todas") << u"gcal/accounts?device=moxel-00c0de"_s << ana << 200
                               << QJsonObject{{"accounts", QJsonArray{"ana@example.com", "ana.trabajo@example.com"}}};
        QTest::newRow("otro proveedor") << u"gcal/accounts?device=moxel-00c0de&prov=apple"_s << ana << 400
                                        << QJsonObject{{"error", "prov"}};
        QTest::newRow("sin token") << u"gcal/accounts?device=moxel-00c0de"_s << QByteArray() << 401
                                   << QJsonObject{{"error", "token"}};
        // A real token of the wrong robot gets the same answer as a false one, so the reply does
        // not tell the two apart.
        QTest::newRow("token de otro robot")
            << u"gcal/accounts?device=moxel-00c0de"_s << QByteArray("BEA") << 401 << QJsonObject{{"error", "token"}};
        QTest::newRow("token falso") << u"store/instalados?device=moxel-00c0de"_s << QByteArray("x") << 401
                                     << QJsonObject{{"error", "token"}};
        QTest::newRow("sin robot") << u"notificaciones/apps"_s << ana << 400 << QJsonObject{{"error", "device"}};
        QTest::newRow("apps demo") << u"notificaciones/apps?device=moxel-00c0de"_s << ana << 200
                                   << QJsonObject{{"apps", QJsonArray{"whatsapp", "phone", "sms", "gmail"}}};
        QTest::newRow("nada quitado") << u"store/instalados?device=moxel-00c0de"_s << ana << 200
                                      << QJsonObject{{"quitados", QJsonArray{}}};
    }
    void cuentasYTokens()
    {
        QFETCH(QString, ruta);
        QFETCH(QByteArray, token);
        const QByteArray t = token == "ANA" ? _s->tokenAna : token == "BEA" ? _s->tokenBea : token;
        const Recibido r = _s->enviar("GET", ruta, {},
                                      t.isEmpty() ? QList<QPair<QByteArray, QByteArray>>{} : ServicioPrueba::bearer(t));
        QTEST(r.estado, "estado");
        QTEST(r.cuerpo, "cuerpo");
    }

    void autorizacionEnElNavegador()
    {
        // A link without a live token of that robot never reaches the form.
        QCOMPARE(pedir("GET", u"gcal/start?device=moxel-00c0de&t=falso"_s).estado, 401);
        QCOMPARE(pedir("GET", u"ms/start?device=moxel-00c0de&t="_s + QString::fromLatin1(_s->tokenBea)).estado, 401);

        const Html inicio = pedir("GET", u"ms/start?device=moxel-00c0de&t="_s + QString::fromLatin1(_s->tokenAna));
        QCOMPARE(inicio.estado, 303);
        // The address of this request holds a token and the next one a state, so the reply must be
        // neither cached nor passed on as a referrer.
        QCOMPARE(inicio.cabeceras.value("cache-control"), QByteArray("no-store"));
        QCOMPARE(inicio.cabeceras.value("referrer-policy"), QByteArray("no-referrer"));
        const QByteArray destino = inicio.cabeceras.value("location");
        QVERIFY(destino.startsWith("/gcal/autorizar?state="));
        // The token must be gone from the address once the browser is redirected; from here on the
        // state replaces it.
        QVERIFY(!destino.contains(_s->tokenAna));
        const QString state = QUrlQuery(QUrl(QString::fromLatin1(destino)).query()).queryItemValue(u"state"_s);
        // At 6 bits a character, 42 characters hold 252 bits and 43 hold 258, so 43 is the
        // shortest length that fits 256.
        QCOMPARE(state.size(), 43); // 256 random bits

        const Html pagina = pedir("GET", QString::fromLatin1(destino.mid(1)));
        QCOMPARE(pagina.estado, 200);
        QVERIFY(pagina.cuerpo.contains("method=\"post\""));
        // The form has to send the state back itself, since the post carries no token to tie it to
        // this start.
        QVERIFY(pagina.cuerpo.contains("name=\"state\" value=\"" + state.toLatin1() + "\""));
        QVERIFY(pagina.cuerpo.contains(">Permitir<"));
        QVERIFY(pagina.cuerpo.contains(">Cancelar<"));
        // The style sheet is plain CSS: no "%%" left from a printf-style template.
        QVERIFY(pagina.cuerpo.contains("width:100%;"));
        QVERIFY(!pagina.cuerpo.contains("%%"));
        QVERIFY(!pagina.cuerpo.contains(_s->tokenAna));
        QCOMPARE(pagina.cabeceras.value("cache-control"), QByteArray("no-store"));

        // JSON and a bad address link nothing and keep the state for a correction.
        const QString raro = u"ana+cal&x=1@example.com"_s;
        // Both the state and the address are good here, so the 400 comes from sending JSON instead
        // of a form.
        QCOMPARE(pedir("POST", u"gcal/autorizar"_s,
                       QJsonDocument(QJsonObject{{"state", state}, {"email", raro}}).toJson(), "application/json")
                     .estado,
                 400);
        const Html malo =
            pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, state}, {u"email"_s, u"<b>x</b>@e.com"_s}}));
        QCOMPARE(malo.estado, 400);
        // The refused address is shown again in the page, where it must appear as text and not as
        // markup.
        QVERIFY(malo.cuerpo.contains("&lt;b&gt;x&lt;/b&gt;@e.com"));
        QVERIFY(!malo.cuerpo.contains("<b>x"));

        // This is the same state as in the two refused posts, so a refusal does not use it up. The
        // address holds a plus, an ampersand and an equals sign, which must come through the
        // encoding unchanged.
        const Html bien = pedir("POST", u"gcal/autorizar"_s,
                                form({{u"state"_s, state}, {u"email"_s, raro}, {u"accion"_s, u"permitir"_s}}));
        QCOMPARE(bien.estado, 200);
        QVERIFY(bien.cuerpo.contains("Cuenta conectada. Ya puedes volver a Moxel."));
        // Linked as Outlook although posted to a gcal address, because the flow began at ms/start.
        QCOMPARE(cuentas(u"ms"_s), (QStringList{u"ana.trabajo@example.com"_s, raro}));
        QCOMPARE(cuentas(u"google"_s), QStringList{u"ana@example.com"_s});
        // Four events belong to the demo accounts and two came with the new link; unlinking it
        // below takes those two away.
        QCOMPARE(_s->servidor->integraciones().almacen().eventos(kAna).size(), 6);

        // Replayed: nothing more.
        QCOMPARE(
            pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, state}, {u"email"_s, u"otra@example.com"_s}})).estado,
            400);
        QCOMPARE(cuentas(u""_s).size(), 3);

        // Unlinking the odd address, form-encoded, finds it intact and takes its events.
        QCOMPARE(comoAna("POST", u"gcal/unlink"_s, R"({"device":"c0de","email":"x"})").estado, 400);
        QCOMPARE(_s->enviar("POST", u"gcal/unlink"_s, form({{u"device"_s, kAna}, {u"email"_s, raro}}),
                            ServicioPrueba::bearer(_s->tokenAna)
                                + QList<QPair<QByteArray, QByteArray>>{{"Content-Type",
                                                                        "application/x-www-form-urlencoded"}})
                     .estado,
                 200);
        QCOMPARE(cuentas(u"ms"_s), QStringList{u"ana.trabajo@example.com"_s});
        QCOMPARE(_s->servidor->integraciones().almacen().eventos(kAna).size(), 4);
        // The account is already gone, so a second unlink answers 404 and not another 200. The
        // malformed address above got 400 instead.
        QCOMPARE(_s->enviar("POST", u"gcal/unlink"_s, form({{u"device"_s, kAna}, {u"email"_s, raro}}),
                            ServicioPrueba::bearer(_s->tokenAna)
                                + QList<QPair<QByteArray, QByteArray>>{{"Content-Type",
                                                                        "application/x-www-form-urlencoded"}})
                     .estado,
                 404);
    }

    void estadoVencidoFalsoOCancelado()
    {
        const QString vencido = empezar();
        // Moves the clock by exactly the lifetime: a state of that age is already refused, both
        // when the form is asked for and when it is posted.
        _ahora += Integraciones::kVidaEstado;
        QCOMPARE(pedir("GET", u"gcal/autorizar?state="_s + vencido).estado, 400);
        QCOMPARE(
            pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, vencido}, {u"email"_s, u"b@example.com"_s}})).estado,
            400);

        QString falso = empezar();
        // Swapping A and B guarantees a change whatever the first character is, while the length
        // stays right. Only the altered content can then cause the refusal.
        falso[0] = falso[0] == u'A' ? u'B' : u'A';
        QCOMPARE(
            pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, falso}, {u"email"_s, u"b@example.com"_s}})).estado,
            400);
        QCOMPARE(
            pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, u"x"_s}, {u"email"_s, u"b@example.com"_s}})).estado,
            400);

        // Cancelling answers 200 but uses the state up, so the same form sent again with an
        // address links nothing.
        const QString cancelado = empezar(u"gcal/start"_s);
        QCOMPARE(
            pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, cancelado}, {u"accion"_s, u"cancelar"_s}})).estado,
            200);
        QCOMPARE(pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, cancelado}, {u"email"_s, u"b@example.com"_s}}))
                     .estado,
                 400);
        QCOMPARE(cuentas(u""_s).size(), 2);

        // The state carries its provider: a Google start links a Google account.
        const QString google = empezar(u"gcal/start"_s);
        QCOMPARE(
            pedir("POST", u"gcal/autorizar"_s, form({{u"state"_s, google}, {u"email"_s, u"b@example.com"_s}})).estado,
            200);
        QCOMPARE(cuentas(u"google"_s), (QStringList{u"ana@example.com"_s, u"b@example.com"_s}));
        QCOMPARE(cuentas(u"ms"_s).size(), 1);
    }

    void tiendaYApps_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("estado");
        QTest::newRow("quitar") << u"store/quitar"_s << QByteArray(R"({"device":"c0de","id":"clima_local"})") << 200;
        // The store checks the id against those it knows: clima_local passes and clima does not.
        QTest::newRow("id ajeno") << u"store/quitar"_s << QByteArray(R"({"device":"c0de","id":"clima"})") << 400;
        QTest::newRow("id no texto") << u"store/instalar"_s << QByteArray(R"({"device":"c0de","id":3})") << 400;
        QTest::newRow("no json") << u"store/instalar"_s << QByteArray("id=clima_local") << 400;
        QTest::newRow("apps") << u"notificaciones/apps"_s << QByteArray(R"({"device":"c0de","apps":["x","telegram"]})")
                              << 200;
        // An empty list is a valid choice, no apps at all, while a list holding an empty id is
        // refused.
        QTest::newRow("apps vacío") << u"notificaciones/apps"_s << QByteArray(R"({"device":"c0de","apps":[]})") << 200;
        QTest::newRow("app sin id") << u"notificaciones/apps"_s << QByteArray(R"({"device":"c0de","apps":[""]})")
                                    << 400;
        QTest::newRow("app número") << u"notificaciones/apps"_s << QByteArray(R"({"device":"c0de","apps":[1]})") << 400;
        QTest::newRow("apps no lista") << u"notificaciones/apps"_s << QByteArray(R"({"device":"c0de","apps":"x"})")
                                       << 400;
        // The loop runs up to and including kMaxApps, so it makes one id more than is allowed.
        QStringList muchas;
        for (int i = 0; i <= Integraciones::kMaxApps; ++i)
            muchas << u"app%1"_s.arg(i);
        QTest::newRow("501 apps")
            << u"notificaciones/apps"_s
            << QJsonDocument(QJsonObject{{"device", kAna}, {"apps", QJsonArray::fromStringList(muchas)}}).toJson()
            << 400;
        QTest::newRow("id larguísimo")
            << u"notificaciones/apps"_s
            << QJsonDocument(QJsonObject{{"device", kAna}, {"apps", QJsonArray{QString(65, u'a')}}}).toJson() << 400;
    }
    void tiendaYApps()
    {
        QFETCH(QString, ruta);
        QFETCH(QByteArray, cuerpo);
        const bool esApps = ruta.startsWith(u"notif"_s);
        const QString lectura = esApps ? u"notificaciones/apps?device=c0de"_s : u"store/instalados?device=c0de"_s;
        const QJsonObject antes = comoAna("GET", lectura).cuerpo;
        const Recibido r = comoAna("POST", ruta, cuerpo);
        QTEST(r.estado, "estado");
        const QJsonObject despues = comoAna("GET", lectura).cuerpo;
        if (r.estado != 200) {
            QCOMPARE(despues, antes); // nothing lost
            return;
        }
        // Apps come back as the array that was sent, in the same order, and a removed item as a
        // list of one. This holds because the accepted store row is a quitar on fresh data: an
        // accepted instalar row would need another expectation here.
        const QJsonValue enviado = QJsonDocument::fromJson(cuerpo).object().value(esApps ? "apps" : "id");
        QCOMPARE(despues.value(esApps ? "apps" : "quitados"), esApps ? enviado : QJsonValue(QJsonArray{enviado}));
        // Another robot's token changes nothing.
        QCOMPARE(_s->enviar("POST", ruta, cuerpo, ServicioPrueba::bearer(_s->tokenBea)).estado, 401);
    }

    void ciudades_data()
    {
        QTest::addColumn<QString>("ciudad");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("guardada");
        // Case, accents, outer blanks and repeated inner blanks do not matter in the match. What
        // is stored is the city's proper spelling, not the text sent.
        QTest::newRow("sin tildes") << u"bogota"_s << 200 << u"Bogotá"_s;
        QTest::newRow("mayúsculas y blancos") << u"  MEDELLÍN "_s << 200 << u"Medellín"_s;
        QTest::newRow("dos palabras") << u"ciudad  de   mexico"_s << 200 << u"Ciudad de México"_s;
        // When a city is refused, the one already held, Pereira, must remain.
        QTest::newRow("desconocida") << u"Atlántida"_s << 400 << u"Pereira"_s;
        QTest::newRow("en blanco") << u"   "_s << 400 << u"Pereira"_s;
        QTest::newRow("300 letras") << QString(300, u'a') << 400 << u"Pereira"_s;
    }
    void ciudades()
    {
        QFETCH(QString, ciudad);
        // Country and city go in one request, yet a bad city does not undo the country: the 400 is
        // about the city alone and peru is stored.
        const QByteArray cuerpo =
            QJsonDocument(QJsonObject{{"device", kAna}, {"country", "peru"}, {"city", ciudad}}).toJson();
        const Recibido r = comoAna("POST", u"device/config"_s, cuerpo);
        QTEST(r.estado, "estado");
        QFETCH(QString, guardada);
        if (r.estado == 200)
            QCOMPARE(r.cuerpo.value("city").toString(), guardada);
        else
            QCOMPARE(r.cuerpo.value("error").toString(), u"ciudad"_s);
        const QJsonObject config = comoAna("GET", u"device/config?device=c0de"_s).cuerpo;
        QCOMPARE(config.value("city").toString(), guardada);
        QCOMPARE(config.value("country").toString(), u"peru"_s); // kept either way
    }

    void catalogo_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("vale");
        QTest::newRow("demo") << catalogo_notificaciones::demo() << true;
        QTest::newRow("vacío") << QByteArray("{}") << false;
        QTest::newRow("html") << QByteArray("<html><body>hola</body></html>") << false;
        QTest::newRow("categoría sin apps")
            << QByteArray(R"({"categories":[{"id":"a","name":"A","apps":[]}]})") << false;
        QTest::newRow("app sin id") << QByteArray(
            R"({"categories":[{"id":"a","name":"A","apps":[{"id":"","name":"X"}]}]})")
                                    << false;
        QTest::newRow("mínimo") << QByteArray(
            R"({"categories":[{"id":"a","name":"A","apps":[{"id":"x","name":"X"}]}]})")
                                << true;
        QTest::newRow("3 MiB") << QByteArray(R"({"categories":[],"x":")") + QByteArray(3 << 20, 'a') + "\"}" << false;
    }
    void catalogo()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, vale);
        // Both functions return a result that is empty on success, hence the comparison of
        // isEmpty() with vale.
        QCOMPARE(catalogo_notificaciones::revisar(json).isEmpty(), vale);
        QTemporaryDir dir;
        QCOMPARE(catalogo_notificaciones::publicar(dir.path(), json).isEmpty(), vale);
        // A refused catalogue leaves no file behind. The folder is new for the row, so a file from
        // an earlier one cannot be mistaken for it.
        QCOMPARE(QFile::exists(catalogo_notificaciones::archivo(dir.path())), vale);
    }

    void catalogoPublicoYDemoDosVeces()
    {
        QTemporaryDir datos;
        Servidor::Opciones o;
        o.carpetaDatos = datos.path();
        {
            // A service separate from _s, since the catalogue lives in the data folder and the
            // test has to write there too.
            ServicioPrueba s(o);
            // The catalogue is read without a token. Until one has been published there is nothing
            // to serve, hence 404.
            QCOMPARE(s.enviar("GET", u"api/v1/notifications/catalog"_s).estado, 404);
            QVERIFY(s.servidor->integraciones().sembrarDemo());
            const Recibido r = s.enviar("GET", u"api/v1/notifications/catalog"_s);
            QCOMPARE(r.estado, 200);
            QCOMPARE(r.cuerpo.value("version").toInt(), 2);
            // What the user changed is never overwritten by a second seeding.
            QCOMPARE(s.enviar("POST", u"gcal/unlink"_s, form({{u"device"_s, kAna}, {u"email"_s, u"ana@example.com"_s}}),
                              ServicioPrueba::bearer(s.tokenAna)
                                  + QList<QPair<QByteArray, QByteArray>>{{"Content-Type",
                                                                          "application/x-www-form-urlencoded"}})
                         .estado,
                     200);
            // Published straight to the folder while the service runs. The version 7 read below
            // shows that the new catalogue is served without a restart and that seeding leaves it
            // alone. It also shows that an app may come without a name.
            QVERIFY(catalogo_notificaciones::publicar(
                        datos.path(), R"({"version":7,"categories":[{"id":"a","name":"A","apps":[{"id":"x"}]}]})")
                        .isEmpty());
            QVERIFY(s.servidor->integraciones().sembrarDemo());
            QCOMPARE(s.enviar("GET", u"api/v1/notifications/catalog"_s).cuerpo.value("version").toInt(), 7);
            const QJsonObject cuentas =
                s.enviar("GET", u"gcal/accounts?device=c0de"_s, {}, ServicioPrueba::bearer(s.tokenAna)).cuerpo;
            QCOMPARE(cuentas.value("accounts").toArray(), QJsonArray{"ana.trabajo@example.com"});
        }
    }

    void datosAlReabrir()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(u"moxel.db"_s);
        {
            // The inner scope closes the first store before the second one opens the same file, so
            // what is read later comes from disk.
            Almacen a;
            QVERIFY(a.abrir(ruta));
            QVERIFY(a.agregarRobot(kAna, u"Moxel de Ana"_s));
            AlmacenIntegraciones d(a);
            QVERIFY(d.preparar());
            QVERIFY(d.vincular(kAna, u"ms"_s, u"a=b@example.com"_s, 0));
            QVERIFY(d.guardarLista(AlmacenIntegraciones::kApps, kAna, {u"telegram"_s}));
            QVERIFY(d.guardarEstado("h", {kAna, u"google"_s, 99}));
        }
        Almacen a;
        QVERIFY(a.abrir(ruta));
        AlmacenIntegraciones d(a);
        // preparar() runs again on a database that was already prepared, and must keep what it
        // holds.
        QVERIFY(d.preparar());
        QCOMPARE(d.cuentas(kAna, u"ms"_s), QStringList{u"a=b@example.com"_s});
        QCOMPARE(d.eventos(kAna).size(), 2);
        QCOMPARE(d.lista(AlmacenIntegraciones::kApps, kAna), QStringList{u"telegram"_s});
        // Taking a state also removes it, so the second take fails.
        QVERIFY(d.tomarEstado("h"));
        QVERIFY(!d.tomarEstado("h"));
        QVERIFY(!d.lista(u"robots"_s, kAna)); // only its own tables
    }
};

QTEST_GUILESS_MAIN(TestIntegraciones)
#include "test_integraciones.moc"
