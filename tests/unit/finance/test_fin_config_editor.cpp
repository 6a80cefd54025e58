/*
 * Drives FinConfigEditor as its pages would, with a fake save function that records each FinConfig
 * it receives and answers with _ok. Opening fills the draft from a config; the setters and step
 * calls change it; guardar, or seguir on the last step, hands the result to the fake. A successful
 * save closes the editor, while a failed one raises aviso and leaves the draft as it was.
 */
#include "finance/fin_config_editor.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The assistant and settings page over one draft: skipping, steps, notes, and a failed
// save that keeps everything.
class TestFinConfigEditor : public QObject
{
    Q_OBJECT

    QList<FinConfig> _guardadas;
    // The fake save's answer. Set it before the call that saves, because the fake replies without
    // waiting.
    bool _ok = true;

    // The lambda is a coroutine that never suspends, so the save is over by the time guardar or
    // seguir returns and the tests need no event loop. The config is recorded before the answer is
    // given, so refused saves also appear in _guardadas.
    void preparar(FinConfigEditor &e)
    {
        e.usar([this](FinConfig c) -> QCoro::Task<bool> {
            _guardadas.append(c);
            co_return _ok;
        });
    }

private Q_SLOTS:
    // Qt Test uses one object for the whole run and calls this before each slot, so a _ok left
    // false by one test cannot reach the next.
    void init()
    {
        _guardadas.clear();
        _ok = true;
    }

    void omitirGuardaLoAbierto()
    {
        FinConfig abierta;
        abierta.sueldo = 1500000;
        abierta.topesCat = {{u"ocio"_s, 90000}};
        FinConfigEditor e;
        preparar(e);
        QSignalSpy guardado(&e, &FinConfigEditor::guardado);
        // The second argument selects the assistant; with false the same draft opens as the
        // settings page.
        e.abrir(abierta, true);
        QCOMPARE(e.pregunta(), u"¿Recibes sueldo?"_s);
        // Saves from the very first question, without an answer given. The salary and the "ocio"
        // limit must come through intact, with configurado as the only difference.
        e.guardar();
        QCOMPARE(guardado.size(), 1);
        QVERIFY(!e.abierto());
        FinConfig esperada = abierta;
        esperada.configurado = true;
        QCOMPARE(_guardadas.first(), esperada);
    }

    void pasosYNotas()
    {
        FinConfig abierta;
        abierta.topeDia = 50000;
        abierta.gastadoMes = 800000;
        abierta.gastadoHoy = 12000;
        abierta.gastadoCat = {{u"comida"_s, 300000}};
        FinConfigEditor e;
        preparar(e);
        // Watches the limits model through every change below and fails the test if the model
        // breaks the rules for item models, for example in how it announces inserted rows.
        QAbstractItemModelTester probar(e.topes());
        e.abrir(abierta, false);
        QCOMPARE(e.notaTope(), u"Este mes llevas $800.000. Te aviso desde el 80 %."_s);
        QCOMPARE(e.notaTopeDia(), u"Hoy llevas $12.000. Moxel te dice cuánto te queda y para qué te alcanza."_s);
        // Row 0 is "comida", the first category with a limit, and it shows what has been spent in
        // it even though no limit is set.
        QCOMPARE(e.topes()->valor(0, Qt::UserRole + 5).toString(), u"Van $300.000"_s);
        e.abrir(abierta, true); // the assistant shows the first forms only
        QCOMPARE(e.notaTope(), u"Es lo máximo que quieres gastar al mes. Te aviso desde el 80 %."_s);
        // Two steps forward lead from step 0 to step 2, the question about own categories. The
        // atras call further down then has to land on 1.
        e.seguir();
        e.seguir();
        QCOMPARE(e.pregunta(), u"¿Te falta alguna categoría?"_s);
        QVERIFY(e.sinPropias());
        e.agregar(u"  Viajes   LARGOS "_s);
        QCOMPARE(e.propiasGasto()->valor(0, Qt::UserRole + 2).toString(), u"Viajes largos"_s);
        e.atras();
        QCOMPARE(e.paso(), 1);
        // The setter applies the money field's filter, so the letter is dropped and 1000000 is
        // grouped before anyone reads it back.
        e.setPresupuesto(u"1a000000"_s);
        QCOMPARE(e.presupuesto(), u"1.000.000"_s);
        e.setTieneSueldo(true);
        e.setSueldo(u"2000000"_s);
        // Switching the salary off after typing an amount must make the saved salary 0, checked at
        // the end.
        e.setTieneSueldo(false);
        _ok = false;
        // From step 1 these two calls reach step 3, the last one. The spy is created only then, so
        // it counts nothing but the failed save.
        e.seguir();
        e.seguir();
        QSignalSpy avisos(&e, &FinConfigEditor::aviso);
        e.seguir(); // "Listo" on the last step saves
        QCOMPARE(avisos.size(), 1);
        QVERIFY(e.abierto());
        QCOMPARE(e.presupuesto(), u"1.000.000"_s);
        QCOMPARE(_guardadas.last().sueldo, 0);
        QCOMPARE(_guardadas.last().presupuesto, 1000000);
        QCOMPARE(_guardadas.last().catsGasto, QStringList{u"viajes largos"_s});
    }
};

QTEST_GUILESS_MAIN(TestFinConfigEditor)
#include "test_fin_config_editor.moc"
