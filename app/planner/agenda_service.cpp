/*
 * Keeps a local copy of the agenda in step with the service, through coroutines that share the
 * state in _agenda. List reads go through _leerLista, which gives each a turn so that a late
 * answer cannot replace a newer one. Edits never touch the local list: they are posted, and the
 * list is then read again. Reading the reminders first uploads the entries still kept on this PC.
 * Because the object may be destroyed while a request is out, the coroutines check a QPointer to
 * it after waiting, before they use any member.
 */
#include "planner/agenda_service.h"

#include "link/moxel_http.h"
#include "planner/subida_local.h"
#include "robot/moxel_controller.h"
#include "utils/json_valor.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kEventos = u"agenda.events"_s;
const QString kSemillaPurgada = u"agenda.seed_purged"_s;
const QString kMigrada = u"agenda.migrada"_s;
// Written by a version that tried the upload only twice; no longer read.
const QString kReintentada = u"agenda.reintentada"_s;

// Example entries an early version seeded; never real reminders.
bool esSemilla(const CalendarEvent &e) { return e.id == u"e1"_s || e.id == u"e2"_s || e.id == u"e3"_s; }

// A JSON object with its members in the given order; QJsonObject would sort them.
QByteArray objetoOrdenado(const QList<std::pair<QString, QJsonValue>> &miembros)
{
    QByteArray r = "{";
    for (const auto &[clave, valor] : miembros) {
        // Size 1 is the lone opening brace, so no comma goes before the first member.
        if (r.size() > 1)
            r += ',';
        // A one-element array serialises the value with the library's own escaping.
        const QByteArray par = QJsonDocument(QJsonArray{clave, valor}).toJson(QJsonDocument::Compact);
        // Strips the array's brackets: for the key id with the value a1, ["id","a1"] becomes
        // "id","a1".
        const QByteArray dentro = par.mid(1, par.size() - 2);
        // The length of the quoted, escaped key, which is where the separating comma stands.
        // ["id"] has 6 characters, less 2 brackets is 4, and replacing the comma at index 4 with a
        // colon gives "id":"a1". Searching for the first comma would fail on a key that contains
        // one.
        const qsizetype coma = QJsonDocument(QJsonArray{clave}).toJson(QJsonDocument::Compact).size() - 2;
        r += dentro.left(coma) + ':' + dentro.mid(coma + 1);
    }
    return r + '}';
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references could dangle across the wait. Only status 200 counts as success; any other, 201
// included, is logged and gives false.
QCoro::Task<bool> enviar(QString ruta, QByteArray cuerpo, QString frase)
{
    const moxel_http::Cabeceras cabeceras{{"Content-Type", "application/json"}};
    const auto r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + ruta), cabeceras, std::move(cuerpo));
    if (r.fallo())
        qCDebug(lcPlanner).noquote() << u"moxel_controller: "_s + frase + r.error;
    else if (r.status != 200)
        qCDebug(lcPlanner).noquote() << u"moxel_controller: "_s + frase + u"HTTP "_s + QString::number(r.status);
    co_return r.status == 200;
}

// The list under `clave`: missing or null is empty; any other non-list is none, so the
// caller keeps what it had.
std::optional<QJsonArray> lista(const std::optional<QJsonDocument> &doc, const QString &clave)
{
    // Covers both a failed read and a body that is not a JSON object.
    if (!doc || !doc->isObject())
        return std::nullopt;
    const QJsonValue v = doc->object().value(clave);
    if (v.isUndefined() || v.isNull())
        return QJsonArray{};
    if (!v.isArray())
        return std::nullopt;
    return v.toArray();
}

} // namespace

AgendaService::AgendaService(MoxelController *robot, QSettings *prefs, Reloj &reloj, QObject *parent)
    : QObject(parent)
    , _robot(robot)
    , _prefs(prefs)
    , _reloj(reloj)
{
    _avisos.tomar();
    if (!robot)
        return;
    connect(robot, &MoxelController::refrescarListas, this, &AgendaService::_refrescar);
    // Set up by an earlier companion app on this PC: its reminders wait here for the upload.
    if (robot->provisioned()) {
        // Loaded before the refresh because fetchReminders begins with the upload, which would
        // find an empty list and send nothing if the order were reversed.
        _cargarEventosLocales();
        _refrescar();
    }
}

// Empty once the robot is gone, which the fetches and edits take as nothing to do.
QString AgendaService::deviceId() const { return _robot ? _robot->deviceId() : QString(); }

QString AgendaService::clima() const
{
    // A flag of its own, because a temperature of 0 is a real reading and cannot stand for "no
    // weather".
    if (!_agenda.hayClima)
        return {};
    const QString temp = QString::number(_agenda.climaTemp) + u"°"_s;
    return _agenda.climaCond.isEmpty() ? temp : temp + u" · "_s + _agenda.climaCond;
}

void AgendaService::_refrescar()
{
    // The three reads overlap and may finish in any order. Recommendations are not among them;
    // they are read only through fetchRecos.
    tarea::lanzar(fetchGCalEvents());
    tarea::lanzar(fetchReminders());
    tarea::lanzar(fetchClima());
}

void AgendaService::_cargarEventosLocales()
{
    QSettings *prefs = _prefs;
    if (!prefs)
        return;
    const QDateTime ahora = _reloj.ahora();
    QList<CalendarEvent> eventos;
    // Missing or unreadable text gives a null document, whose array is empty, so the loop does not
    // run.
    const QJsonDocument doc = QJsonDocument::fromJson(prefs->value(kEventos).toString().toUtf8());
    for (const QJsonValue v : doc.array()) {
        if (!v.isObject())
            continue;
        CalendarEvent e = CalendarEvent::fromJson(v.toObject(), ahora);
        if (!esSemilla(e))
            eventos << e;
    }
    std::stable_sort(eventos.begin(), eventos.end(),
                     [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
    _agenda.localEvents = eventos;
    // The example entries are filtered out on each load; the flag only limits the rewriting of the
    // store to the first time.
    if (!prefs->value(kSemillaPurgada).toBool()) {
        prefs->setValue(kSemillaPurgada, true);
        _guardarEventosLocales();
    }
}

void AgendaService::_guardarEventosLocales()
{
    if (!_prefs)
        return;
    QJsonArray lista;
    for (const CalendarEvent &e : std::as_const(_agenda.localEvents))
        lista.append(e.toJson());
    // Stored as JSON text in a single value, the form that _cargarEventosLocales parses.
    _prefs->setValue(kEventos, QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)));
    // Written out at once rather than when the event loop gets to it, so that an abrupt exit does
    // not bring back entries already uploaded or purged.
    _prefs->sync();
}

QCoro::Task<> AgendaService::_migrarEventosLocales()
{
    QPointer<AgendaService> yo(this);
    QSettings *prefs = _prefs;
    const QString device = deviceId();
    if (!prefs || device.isEmpty() || _agenda.migrandoAgenda || _agenda.migradoEnEstaSesion)
        co_return;
    // Entries stay on the PC until the service has them (a refused token or a lost answer
    // is no upload), so each start sends what is left; past ones are dropped.
    if (_agenda.localEvents.isEmpty())
        co_return;
    // Both flags are set before the first wait, so a second fetchReminders that arrives during the
    // upload turns back at the check above and goes straight on to its read. The second flag stays
    // set afterwards, which keeps failed entries for the next start instead of retrying them on
    // each refresh.
    _agenda.migrandoAgenda = true;
    _agenda.migradoEnEstaSesion = true;
    prefs->setValue(kMigrada, true);
    prefs->remove(kReintentada);
    prefs->sync();
    avisar();

    const qint64 ahora = _reloj.ahora().toSecsSinceEpoch();
    QList<CalendarEvent> pendientes;
    // Entries left out here are in neither pendientes nor fallidos, so they vanish when the list
    // is replaced at the end.
    for (const CalendarEvent &e : std::as_const(_agenda.localEvents)) {
        if (e.start.toSecsSinceEpoch() > ahora)
            pendientes << e;
    }
    QList<CalendarEvent> fallidos;
    int subidos = 0;
    // Runs over a local copy, which stays valid whatever happens to _agenda during the waits.
    // Entries go up one at a time, in order of start.
    for (const CalendarEvent &e : std::as_const(pendientes)) {
        const bool ok = co_await subida_local::subir(device, e, _reloj);
        // Leaving here keeps the stored list as it was, since it is rewritten only after the loop.
        if (!yo)
            co_return;
        if (ok)
            ++subidos;
        else
            fallidos << e;
    }
    _agenda.migrandoAgenda = false;
    if (subidos > 0) {
        qCInfo(lcPlanner).noquote() << u"moxel_controller: %1 recordatorios locales migrados al server"_s.arg(subidos);
        if (_robot)
            tarea::lanzar(_robot->_syncAhora());
    }
    // Only the failures remain. Of five entries with one past, three uploaded and one refused, a
    // single one is stored for the next start.
    _agenda.localEvents = fallidos;
    _guardarEventosLocales();
    avisar();
}

QCoro::Task<std::optional<QJsonArray>> AgendaService::_leerLista(EstadoAgenda::Turnos EstadoAgenda::*turnos,
                                                                 QString ruta, QString clave, QString frase)
{
    QPointer<AgendaService> yo(this);
    // Taken before the request goes out, so the order of asking, not that of answering, decides
    // which read is newer. The member pointer picks the list's own counter, so reads of different
    // lists do not compete.
    const quint64 turno = (_agenda.*turnos).empezar();
    avisar();
    const auto doc = co_await moxel_http::leerDelRobot(ruta, deviceId(), {}, frase);
    if (!yo)
        co_return std::nullopt;
    // Lowered after failed reads too, otherwise the loading property, which is true while this is
    // above zero, would stay on.
    --(_agenda.*turnos).enVuelo;
    // The caller says that the loading ended once the list it shows is in place.
    auto entradas = lista(doc, clave);
    // The order of the tests matters: a failed read does not reach aceptar, so it cannot shut out
    // an older read that still brings a good answer. With reads 1 and 2 out and 2 accepted first,
    // the answer to 1 is refused; if 2 fails, 1 can still be used.
    if (!entradas || !(_agenda.*turnos).aceptar(turno))
        co_return std::nullopt;
    co_return entradas;
}

QCoro::Task<> AgendaService::fetchReminders()
{
    QPointer<AgendaService> yo(this);
    if (deviceId().isEmpty())
        co_return;
    // The upload comes first so that the list read next can already include the entries it moved.
    co_await _migrarEventosLocales();
    if (!yo)
        co_return;
    const auto entradas = co_await _leerLista(&EstadoAgenda::turnosReminders, u"/reminders"_s, u"reminders"_s,
                                              u"error fetching reminders "_s);
    if (!yo)
        co_return;
    // Without entries the list on display stays as it was.
    if (entradas) {
        QList<Reminder> nuevos;
        for (const QJsonValue v : *entradas) {
            if (v.isObject())
                nuevos << Reminder::fromJson(v.toObject());
        }
        std::stable_sort(nuevos.begin(), nuevos.end(), [](const Reminder &a, const Reminder &b) {
            return a.proximoSegundos() < b.proximoSegundos();
        });
        _agenda.reminders = std::move(nuevos);
        Q_EMIT remindersChanged();
    }
    // Needed with or without a new list, because the loading has ended either way. It comes after
    // the assignment so that listeners find the new list in place.
    avisar();
}

QCoro::Task<bool> AgendaService::createReminder(NuevoRecordatorio r)
{
    QPointer<AgendaService> yo(this);
    const QString id = deviceId();
    if (id.isEmpty())
        co_return false;
    // Reminders made here always have a time of day, as "dia_completo" is fixed to false.
    const QByteArray cuerpo = objetoOrdenado({{u"device"_s, id},
                                              {u"tipo"_s, r.tipo},
                                              {u"titulo"_s, r.titulo},
                                              {u"at_s"_s, r.at_s},
                                              {u"recurrencia"_s, r.recurrencia},
                                              {u"dias"_s, r.dias},
                                              {u"leads"_s, r.leads},
                                              {u"cat"_s, r.cat},
                                              {u"horas"_s, r.horas},
                                              {u"dia_completo"_s, false}});
    const bool ok = co_await enviar(u"/reminders"_s, cuerpo, u"create reminder "_s);
    // Also false when this object was destroyed during the post, even if the service accepted the
    // reminder.
    if (!yo || !ok)
        co_return false;
    // The result does not depend on this read: the service already has the reminder, so a failed
    // refresh still returns true.
    co_await fetchReminders();
    // Started without waiting, so the caller gets its answer before the robot has synchronised.
    if (yo && _robot)
        tarea::lanzar(_robot->_syncAhora());
    co_return true;
}

QCoro::Task<bool> AgendaService::deleteReminder(QString reminderId)
{
    QPointer<AgendaService> yo(this);
    const QString id = deviceId();
    // An empty reminder id is refused here, before anything is sent.
    if (id.isEmpty() || reminderId.isEmpty())
        co_return false;
    const QByteArray cuerpo = objetoOrdenado({{u"device"_s, id}, {u"id"_s, reminderId}});
    const bool ok = co_await enviar(u"/reminders/delete"_s, cuerpo, u"delete reminder "_s);
    if (!yo || !ok)
        co_return false;
    // The deleted entry leaves the local list only through this read, so it stays visible if the
    // read fails.
    co_await fetchReminders();
    if (yo && _robot)
        tarea::lanzar(_robot->_syncAhora());
    co_return true;
}

QCoro::Task<> AgendaService::toggleReminder(QString reminderId, bool enabled)
{
    QPointer<AgendaService> yo(this);
    const QString id = deviceId();
    if (id.isEmpty() || reminderId.isEmpty())
        co_return;
    const QByteArray cuerpo = objetoOrdenado({{u"device"_s, id}, {u"id"_s, reminderId}, {u"enabled"_s, enabled}});
    // The result is ignored on purpose: the list is read again after a failure too, which puts a
    // switch the user moved back to what the service holds.
    co_await enviar(u"/reminders/toggle"_s, cuerpo, u"toggle reminder "_s);
    if (yo)
        co_await fetchReminders();
}

QCoro::Task<> AgendaService::fetchRecos()
{
    QPointer<AgendaService> yo(this);
    if (deviceId().isEmpty())
        co_return;
    const auto entradas = co_await _leerLista(&EstadoAgenda::turnosRecos, u"/agenda/recomendaciones"_s, u"recos"_s,
                                              u"recomendaciones "_s);
    // A failed or outdated read keeps the old recommendations. No loading property depends on this
    // list, so nothing else has to be announced.
    if (!yo || !entradas)
        co_return;
    QList<QJsonObject> nuevas;
    for (const QJsonValue v : *entradas) {
        if (v.isObject())
            nuevas << v.toObject();
    }
    _agenda.recos = std::move(nuevas);
    Q_EMIT recosChanged();
}

QCoro::Task<> AgendaService::fetchGCalEvents()
{
    QPointer<AgendaService> yo(this);
    if (deviceId().isEmpty())
        co_return;
    const auto entradas = co_await _leerLista(&EstadoAgenda::turnosEventos, u"/gcal/agenda"_s, u"events"_s,
                                              u"error fetching GCal events "_s);
    if (!yo)
        co_return;
    if (entradas) {
        const QDateTime ahora = _reloj.ahora();
        QList<CalendarEvent> nuevos;
        for (const QJsonValue v : *entradas) {
            const QJsonObject o = v.toObject();
            // toObject turns a non-object into an empty object, hence the separate test. Entries
            // marked "moxel" are left out, so this list holds only outside calendars.
            if (!v.isObject() || o.value("prov"_L1) == QJsonValue(u"moxel"_s))
                continue;
            // An entry without a usable start is dropped alone; the others still get in.
            if (auto e = CalendarEvent::deAgenda(o, ahora))
                nuevos << *e;
        }
        std::stable_sort(nuevos.begin(), nuevos.end(),
                         [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
        _agenda.eventos = std::move(nuevos);
        Q_EMIT eventosChanged();
    }
    avisar();
}

QCoro::Task<> AgendaService::fetchClima()
{
    QPointer<AgendaService> yo(this);
    const QString id = deviceId();
    if (id.isEmpty())
        co_return;
    const auto doc = co_await moxel_http::leerDelRobot(u"/clima"_s, id, {}, u"error trayendo el clima "_s, 6s);
    // A failed read leaves the last known weather on display.
    if (!yo || !doc || !doc->isObject())
        co_return;
    const QJsonObject o = doc->object();
    // Only a JSON true passes; 1 or "true" does not.
    if (o.value("ok"_L1) != QJsonValue(true))
        co_return;
    _agenda.climaTemp = json_valor::entero(o.value("temp"_L1)).value_or(0);
    _agenda.climaCond = o.value("cond"_L1).toString();
    _agenda.hayClima = true;
    avisar();
}
