/*
 * Runs FinanzasScreenModel against a fake data source and a fake clock, so replies arrive in an
 * order the test chooses and no real time passes. The model gets both through usar, sends requests
 * through the source's coroutines, and changes its state as they resume. The source logs most
 * requests in _pedidos and waits on _reloj, so a delayed reply exists only after avanzar has moved
 * past its delay. The tests then read the model's summaries, row models and signals.
 */
#include "finance/finanzas_screen_model.h"

#include "reloj_falso.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A fixed zone without clock changes, shared by the clock and the movements, so the machine's own
// zone cannot shift a movement to another day.
const QTimeZone kZona("America/Bogota");

// Dates a movement at 9:30, diasAtras days before the day on which the fake clock starts. The
// clock starts at 18:00, so 0 means earlier today.
Movimiento mov(const QString &id, int diasAtras, qint64 monto, const QString &cat, const QString &tipo = u"gasto"_s)
{
    Movimiento m;
    m.id = id;
    m.tipo = tipo;
    m.monto = monto;
    m.categoria = cat;
    m.ts = QDateTime(QDate(2026, 12, 15).addDays(-diasAtras), QTime(9, 30), kZona).toSecsSinceEpoch();
    return m;
}

} // namespace

// The finance screen's state on a fake clock: replies that come late, the assistant
// offered once per visit, navigation and the rows the screen lays out.
class TestFinanzasScreenModel : public QObject
{
    Q_OBJECT

    RelojFalso _reloj{QDateTime(QDate(2026, 12, 15), QTime(18, 0), kZona)};
    // Requests in the order they were made, as kind plus offset, for example "mes-1" or "dia0".
    // Reading the config leaves no entry.
    QStringList _pedidos;
    // What the config request returns; an empty optional plays the part of a failed load.
    std::optional<FinConfig> _config;
    bool _presupuestoOk = true;

    // Periods answer after a delay that depends on the kind, so a test orders the replies.
    FuenteFinanzas fuente()
    {
        FuenteFinanzas f;
        // The log entry is written before the pause, so a test sees the request at once and the
        // reply later. The kind is taken by value because the coroutine still uses it after
        // suspending, when a reference might no longer be valid.
        f.periodo = [this](QString p, int off) -> QCoro::Task<std::optional<FinPeriodo>> {
            _pedidos << p + QString::number(off);
            co_await Pausa{_reloj, nullptr, p == u"mes"_s ? 500ms : 100ms};
            FinPeriodo d;
            d.p = p;
            d.off = off;
            d.enCurso = off == 0;
            d.etiqueta = p + QString::number(off);
            // The parts agree with each other: the expenses of 20000, 24000 and 80000 add up to
            // 124000, the two categories do as well, and the single income is 5000.
            d.totales = {124000, 5000, 4};
            d.anteriorALaFecha.gastos = 100000;
            d.catsGasto = {{u"comida"_s, 100000, 3}, {u"ocio"_s, 24000, 1}};
            d.serie = {{u"1"_s, 0, 5000, false}, {u"2"_s, 124000, 0, false}};
            d.movs = {mov(u"a"_s, 0, 20000, u"comida"_s), mov(u"b"_s, 0, 24000, u"ocio"_s),
                      mov(u"c"_s, 1, 80000, u"comida"_s), mov(u"d"_s, 2, 5000, u"sueldo"_s, u"ingreso"_s)};
            co_return d;
        };
        f.historico = [this]() -> QCoro::Task<QList<FinMesHist>> {
            _pedidos << u"historico"_s;
            co_await Pausa{_reloj, nullptr, 50ms};
            co_return QList<FinMesHist>{{0, u"dic"_s, {10, 20, 2}}, {-1, u"nov"_s, {}}};
        };
        f.config = [this]() -> QCoro::Task<std::optional<FinConfig>> {
            co_await Pausa{_reloj, nullptr, 10ms};
            // Read after the pause, so the reply reflects the value _config has when the clock
            // reaches it, not when the request was made.
            co_return _config;
        };
        f.presupuesto = [this](qint64 monto) -> QCoro::Task<bool> {
            _pedidos << u"presupuesto"_s + QString::number(monto);
            // Replies without a pause, so the outcome of a save can be checked right after the
            // call.
            co_return _presupuestoOk;
        };
        return f;
    }

private Q_SLOTS:
    // Puts back an unconfigured FinConfig, the case in which the assistant is offered. The clock
    // is not reset and keeps running from one slot to the next, so the tests use relative
    // advances.
    void init()
    {
        _pedidos.clear();
        _config = FinConfig{};
        _presupuestoOk = true;
    }

    // The month is asked for first but takes 500 ms, the week only 100 ms. When the month's reply
    // finally arrives the user has moved on, and it must not replace the data or change the
    // loading flag.
    void replyForAnOlderPeriodIsDropped()
    {
        FinanzasScreenModel m;
        m.usar(fuente(), _reloj);
        QCOMPARE(m.periodo(), u"mes"_s);
        m.ir(u"mes"_s, -1); // answers after 500 ms
        QVERIFY(m.cargando());
        m.ir(u"semana"_s, 0); // after 100 ms
        _reloj.avanzar(100ms);
        // Loading ends with the reply to the newest request, even though the older one is still
        // pending.
        QVERIFY(!m.cargando());
        QCOMPARE(m.datos()->etiqueta, u"semana0"_s);
        // Brings the clock to 500 ms, when the outdated month reply comes in.
        _reloj.avanzar(400ms);
        QCOMPARE(m.datos()->etiqueta, u"semana0"_s);
        QVERIFY(!m.cargando());
    }

    void assistantOncePerVisit()
    {
        {
            FinanzasScreenModel m;
            m.usar(fuente(), _reloj);
            QSignalSpy asistente(&m, &FinanzasScreenModel::abrirAsistente);
            m.abrir();
            _reloj.avanzar(1s);
            QCOMPARE(asistente.size(), 1);
            QVERIFY(m.asistenteVisto());
            QCOMPARE(m.mesesHistorico().size(), 2);
            // A reload and a second opening on the same model must not offer the assistant again,
            // although the config still says it has not been set up.
            m.recargar();
            m.abrir();
            _reloj.avanzar(1s);
            QCOMPARE(asistente.size(), 1);
        }
        // A visit lasts as long as the model object: a new one starts afresh and makes the offer
        // once more.
        FinanzasScreenModel otraVisita;
        otraVisita.usar(fuente(), _reloj);
        QSignalSpy asistente(&otraVisita, &FinanzasScreenModel::abrirAsistente);
        otraVisita.abrir();
        _reloj.avanzar(1s);
        QCOMPARE(asistente.size(), 1);

        // With the config marked as set up, even a fresh model stays silent.
        _config->configurado = true;
        FinanzasScreenModel configurado;
        configurado.usar(fuente(), _reloj);
        QSignalSpy nada(&configurado, &FinanzasScreenModel::abrirAsistente);
        configurado.abrir();
        _reloj.avanzar(1s);
        QCOMPARE(nada.size(), 0);
    }

    void yearResetsTheOffset()
    {
        FinanzasScreenModel m;
        m.usar(fuente(), _reloj);
        m.ir(u"mes"_s, -3);
        QVERIFY(m.pasado());
        m.elegirCategoria(u"ocio"_s);
        m.verMas();
        m.ir(u"anio"_s, 0);
        QCOMPARE(m.off(), 0);
        QVERIFY(!m.pasado());
        // A move to another period drops the chosen category and brings the row limit back to 60
        // after verMas, since both belonged to the list being left.
        QCOMPARE(m.catSel(), QString());
        QCOMPARE(m.limite(), 60);
        // A positive offset is brought back to 0 before the request goes out, as the logged "dia0"
        // confirms.
        m.ir(u"dia"_s, 3); // never into the future
        QCOMPARE(m.off(), 0);
        _reloj.avanzar(1s);
        QCOMPARE(_pedidos.last(), u"dia0"_s);

        // The arrows step one period of the same kind; after the current one, nothing.
        const auto pedidos = _pedidos.size();
        // At offset 0 there is nothing newer, so not even a request may be sent; the count would
        // grow if the same period were loaded again.
        m.siguiente();
        _reloj.avanzar(1s);
        QCOMPARE(_pedidos.size(), pedidos);
        m.anterior();
        QCOMPARE(m.off(), -1);
        m.siguiente();
        QCOMPARE(m.off(), 0);
        QCOMPARE(m.periodo(), u"dia"_s);
    }

    void summaryAndRows()
    {
        FinanzasScreenModel m;
        m.usar(fuente(), _reloj);
        QAbstractItemModelTester probarMovs(m.movimientos());
        QAbstractItemModelTester probarCats(m.categorias());
        m.abrir();
        _reloj.avanzar(1s);
        const FinResumenVista r = m.resumen();
        QCOMPARE(r.gastado, u"$124.000"_s);
        // Income less spending: 5000 - 124000. The comparison below sets 124000 against the 100000
        // spent by the same point last month, hence 24%.
        QCOMPARE(r.balance, u"-$119.000"_s);
        QCOMPARE(r.comparacion, u"24% más que el mes pasado a esta altura ($100.000)"_s);
        QVERIFY(r.conPresupuesto);
        // The current month has a place for a budget, but none has been set in this data.
        QVERIFY(!r.hayPresupuesto);
        QCOMPARE(m.grafica().titulo, u"Por día"_s);
        QCOMPARE(m.cats().titulo, u"En qué se va"_s);
        QCOMPARE(m.categorias()->cuantos(), 2);

        // One-day mode: today's two movements under "Hoy", then the link to the rest.
        QCOMPARE(m.movimientos()->cuantos(), 3);
        QCOMPARE(m.movimientos()->valor(0, Qt::UserRole + 2).toString(), u"Hoy"_s);
        // The rows are the day's header and its two movements. The header carries the day's net,
        // -20000 - 24000.
        QCOMPARE(m.movimientos()->valor(0, Qt::UserRole + 3).toString(), u"-$44.000"_s);
        QCOMPARE(m.movs().subtitulo, u"4 movimientos · neto -$119.000"_s);
        QCOMPARE(m.movs().enlaceMas, u"Ver todos los movimientos (2 más)"_s);

        // A category narrows the list to it, across days; choosing it again widens it.
        m.elegirCategoria(u"comida"_s);
        QCOMPARE(m.filtroMov(), u"gasto"_s);
        QCOMPARE(m.movimientos()->cuantos(), 4); // Hoy, a, Ayer, c
        QCOMPARE(m.movimientos()->valor(2, Qt::UserRole + 2).toString(), u"Ayer"_s);
        m.elegirCategoria(u"comida"_s);
        QCOMPARE(m.catSel(), QString());

        m.elegirPunto(1);
        // The index counts from 0, while the title uses the label of that point, "2".
        QCOMPARE(m.grafica().punto, u"Día 2"_s);
        QCOMPARE(m.columnas()->valor(0, Qt::UserRole + 7).toDouble(), 0.8);
        // Choosing the same point again clears the choice, as it does for a category.
        m.elegirPunto(1);
        QVERIFY(!m.grafica().conPunto);
    }

    void budgetAndSettingsFailures()
    {
        FinanzasScreenModel m;
        m.usar(fuente(), _reloj);
        QSignalSpy avisos(&m, &FinanzasScreenModel::aviso);
        _presupuestoOk = false;
        // The typed text is turned into a number before the request. A failed save raises one
        // notice and still reloads the period, so the screen shows what is really stored.
        m.guardarPresupuesto(u"1.000.000"_s);
        QCOMPARE(_pedidos.first(), u"presupuesto1000000"_s);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().first().toString(), u"No se pudo guardar."_s);
        QCOMPARE(_pedidos.last(), u"mes0"_s); // reloaded without history
        m.guardarPresupuesto(QString());
        // An empty field sends 0, which removes the budget. Finding it at index 2 also proves that
        // the first call led to a single reload and nothing else.
        QCOMPARE(_pedidos.at(2), u"presupuesto0"_s);

        _config.reset();
        QSignalSpy admin(&m, &FinanzasScreenModel::abrirAdmin);
        m.administrar();
        // The config reply takes 10 ms on the fake clock; before this advance neither outcome
        // could be seen. A failed load must raise the notice and must not open the settings with
        // empty values.
        _reloj.avanzar(1s);
        QCOMPARE(admin.size(), 0);
        QCOMPARE(avisos.last().first().toString(), u"No se pudo cargar."_s);
    }
};

QTEST_GUILESS_MAIN(TestFinanzasScreenModel)
#include "test_finanzas_screen_model.moc"
