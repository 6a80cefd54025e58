/*
 * Checks how reminders and calendar events are built from JSON whose fields may be missing, of the
 * wrong type or out of range, and what is then derived from them. The tests with a _data partner
 * run once for each row, fetching the input and the expected values by column name; the others
 * work through one fixed case in steps. Wherever the present moment matters it is passed in as a
 * fixed date, so nothing depends on the real clock.
 */
#include "planner/calendar_event.h"
#include "planner/reminder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestReminder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromJson_data();
    void fromJson();
    void derivados();
    void remCat();
    void calendarEvent_data();
    void calendarEvent();
    void calendarEventIdaYVuelta();
    void deAgenda_data();
    void deAgenda();
};

// Text that does not parse gives an empty object without any error, so a row must hold valid JSON
// to test what its name says.
static QJsonObject json(const char *texto) { return QJsonDocument::fromJson(texto).object(); }

void TestReminder::fromJson_data()
{
    QTest::addColumn<QJsonObject>("entrada");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::newRow("id número") << json(R"({"id": 42})") << u"id"_s << QVariant(u"42"_s);
    // The number is 2^53 + 1, which a double cannot hold. The id is expected to come out as the
    // nearest even value, ending in 992, so ids above 2^53 are not kept exactly.
    QTest::newRow("id grande") << json(R"({"id": 9007199254740993})") << u"id"_s << QVariant(u"9007199254740992"_s);
    QTest::newRow("id nulo") << json(R"({"id": null})") << u"id"_s << QVariant(QString());
    QTest::newRow("tipo por defecto") << json("{}") << u"tipo"_s << QVariant(u"recordatorio"_s);
    // A value of the wrong type counts as missing and gets the default, and is not converted to
    // text.
    QTest::newRow("tipo número") << json(R"({"tipo": 3})") << u"tipo"_s << QVariant(u"recordatorio"_s);
    QTest::newRow("cat vacía") << json(R"({"cat": ""})") << u"cat"_s << QVariant(u"general"_s);
    QTest::newRow("enabled falta") << json("{}") << u"enabled"_s << QVariant(true);
    QTest::newRow("enabled false") << json(R"({"enabled": false})") << u"enabled"_s << QVariant(false);
    // Only a real JSON false disables a reminder; the text "false" leaves the default of true.
    // dia_completo works the other way round, with false as its default.
    QTest::newRow("enabled texto") << json(R"({"enabled": "false"})") << u"enabled"_s << QVariant(true);
    QTest::newRow("dia_completo texto") << json(R"({"dia_completo": "true"})") << u"dia_completo"_s << QVariant(false);
    QTest::newRow("dia_completo true") << json(R"({"dia_completo": true})") << u"dia_completo"_s << QVariant(true);
    // Fractions of a second are cut off, not rounded: .9 still gives 1700000000.
    QTest::newRow("at_s fracción") << json(R"({"at_s": 1700000000.9})") << u"at_s"_s << QVariant(qint64(1700000000));
    QTest::newRow("at_s texto") << json(R"({"at_s": "1700000000"})") << u"at_s"_s << QVariant(qint64(0));
    QTest::newRow("at_s nulo") << json(R"({"at_s": null})") << u"at_s"_s << QVariant(qint64(0));
    // Values too large for the range are clamped to kSegundosMax, with the sign kept. Converting
    // 1e300 directly to a 64-bit integer would be undefined behaviour in C++.
    QTest::newRow("at_s enorme") << json(R"({"at_s": 1e300})") << u"at_s"_s << QVariant(fechas::kSegundosMax);
    QTest::newRow("next_s negativo enorme")
        << json(R"({"next_s": -1e300})") << u"next_s"_s << QVariant(-fechas::kSegundosMax);
    // Markup is kept as it came, so whoever displays the title must treat it as plain text.
    QTest::newRow("titulo marcado") << json(R"({"titulo": "<b>x</b>"})") << u"titulo"_s << QVariant(u"<b>x</b>"_s);
}

void TestReminder::fromJson()
{
    QFETCH(QJsonObject, entrada);
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    const Reminder r = Reminder::fromJson(entrada);
    // Gathers the fields by name so that one test body serves rows about different fields. A name
    // that is not in the map gives an invalid QVariant, and the row fails.
    const QVariantMap campos{{u"id"_s, r.id},     {u"tipo"_s, r.tipo},       {u"titulo"_s, r.titulo},
                             {u"cat"_s, r.cat},   {u"enabled"_s, r.enabled}, {u"dia_completo"_s, r.dia_completo},
                             {u"at_s"_s, r.at_s}, {u"next_s"_s, r.next_s}};
    QCOMPARE(campos.value(campo), valor);
}

void TestReminder::derivados()
{
    const QTimeZone madrid("Europe/Madrid");
    // The day list mixes good and bad entries: spaces are ignored, "x" and 9 are dropped, and the
    // rest comes out sorted as 0, 1, 3.
    Reminder r = Reminder::fromJson(json(R"({"at_s": 1736499600, "dias": "1, 3,x,9,0"})")); // 10 Jan 2025 10:00
    // Without next_s the next occurrence falls back to at_s. Without horas, the hour list is taken
    // from at_s in the given zone: 09:00 UTC is 10:00 in Madrid, or 600 minutes.
    QCOMPARE(r.proximo(madrid), r.at(madrid));
    QCOMPARE(r.listaDias(), (QList<int>{0, 1, 3}));
    QCOMPARE(r.listaHoras(madrid), QList<int>{10 * 60});
    QVERIFY(!r.esRutina());
    // Exactly 86400 seconds, one day, after at_s, so the check can tell that next_s now takes
    // precedence.
    r.next_s = 1736586000;
    QCOMPARE(r.proximo(madrid).toSecsSinceEpoch(), 1736586000);
    // "25:00" is out of range and "8" has no minutes, so both are dropped. "7:5" is read as 07:05,
    // or 425 minutes, and sorts before 20:00.
    r.horas = u"20:00, 7:5,25:00,8"_s;
    r.recurrencia = u"diaria"_s;
    QCOMPARE(r.listaHoras(madrid), (QList<int>{7 * 60 + 5, 20 * 60}));
    QVERIFY(r.esRutina());
}

void TestReminder::remCat()
{
    QCOMPARE(RemCat::todas().size(), 14);
    // An unknown key gives the general category, so callers get a usable one for any text.
    QCOMPARE(RemCat::de(u"nada"_s).clave, u"general"_s);
    QCOMPARE(RemCat::de(u"cita_medica"_s).nombre, u"Cita médica"_s);
    QCOMPARE(RemCat::de(u"medicina"_s).color, 0xFF4FC3F7u);
    const auto rutina = RemCat::para(true);
    // Routines leave out the three categories tied to a single date, which takes 14 down to 11.
    // The general one stays last.
    QCOMPARE(rutina.size(), 11);
    for (const RemCat &c : rutina)
        QVERIFY(c.clave != u"examen"_s && c.clave != u"presentacion"_s && c.clave != u"cumpleanos"_s);
    QCOMPARE(RemCat::para(false).size(), 14);
    QCOMPARE(RemCat::para(true).last().clave, u"general"_s);
}

void TestReminder::calendarEvent_data()
{
    QTest::addColumn<QJsonObject>("entrada");
    QTest::addColumn<int>("fuente");
    QTest::addColumn<bool>("conFin");
    QTest::addColumn<bool>("inicioAhora");
    QTest::newRow("sin fuente") << json(R"({"start": "2025-01-10T10:00:00"})") << 3 << false << false;
    // The source is an index clamped to 0 to 4: 99 becomes 4 and -5 becomes 0. If it is missing or
    // is text, it becomes 3.
    QTest::newRow("fuente fuera") << json(R"({"source": 99, "start": "2025-01-10T10:00:00"})") << 4 << false << false;
    QTest::newRow("fuente negativa") << json(R"({"source": -5})") << 0 << false << true;
    QTest::newRow("fuente texto") << json(R"({"source": "1"})") << 3 << false << true;
    // A start that is missing or unreadable is replaced by the given present moment, so the event
    // is kept.
    QTest::newRow("fin nulo") << json(R"({"end": null, "start": "basura"})") << 3 << false << true;
    QTest::newRow("con fin") << json(R"({"start": "2025-01-10T10:00:00", "end": "2025-01-10T11:00:00"})") << 3 << true
                             << false;
}

void TestReminder::calendarEvent()
{
    QFETCH(QJsonObject, entrada);
    QFETCH(int, fuente);
    QFETCH(bool, conFin);
    QFETCH(bool, inicioAhora);
    // Far from the dates in the rows, so a start equal to it can only come from the fallback.
    const QDateTime ahora(QDate(2026, 12, 15), QTime(10, 0));
    const CalendarEvent e = CalendarEvent::fromJson(entrada, ahora);
    QCOMPARE(int(e.source), fuente);
    QCOMPARE(e.end.has_value(), conFin);
    QCOMPARE(e.start == ahora, inicioAhora);
    // An event without an end is treated as lasting 1800 seconds, half an hour, while end itself
    // stays empty.
    QCOMPARE(e.finEfectivo(), conFin ? *e.end : e.start.addSecs(1800));
}

void TestReminder::calendarEventIdaYVuelta()
{
    const QDateTime ahora(QDate(2026, 12, 15), QTime(10, 0));
    CalendarEvent e;
    e.id = u"e9"_s;
    e.title = u"Dentista"_s;
    e.start = QDateTime(QDate(2025, 5, 2), QTime(9, 30));
    e.source = CalSource::outlook;
    e.location = u"Centro"_s;
    const QJsonObject o = e.toJson();
    // Unset optional fields are written as explicit nulls, not left out, and reading those nulls
    // must give back an equal event.
    QCOMPARE(o.value("end"_L1), QJsonValue(QJsonValue::Null));
    QCOMPARE(o.value("calendarId"_L1), QJsonValue(QJsonValue::Null));
    QCOMPARE(o.value("source"_L1).toInt(), 4);
    QCOMPARE(CalendarEvent::fromJson(o, ahora), e);
    e.end = e.start.addSecs(3600);
    QCOMPARE(CalendarEvent::fromJson(e.toJson(), ahora), e);
}

void TestReminder::deAgenda_data()
{
    QTest::addColumn<QJsonObject>("entrada");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("fuente");
    QTest::addColumn<bool>("conFin");
    QTest::newRow("google") << json(R"({"id":"a","title":"X","startMs":1736499600000,"endMs":1736503200000})") << true
                            << u"X"_s << 0 << true;
    // Without a title the event is called "Evento". The provider "ms" maps to source 4 and "moxel"
    // to 3, while a row without a provider gets 0.
    QTest::newRow("outlook sin título") << json(R"({"startMs":1736499600000,"prov":"ms"})") << true << u"Evento"_s << 4
                                        << false;
    // An end earlier than the start is discarded and the event stays valid.
    QTest::newRow("fin antes") << json(R"({"startMs":1736499600000,"endMs":1,"prov":"moxel"})") << true << u"Evento"_s
                               << 3 << false;
    // Here a start that is not a number rejects the whole event, unlike CalendarEvent::fromJson,
    // which would put the present moment in its place.
    QTest::newRow("inicio texto") << json(R"({"startMs":"1736499600000"})") << false << QString() << 0 << false;
    QTest::newRow("inicio nulo") << json(R"({"startMs":null})") << false << QString() << 0 << false;
    // A huge start is still accepted, but must end up as a valid QDateTime.
    QTest::newRow("inicio enorme") << json(R"({"startMs":1e308})") << true << u"Evento"_s << 0 << false;
}

void TestReminder::deAgenda()
{
    QFETCH(QJsonObject, entrada);
    QFETCH(bool, valido);
    QFETCH(QString, titulo);
    QFETCH(int, fuente);
    QFETCH(bool, conFin);
    const auto e = CalendarEvent::deAgenda(entrada, QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    QCOMPARE(e.has_value(), valido);
    // Rejected rows end here, since the optional is empty and must not be dereferenced.
    if (!e)
        return;
    QCOMPARE(e->title, titulo);
    QCOMPARE(int(e->source), fuente);
    QCOMPARE(e->end.has_value(), conFin);
    QVERIFY(e->start.isValid());
    // Holds for the rows without an id as well, so deAgenda() has to supply one.
    QVERIFY(!e->id.isEmpty());
}

QTEST_GUILESS_MAIN(TestReminder)
#include "test_reminder.moc"
