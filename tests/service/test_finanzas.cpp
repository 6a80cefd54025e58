/*
 * Tests the finance endpoints over HTTP, with the service's clock fixed by conReloj() so that
 * limits such as "tomorrow" and totals such as "this month" have exact answers. Movements are
 * mostly added through agregar() and read back with movsDeBea(), so a check covers the whole path
 * from request to stored data. Tests that expect a refusal also verify that nothing was saved. The
 * demo data and the list of deletable items are requested from the server's Finanzas object
 * directly, and the admin route uses a secret instead of a robot's token.
 */
#include "servicio_prueba.h"

#include <QUrlQuery>

namespace {

// Has to stay above kAhora, which is built from it: objects at namespace scope in one file are
// initialised in order of definition. Bogotá is at UTC-5 all year, so no day here is shorter or
// longer than 24 hours.
const QTimeZone kZona("America/Bogota");
// "Now" for every test: Tuesday 15 December 2026, 18:00 in Bogotá.
const QDateTime kAhora(QDate(2026, 12, 15), QTime(18, 0), kZona);

// Gives the service both the frozen clock and its zone. They belong together, because the zone
// decides where a day or a month begins.
Servidor::Opciones conReloj()
{
    Servidor::Opciones o;
    o.finanzas.ahora = [] { return kAhora; };
    o.finanzas.zona = kZona;
    return o;
}

// Seconds since the epoch for a local hour, counted in days from kAhora. ts(0) is noon today, six
// hours before "now", ts(-1) is noon on 14 December, and ts(2, 0) is midnight at the start of 17
// December.
qint64 ts(int dias, int hora = 12)
{
    return QDateTime(kAhora.date().addDays(dias), QTime(hora, 0), kZona).toSecsSinceEpoch();
}

} // namespace

// The finance endpoints: what a linked PC may add, change, delete and read, what it is
// refused, and the demo data.
class TestFinanzas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServicioPrueba> m_s;

    Recibido post(const QString &ruta, const QByteArray &cuerpo, const QByteArray &token)
    {
        return m_s->enviar("POST", ruta, cuerpo, ServicioPrueba::bearer(token));
    }
    Recibido get(const QString &ruta, const QByteArray &token)
    {
        return m_s->enviar("GET", ruta, {}, ServicioPrueba::bearer(token));
    }
    // Picks the token that goes with the robot: Bea's for moxel-00d9b4, Ana's for another id. The
    // device is inserted last and so replaces one already in mov.
    Recibido agregar(const QJsonObject &mov, const QByteArray &device = "moxel-00d9b4")
    {
        QJsonObject o = mov;
        o.insert("device", QString::fromLatin1(device));
        return post("finanzas", QJsonDocument(o).toJson(QJsonDocument::Compact),
                    device == "moxel-00d9b4" ? m_s->tokenBea : m_s->tokenAna);
    }
    // Reads through the public endpoint instead of the store, so what is checked is what a PC
    // would see.
    QJsonArray movsDeBea() { return get("finanzas?device=moxel-00d9b4", m_s->tokenBea).cuerpo.value("movs").toArray(); }

private Q_SLOTS:
    void init()
    {
        // Without the fixed clock, dates made by ts() would drift out of the accepted range as
        // real time passes.
        m_s = std::make_unique<ServicioPrueba>(conReloj());
        QVERIFY(m_s->listo);
    }
    void cleanup() { m_s.reset(); }

    void movimientoDeIdaYVuelta()
    {
        // The source is deliberately sent as "voz", to show below that a PC cannot choose it.
        const Recibido r = agregar({{"tipo", "gasto"},
                                    {"monto", 18000},
                                    {"categoria", "comida"},
                                    {"descripcion", "Almuerzo"},
                                    {"ts", ts(0)},
                                    {"fuente", "voz"}});
        QCOMPARE(r.estado, 200);
        const QString id = r.cuerpo.value("id").toString();
        QVERIFY(!id.isEmpty());
        QJsonArray movs = movsDeBea();
        QCOMPARE(movs.size(), 1);
        QCOMPARE(movs.at(0).toObject().value("fuente").toString(), "app"); // typed on a PC, whatever it says
        QCOMPARE(movs.at(0).toObject().value("monto").toInteger(), 18000);

        // An edit carries the complete movement, not just the changed members. The successive
        // arg() calls fill %1 with the id and then %2 with the new time.
        const QByteArray edicion = QStringLiteral(R"({"device":"d9b4","id":"%1","tipo":"ingreso","monto":5,)"
                                                  R"("categoria":"ventas","descripcion":"","ts":%2})")
                                       .arg(id)
                                       .arg(ts(-1))
                                       .toUtf8();
        QCOMPARE(post("finanzas/editar", edicion, m_s->tokenBea).estado, 200);
        movs = movsDeBea();
        QCOMPARE(movs.at(0).toObject().value("tipo").toString(), "ingreso");
        // The edit may also move a movement to another day, here from today to yesterday.
        QCOMPARE(movs.at(0).toObject().value("ts").toInteger(), ts(-1));

        // Ana's PC cannot reach Bea's movement through Ana's robot.
        const QByteArray ajeno = QStringLiteral(R"({"device":"c0de","id":"%1"})").arg(id).toUtf8();
        // Ana's token does open c0de, so this passes the access check and fails on ownership. The
        // answer is the same as for an id that does not exist.
        QCOMPARE(post("finanzas/delete", ajeno, m_s->tokenAna).cuerpo.value("error").toString(), "no_existe");
        // A well-formed id that matches nothing is a 404, while the empty id on the next line is a
        // malformed request and gets 400.
        QCOMPARE(post("finanzas/delete", QByteArray(R"({"device":"d9b4","id":"99999"})"), m_s->tokenBea).estado, 404);
        QCOMPARE(post("finanzas/delete", QByteArray(R"({"device":"d9b4","id":""})"), m_s->tokenBea).estado, 400);
        const QByteArray mio = QStringLiteral(R"({"device":"d9b4","id":"%1"})").arg(id).toUtf8();
        QCOMPARE(post("finanzas/delete", mio, m_s->tokenBea).estado, 200);
        QVERIFY(movsDeBea().isEmpty());
    }

    void rechazaMovimientos_data()
    {
        // The members to change in an otherwise valid movement. One fault per row means the error
        // can be traced to a single member.
        QTest::addColumn<QJsonObject>("cambio");
        QTest::addColumn<QString>("miembro");
        QTest::newRow("amount as text") << QJsonObject{{"monto", "18000"}} << "monto";
        // Amounts are whole numbers: a fraction is refused, not rounded.
        QTest::newRow("amount with fraction") << QJsonObject{{"monto", 12.5}} << "monto";
        QTest::newRow("amount 0") << QJsonObject{{"monto", 0}} << "monto";
        QTest::newRow("amount negative") << QJsonObject{{"monto", -5}} << "monto";
        // Larger than a 64-bit integer can hold (about 9.2e18), so it has to be caught before
        // conversion.
        QTest::newRow("amount 1e20") << QJsonObject{{"monto", 1e20}} << "monto";
        // This one fits easily in 64 bits, so it exercises the limit on the amount and not an
        // overflow.
        QTest::newRow("amount above the top") << QJsonObject{{"monto", 10'000'000'000'000LL}} << "monto";
        QTest::newRow("amount null") << QJsonObject{{"monto", QJsonValue::Null}} << "monto";
        // 1577836799 is the last second of 2019 in UTC. Adding five hours gives the last second of
        // 2019 in Bogotá, so the limit must follow the service's zone. Judged in UTC, this moment
        // would already be in 2020.
        QTest::newRow("before 2020") << QJsonObject{{"ts", 1577836799 + 5 * 3600}} << "ts";
        // Midnight at the start of 17 December, the first moment after tomorrow, the 16th.
        QTest::newRow("after tomorrow") << QJsonObject{{"ts", ts(2, 0)}} << "ts";
        QTest::newRow("ts with fraction") << QJsonObject{{"ts", ts(0) + 0.5}} << "ts";
        QTest::newRow("other type") << QJsonObject{{"tipo", "prestamo"}} << "tipo";
        // "(sin)" is a marker understood by the test below: it removes the member instead of
        // sending that text.
        QTest::newRow("no category") << QJsonObject{{"categoria", "(sin)"}} << "categoria";
        // A category made only of blanks is refused as well.
        QTest::newRow("empty category") << QJsonObject{{"categoria", " "}} << "categoria";
        QTest::newRow("long category") << QJsonObject{{"categoria", QString(41, 'a')}} << "categoria";
        QTest::newRow("control characters") << QJsonObject{{"descripcion", "a\u0007b"}} << "descripcion";
        QTest::newRow("long description") << QJsonObject{{"descripcion", QString(201, 'a')}} << "descripcion";
    }
    void rechazaMovimientos()
    {
        QFETCH(QJsonObject, cambio);
        QFETCH(QString, miembro);
        // Valid as it stands, so each refusal is caused by the row's change alone.
        QJsonObject mov{{"tipo", "gasto"}, {"monto", 1000}, {"categoria", "comida"}, {"ts", ts(0)}};
        for (auto it = cambio.begin(); it != cambio.end(); ++it) {
            if (it.value() == QJsonValue("(sin)"))
                mov.remove(it.key());
            else
                mov.insert(it.key(), it.value());
        }
        const Recibido r = agregar(mov);
        QCOMPARE(r.estado, 400);
        // The error is the name of the offending member, which lets a client point at the right
        // field.
        QCOMPARE(r.cuerpo.value("error").toString(), miembro);
        QVERIFY(movsDeBea().isEmpty());
    }

    void limitesDeLaConsulta_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("error");
        QTest::newRow("other period") << "periodo?device=d9b4&p=hora" << 400 << "p";
        // Offsets count back from the current period: 0 is the present one, and positive values
        // are refused.
        QTest::newRow("future offset") << "periodo?device=d9b4&off=1" << 400 << "off";
        // Just past the limit, since -600 is accepted below.
        QTest::newRow("offset too old") << "periodo?device=d9b4&p=dia&off=-601" << 400 << "off";
        QTest::newRow("offset text") << "periodo?device=d9b4&off=x" << 400 << "off";
        // The farthest offset with the longest period: 600 years before 2026 is 1426, and the date
        // arithmetic has to cope with it.
        QTest::newRow("oldest offset") << "periodo?device=d9b4&p=anio&off=-600" << 200 << "";
        QTest::newRow("no months") << "historico?device=d9b4&meses=0" << 400 << "meses";
        // Together with the rows around it this fixes the upper end: 36 months pass and 37 do not.
        QTest::newRow("too many months") << "historico?device=d9b4&meses=37" << 400 << "meses";
        QTest::newRow("36 months") << "historico?device=d9b4&meses=36" << 200 << "";
        // These requests use Bea's token, so Ana's robot is refused before the query is
        // considered.
        QTest::newRow("another's robot") << "resumen?device=c0de" << 401 << "token";
        QTest::newRow("no device") << "config" << 400 << "device";
    }
    void limitesDeLaConsulta()
    {
        QFETCH(QString, ruta);
        QFETCH(int, estado);
        QFETCH(QString, error);
        const Recibido r = get("finanzas/" + ruta, m_s->tokenBea);
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.cuerpo.value("error").toString(), error);
    }

    void configTodoONada_data()
    {
        // A bare JSON member without braces, which the test appends to a body that already holds a
        // valid salary.
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("error");
        QTest::newRow("salary text") << QByteArray(R"("sueldo":"5")") << "sueldo";
        QTest::newRow("negative limit") << QByteArray(R"("presupuesto":-1)") << "presupuesto";
        QTest::newRow("daily limit fraction") << QByteArray(R"("tope_dia":1.5)") << "tope_dia";
        // A cap needs a category that is built in or declared by the user, and "yates" is neither.
        QTest::newRow("cap of unknown category") << QByteArray(R"("topes_cat":{"yates":5})") << "topes_cat";
        QTest::newRow("cap as text") << QByteArray(R"("topes_cat":{"comida":"5"})") << "topes_cat";
        // "comida" is already built in, so it cannot be declared again as one's own.
        QTest::newRow("own built in") << QByteArray(R"("cats_gasto":["comida"])") << "cats_gasto";
        QTest::newRow("own repeated") << QByteArray(R"("cats_ingreso":["renta","renta"])") << "cats_ingreso";
        // Twenty-one letters.
        QTest::newRow("own too long") << QByteArray(R"("cats_gasto":["abcdefghijklmnopqrstu"])") << "cats_gasto";
        // Builds a JSON list of n distinct short names, so only the count can be wrong. propias(3)
        // gives ["p0","p1","p2"].
        const auto propias = [](int n) {
            QStringList l;
            for (int i = 0; i < n; ++i)
                l << QStringLiteral("p") + QString::number(i);
            return QJsonDocument(QJsonArray::fromStringList(l)).toJson(QJsonDocument::Compact);
        };
        QTest::newRow("101 own expenses") << "\"cats_gasto\":" + propias(101) << "cats_gasto";
        QTest::newRow("101 own incomes") << "\"cats_ingreso\":" + propias(101) << "cats_ingreso";
        // A very long list must get the same plain 400 as one with a single name too many.
        QTest::newRow("60000 own expenses") << "\"cats_gasto\":" + propias(60000) << "cats_gasto";
        // The number 1 is not accepted in place of true.
        QTest::newRow("configured as number") << QByteArray(R"("configurado":1)") << "configurado";
    }
    void configTodoONada()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, error);
        // For the first row the body is {"device":"d9b4","sueldo":7,"sueldo":"5"}. In the other
        // rows the salary of 7 is valid on its own.
        const Recibido r = post("finanzas/config", R"({"device":"d9b4","sueldo":7,)" + cuerpo + "}", m_s->tokenBea);
        QCOMPARE(r.estado, 400);
        QCOMPARE(r.cuerpo.value("error").toString(), error);
        // The valid salary was not saved either: one bad member rejects the whole request.
        QCOMPARE(get("finanzas/config?device=d9b4", m_s->tokenBea).cuerpo.value("sueldo").toInteger(), 0);
        QCOMPARE(post("finanzas/config", "{no es json", m_s->tokenBea).cuerpo.value("error").toString(), "json");
    }

    void cienPropiasPorLado()
    {
        // Fills both lists to the limit with the same names, so a name has to be unique within its
        // own side, not across the two.
        QStringList cien;
        for (int i = 0; i < Finanzas::kMaxPropias; ++i)
            cien << QStringLiteral("p") + QString::number(i);
        const QByteArray lista = QJsonDocument(QJsonArray::fromStringList(cien)).toJson(QJsonDocument::Compact);
        // The cap on "p99" comes before the list that declares it. It must still be accepted, so
        // caps are checked against the categories of the whole request, not in the order of the
        // text.
        const QByteArray config =
            R"({"device":"d9b4","topes_cat":{"p99":5},"cats_gasto":)" + lista + R"(,"cats_ingreso":)" + lista + "}";
        QCOMPARE(post("finanzas/config", config, m_s->tokenBea).estado, 200);
        const QJsonObject c = get("finanzas/config?device=d9b4", m_s->tokenBea).cuerpo;
        QCOMPARE(c.value("cats_gasto").toArray().size(), Finanzas::kMaxPropias);
        QCOMPARE(c.value("cats_ingreso").toArray().size(), Finanzas::kMaxPropias);
        QCOMPARE(c.value("topes_cat").toObject().value("p99").toInteger(), 5);
    }

    void configYGastado()
    {
        // A robot starts out unconfigured, and the flag is set only when a client sends it.
        QCOMPARE(get("finanzas/config?device=d9b4", m_s->tokenBea).cuerpo.value("configurado"), QJsonValue(false));
        const QByteArray config = R"({"device":"d9b4","configurado":true,"sueldo":2000000,"presupuesto":900000,)"
                                  R"("tope_dia":50000,"topes_cat":{"finca":10,"comida":300000},"cats_gasto":["finca"],)"
                                  R"("cats_ingreso":[]})";
        QCOMPARE(post("finanzas/config", config, m_s->tokenBea).estado, 200);
        // Spends 4000 against a cap of 10: a cap does not stop a movement from being recorded.
        agregar({{"tipo", "gasto"}, {"monto", 4000}, {"categoria", "finca"}, {"ts", ts(0)}});
        agregar({{"tipo", "gasto"}, {"monto", 1000}, {"categoria", "comida"}, {"ts", ts(-1)}});
        // Changes the budget alone. The cap checked below shows that the rest of the configuration
        // survives.
        QCOMPARE(post("finanzas/presupuesto", R"({"device":"d9b4","monto":800000})", m_s->tokenBea).estado, 200);
        const QJsonObject c = get("finanzas/config?device=d9b4", m_s->tokenBea).cuerpo;
        QCOMPARE(c.value("configurado"), QJsonValue(true));
        QCOMPARE(c.value("presupuesto").toInteger(), 800000);
        QCOMPARE(c.value("topes_cat").toObject().value("finca").toInteger(), 10);
        // Today's 4000 plus yesterday's 1000, both in December. The daily figure on the next line
        // counts just the 4000.
        QCOMPARE(c.value("gastado_mes").toInteger(), 5000);
        QCOMPARE(c.value("gastado_hoy").toInteger(), 4000);
        QCOMPARE(c.value("gastado_cat").toObject().value("comida").toInteger(), 1000);
        const QJsonObject p = get("finanzas/periodo?device=d9b4&p=mes&off=0", m_s->tokenBea).cuerpo;
        QCOMPARE(p.value("presupuesto").toInteger(), 800000);
        QCOMPARE(p.value("etiqueta").toString(), "Diciembre 2026");
        // For the current month this is the days reached so far, up to the 15th, and not the 31 of
        // the full month.
        QCOMPARE(p.value("dias").toInteger(), 15);
        const QJsonObject resumen = get("finanzas/resumen?device=d9b4", m_s->tokenBea).cuerpo;
        QCOMPARE(resumen.value("mes").toObject().value("gastos").toInteger(), 5000);
        // "finca" with 4000 has to come before "comida" with 1000.
        QCOMPARE(resumen.value("cats_mes").toArray().first().toObject().value("categoria").toString(), "finca");
    }

    void demoUnaVez()
    {
        Finanzas &f = m_s->servidor->finanzas();
        QVERIFY(f.sembrarDemo(kAna));
        // Asks the service again at each call, so it can be compared before and after the second
        // seeding.
        const auto movs = [&] { return get("finanzas?device=c0de", m_s->tokenAna).cuerpo.value("movs").toArray(); };
        const qsizetype cuantos = movs().size();
        QVERIFY(cuantos > 100);
        // Seeding twice succeeds but adds nothing, so it can be repeated without duplicating data.
        QVERIFY(f.sembrarDemo(kAna));
        QCOMPARE(movs().size(), cuantos);
        // The demo data belongs to the robot it was requested for, and Bea's movements and
        // configuration are untouched.
        QVERIFY(movsDeBea().isEmpty());
        QCOMPARE(get("finanzas/config?device=d9b4", m_s->tokenBea).cuerpo.value("configurado"), QJsonValue(false));

        const QJsonObject hoy = get("finanzas/periodo?device=c0de&p=dia", m_s->tokenAna).cuerpo;
        QVERIFY(hoy.value("totales").toObject().value("n").toInteger() > 0);
        const QJsonObject ayer = get("finanzas/periodo?device=c0de&p=dia&off=-1", m_s->tokenAna).cuerpo;
        QVERIFY(ayer.value("totales").toObject().value("n").toInteger() > 0);
        // Two months back from December is October, so the demo history must reach at least that
        // far.
        const QJsonObject hace2 = get("finanzas/periodo?device=c0de&p=mes&off=-2", m_s->tokenAna).cuerpo;
        QVERIFY(hace2.value("totales").toObject().value("ingresos").toInteger() >= 4200000);
        const QJsonObject c = get("finanzas/config?device=c0de", m_s->tokenAna).cuerpo;
        QVERIFY(c.value("configurado").toBool());
        QCOMPARE(c.value("topes_cat").toObject().size(), 2);
        // Taken by value because iterating a QJsonArray yields temporary values. No demo movement
        // may lie in the future of the fixed clock.
        for (const QJsonValue m : movs())
            QVERIFY(m.toObject().value("ts").toInteger() <= kAhora.toSecsSinceEpoch());
    }

    void borrarElegidoYOpciones()
    {
        const QString a =
            agregar(
                {{"tipo", "gasto"}, {"monto", 4500}, {"categoria", "comida"}, {"descripcion", "Café"}, {"ts", ts(0)}})
                .cuerpo.value("id")
                .toString();
        // Newer than the coffee by an hour, yet the coffee is expected first and yesterday's
        // expense second, so this income is not offered ahead of them.
        agregar({{"tipo", "ingreso"}, {"monto", 9}, {"categoria", "ventas"}, {"ts", ts(0, 13)}});
        agregar({{"tipo", "gasto"}, {"monto", 12000}, {"categoria", "transporte"}, {"ts", ts(-1)}});
        agregar({{"tipo", "gasto"}, {"monto", 1}, {"categoria", "ocio"}, {"ts", ts(-2)}});
        agregar({{"tipo", "gasto"}, {"monto", 2}, {"categoria", "ocio"}, {"ts", ts(-9)}});
        const QJsonArray opciones = m_s->servidor->finanzas().opcionesParaBorrar(kBea);
        // Five movements exist and three are offered.
        QCOMPARE(opciones.size(), 3);
        // The offered id is the movement's id with a "fin-" prefix, which is the form
        // borrar/elegido takes back. The label groups thousands with a dot, as in $4.500.
        QCOMPARE(opciones.at(0).toObject(),
                 (QJsonObject{{"id", "fin-" + a}, {"dom", "fin"}, {"label", "Café · $4.500"}, {"cuando", "Hoy"}}));
        QCOMPARE(opciones.at(1).toObject().value("cuando").toString(), "Ayer");

        const QByteArray cuerpo =
            QStringLiteral(R"({"device":"d9b4","ids":["fin-%1","rec-dentista"]})").arg(a).toUtf8();
        const Recibido r = post("borrar/elegido", cuerpo, m_s->tokenBea);
        // Both ids count as deleted, although just one is a movement: five minus one leaves the
        // four checked next.
        QCOMPARE(r.cuerpo, (QJsonObject{{"ok", true}, {"borrados", 2}}));
        QCOMPARE(movsDeBea().size(), 4);
        // Another robot's movement is not among "its" items.
        const QByteArray ajeno = QStringLiteral(R"({"device":"c0de","ids":["fin-%1"]})").arg(a).toUtf8();
        QCOMPARE(post("borrar/elegido", ajeno, m_s->tokenAna).cuerpo.value("ok"), QJsonValue(false));
    }

    void anotarComoAdmin()
    {
        // Sends a request with the given secret and waits for its reply. This route names the
        // robot in the body as "robot" and takes no robot token.
        const auto anotar = [&](const QJsonObject &cuerpo, const QByteArray &secreto) {
            return ServicioPrueba::terminar(m_s->empezar(QStringLiteral("admin/finanzas"), cuerpo, secreto));
        };
        const QJsonObject mov{{"robot", "d9b4"},
                              {"tipo", "gasto"},
                              {"monto", 18000},
                              {"categoria", "comida"},
                              {"descripcion", "Almuerzo"}};
        QCOMPARE(anotar(mov, "otro").estado, 403);
        const Recibido r = anotar(mov, kSecreto);
        QCOMPARE(r.estado, 200);
        const QJsonObject m = r.cuerpo.value("movimiento").toObject();
        // Through this route the source is "voz", whereas a movement added from a PC is stored as
        // "app".
        QCOMPARE(m.value("fuente").toString(), "voz");
        // No time was sent, so the service fills in its own clock's present moment.
        QCOMPARE(m.value("ts").toInteger(), kAhora.toSecsSinceEpoch());
        // One movement in total, so the attempt with the wrong secret stored nothing.
        QCOMPARE(movsDeBea().size(), 1);
        // The admin route applies the same rule on amounts as the PC route and names the member in
        // the same way.
        QCOMPARE(anotar(QJsonObject{{"robot", "d9b4"}, {"tipo", "gasto"}, {"monto", 0}, {"categoria", "x"}}, kSecreto)
                     .cuerpo.value("error")
                     .toString(),
                 "monto");
    }
};

QTEST_GUILESS_MAIN(TestFinanzas)
#include "test_finanzas.moc"
