/*
 * Runs the planner's view-model and the reminder editor against scripted HTTP replies and a clock
 * that the tests move with avanzar(). Before each test init() builds settings, replies and clock
 * first, then the controller and the service that use them. A test creates its own model or
 * editor, usually hands it the controller and then the service, acts, and waits with the QTRY_
 * macros wherever a reply has to come through the event loop. Results are read from the models,
 * from signals and from the requests recorded by the fake server.
 */
#include "link/moxel_http.h"
#include "planner/agenda_service.h"
#include "planner/editor_recordatorio.h"
#include "planner/planner_model.h"
#include "robot/moxel_controller.h"
#include "ui/desktop_nav.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_guionado.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The planner screen's and the reminder editor's view-models on a fake clock, with the
// controller talking to a fake service.
class TestPlannerModel
    : public QObject
    , ConServicioGuionado
{
    Q_OBJECT

    const QTimeZone _zona{"Europe/Madrid"};
    // Declaration order matters: the controller and the service are given pointers and references
    // to the members above them, so reverse destruction removes the users before what they use.
    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<RelojFalso> _reloj;
    DispositivoFalso _device;
    std::unique_ptr<MoxelController> _c;
    std::unique_ptr<AgendaService> _agenda;

    // The cast to int lets QCOMPARE take plain integer literals, since it needs both sides to have
    // the same type.
    int pedidos(const QByteArray &metodo, const QByteArray &ruta) const { return int(pedidosA(metodo, ruta).size()); }
    // Walks the recorded requests from newest to oldest, so after two saves it gives the latest
    // body. Without a matching POST it returns an empty array, which makes the contains() checks
    // fail.
    QByteArray ultimoCuerpo(const QByteArray &ruta) const
    {
        for (auto it = _servidor->pedidos.crbegin(); it != _servidor->pedidos.crend(); ++it)
            if (it->metodo == "POST" && it->ruta == ruta)
                return it->cuerpo;
        return {};
    }
    // Turns a Madrid wall-clock time into epoch seconds, the unit of at_s, next_s and vence_s in
    // the replies. The calendar's startMs and endMs need it multiplied by 1000.
    qint64 en(QDate dia, int h, int m = 0) const { return fechas::segundosEn(dia, QTime(h, m), _zona); }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        _prefs->setValue(u"robotDeviceId"_s, u"moxel-00c0de"_s);
        // Replies are looked up by method and path together, as in "GET /reminders", so reading
        // and saving on the same path can be scripted separately.
        armarServicio(Clave::MetodoYRuta);
        // Monday 10 March 2025, 10:00 in Madrid.
        _reloj = std::make_unique<RelojFalso>(QDateTime(QDate(2025, 3, 10), QTime(10, 0), _zona));
        _c = std::make_unique<MoxelController>(&_device, _prefs.get(), *_reloj);
        _agenda = std::make_unique<AgendaService>(_c.get(), _prefs.get(), *_reloj);
        const QDate hoy(2025, 3, 10);
        // One daily routine with two hours, then single reminders for today at 11:00, tomorrow at
        // 09:00 and the day after at 09:00. Each arg() call replaces both uses of its marker, so
        // at_s and next_s are equal in every single reminder.
        _guion["GET /reminders"] = {
            200,
            QStringLiteral(
                R"({"reminders":[{"id":"d","titulo":"Medicina","recurrencia":"diaria","horas":"08:00,20:00"},)"
                R"({"id":"a","titulo":"Dentista","at_s":%1,"next_s":%1},)"
                R"({"id":"b","titulo":"Luz","at_s":%2,"next_s":%2},)"
                R"({"id":"c","titulo":"Agua","at_s":%3,"next_s":%3}]})")
                .arg(en(hoy, 11))
                .arg(en(hoy.addDays(1), 9))
                .arg(en(hoy.addDays(2), 9))
                .toUtf8()};
        // The event runs from 10:30 to 11:30, so it is still going on when the 11:00 reminder
        // starts; the lane check in vistasYNavegacion() depends on that overlap.
        _guion["GET /gcal/agenda"] = {
            200,
            QStringLiteral(R"({"events":[{"id":"g","title":"Reunión","startMs":%1,"endMs":%2,"prov":"google"}]})")
                .arg(en(hoy, 10, 30) * 1000)
                .arg(en(hoy, 11, 30) * 1000)
                .toUtf8()};
        _guion["GET /agenda/recomendaciones"] = {
            200,
            QStringLiteral(
                R"({"recos":[{"id":1,"tipo":"choque","etiqueta":"Choque","texto":"<b>x</b>","vence_s":%1}]})")
                .arg(en(hoy, 11))
                .toUtf8()};
        _guion["GET /reminders/aviso"] = {200, R"({"aviso_min":25})"};
    }
    void cleanup()
    {
        // The service was given a raw pointer to the controller, so it has to go first.
        _agenda.reset();
        _c.reset();
    }

    void vistasYNavegacion()
    {
        PlannerModel m(*_reloj, _zona);
        // The testers are attached before any data source is set, so they also check the signals
        // and indexes of the models while the replies fill them.
        QAbstractItemModelTester t1(m.bloques()), t2(m.celdas()), t3(m.filasAgenda()), t4(m.recos());
        m.setController(_c.get());
        m.setServicio(_agenda.get());
        m.refrescar();
        // Reminders, events and recommendations come from separate requests. All three must have
        // arrived before the checks below, which mix their contents.
        QTRY_COMPARE(_agenda->reminders().size(), 4);
        QTRY_COMPARE(_agenda->eventos().size(), 1);
        QTRY_COMPARE(_agenda->recos().size(), 1);
        QCOMPARE(m.fecha(), QDate(2025, 3, 10));
        QCOMPARE(m.titulo(), u"Lun, 10 de mar"_s);
        QCOMPARE(m.tituloAgenda(), u"Hoy · Lun, 10 de mar"_s);
        // 08:00, 10:30 (Reunión) overlapping 11:00 (Dentista), 20:00.
        QCOMPARE(m.bloques()->cuantos(), 4);
        QCOMPARE(m.bloques()->valor(1, Qt::UserRole + 3).toInt(), 2); // two lanes
        QCOMPARE(m.bloques()->valor(1, Qt::UserRole + 10).toString(), u"Reunión\n10:30 – 11:30 · Google"_s);
        QCOMPARE(m.columnaHoy(), 0);
        QCOMPARE(m.scrollInicial(), 9 * 56.0);
        QCOMPARE(m.eventosHoy(), 1);
        // The three single reminders count as pending and the daily one as a routine. The upcoming
        // list has two rows, fewer than the pending count, and verTodo() is true alongside it.
        QCOMPARE(m.pendientes(), 3);
        QCOMPARE(m.rutinas(), 1);
        QVERIFY(m.verTodo());
        QCOMPARE(m.proximas()->cuantos(), 2);
        QCOMPARE(m.recos()->cuantos(), 1);

        // View 1 is the week, and mover() steps by the unit of the current view: +1 goes from 10
        // to 17 March. Today is then outside the displayed week, so columnaHoy() gives -1 instead
        // of a column.
        m.setVista(1);
        QCOMPARE(m.titulo(), u"10 – 16 de mar"_s);
        QCOMPARE(m.cabeceras()->cuantos(), 7);
        m.mover(1);
        QCOMPARE(m.fecha(), QDate(2025, 3, 17));
        QCOMPARE(m.columnaHoy(), -1);
        // View 2 is the month, drawn as six rows of seven days. March 2025 needs all six: it
        // starts on a Saturday, so five leading cells plus 31 days make 36, more than five rows
        // hold. Here mover(-1) steps a whole month, from March to February.
        m.setVista(2);
        QCOMPARE(m.celdas()->cuantos(), 42);
        m.mover(-1);
        QCOMPARE(m.titulo(), u"Febrero 2025"_s);
        // Choosing a day also switches back to view 0, the day view.
        m.elegirDia(QDate(2025, 2, 3));
        QCOMPARE(m.vista(), 0);
        m.irHoy();
        QCOMPARE(m.fecha(), QDate(2025, 3, 10));

        // The recommendation expires at 11:00; the clock moves, the card goes.
        _reloj->avanzar(61min);
        QTRY_COMPARE(m.recos()->cuantos(), 0);
        // The clock went from 10:00 to 11:01 in one call, yet each simulated minute counts as its
        // own tick.
        QCOMPARE(m.ticks(), 61);
    }

    // Covers the work done on each minute tick and the navigation request that another part of the
    // program leaves in DesktopNav.
    void temporizadorYPedidoExterno()
    {
        PlannerModel m(*_reloj, _zona);
        m.setController(_c.get());
        m.setServicio(_agenda.get());
        // Counts taken before the clock moves, so the checks below measure the difference and not
        // a total.
        const int antes = pedidos("GET", "/reminders");
        const int gcal = pedidos("GET", "/gcal/agenda");
        _reloj->avanzar(4min);
        // Reminders are read again every minute, the calendar on the fifth tick: after four
        // minutes there are four more reminder requests and no new calendar one, and the next
        // minute brings the latter.
        QTRY_COMPARE(pedidos("GET", "/reminders"), antes + 4);
        QCOMPARE(pedidos("GET", "/gcal/agenda"), gcal);
        _reloj->avanzar(1min);
        QTRY_COMPARE(pedidos("GET", "/gcal/agenda"), gcal + 1);
        QCOMPARE(m.ticks(), 5);

        DesktopNav::instancia().abrir(u"Planner"_s, {{u"fecha"_s, u"2025-05-01"_s}, {u"vista"_s, u"mes"_s}});
        // The agenda tab is switched on first so that the request has something to undo: it asks
        // for the month view, and irAlPedido() must leave the agenda to show it.
        m.setAgenda(true);
        m.irAlPedido();
        QCOMPARE(m.vista(), 2);
        QVERIFY(!m.agenda());
        QCOMPARE(m.titulo(), u"Mayo 2025"_s);
        m.irAlPedido(); // taken: nothing pending any more
        QCOMPARE(m.fecha(), QDate(2025, 5, 1));
    }

    void eliminarFallidoAvisa()
    {
        PlannerModel m(*_reloj, _zona);
        m.setController(_c.get());
        m.setServicio(_agenda.get());
        QSignalSpy aviso(&m, &PlannerModel::aviso);
        // init() scripts no reply for a deletion, so the request is expected to fail. The second
        // argument of aviso marks an error: true here, false for the message after a successful
        // save.
        m.eliminarProxima(u"a"_s);
        QTRY_COMPARE(aviso.count(), 1);
        QCOMPARE(aviso[0][1].toBool(), true);
    }

    // The sheet opens reset to the asked kind (fetching the lead), and closes with true
    // only after the service accepted; a failed save keeps it open.
    void abrirEditorRecordatorio()
    {
        PlannerModel m(*_reloj, _zona);
        m.setController(_c.get());
        m.setServicio(_agenda.get());
        QSignalSpy cerrado(&m, &PlannerModel::editorCerrado);
        QSignalSpy aviso(&m, &PlannerModel::aviso);
        EditorRecordatorio *e = m.editor();
        // A leftover title, so that the check after opening can tell a reset form from an
        // untouched one.
        e->setTitulo(u"Viejo"_s);
        QTRY_COMPARE(pedidos("GET", "/reminders/aviso"), 1); // the controller's arrival
        m.abrirEditorRecordatorio(EditorRecordatorio::Evento);
        QVERIFY(m.editorAbierto());
        QCOMPARE(e->modo(), int(EditorRecordatorio::Evento));
        QVERIFY(e->titulo().isEmpty());
        QTRY_COMPARE(pedidos("GET", "/reminders/aviso"), 2);
        // Closing twice must emit editorCerrado once, with false because nothing was saved.
        m.cerrarEditor();
        m.cerrarEditor();
        QVERIFY(!m.editorAbierto());
        QCOMPARE(cerrado.count(), 1);
        QCOMPARE(cerrado[0][0].toBool(), false);

        m.abrirEditorRecordatorio(EditorRecordatorio::Rutina);
        // The template fills in the title and hours, so that guardar() has a complete routine to
        // send.
        e->aplicarMolde(1);
        _guion["POST /reminders"] = {500, "{}"};
        e->guardar();
        QTRY_COMPARE(aviso.count(), 1);
        QCOMPARE(aviso[0][1].toBool(), true);
        QVERIFY(m.editorAbierto());
        // Only the scripted reply changes. The second guardar() sends the same form again, which
        // works because the failed save left the sheet open with its contents.
        _guion["POST /reminders"] = {200, R"({"ok":true,"id":"n"})"};
        const int lecturas = pedidos("GET", "/reminders");
        e->guardar();
        QTRY_COMPARE(cerrado.count(), 2);
        QCOMPARE(cerrado[1][0].toBool(), true);
        QVERIFY(!m.editorAbierto());
        QCOMPARE(aviso.last()[0].toString(), u"Recordatorio guardado."_s);
        QCOMPARE(aviso.last()[1].toBool(), false);
        // A successful save also makes the reminders be read again, so the new one can show up
        // without waiting for the next tick.
        QTRY_VERIFY(pedidos("GET", "/reminders") > lecturas);
    }

    // MOXEL_ABRIR_ARGS is honoured by the first planner to open, and only by it.
    void pedidoDelEntorno()
    {
        qputenv("MOXEL_ABRIR", "Planner");
        qputenv("MOXEL_ABRIR_ARGS", R"({"pestana":"agenda","editor":"rutina"})");
        PlannerModel m(*_reloj, _zona);
        m.abrir();
        QVERIFY(m.agenda());
        QVERIFY(m.editorAbierto());
        QCOMPARE(m.editor()->modo(), int(EditorRecordatorio::Rutina));
        // The variables are still set when the second model opens, so its untouched state proves
        // that the request was used up and not read again.
        PlannerModel otro(*_reloj, _zona);
        otro.abrir();
        QVERIFY(!otro.agenda());
        QVERIFY(!otro.editorAbierto());
        // The environment belongs to the whole process, so the variables would otherwise stay set
        // for the tests that follow.
        qunsetenv("MOXEL_ABRIR");
        qunsetenv("MOXEL_ABRIR_ARGS");
    }

    void editorRutinaSemanal()
    {
        _guion["POST /reminders"] = {200, R"({"ok":true,"id":"n"})"};
        EditorRecordatorio e(*_reloj, _zona);
        QCOMPARE(e.fecha(), QDate(2025, 3, 10));
        // Hours are kept as minutes since midnight. The default is one hour after the clock's
        // 10:00, that is 660.
        QCOMPARE(e.hora(), 11 * 60);
        QVERIFY(!e.puedeGuardar());
        e.setController(_c.get());
        e.setServicio(_agenda.get());
        // The exam category is not offered for routines, so switching to Rutina must drop it and
        // fall back to general, leaving 11 choices.
        e.setCat(u"examen"_s);
        e.setModo(EditorRecordatorio::Rutina);
        QCOMPARE(e.cat(), u"general"_s);
        QCOMPARE(e.categorias()->cuantos(), 11);
        e.aplicarMolde(1);
        QCOMPARE(e.titulo(), u"Tomar la medicina"_s);
        // The template's hours are 08:00, 14:00 and 20:00, as 480, 840 and 1200 minutes.
        QCOMPARE(e.listaHoras(), (QList<int>{480, 840, 1200}));
        // A title typed by hand must survive the next template, whereas the hours and category
        // still come from it.
        e.setTitulo(u"Clase"_s);
        e.aplicarMolde(0);
        QCOMPARE(e.titulo(), u"Clase"_s);
        e.agregarHora(7, 0);
        QCOMPARE(e.listaHoras(), QList<int>{420});
        // Removing the last remaining hour has no effect, so a routine keeps at least one.
        e.quitarHora(420);
        QCOMPARE(e.listaHoras(), QList<int>{420});
        e.setTodosLosDias(false);
        e.guardar(); // no day chosen: nothing is sent
        QCOMPARE(pedidos("POST", "/reminders"), 0);
        // The days are picked as 3 and then 1 but must be sent in ascending order, as "1,3".
        e.alternarDia(3);
        e.alternarDia(1);
        QSignalSpy guardado(&e, &EditorRecordatorio::guardado);
        e.guardar();
        // The flag is already set when guardar() returns, before the reply has been processed.
        QVERIFY(e.guardando());
        QTRY_COMPARE(guardado.count(), 1);
        const QByteArray cuerpo = ultimoCuerpo("/reminders");
        // The comparison is on raw bytes, so it fixes the field order too. A weekly routine sends
        // at_s as 0 and an empty leads, and its timing travels in dias and horas.
        QVERIFY(cuerpo.contains(
            R"("tipo":"alarma","titulo":"Clase","at_s":0,"recurrencia":"semanal","dias":"1,3","leads":"")"));
        QVERIFY(cuerpo.contains(R"("cat":"despertar","horas":"07:00")"));
    }

    void editorUnaVezYEvento()
    {
        EditorRecordatorio e(*_reloj, _zona);
        e.setController(_c.get());
        e.setServicio(_agenda.get());
        QTRY_COMPARE(e.leadTexto(), u"25"_s); // the service's value
        e.setTitulo(u"  Examen  "_s);
        // 599 minutes is 09:59, one minute before the clock. The editor refuses it on its own:
        // aviso is there as soon as guardar() returns, and no request is sent.
        e.setHora(9 * 60 + 59); // today, already past
        QSignalSpy aviso(&e, &EditorRecordatorio::aviso);
        e.guardar();
        QCOMPARE(aviso.count(), 1);
        QCOMPARE(aviso[0][0].toString(), u"Esa fecha y hora ya pasaron. Elige una futura."_s);
        QCOMPARE(pedidos("POST", "/reminders"), 0);

        e.setModo(EditorRecordatorio::Evento);
        e.setHora(18 * 60);
        // Characters that are not digits are dropped from the lead, so "3a0" becomes "30".
        e.setLeadTexto(u"3a0"_s);
        QCOMPARE(e.leadTexto(), u"30"_s);
        _guion["POST /reminders"] = {500, "{}"};
        e.guardar();
        QTRY_COMPARE(aviso.count(), 2);
        QCOMPARE(aviso[1][0].toString(), u"No se pudo guardar. ¿Moxel conectado al server?"_s);
        QVERIFY(!e.guardando());
        // After the failure the form keeps the title exactly as typed, spaces included; trimming
        // applies only to the body that is sent.
        QCOMPARE(e.titulo(), u"  Examen  "_s);
        const QByteArray cuerpo = ultimoCuerpo("/reminders");
        QVERIFY(cuerpo.contains(QByteArray(R"("tipo":"suceso","titulo":"Examen","at_s":)")
                                + QByteArray::number(en(QDate(2025, 3, 10), 18))
                                + R"(,"recurrencia":"","dias":"","leads":"30")"));
        QCOMPARE(e.fechaTexto(), u"10/3/2025"_s);
        // The earliest date offered is the day before the clock's today.
        QCOMPARE(e.fechaMinima(), QDate(2025, 3, 9));
    }

    // The date picker's month and weekday initials come from here, not from QML.
    void selectorDeFecha()
    {
        EditorRecordatorio e(*_reloj, _zona);
        e.setFecha(QDate(2025, 12, 31));
        e.abrirSelector();
        QCOMPARE(e.mesSelectorTexto(), u"12/2025"_s);
        QSignalSpy mes(&e, &EditorRecordatorio::mesSelectorChanged);
        // Going forward from December must carry into the next year. mesSelector() counts from 0
        // while the text counts from 1, so January is 0 and "01/2026".
        e.moverSelector(1);
        QCOMPARE(e.anioSelector(), 2026);
        QCOMPARE(e.mesSelector(), 0); // January, as the month grid counts
        QCOMPARE(e.mesSelectorTexto(), u"01/2026"_s);
        // Two months back from January 2026 crosses the year again, to November 2025. Each call
        // emits one signal however many months it moves, hence a count of two.
        e.moverSelector(-2);
        QCOMPARE(e.mesSelectorTexto(), u"11/2025"_s);
        QCOMPARE(mes.count(), 2);
        // Opening again goes back to the reminder's month.
        e.abrirSelector();
        QCOMPARE(e.mesSelector(), 11);
        // Sunday is accepted both as 0 and as 7. Wednesday is X, the usual Spanish initial,
        // because M stands for Tuesday.
        QCOMPARE(EditorRecordatorio::inicialDia(0), u"D"_s);
        QCOMPARE(EditorRecordatorio::inicialDia(1), u"L"_s);
        QCOMPARE(EditorRecordatorio::inicialDia(3), u"X"_s);
        QCOMPARE(EditorRecordatorio::inicialDia(7), u"D"_s);
    }
};

QTEST_MAIN(TestPlannerModel)
#include "test_planner_model.moc"
