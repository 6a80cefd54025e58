/*
 * Opens PlannerView in a small inline window with a MoxelController and an AgendaService, and
 * checks what it displays. Each test gets a new AnaVinculada; the filter test then redirects HTTP
 * to a fake server whose answers it composes. The helpers walk the visual tree in reading order,
 * so lists of texts can be compared with the order on screen, and clicks are sent as mouse events
 * at scene positions. Data arrives asynchronously, so the tests wait for the service's counts
 * before they act on the screen.
 */
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "planner/agenda_service.h"
#include "planner/editor_recordatorio.h"
#include "robot/moxel_controller.h"

#include "ana_vinculada.h"
#include "servidor_falso.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The planner screen offscreen: against the real service with Ana's demo week it shows
// the week and "Crear" saves a routine that appears at once; against a fake service, the
// agenda's filters, the hidden-cards line, and date pickers that start on Monday.
class TestPlannerView : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnaVinculada> _ana;

    // The visual tree under `raiz` (a window or an item), delegates included, which the
    // QObject tree leaves out; top to bottom, then left to right.
    static QList<QQuickItem *> items(QObject *raiz)
    {
        // Anything that is neither an item nor a window leaves this null, and the loop below then
        // never runs: the result is an empty list.
        auto *r = qobject_cast<QQuickItem *>(raiz);
        if (auto *w = qobject_cast<QQuickWindow *>(raiz))
            r = w->contentItem();
        QList<QQuickItem *> todos;
        // Breadth first: the front item is taken and its children join the back, so parents come
        // before their children.
        for (QList<QQuickItem *> pendientes{r}; r && !pendientes.isEmpty();) {
            QQuickItem *i = pendientes.takeFirst();
            todos << i;
            pendientes << i->childItems();
        }
        // Scene positions such as (0,10), (50,10) and (0,40) come out in that order. The sort is
        // stable, so a parent and child at the same point keep the parent first.
        std::stable_sort(todos.begin(), todos.end(), [](QQuickItem *a, QQuickItem *b) {
            const QPointF pa = a->mapToScene({}), pb = b->mapToScene({});
            return pa.y() < pb.y() || (pa.y() == pb.y() && pa.x() < pb.x());
        });
        return todos;
    }
    // Visibility is not looked at, so a hidden item is found too; null when no item has the name.
    static QQuickItem *llamado(QObject *raiz, const QString &nombre)
    {
        const auto todos = items(raiz);
        const auto it =
            std::find_if(todos.begin(), todos.end(), [&](QQuickItem *i) { return i->objectName() == nombre; });
        return it == todos.end() ? nullptr : *it;
    }
    static QStringList textos(QObject *raiz)
    {
        QStringList t;
        for (QQuickItem *i : items(raiz)) {
            if (i->isVisible() && i->metaObject()->className() == QByteArray("QQuickText"))
                t << i->property("text").toString();
        }
        return t;
    }
    static QQuickItem *conTexto(QObject *raiz, const char *clase, const QString &texto)
    {
        for (QQuickItem *i : items(raiz)) {
            // Unlike the exact class name in textos, inherits also accepts derived types, such as
            // a check box customised in QML.
            if (i->isVisible() && i->inherits(clase) && i->property("text").toString() == texto)
                return i;
        }
        return nullptr;
    }
    static void clic(QQuickItem *i)
    {
        // Aims at the centre: a 40 by 20 item at scene (100,50) is clicked at (120,60). The event
        // goes through the window, so the item must be non-null, in a window and not covered
        // there.
        QTest::mouseClick(i->window(), Qt::LeftButton, {},
                          i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
    }
    // The first row of a picker's model, by role name.
    static QVariant primero(QObject *selector, const QByteArray &rol)
    {
        auto *m = qobject_cast<QAbstractItemModel *>(selector->property("source").value<QObject *>());
        if (!m)
            return {};
        // Role names are looked up backwards, from name to number; a name the model lacks gives 0,
        // which is Qt::DisplayRole.
        return m->data(m->index(0, 0), m->roleNames().key(rol));
    }
    // The window holds plain pointers to both objects, so callers declare them before it and they
    // outlive it. The caller owns the result, which is null if creation fails.
    static std::unique_ptr<QObject> abrir(QQmlApplicationEngine &engine, MoxelController &controller,
                                          AgendaService &agenda)
    {
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent componente(&engine);
        componente.setData(R"(
            import QtQuick
            import Moxel
            Window {
                required property MoxelController ctrl
                required property AgendaService agendaDelRobot
                width: 1280; height: 800; visible: true
                PlannerView { anchors.fill: parent; controller: ctrl; agenda: agendaDelRobot }
                FinanzasCalendario { objectName: "calendarioFinanzas"; inicio: new Date() }
            })",
                           QUrl(u"qrc:/prueba/Planner.qml"_s));
        // Required properties have to be given at creation; setting them afterwards would be too
        // late and the window would not be made.
        std::unique_ptr<QObject> ventana(componente.createWithInitialProperties(
            {{u"ctrl"_s, QVariant::fromValue(&controller)}, {u"agendaDelRobot"_s, QVariant::fromValue(&agenda)}}));
        if (!ventana)
            qWarning() << componente.errorString();
        return ventana;
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for every test, so a routine saved by one does not alter the counts
        // another starts from.
        _ana = std::make_unique<AnaVinculada>();
        QVERIFY(_ana->listo());
        // The date picker's day cells once warned about their context, one line each.
        QTest::failOnWarning(QRegularExpression(u"QQmlContext"_s));
    }
    // Runs after the test's locals are gone, so no controller or agenda is left pointing at the
    // fixture's prefs.
    void cleanup() { _ana.reset(); }

    void crearGuardaUnaRutina()
    {
        MoxelController controller(nullptr, &_ana->prefs);
        AgendaService agenda(&controller, &_ana->prefs);
        QQmlApplicationEngine engine;
        auto ventana = abrir(engine, controller, agenda);
        QVERIFY(ventana);
        // Waiting for the ten demo reminders first makes the later count of eleven attributable to
        // the save alone.
        QTRY_COMPARE_WITH_TIMEOUT(agenda.reminders().size(), 10, 10000);
        QTRY_VERIFY(!agenda.eventos().isEmpty());
        const QStringList vistos = textos(ventana.get());
        QVERIFY(vistos.contains(u"Organiza tu tiempo, tareas y rutinas con Moxel."_s));
        QVERIFY(vistos.contains(u"Próximas actividades"_s));

        QObject *crear = ventana->findChild<QObject *>(u"botonCrear"_s);
        QVERIFY(crear);
        QMetaObject::invokeMethod(crear, "clicked");
        QObject *hoja = ventana->findChild<QObject *>(u"editorRecordatorio"_s);
        QVERIFY(hoja);
        // A popup's opened turns true only when its enter transition has ended, hence the polling.
        QTRY_VERIFY(hoja->property("opened").toBool());
        auto *editor = hoja->property("editor").value<EditorRecordatorio *>();
        QVERIFY(editor);
        editor->aplicarMolde(1);
        QObject *guardar = ventana->findChild<QObject *>(u"botonGuardar"_s);
        // The enabled state is checked separately because emitting clicked by hand would work on a
        // disabled button as well.
        QVERIFY(guardar && guardar->property("enabled").toBool());
        QMetaObject::invokeMethod(guardar, "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(agenda.reminders().size(), 11, 10000);
        QTRY_VERIFY(!hoja->property("opened").toBool());
        const auto lista = agenda.reminders();
        // The routine just saved from the template is the second with this title.
        QVERIFY(std::count_if(lista.begin(), lista.end(),
                              [](const Reminder &r) { return r.titulo == u"Tomar la medicina"_s; })
                == 2);
    }

    // Filters and calendar boxes narrow the list; "y N más ↓" counts the cards below the
    // fold and scrolls to them.
    void filtrosYMasAbajo()
    {
        ServidorFalso servidor;
        // Everything is dated from tomorrow on, so no entry is already past whatever the hour the
        // test runs.
        const QDate manana = QDate::currentDate().addDays(1);
        // Local time, counted from tomorrow: ms(1, 12) is noon on the day after tomorrow.
        const auto ms = [&](int dias, int h) {
            return QDateTime(manana.addDays(dias), QTime(h, 0)).toMSecsSinceEpoch();
        };
        // Reminders carry seconds, hence the division by 1000, while the events below carry
        // milliseconds. Each %1 and %2 stands twice and a single arg fills both places.
        const QByteArray recordatorios =
            QStringLiteral(R"({"reminders":[{"id":"a","tipo":"recordatorio","titulo":"Luz","at_s":%1,"next_s":%1},)"
                           R"({"id":"b","tipo":"recordatorio","titulo":"Agua","at_s":%2,"next_s":%2}]})")
                .arg(ms(0, 9) / 1000)
                .arg(ms(1, 9) / 1000)
                .toUtf8();
        // One event per provider, so that unticking a single calendar removes one and leaves the
        // other.
        const QByteArray eventos =
            QStringLiteral(R"({"events":[{"id":"g","title":"Reunión","startMs":%1,"endMs":%2,"prov":"google"},)"
                           R"({"id":"o","title":"Clase","startMs":%3,"endMs":%4,"prov":"ms"}]})")
                .arg(ms(0, 10))
                .arg(ms(0, 11))
                .arg(ms(1, 12))
                .arg(ms(1, 13))
                .toUtf8();
        QJsonArray recos;
        for (int i = 0; i < 12; ++i)
            recos.append(QJsonObject{{u"id"_s, i},
                                     {u"tipo"_s, u"libre"_s},
                                     {u"etiqueta"_s, u"Tiempo libre"_s},
                                     {u"texto"_s, u"Tienes libre hasta las 10:00, cuando toca «Reunión»."_s},
                                     {u"vence_s"_s, ms(10, 0) / 1000}});
        QByteArray cuerpoRecos = QJsonDocument(QJsonObject{{u"recos"_s, recos}}).toJson();
        // Captures by reference: assigning cuerpoRecos later changes what the next request
        // receives. The query string is cut off before the path is compared.
        servidor.responder = [&](const ServidorFalso::Pedido &p) {
            const QByteArray ruta = p.ruta.split('?').first();
            if (ruta == "/reminders")
                return ServidorFalso::Guion{200, recordatorios};
            if (ruta == "/gcal/agenda")
                return ServidorFalso::Guion{200, eventos};
            if (ruta == "/agenda/recomendaciones")
                return ServidorFalso::Guion{200, cuerpoRecos};
            return ServidorFalso::Guion{404, "{}"};
        };
        // Set before the controller and agenda exist, so their first requests already go to the
        // fake.
        moxel_http::configurar({servidor.base(), {}});
        MoxelController controller(nullptr, &_ana->prefs);
        AgendaService agenda(&controller, &_ana->prefs);
        QQmlApplicationEngine engine;
        auto ventana = abrir(engine, controller, agenda);
        QVERIFY(ventana);
        QTRY_COMPARE(agenda.recos().size(), 12);
        QTRY_COMPARE(agenda.eventos().size(), 2);
        QTRY_COMPARE(agenda.reminders().size(), 2);

        QQuickItem *lista = llamado(ventana.get(), u"listaAgenda"_s);
        QVERIFY(lista);
        // Keeps just the four known titles, dropping headings and times, in the reading order that
        // textos gives.
        const auto titulos = [&] {
            QStringList t;
            for (const QString &x : textos(lista))
                if (QStringList{u"Luz"_s, u"Agua"_s, u"Reunión"_s, u"Clase"_s}.contains(x))
                    t << x;
            return t;
        };
        clic(llamado(ventana.get(), u"pestanaAgenda"_s));
        // By time: Luz tomorrow at 9, Reunión at 10, then Agua the day after at 9 and Clase at 12.
        QTRY_COMPARE(titulos(), (QStringList{u"Luz"_s, u"Reunión"_s, u"Agua"_s, u"Clase"_s}));
        QQuickItem *filtros = llamado(ventana.get(), u"filtros"_s);
        QVERIFY(filtros);
        QVERIFY(textos(filtros).contains(u"Calendarios"_s));
        clic(conTexto(filtros, "QQuickText", u"Recordatorios"_s));
        QTRY_COMPARE(titulos(), (QStringList{u"Luz"_s, u"Agua"_s}));
        clic(conTexto(filtros, "QQuickText", u"Todos"_s));
        QTRY_COMPARE(titulos().size(), 4);
        QQuickItem *google = conTexto(filtros, "QQuickCheckBox", u"Google"_s);
        QVERIFY(google && google->property("checked").toBool());
        clic(google);
        // Reunión is the one entry from google; reminders and the ms event do not depend on that
        // box.
        QTRY_COMPARE(titulos(), (QStringList{u"Luz"_s, u"Agua"_s, u"Clase"_s}));
        QVERIFY(!google->property("checked").toBool());

        QQuickItem *tarjetas = llamado(ventana.get(), u"recomendaciones"_s);
        QQuickItem *mas = llamado(ventana.get(), u"masAbajo"_s);
        QVERIFY(tarjetas && mas);
        // Counted from the model: every card after the last one whose top edge is above
        // the list's bottom edge less 30 px, whether the list has made it yet or not.
        const auto debajo = [&] {
            const int n = tarjetas->property("count").toInt();
            // With contentY 0 and a height of 400 the line is at 370. Cards whose tops lie at 0,
            // 100, 200, 300 and 400 leave index 3 as the last above it, so twelve cards give 12 -
            // 1 - 3 = 8.
            const qreal linea = tarjetas->property("contentY").toReal() + tarjetas->height() - 30;
            // Starting at -1 makes the result n when no card is above the line.
            int ultimaArriba = -1;
            for (int i = 0; i < n; ++i) {
                QQuickItem *tarjeta = nullptr;
                QMetaObject::invokeMethod(tarjetas, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, tarjeta), Q_ARG(int, i));
                // itemAtIndex gives null for a card the list has not created. One beyond the view
                // still counts as below, since the result is taken from the model's count.
                if (tarjeta && tarjeta->y() <= linea)
                    ultimaArriba = i;
            }
            return n - 1 - ultimaArriba;
        };
        // As they arrive, before any scroll: most of the twelve lie below.
        QTRY_COMPARE(tarjetas->property("count").toInt(), 12);
        QTRY_VERIFY(mas->isVisible());
        QVERIFY(debajo() >= 6);
        // QTRY_COMPARE evaluates both sides again on each attempt, so the expected number follows
        // the layout while it settles.
        QTRY_COMPARE(mas->property("text").toString(), u"y %1 más ↓"_s.arg(debajo()));
        const int antes = debajo();
        clic(mas);
        QTRY_VERIFY(debajo() < antes);
        QTRY_COMPARE(mas->property("text").toString(), u"y %1 más ↓"_s.arg(debajo()));
        // Only the last card's top below the line: the singular.
        QMetaObject::invokeMethod(tarjetas, "positionViewAtEnd");
        QQuickItem *ultima = nullptr;
        // The card exists only because the list was just moved to its end; from the top, index 11
        // could still be null.
        QMetaObject::invokeMethod(tarjetas, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, ultima), Q_ARG(int, 11));
        QVERIFY(ultima);
        // Puts the line at y - height + 29 + height - 30 = y - 1, one pixel above the last card's
        // top, so exactly that card counts as below.
        tarjetas->setProperty("contentY", ultima->y() - tarjetas->height() + 29);
        QCOMPARE(debajo(), 1);
        QTRY_COMPARE(mas->property("text").toString(), u"y 1 más ↓"_s);
        // The list grows without a scroll: the count follows it.
        tarjetas->setProperty("contentY", 0);
        QTRY_COMPARE(mas->property("text").toString(), u"y %1 más ↓"_s.arg(debajo()));
        // Eight copies of the first card, numbered 12 to 19 so that no id repeats, bring the total
        // to twenty.
        for (int i = 12; i < 20; ++i) {
            QJsonObject r = recos.first().toObject();
            r.insert(u"id"_s, i);
            recos.append(r);
        }
        // The earlier body was a snapshot of the array, so it has to be serialised again for the
        // fake to send the new cards.
        cuerpoRecos = QJsonDocument(QJsonObject{{u"recos"_s, recos}}).toJson();
        // Runs an event loop until the coroutine ends, which lets the request and its reply be
        // processed meanwhile.
        QCoro::waitFor(agenda.fetchRecos());
        QTRY_COMPARE(tarjetas->property("count").toInt(), 20);
        // The list is back at the top, where antes was measured, so the added cards can only raise
        // the number.
        QVERIFY(debajo() > antes);
        QTRY_COMPARE(mas->property("text").toString(), u"y %1 más ↓"_s.arg(debajo()));
        QMetaObject::invokeMethod(tarjetas, "positionViewAtEnd");
        QTRY_VERIFY(!mas->isVisible());
    }

    // The pickers start the week on Monday and speak Spanish even where the system's
    // week starts on Sunday.
    void selectoresEmpiezanEnLunes()
    {
        const QLocale antes;
        // Changed before the window is built, so that the pickers are created under a locale whose
        // week starts on Sunday.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(QLocale().firstDayOfWeek(), Qt::Sunday);
        MoxelController controller(nullptr, &_ana->prefs);
        AgendaService agenda(&controller, &_ana->prefs);
        QQmlApplicationEngine engine;
        auto ventana = abrir(engine, controller, agenda);
        // Put back before the first check that could end the test early, so the American locale
        // cannot leak into another test.
        QLocale::setDefault(antes);
        QVERIFY(ventana);
        const auto hojas = {ventana->findChild<QObject *>(u"editorRecordatorio"_s),
                            ventana->findChild<QObject *>(u"calendarioFinanzas"_s)};
        for (QObject *hoja : hojas) {
            QVERIFY(hoja);
            QObject *semana = nullptr;
            QObject *mes = nullptr;
            // The two parts of a picker are recognised by their C++ base class, so they need no
            // object name.
            for (QObject *o : hoja->findChildren<QObject *>()) {
                if (o->inherits("QQuickDayOfWeekRow"))
                    semana = o;
                if (o->inherits("QQuickMonthGrid"))
                    mes = o;
            }
            QVERIFY(semana && mes);
            QCOMPARE(primero(semana, "day").toInt(), int(Qt::Monday));
            QCOMPARE(primero(semana, "shortName").toString(), u"lun"_s);
            // The first cell may belong to the previous month: when the 1st is a Wednesday, it is
            // the Monday two days earlier.
            QCOMPARE(primero(mes, "date").toDate().dayOfWeek(), int(Qt::Monday));
        }
    }
};

QTEST_MAIN(TestPlannerView)
#include "test_planner_view.moc"
