/*
 * Exercises the finance service against a real local service that holds demo data. Both tests
 * write through FinanzasService and then fetch again, so what they compare has made the full round
 * trip. Amounts in the data are not known in advance: the entry test takes the totals first and
 * checks differences against them. The service, the controller and the account are shared by the
 * whole class, so changes to the settings stay for whatever runs later.
 */
#include "finance/finanzas_service.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "robot/moxel_controller.h"

#include "ana_vinculada.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The finance service's operations against the real service with Ana's demo months:
// what it writes is what it reads back, and the summary it holds follows every change.
class TestFinanzasE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnaVinculada> _ana;
    std::unique_ptr<MoxelController> _robot;
    std::unique_ptr<FinanzasService> _c;

    // Last month's period: a fixed day in it stays in it whatever today is.
    FinPeriodo mesPasado()
    {
        // The offset counts months back from the current one: 0 is this month and -1 the last.
        const auto p = QCoro::waitFor(_c->fetchFinPeriodo(u"mes"_s, -1));
        // On failure QVERIFY leaves with a bare return, which a function that returns a value
        // can't have, so it sits in a lambda. The failure is recorded and the caller goes on with
        // an empty period.
        [&] { QVERIFY(p); }();
        return p.value_or(FinPeriodo{});
    }
    // Returns a copy of the first entry that matches, or nothing.
    static std::optional<Movimiento> buscar(const FinPeriodo &p, const std::function<bool(const Movimiento &)> &es)
    {
        for (const Movimiento &m : p.movs)
            if (es(m))
                return m;
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _ana = std::make_unique<AnaVinculada>();
        QVERIFY(_ana->listo());
        _robot = std::make_unique<MoxelController>(nullptr, &_ana->prefs);
        _c = std::make_unique<FinanzasService>(_robot.get());
    }
    void cleanupTestCase()
    {
        // Taken down in reverse order of creation: the finance service uses the controller, which
        // uses the account's settings.
        _c.reset();
        _robot.reset();
        _ana.reset();
    }

    void anotaCorrigeYBorraUnMovimiento()
    {
        const FinPeriodo antes = mesPasado();
        QVERIFY(antes.totales.n > 0);
        // Only the year and month are taken from this date. From 31 March it is the last day of
        // February, but day 10 exists in every month, and the 2 days added later still stay inside
        // it.
        const QDate primero = QDate::currentDate().addMonths(-1);
        const QDateTime cuando(QDate(primero.year(), primero.month(), 10), QTime(13, 30));
        QSignalSpy resumen(_c.get(), &FinanzasService::resumenChanged);

        QVERIFY(QCoro::waitFor(_c->addMovimiento(u"transporte"_s, u"Taxi al aeropuerto"_s, cuando, 23456, u"gasto"_s)));
        QVERIFY(!resumen.isEmpty()); // read before the answer
        FinPeriodo p = mesPasado();
        // Adding answers only yes or no, so the new entry is found by its description; this is
        // also where its id becomes known.
        auto m = buscar(p, [](const Movimiento &x) { return x.descripcion == u"Taxi al aeropuerto"_s; });
        QVERIFY(m);
        QVERIFY(!m->id.isEmpty());
        QCOMPARE(m->monto, 23456);
        QCOMPARE(m->categoria, u"transporte"_s);
        QCOMPARE(m->ts, cuando.toSecsSinceEpoch());
        QCOMPARE(m->fuente, u"app"_s);
        QCOMPARE(p.totales.gastos, antes.totales.gastos + 23456);
        QCOMPARE(p.totales.n, antes.totales.n + 1);

        // Corrected into an income of another day of the same month.
        Movimiento cambiado = *m;
        // The copy keeps its id, which is how the service knows which entry to change.
        cambiado.tipo = u"ingreso"_s;
        cambiado.categoria = u"ventas"_s;
        cambiado.monto = 50000;
        cambiado.descripcion = u"Me devolvieron el taxi"_s;
        cambiado.ts = cuando.addDays(2).toSecsSinceEpoch();
        QVERIFY(QCoro::waitFor(_c->editMovimiento(cambiado)));
        p = mesPasado();
        m = buscar(p, [&](const Movimiento &x) { return x.id == cambiado.id; });
        QVERIFY(m);
        QCOMPARE(m->tipo, u"ingreso"_s);
        QCOMPARE(m->categoria, u"ventas"_s);
        QCOMPARE(m->monto, 50000);
        QCOMPARE(m->descripcion, cambiado.descripcion);
        QCOMPARE(m->ts, cambiado.ts);
        // Turning the expense into an income takes its 23456 out of the expenses, which are back
        // at their starting value, and adds the new 50000 to the income.
        QCOMPARE(p.totales.gastos, antes.totales.gastos);
        QCOMPARE(p.totales.ingresos, antes.totales.ingresos + 50000);

        QVERIFY(QCoro::waitFor(_c->deleteMovimiento(cambiado.id)));
        p = mesPasado();
        QVERIFY(!buscar(p, [&](const Movimiento &x) { return x.id == cambiado.id; }));
        QCOMPARE(p.totales.gastos, antes.totales.gastos);
        QCOMPARE(p.totales.ingresos, antes.totales.ingresos);
        QCOMPARE(p.totales.n, antes.totales.n);
        // Gone is gone: neither a second delete nor an edit finds it.
        QVERIFY(!QCoro::waitFor(_c->deleteMovimiento(cambiado.id)));
        QVERIFY(!QCoro::waitFor(_c->editMovimiento(cambiado)));
    }

    void ajustesGuardadosSeLeen()
    {
        const auto abierta = QCoro::waitFor(_c->fetchFinConfig());
        // The first test makes sure there is an answer before its content is read.
        QVERIFY(abierta && abierta->configurado);
        QSignalSpy cambio(_c.get(), &FinanzasService::finConfigChanged);

        FinConfig nueva = *abierta;
        nueva.sueldo = 3100000;
        // Zero has to survive as a stored value, not be taken for "not set"; the period read below
        // must show it too.
        nueva.presupuesto = 0;
        nueva.topeDia = 45000;
        // The category and its cap go in together, because a cap is accepted only for a category
        // that exists.
        nueva.catsGasto.append(u"viajes"_s);
        nueva.topesCat.insert(u"viajes"_s, 150000);
        QVERIFY(QCoro::waitFor(_c->saveFinConfig(nueva)));
        // saveFinConfig reads the settings back before it answers.
        QCOMPARE(cambio.size(), 1);
        const FinConfig leida = _c->finConfig();
        QVERIFY(leida.configurado);
        QCOMPARE(leida.sueldo, 3100000);
        QCOMPARE(leida.presupuesto, 0);
        QCOMPARE(leida.topeDia, 45000);
        QCOMPARE(leida.catsGasto, nueva.catsGasto);
        // A field that wasn't touched must come back as it was.
        QCOMPARE(leida.catsIngreso, abierta->catsIngreso);
        QCOMPARE(leida.topesCat, nueva.topesCat);
        const auto periodo = QCoro::waitFor(_c->fetchFinPeriodo(u"mes"_s, 0));
        QVERIFY(periodo);
        QCOMPARE(periodo->presupuesto, 0);

        // A cap on a category nobody has is refused whole: nothing of it is stored.
        FinConfig mala = leida;
        // A change that would be fine by itself travels with the bad cap; afterwards the salary is
        // still 3100000, so nothing was stored in part.
        mala.sueldo = 1;
        mala.topesCat.insert(u"inventada"_s, 5000);
        QVERIFY(!QCoro::waitFor(_c->saveFinConfig(mala)));
        const auto despues = QCoro::waitFor(_c->fetchFinConfig());
        QVERIFY(despues);
        QCOMPARE(despues->sueldo, 3100000);
        QCOMPARE(despues->topesCat, nueva.topesCat);

        // Changes the budget alone, from the 0 saved above to 900000, and the month read next
        // already carries it.
        QVERIFY(QCoro::waitFor(_c->setPresupuesto(900000)));
        QCOMPARE(QCoro::waitFor(_c->fetchFinPeriodo(u"mes"_s, 0))->presupuesto, 900000);
    }
};

QTEST_GUILESS_MAIN(TestFinanzasE2e)
#include "test_finanzas_e2e.moc"
