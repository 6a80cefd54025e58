/*
 * Exercises the list where the user ticks what to delete, with a deleter supplied by the test that
 * can succeed, return an error text, throw or stay suspended. The model passes the ids to that
 * deleter and reads an empty reply as success and other text as the error to show. Once no row is
 * left, the panel closes after 900 ms of the fake clock. Several tests pin down what happens when
 * a new request arrives while an old reply or an old closing timer is still under way.
 */
#include "agent/panel_borrar.h"

#include "reloj_falso.h"
#include "runner_falso.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <coroutine>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Rol = PanelBorrarModel::Rol;
using Tipo = PanelController::PanelTipo;

namespace {

// An answer from the service that arrives when the test says so.
struct Pendiente
{
    // Handle of the suspended coroutine, set by Espera and not owned here. It must be set before
    // responder() is called, since resuming a null handle is undefined.
    std::coroutine_handle<> h;
    QString respuesta;
    void responder(const QString &r)
    {
        respuesta = r;
        // The reply is stored first because await_resume() reads it during the resume. The handle
        // is cleared before resuming, not after, so that a coroutine which suspends again from
        // inside can leave its new handle here.
        std::exchange(h, nullptr).resume();
    }
};

// Awaitable that always suspends and leaves the handle in a Pendiente, which must outlive the
// wait.
struct Espera
{
    Pendiente *p;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { p->h = h; }
    QString await_resume() const { return p->respuesta; }
};

QList<OpcionBorrar> opciones()
{
    return {{u"fin-1"_s, u"fin"_s, u"Café con Ana"_s, u"Ayer"_s},
            {u"rec-1"_s, u"recordatorio"_s, u"Llamar al dentista"_s, u"Mañana 09:00"_s},
            {u"cor-1"_s, u"correo"_s, u"Aviso del paquete"_s, u"Hace 3 días"_s}};
}

} // namespace

class TestPanelBorrar : public QObject
{
    Q_OBJECT

    RunnerFalso _runner;
    RelojFalso _reloj;
    std::unique_ptr<PanelController> _panel;
    std::unique_ptr<PanelBorrarModel> _modelo;
    // One entry per call of the deleter, written before it throws or waits, so failed calls are
    // counted too.
    QList<QStringList> _pedidos;
    QString _respuesta;
    Pendiente _pendiente;
    // Both flags are read when the deleter is called, so a test sets them after init() and before
    // it deletes something.
    bool _esperar = false;
    bool _lanzar = false;

    [[nodiscard]] QVariant dato(int fila, Rol rol) const { return _modelo->data(_modelo->index(fila), rol); }

private Q_SLOTS:
    void init()
    {
        _pedidos.clear();
        _respuesta.clear();
        _esperar = _lanzar = false;
        _panel = std::make_unique<PanelController>(_runner, Plataforma::Windows);
        _modelo = std::make_unique<PanelBorrarModel>();
        // Parented to the model, so the tester goes away together with the model it watches.
        new QAbstractItemModelTester(_modelo.get(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     _modelo.get());
        _modelo->usarReloj(_reloj);
        // Unless `_esperar` is set, this finishes without suspending, which is why most tests can
        // check the outcome right after the delete call. `ids` is taken by value, so the coroutine
        // keeps its own copy while suspended.
        _modelo->usarBorrador([this](QStringList ids) -> QCoro::Task<QString> {
            _pedidos << ids;
            if (_lanzar)
                throw std::runtime_error("sin red");
            if (_esperar) {
                const Espera espera{&_pendiente};
                co_return co_await espera;
            }
            co_return _respuesta;
        });
        _modelo->setPanel(_panel.get());
        // With no title given, the model falls back to the question that textos() checks.
        _panel->mostrarBorrar(QString(), opciones());
    }

    void textos()
    {
        QCOMPARE(_modelo->titulo(), u"¿Cuál borro?"_s);
        QCOMPARE(_modelo->rowCount(), 3);
        QCOMPARE(dato(1, Rol::Etiqueta).toString(), u"Llamar al dentista"_s);
        QCOMPARE(dato(1, Rol::Cuando).toString(), u"Mañana 09:00"_s);
        QCOMPARE(_modelo->textoBorrar(), u"Borrar"_s);
        QVERIFY(!_modelo->puedeBorrar());
        QCOMPARE(_modelo->textoBorrarTodos(), u"Borrar todos (3)"_s);
        QVERIFY(_modelo->puedeBorrarTodos());
        _modelo->alternar(2);
        _modelo->alternar(0);
        // The number appears from the first tick on; with none, the button says plain "Borrar" and
        // is disabled.
        QCOMPARE(_modelo->textoBorrar(), u"Borrar 2"_s);
        QVERIFY(_modelo->puedeBorrar());
        QVERIFY(dato(0, Rol::Marcado).toBool());
        _modelo->alternar(0);
        QVERIFY(!dato(0, Rol::Marcado).toBool());
        QCOMPARE(_modelo->textoBorrar(), u"Borrar 1"_s);

        _panel->mostrarBorrar(u"¿Cuál gasto borro?"_s, opciones());
        QCOMPARE(_modelo->titulo(), u"¿Cuál gasto borro?"_s);
        QCOMPARE(_modelo->textoBorrar(), u"Borrar"_s); // a new request starts without marks
    }

    void iconos_data()
    {
        QTest::addColumn<QString>("dom");
        QTest::addColumn<QString>("icono");
        QTest::newRow("fin") << u"fin"_s << u"payments"_s;
        QTest::newRow("correo") << u"correo"_s << u"mark_email_unread"_s;
        QTest::newRow("recordatorio") << u"recordatorio"_s << u"event"_s;
        // An empty domain gets the same icon as a reminder.
        QTest::newRow("vacío") << QString() << u"event"_s;
    }
    void iconos()
    {
        QFETCH(QString, dom);
        QFETCH(QString, icono);
        QCOMPARE(PanelBorrarModel::iconoDe(dom), icono);
    }

    void borrarMarcados()
    {
        // Ticked last row first, to show that the ids follow the rows and not the order of the
        // ticks.
        _modelo->alternar(2);
        _modelo->alternar(0);
        _modelo->borrarMarcados();
        QCOMPARE(_pedidos, QList<QStringList>{(QStringList{u"fin-1"_s, u"cor-1"_s})}); // in the offered order
        QVERIFY(dato(0, Rol::Borrado).toBool());
        QVERIFY(dato(0, Rol::Marcado).toBool()); // ticked, for good
        QVERIFY(!dato(1, Rol::Borrado).toBool());
        QCOMPARE(_modelo->textoBorrar(), u"Borrar"_s);
        QCOMPARE(_modelo->textoBorrarTodos(), u"Borrar todos (1)"_s);
        QVERIFY(_modelo->error().isEmpty());
        // A deleted row cannot be toggled any more.
        _modelo->alternar(0);
        QCOMPARE(_modelo->textoBorrar(), u"Borrar"_s);
        // One row is still there, so no closing timer was started.
        QCOMPARE(_reloj.pendientes(), 0);
        QCOMPARE(_panel->tipo(), Tipo::Borrar);
    }

    void elUltimoCierraA900ms()
    {
        _modelo->borrarTodos();
        QCOMPARE(_pedidos.last(), (QStringList{u"fin-1"_s, u"rec-1"_s, u"cor-1"_s}));
        QCOMPARE(_modelo->textoBorrarTodos(), u"Borrar todos (0)"_s);
        QVERIFY(!_modelo->puedeBorrarTodos());
        QVERIFY(!_modelo->puedeBorrar());
        // One millisecond short of the 900, then the last one, to fix the exact moment of closing.
        _reloj.avanzar(899ms);
        QCOMPARE(_panel->tipo(), Tipo::Borrar);
        _reloj.avanzar(1ms);
        QCOMPARE(_panel->tipo(), Tipo::Ninguno);
    }

    void fallaQuedaALaVista()
    {
        _respuesta = u"No pude borrarlo."_s;
        _modelo->alternar(1);
        _modelo->borrarMarcados();
        QCOMPARE(_modelo->error(), u"No pude borrarlo."_s);
        // After a failure the row stays ticked and not deleted, so the user can try again without
        // choosing it anew.
        QVERIFY(dato(1, Rol::Marcado).toBool());
        QVERIFY(!dato(1, Rol::Borrado).toBool());
        QCOMPARE(_modelo->textoBorrar(), u"Borrar 1"_s);
        QVERIFY(!_modelo->ocupado());
        // Far beyond the 900 ms, since a failed deletion must not close the panel and take the
        // error with it.
        _reloj.avanzar(5s);
        QCOMPARE(_panel->tipo(), Tipo::Borrar);

        // Another try clears the error first.
        _respuesta.clear();
        _modelo->borrarMarcados();
        QVERIFY(_modelo->error().isEmpty());
        QVERIFY(dato(1, Rol::Borrado).toBool());
    }

    void ocupadoNoBorraDosVeces()
    {
        _esperar = true;
        _modelo->alternar(0);
        _modelo->borrarMarcados();
        QVERIFY(_modelo->ocupado());
        QVERIFY(!_modelo->puedeBorrar());
        QVERIFY(!_modelo->puedeBorrarTodos());
        // Calls made while busy are dropped, not queued: the deleter has been reached once, and
        // answering it does not set off the others.
        _modelo->borrarTodos();
        _modelo->borrarMarcados();
        QCOMPARE(_pedidos.size(), 1);
        _pendiente.responder(QString());
        QVERIFY(!_modelo->ocupado());
        QVERIFY(dato(0, Rol::Borrado).toBool());
        _modelo->borrarTodos();
        // The second call gets through, which shows that the reply released the model.
        QCOMPARE(_pedidos.size(), 2);
    }

    void pedidoNuevoNoSeCierraPorElViejo()
    {
        _modelo->borrarTodos();
        _reloj.avanzar(500ms);
        _panel->mostrarBorrar(u"¿Y este?"_s, opciones());
        // The old timer was due at 900 ms and the clock is now at 1500, so it would have closed
        // the new request had it survived.
        _reloj.avanzar(1s);
        QCOMPARE(_panel->tipo(), Tipo::Borrar);
        QCOMPARE(_modelo->textoBorrarTodos(), u"Borrar todos (3)"_s);
    }

    void respuestaDeUnPedidoViejoSeDescarta()
    {
        _esperar = true;
        _modelo->borrarTodos();
        _panel->mostrarBorrar(u"Otro"_s, opciones());
        // The new request frees the model at once, without waiting for the old reply.
        QVERIFY(!_modelo->ocupado());
        _pendiente.responder(QString());
        // Had the old reply been applied, the count would have dropped to 0 and a closing timer
        // would be pending.
        QCOMPARE(_modelo->textoBorrarTodos(), u"Borrar todos (3)"_s);
        QCOMPARE(_reloj.pendientes(), 0);
    }

    void nadaQueBorrarNoLlama()
    {
        _modelo->borrarMarcados();
        // An empty id list ends before the deleter is called and does not leave the model busy.
        QCoro::waitFor(_modelo->borrar({}));
        QVERIFY(_pedidos.isEmpty());
        QVERIFY(!_modelo->ocupado());
    }

    void excepcionNoDejaOcupado()
    {
        _lanzar = true;
        _modelo->borrarTodos();
        // The exception's own text is not shown; the user reads the general failure message.
        QCOMPARE(_modelo->error(), u"No pude borrarlo."_s);
        QVERIFY(!_modelo->ocupado());
    }

    void sinControllerNiBorrador()
    {
        PanelBorrarModel modelo;
        // The panel already holds the request made in init(), so this model is attached to an open
        // list with neither a deleter nor a clock.
        modelo.setPanel(_panel.get());
        modelo.borrarTodos();
        QCOMPARE(modelo.error(), u"No hay Moxel conectado."_s);
    }
};

QTEST_GUILESS_MAIN(TestPanelBorrar)
#include "test_panel_borrar.moc"
