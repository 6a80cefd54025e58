/*
 * Checks the functions in correo_avisos that turn the service's JSON into notices and notices into
 * the Spanish texts on screen. Each test builds its own input, either from JSON or with the
 * aviso() helper, and compares the returned value, so there is no network, no shared state and no
 * required order. Texts that depend on the day get "today" as an argument, here 10 March 2026,
 * which keeps them independent of the day the suite runs.
 */
#include "mail/correo_aviso.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Text that fails to parse becomes an empty object, which leerAvisos reads as zero notices, so a
// typo in a literal shows up as a wrong count and not as a parse error.
QJsonObject json(const char *texto) { return QJsonDocument::fromJson(texto).object(); }
// Gives a local time, the kind the texts are written from, so the expected hours do not depend on
// the zone of the machine.
QDateTime local(int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Fields not set here keep their defaults. detalles() relies on that: the untouched modo must read
// as "Avisa con el primero".
CorreoAviso aviso(const char *tipo, const char *valor)
{
    CorreoAviso a;
    a.tipo = QString::fromUtf8(tipo);
    a.valor = QString::fromUtf8(valor);
    return a;
}
} // namespace

// Mail notices as read from the service, and every text the mail screen shows of them.
class TestCorreoAviso : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lectura()
    {
        const auto avisos = correo_avisos::leerAvisos(json(R"({"avisos":[
            {"id":3.7,"tipo":"remitente","valor":"juan","activo":true,"vence":"2026-03-12T18:00:00",
             "llegados":[{"id":9,"de":"Juan","asunto":"Hola","llego":"2026-03-10T08:00:00Z"},7,
                         {"id":10,"visto":false,"llego":"no es fecha"}]},
            "x",
            {"activo":"true"}]})"));
        QVERIFY(avisos);
        // Three entries go in and two come out: the bare string "x" is skipped, while the last
        // object stays even though it has no id.
        QCOMPARE(avisos->size(), 2);
        const CorreoAviso &a = avisos->at(0);
        // A fractional id is cut, not rounded: 3.7 gives 3.
        QCOMPARE(a.id, 3);
        // The JSON has no modo, so this is the default.
        QCOMPARE(a.modo, QStringLiteral("uno"));
        QVERIFY(a.activo);
        // A date without a zone is read as local time, unlike the arrival below, whose trailing Z
        // makes it UTC.
        QCOMPARE(a.vence, std::optional(local(2026, 3, 12, 18, 0)));
        QVERIFY(!a.creado);
        // The stray 7 between the two arrivals is dropped without rejecting the rest.
        QCOMPARE(a.llegados.size(), 2);
        // A missing visto counts as read; an arrival is new only when the service says false.
        QVERIFY(a.llegados[0].visto);
        QCOMPARE(a.llegados[0].llego->toUTC(), QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC));
        QVERIFY(!a.llegados[1].visto);
        // An unreadable date leaves the field empty, a milder outcome than the wrong types in
        // tipoEquivocado(), which reject the whole answer.
        QVERIFY(!a.llegados[1].llego);
        // Only a real true counts as active.
        QVERIFY(!avisos->at(1).activo);
        QVERIFY(correo_avisos::leerAvisos(json("{}"))->isEmpty());
    }

    void tipoEquivocado_data()
    {
        // Each row has a single field of the wrong JSON type, at notice level or inside llegados.
        QTest::addColumn<QByteArray>("respuesta");
        QTest::newRow("id texto") << QByteArray(R"({"avisos":[{"id":"3"}]})");
        QTest::newRow("valor número") << QByteArray(R"({"avisos":[{"valor":5}]})");
        QTest::newRow("modo lista") << QByteArray(R"({"avisos":[{"modo":[]}]})");
        QTest::newRow("visto texto") << QByteArray(R"({"avisos":[{"llegados":[{"visto":"no"}]}]})");
        QTest::newRow("de número") << QByteArray(R"({"avisos":[{"llegados":[{"de":1}]}]})");
        QTest::newRow("id de llegado") << QByteArray(R"({"avisos":[{"llegados":[{"id":true}]}]})");
    }

    void tipoEquivocado()
    {
        QFETCH(QByteArray, respuesta);
        // One bad field yields no list at all, not a list with that notice left out, so the caller
        // can tell a broken answer from an empty one.
        QVERIFY(!correo_avisos::leerAvisos(QJsonDocument::fromJson(respuesta).object()));
    }

    void asunto_data()
    {
        QTest::addColumn<CorreoAviso>("aviso");
        QTest::addColumn<QString>("texto");
        // Names get a capital on each word, but a value that is an address stays as typed, and
        // repeated blanks survive.
        QTest::newRow("nombre") << aviso("remitente", "juan perez") << "De Juan Perez";
        QTest::newRow("dirección") << aviso("remitente", "juan@example.com") << "De juan@example.com";
        QTest::newRow("espacios") << aviso("remitente", "ana  maría") << "De Ana  María";
        QTest::newRow("asunto") << aviso("asunto", "factura de la luz") << "Asunto «factura de la luz»";
        // The value "x" must not appear: this type ignores it.
        QTest::newRow("cualquiera") << aviso("cualquiera", "x") << "Cualquier correo nuevo";
        QTest::newRow("vacío") << aviso("", "") << "Cualquier correo nuevo";
    }

    void asunto()
    {
        QFETCH(CorreoAviso, aviso);
        QTEST(correo_avisos::asuntoAviso(aviso), "texto");
    }

    void horaCorta_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ayer noche") << local(2026, 3, 9, 21, 5) << "ayer 9:05 p. m.";
        // The hour 0 prints as 12 a. m. and the hour 12 as 12 p. m.
        QTest::newRow("medianoche") << local(2026, 3, 10, 0, 30) << "hoy 12:30 a. m.";
        QTest::newRow("mediodía") << local(2026, 3, 10, 12, 0) << "hoy 12:00 p. m.";
        QTest::newRow("mañana") << local(2026, 3, 11, 11, 59) << "mañana 11:59 a. m.";
        // Beyond yesterday and tomorrow the text switches to day and month, and the year is left
        // out even when it differs.
        QTest::newRow("otra semana") << local(2026, 3, 3, 8, 7) << "3 mar 8:07 a. m.";
        QTest::newRow("otro año") << local(2025, 12, 24, 23, 0) << "24 dic 11:00 p. m.";
    }

    void horaCorta()
    {
        QFETCH(QDateTime, t);
        QTEST(correo_avisos::horaCorta(t, QDate(2026, 3, 10)), "texto");
    }

    void subtitulos()
    {
        QCOMPARE(correo_avisos::subtituloEsperando(0), QStringLiteral("Ningún aviso puesto"));
        QCOMPARE(correo_avisos::subtituloEsperando(1), QStringLiteral("1 aviso activo"));
        QCOMPARE(correo_avisos::subtituloEsperando(2), QStringLiteral("2 avisos activos"));
        // The arguments are the new ones and the total. The noun follows the first while there is
        // something new, and the total once nothing is.
        QCOMPARE(correo_avisos::subtituloLlegaron(1, 3), QStringLiteral("1 nuevo de 3"));
        QCOMPARE(correo_avisos::subtituloLlegaron(2, 2), QStringLiteral("2 nuevos de 2"));
        QCOMPARE(correo_avisos::subtituloLlegaron(0, 1), QStringLiteral("1 correo, todos leídos"));
        QCOMPARE(correo_avisos::subtituloLlegaron(0, 4), QStringLiteral("4 correos, todos leídos"));
        QCOMPARE(correo_avisos::subtituloLlegaron(0, 0), QStringLiteral("Todavía no llega ninguno"));
    }

    void detalles()
    {
        const QDate hoy(2026, 3, 10);
        CorreoAviso a = aviso("remitente", "juan");
        a.activo = true;
        QCOMPARE(correo_avisos::detallesAviso(a, hoy), QStringLiteral("Avisa con el primero · sin límite"));
        a.modo = QStringLiteral("todos");
        a.vence = local(2026, 3, 11, 18, 0);
        a.llegados = {CorreoLlegado{}, CorreoLlegado{}};
        QCOMPARE(correo_avisos::detallesAviso(a, hoy),
                 QStringLiteral("Avisa con cada uno · hasta mañana 6:00 p. m. · 2 llegaron"));
        a.activo = false;
        a.llegados = {CorreoLlegado{}};
        // vence is still set, but an inactive notice no longer shows its limit.
        QCOMPARE(correo_avisos::detallesAviso(a, hoy), QStringLiteral("Avisa con cada uno · 1 llegó"));
        a.llegados.clear();
        // Only a finished notice says that nothing came; the active one at the top, also without
        // arrivals, stays silent about it.
        QCOMPARE(correo_avisos::detallesAviso(a, hoy), QStringLiteral("Avisa con cada uno · no llegó"));

        LlegadoDeAviso l{CorreoLlegado{}, aviso("asunto", "hola")};
        // Without an arrival time its part disappears together with the separator.
        QCOMPARE(correo_avisos::detallesLlegado(l, hoy), QStringLiteral("Aviso: Asunto «hola»"));
        l.llegado.llego = local(2026, 3, 10, 9, 0);
        QCOMPARE(correo_avisos::detallesLlegado(l, hoy), QStringLiteral("hoy 9:00 a. m. · Aviso: Asunto «hola»"));
    }

    void orden()
    {
        CorreoAviso a = aviso("remitente", "a");
        CorreoAviso b = aviso("asunto", "b");
        a.llegados = {{1, true, {}, {}, {}, std::nullopt}, {2, true, {}, {}, {}, local(2026, 3, 1, 9, 0)}};
        b.llegados = {{3, false, {}, {}, {}, local(2026, 3, 5, 9, 0)}, {4, true, {}, {}, {}, std::nullopt}};
        const auto r = correo_avisos::llegadosOrdenados({a, b});
        QList<int> ids;
        for (const auto &l : r)
            ids << l.llegado.id;
        // Newest first across both notices: 3 (5 March), 2 (1 March), then the undated 1 and 4 in
        // the order they came in.
        QCOMPARE(ids, (QList<int>{3, 2, 1, 4}));
        // Each arrival travels with the notice that caught it, which detallesLlegado needs for its
        // label.
        QCOMPARE(r.first().aviso.tipo, QStringLiteral("asunto"));
    }

    void marcarVistos()
    {
        CorreoAviso a;
        a.llegados = {{1, false, {}, {}, {}, {}}, {2, false, {}, {}, {}, {}}};
        auto uno = correo_avisos::marcarVistos({a}, 2);
        QVERIFY(!uno[0].llegados[0].visto);
        QVERIFY(uno[0].llegados[1].visto);
        // Id 0 stands for every arrival. The call starts again from a, whose arrivals are both
        // still unread, because the first call returned a changed copy.
        auto todos = correo_avisos::marcarVistos({a}, 0);
        QVERIFY(todos[0].llegados[0].visto && todos[0].llegados[1].visto);
    }
};

QTEST_GUILESS_MAIN(TestCorreoAviso)
#include "test_correo_aviso.moc"
