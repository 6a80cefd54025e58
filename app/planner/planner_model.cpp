/*
 * Holds the planner screen's state and rebuilds what it shows from the service's cached data.
 * Setters, navigation, service signals and the periodic tick all lead to redibujar(), which builds
 * one Planificador and passes it to three rebuild steps for the calendar, the agenda and the
 * summary. Fetches are launched without waiting, and their results are picked up when the service
 * signals a change. The reminder editor is owned here as well, and each way of closing it reports
 * its outcome through editorCerrado.
 */
#include "planner/planner_model.h"

#include "planner/agenda_service.h"
#include "robot/moxel_controller.h"
#include "ui/desktop_nav.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QColor>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using planner::PItem;
using planner::Tipo;

namespace {

constexpr auto kTic = 60s;

// fromRgba keeps the alpha byte, which QColor's constructor from a QRgb ignores; translucent
// source colours depend on it.
QColor color(quint32 argb) { return QColor::fromRgba(argb); }

// Shared by the filter rows and the calendar legend. The pointers refer to string literals, so
// they stay valid for the whole run.
struct Kind
{
    const char16_t *clave;
    const char16_t *nombre;
    const char16_t *icono;
    quint32 color;
};

// The filter rows, in order.
const Kind kFiltros[] = {
    {u"todos", u"Todos", u"apps", 0xFFC6A15B},
    {u"evento", u"Eventos", u"event", 0xFF5B9BF0},
    {u"recordatorio", u"Recordatorios", u"notifications", 0xFFC6A15B},
    {u"tarea", u"Tareas", u"check_box", 0xFF9B7FE8},
    {u"rutina", u"Rutinas", u"repeat", 0xFF3DB87A},
};

} // namespace

PlannerModel::PlannerModel(QObject *parent) : PlannerModel(Reloj::real(), fechas::zonaDelSistema(), parent) {}

PlannerModel::PlannerModel(Reloj &reloj, const QTimeZone &zona, QObject *parent)
    : QObject(parent)
    , _reloj(reloj)
    , _zona(zona)
{
    // Needs _reloj and _zona, which are initialised by now, and must come before the first
    // redibujar(), which draws around this date.
    _fecha = hoy();
    // Coming back to the app shows fresh data.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            if (s == Qt::ApplicationActive)
                refrescar();
        });
    connect(&_editor, &EditorRecordatorio::aviso, this, &PlannerModel::aviso);
    // Closes through setEditorAbierto() and not cerrarEditor(), which would report the sheet as
    // dismissed without saving.
    connect(&_editor, &EditorRecordatorio::guardado, this, [this] {
        setEditorAbierto(false);
        guardado();
        Q_EMIT aviso(u"Recordatorio guardado."_s, false);
        Q_EMIT editorCerrado(true);
    });
    // Runs before the first redibujar(), whose last step is _avisos.revisar().
    _avisos.tomar();
    redibujar();
    armarTemporizador();
}

// Day and minute come from a single clock reading, so they cannot fall on opposite sides of
// midnight.
planner::Momento PlannerModel::ahora() const
{
    const QDateTime t = _reloj.ahora().toTimeZone(_zona);
    return {t.date(), t.time().hour() * 60 + t.time().minute()};
}

// Accepts null, which leaves the lists without events or reminders. Setting a service draws what
// it already holds but fetches nothing; refrescar() or the tick does that.
void PlannerModel::setServicio(AgendaService *s)
{
    if (_servicio == s)
        return;
    // Without this the previous service would go on triggering redraws here.
    if (_servicio)
        QObject::disconnect(_servicio, nullptr, this, nullptr);
    _servicio = s;
    _editor.setServicio(s);
    if (s) {
        for (auto senal :
             {&AgendaService::remindersChanged, &AgendaService::eventosChanged, &AgendaService::recosChanged})
            connect(s, senal, this, &PlannerModel::redibujar);
    }
    Q_EMIT servicioChanged();
    redibujar();
}

void PlannerModel::setController(MoxelController *c)
{
    if (_controller == c)
        return;
    _controller = c;
    _editor.setController(c);
    Q_EMIT controllerChanged();
}

void PlannerModel::setVista(int v)
{
    // Out-of-range numbers are clamped before the cast, so 7 becomes 2 and _vista always holds one
    // of the three values.
    const auto nueva = fechas::Vista(std::clamp(v, 0, 2));
    if (nueva == _vista)
        return;
    _vista = nueva;
    Q_EMIT vistaChanged();
    redibujar();
}

void PlannerModel::setAgenda(bool a)
{
    if (a == _agenda)
        return;
    _agenda = a;
    Q_EMIT agendaChanged();
    redibujar();
}

void PlannerModel::setFiltro(const QString &f)
{
    if (f == _filtro)
        return;
    _filtro = f;
    Q_EMIT filtroChanged();
    redibujar();
}

void PlannerModel::setVerCompletados(bool v)
{
    if (v == _verCompletados)
        return;
    _verCompletados = v;
    Q_EMIT verCompletadosChanged();
    redibujar();
}

// The fuzzy comparison skips a full rebuild when layout rounding alone changed the height. The
// value decides how many lines each month cell gets.
void PlannerModel::setAltoCelda(double a)
{
    if (qFuzzyCompare(a, _altoCelda))
        return;
    _altoCelda = a;
    Q_EMIT altoCeldaChanged();
    redibujar();
}

void PlannerModel::setFecha(QDate f)
{
    _fecha = f;
    redibujar();
}

QString PlannerModel::tituloAgenda() const
{
    return esHoy() ? u"Hoy · "_s + fechas::fechaCorta(_fecha) : fechas::fechaCorta(_fecha);
}

// Gives -1 in the month view, which has no day columns, and also when today is not among the
// visible days, since indexOf() returns -1 then.
int PlannerModel::columnaHoy() const
{
    if (_vista == fechas::Vista::Mes)
        return -1;
    return int(fechas::diasVisibles(_vista, _fecha).indexOf(hoy()));
}

// Starts one hour above the current one, within limits: 10:30 gives 9 * 56 = 504, 03:00 is treated
// as 7 and gives 336, and 23:00 is treated as 20 and gives 1064.
double PlannerModel::scrollInicial() const
{
    const int hora = std::clamp(ahora().minuto / 60, 7, 20);
    return (hora - 1) * planner::kPxHora;
}

// Only the sign of delta counts: 5 moves one step forward, just as 1 does, and zero or less moves
// one step back.
void PlannerModel::mover(int delta) { setFecha(fechas::mover(_vista, _agenda, _fecha, delta > 0 ? 1 : -1)); }

void PlannerModel::irHoy() { setFecha(hoy()); }

void PlannerModel::elegirDia(QDate dia)
{
    if (!dia.isValid())
        return;
    // Set before setVista(), which may redraw at once. The redraw at the end is still needed,
    // because setVista() returns early when the day view is already showing.
    _fecha = dia;
    setVista(int(fechas::Vista::Dia));
    redibujar();
}

// remove() tells whether the name was in the set, so one call both tests and unhides. The set
// holds hidden names, so a source not seen before starts out shown. Only the agenda list honours
// it; the calendar draws every source.
void PlannerModel::alternarFuente(const QString &fuente)
{
    if (!_fuentesOcultas.remove(fuente))
        _fuentesOcultas.insert(fuente);
    redibujar();
}

void PlannerModel::refrescar()
{
    if (!_servicio)
        return;
    tarea::lanzar(_servicio->fetchGCalEvents());
    tarea::lanzar(_servicio->fetchReminders());
    tarea::lanzar(_servicio->fetchRecos());
}

void PlannerModel::guardado()
{
    if (!_servicio)
        return;
    tarea::lanzar(_servicio->fetchReminders());
    tarea::lanzar(_servicio->fetchRecos());
}

// Does nothing when no date is pending. A view name other than "semana" or "mes" opens the day
// view. The closing redraw covers the case where both setters find nothing to change but the date
// did.
void PlannerModel::irAlPedido()
{
    DesktopNav &nav = DesktopNav::instancia();
    const auto pedida = nav.fecha();
    if (!pedida)
        return;
    nav.consumirFecha();
    _fecha = pedida->date();
    setAgenda(false);
    const QString v = nav.vista();
    setVista(int(v == u"semana"_s ? fechas::Vista::Semana : v == u"mes"_s ? fechas::Vista::Mes : fechas::Vista::Dia));
    redibujar();
}

void PlannerModel::abrir()
{
    // The order matters: irAlPedido() switches the agenda tab off, so running it second would undo
    // an agenda tab asked for by the environment.
    irAlPedido();
    atenderEntorno();
    // After the screen has been laid out, so the first answers find it there.
    QMetaObject::invokeMethod(this, &PlannerModel::refrescar, Qt::QueuedConnection);
}

void PlannerModel::atenderEntorno()
{
    // Static because the model is created anew with each screen, while the request must be
    // honoured once per process.
    static bool tomado = false;
    if (tomado || qEnvironmentVariable("MOXEL_ABRIR") != u"Planner"_s)
        return;
    tomado = true;
    // Missing or malformed JSON yields an empty object, and then nothing below applies.
    const QJsonObject o = QJsonDocument::fromJson(qgetenv("MOXEL_ABRIR_ARGS")).object();
    if (o.value("pestana"_L1) == QJsonValue(u"agenda"_s))
        setAgenda(true);
    const QString editor = o.value("editor"_L1).toString();
    // The position in this list is passed on as the editor's mode, so the order must match
    // EditorRecordatorio::Modo; "rutina" gives 1. Names not listed open nothing.
    const QStringList modos{u"unaVez"_s, u"rutina"_s, u"evento"_s};
    if (modos.contains(editor))
        abrirEditorRecordatorio(int(modos.indexOf(editor)));
}

void PlannerModel::abrirEditorRecordatorio(int modo)
{
    // The reset goes first so that it cannot overwrite the mode set next, and both happen before
    // the sheet is shown.
    _editor.reiniciar();
    _editor.setModo(modo);
    setEditorAbierto(true);
}

void PlannerModel::cerrarEditor()
{
    // After a save the sheet is already closed, so a late dismissal stops here and does not send a
    // second editorCerrado.
    if (!_editorAbierto)
        return;
    setEditorAbierto(false);
    Q_EMIT editorCerrado(false);
}

void PlannerModel::setEditorAbierto(bool a)
{
    if (a == _editorAbierto)
        return;
    _editorAbierto = a;
    Q_EMIT editorAbiertoChanged();
}

void PlannerModel::alternarProxima(const QString &id, bool enabled)
{
    if (_servicio)
        tarea::lanzar(_servicio->toggleReminder(id, enabled));
}

void PlannerModel::eliminarProxima(const QString &id)
{
    if (!_servicio)
        return;
    // The model can be destroyed while the deletion is pending, so the coroutine holds a QPointer
    // and tests it after the await before emitting.
    QPointer<PlannerModel> yo(this);
    QPointer<AgendaService> c = _servicio;
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // its parameters into its own frame. Captures would live in the temporary lambda and be gone
    // once the coroutine resumes.
    tarea::lanzar([](QPointer<PlannerModel> yo, QPointer<AgendaService> c, QString id) -> QCoro::Task<> {
        const bool ok = co_await c->deleteReminder(id);
        if (yo)
            Q_EMIT yo->aviso(ok ? u"Recordatorio eliminado."_s : u"No se pudo eliminar. ¿Moxel conectado al server?"_s,
                             !ok);
    }(yo, c, id));
}

// tic() calls this again as its last step, which keeps the ticks going.
void PlannerModel::armarTemporizador()
{
    _temporizador = _reloj.despues(kTic, this, [this] { tic(); });
}

void PlannerModel::tic()
{
    ++_ticks;
    Q_EMIT ticksChanged();
    if (_servicio) {
        tarea::lanzar(_servicio->fetchReminders());
        // Reminders are fetched on each tick, calendar events and recommendations on ticks 5, 10,
        // 15 and so on, which is about every five minutes.
        if (_ticks % 5 == 0) {
            tarea::lanzar(_servicio->fetchGCalEvents());
            tarea::lanzar(_servicio->fetchRecos());
        }
    }
    // Redraws even without a service, since the current time has moved and today may have become
    // another day.
    redibujar();
    armarTemporizador();
}

// Rebuilds everything from one snapshot, so the three parts agree with each other.
// _avisos.revisar() stays last, after the rebuilds have updated plain members such as _contadores,
// _verTodo and _agendaVacia.
void PlannerModel::redibujar()
{
    const QList<CalendarEvent> eventos = _servicio ? _servicio->eventos() : QList<CalendarEvent>{};
    const QList<Reminder> reminders = _servicio ? _servicio->reminders() : QList<Reminder>{};
    const planner::Planificador p(eventos, reminders, _zona);
    rehacerCalendario(p);
    rehacerAgenda(p);
    rehacerResumen(p);
    _avisos.revisar();
}

void PlannerModel::rehacerCalendario(const planner::Planificador &p)
{
    const QDate hoyDia = hoy();
    QList<QVariantList> cabeceras, chips, bloques, leyenda;
    int cuentas[5] = {0, 0, 0, 0, 0}; // calendario, evento, tarea, recordatorio, rutina
    const QList<QDate> visibles = fechas::diasVisibles(_vista, _fecha);
    _hayTodoElDia = false;
    for (int col = 0; col < visibles.size(); ++col) {
        const QDate dia = visibles[col];
        const QList<PItem> items = p.itemsDelDia(dia);
        for (const PItem &i : items) {
            // Swaps the two middle kinds: tarea is 3 in the enum but has slot 2 in the counts. A
            // change to the enum, this table or the legend order must be carried through to the
            // others.
            const int k[] = {0, 1, 3, 2, 4}; // Tipo order → legend order
            ++cuentas[k[int(i.tipo)]];
        }
        // The month view needs only the counts from this loop; its headers, chips and blocks stay
        // empty, and the poner() calls below then receive empty lists.
        if (_vista == fechas::Vista::Mes)
            continue;
        cabeceras << QVariantList{fechas::diaCorto(dia).toUpper(), dia.day(), dia == hoyDia};
        for (const PItem &i : items) {
            if (i.todoElDia) {
                _hayTodoElDia = true;
                chips << QVariantList{col, i.titulo, color(i.color)};
            }
        }
        for (const planner::Bloque &b : planner::bloques(items)) {
            const PItem &i = items[b.indice];
            const QString inicio = fechas::reloj(i.inicio);
            // Brings an end on a later day back to clock time: 1530 becomes 90, shown as 01:30,
            // and exactly 1440 becomes 00:00.
            const QString fin = fechas::reloj(i.fin % planner::kMinutosDia);
            const QString segunda =
                _vista == fechas::Vista::Dia ? inicio + u" – "_s + fin + u" · "_s + i.fuente : inicio;
            // The values are positional and must follow the role names given to _bloques in the
            // header; the same holds for the other lists.
            bloques << QVariantList{col,
                                    b.carril,
                                    b.carriles,
                                    b.top,
                                    b.alto,
                                    i.titulo,
                                    color(i.color),
                                    i.icono,
                                    segunda,
                                    i.titulo + u"\n"_s + inicio + u" – "_s + fin + u" · "_s + i.fuente};
        }
    }
    const Kind leyendaKinds[] = {{u"calendario", u"Calendario", u"event", 0xFFF28B82},
                                 {u"evento", u"Eventos", u"event", 0xFF5B9BF0},
                                 {u"tarea", u"Tareas", u"check_box", 0xFF9B7FE8},
                                 {u"recordatorio", u"Recordatorios", u"notifications", 0xFFC6A15B},
                                 {u"rutina", u"Rutinas", u"repeat", 0xFF3DB87A}};
    // A kind with no items still gets its row, with a count of 0.
    for (int i = 0; i < 5; ++i)
        leyenda << QVariantList{QString::fromUtf16(leyendaKinds[i].nombre), color(leyendaKinds[i].color), cuentas[i]};
    _cabeceras.poner(cabeceras);
    _chips.poner(chips);
    _bloques.poner(bloques);
    _leyenda.poner(leyenda);

    QList<QVariantList> celdas;
    if (_vista == fechas::Vista::Mes) {
        for (const QDate &dia : fechas::cuadriculaMes(_fecha)) {
            const QList<PItem> items = p.itemsDelDia(dia);
            const planner::LineasCelda l = planner::lineasCelda(_altoCelda, int(items.size()));
            QVariantList lineas;
            // l.items never exceeds the number of items, so the index stays in range.
            for (int i = 0; i < l.items; ++i)
                lineas << QVariantMap{{u"titulo"_s, items[i].titulo}, {u"color"_s, color(items[i].color)}};
            celdas << QVariantList{dia,           dia.day(), dia.month() == _fecha.month(),
                                   dia == hoyDia, lineas,    l.ocultos > 0 ? planner::masTexto(l.ocultos) : QString()};
        }
    }
    _celdas.poner(celdas);
}

void PlannerModel::rehacerAgenda(const planner::Planificador &p)
{
    const planner::Agenda a = planner::agenda(p, _fecha, ahora(), _filtro, _verCompletados, _fuentesOcultas);
    QList<QVariantList> filas;
    // No section has this value, so the first row gets a heading. A heading is added whenever the
    // section changes, which relies on the rows arriving grouped; a section without rows gets
    // none.
    int seccion = -1;
    for (const planner::FilaAgenda &f : a.filas) {
        if (f.seccion != seccion) {
            seccion = f.seccion;
            // Headings and items share one set of roles, so a heading fills those it does not use
            // with empty values.
            filas << QVariantList{
                true,  a.titulos[seccion], a.porSeccion[seccion], QString(), QColor(), QString(), false,
                false, QString()};
        }
        filas << QVariantList{false,        f.item.titulo, 0,         f.linea, color(f.item.color),
                              f.item.icono, f.pasado,      f.proximo, f.fuente};
    }
    _filasAgenda.poner(filas);
    _agendaVacia = a.filas.isEmpty();

    QList<QVariantList> filtros;
    for (const Kind &k : kFiltros) {
        const QString clave = QString::fromUtf16(k.clave);
        filtros << QVariantList{clave,
                                QString::fromUtf16(k.nombre),
                                QString::fromUtf16(k.icono),
                                a.cuentas.value(clave),
                                clave == _filtro,
                                color(k.color)};
    }
    _filtros.poner(filtros);

    QList<QVariantList> fuentes;
    // Built from all events and not from the filtered agenda, so a hidden source remains listed
    // and can be switched back on.
    for (const auto &[nombre, argb] : planner::fuentes(_servicio ? _servicio->eventos() : QList<CalendarEvent>{}))
        fuentes << QVariantList{nombre, color(argb), !_fuentesOcultas.contains(nombre)};
    _fuentes.poner(fuentes);
}

void PlannerModel::rehacerResumen(const planner::Planificador &p)
{
    const QList<Reminder> reminders = _servicio ? _servicio->reminders() : QList<Reminder>{};
    // Counts for the real today and not for the selected date, so browsing to other days leaves
    // the counters alone.
    _contadores = planner::contadores(p, hoy(), reminders);
    const QList<Reminder> proximas = planner::proximas(reminders);
    _verTodo = proximas.size() > 2;
    QList<QVariantList> filas;
    for (const Reminder &r : proximas.mid(0, 2)) {
        const QDateTime cuando = r.proximo(_zona);
        QString linea = u"%1/%2"_s.arg(cuando.date().day()).arg(cuando.date().month());
        if (!r.dia_completo)
            linea += u" · "_s + fechas::reloj(cuando.time());
        // Built only for its colour and icon, so the minute passed does not matter.
        const PItem item = planner::itemDe(r, cuando.date(), 0);
        filas << QVariantList{r.id, r.titulo, linea, color(item.color), item.icono, r.enabled};
    }
    _proximas.poner(filas);

    QList<QVariantList> recos;
    const QList<QJsonObject> todas = _servicio ? _servicio->recos() : QList<QJsonObject>{};
    // The id goes through QVariant because toString() on a numeric JSON value would return an
    // empty string.
    for (const QJsonObject &o : planner::recosVigentes(todas, _reloj.ahora().toMSecsSinceEpoch()))
        recos << QVariantList{o.value("id"_L1).toVariant().toString(), o.value("etiqueta"_L1).toString(),
                              o.value("texto"_L1).toString(),
                              color(planner::colorDeReco(o.value("tipo"_L1).toString()))};
    _recos.poner(recos);
}
