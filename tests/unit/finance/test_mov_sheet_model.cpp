/*
 * Exercises the model behind the sheet that adds, edits and deletes a movement, with no server and
 * no real clock. preparar() gives the model a coroutine that records what it is asked to send,
 * pauses 200 ms on the fake clock and then answers with _ok. A test opens the sheet, changes
 * fields, saves or deletes, and moves the clock forward to let the answer arrive. Between those
 * two steps the sheet is busy, which is the state several checks look at.
 */
#include "finance/mov_sheet_model.h"

#include "reloj_falso.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
// A fixed zone, so that "yesterday" and the date limits do not depend on the machine that runs the
// tests.
const QTimeZone kZona("America/Bogota");
} // namespace

// The movement sheet's rules: defaults, type switch, dates, and a save that fails without
// losing what was typed.
class TestMovSheetModel : public QObject
{
    Q_OBJECT

    RelojFalso _reloj{QDateTime(QDate(2026, 12, 15), QTime(18, 30), kZona)};
    // The movement sent and whether it was a deletion, in the order of the calls.
    QList<std::pair<Movimiento, bool>> _enviados;
    // The answer of the fake service. It is read after the pause, so the value that counts is the
    // one at the moment the clock advances.
    bool _ok = true;

    void preparar(MovSheetModel &s)
    {
        s.usar(
            [this](Movimiento m, bool borrar) -> QCoro::Task<bool> {
                // Recorded before the pause, so an attempt that later fails is in the list too.
                // The parameters are taken by value because they have to survive the suspension
                // below.
                _enviados.append({m, borrar});
                // Holds the change in flight until a test advances the clock by 200 ms.
                co_await Pausa{_reloj, nullptr, 200ms};
                co_return _ok;
            },
            _reloj);
    }
    // Its "voz" source differs from the "app" that a new movement gets, so a test can tell whether
    // an edit preserved it.
    static Movimiento existente(qint64 ts)
    {
        Movimiento m;
        m.id = u"42"_s;
        m.tipo = u"gasto"_s;
        m.monto = 18000;
        m.categoria = u"comida"_s;
        m.descripcion = u"Almuerzo"_s;
        m.ts = ts;
        m.fuente = u"voz"_s;
        return m;
    }

private Q_SLOTS:
    void init()
    {
        _enviados.clear();
        _ok = true;
    }

    void nuevoConDefectos()
    {
        MovSheetModel s;
        preparar(s);
        // Watches the category model during the test and checks that its rows and signals stay
        // consistent.
        QAbstractItemModelTester probar(s.categorias());
        // nullopt opens the sheet for a new movement; "finca" is a category of the user's own.
        s.abrir(std::nullopt, {u"finca"_s}, {});
        QVERIFY(s.nuevo());
        QCOMPARE(s.titulo(), u"Anotar"_s);
        QCOMPARE(s.tipo(), u"gasto"_s);
        QCOMPARE(s.categoria(), u"comida"_s);
        QCOMPARE(s.diaElegido(), 0);
        QCOMPARE(s.otraFecha(), u"Otra fecha"_s);
        QCOMPARE(s.categorias()->cuantos(), 16); // built-in then "finca"
        // Row 15 is the last of 16, so the user's category comes after the 15 built-in ones.
        QCOMPARE(s.categorias()->valor(15, Qt::UserRole + 1).toString(), u"finca"_s);
        // Nothing to save without an amount.
        s.guardar();
        // A zero counts as no amount, so neither of the two saves sends anything.
        s.setMonto(u"0"_s);
        s.guardar();
        QVERIFY(_enviados.isEmpty());

        // Only the digits are kept and then grouped in thousands: "12a3.4" gives 1234, shown as
        // "1.234".
        s.setMonto(u"12a3.4"_s);
        QCOMPARE(s.monto(), u"1.234"_s);
        s.setDescripcion(u"  Taxi al centro  "_s);
        s.elegirCategoria(u"transporte"_s);
        s.elegirAyer();
        QCOMPARE(s.diaElegido(), 1);
        // The coroutine stops at its pause, so the sheet is busy and stays open until the clock
        // moves; it closes once the answer is true.
        s.guardar();
        QVERIFY(s.ocupado());
        _reloj.avanzar(200ms);
        QVERIFY(!s.abierto());
        const Movimiento m = _enviados.first().first;
        // An empty id marks the movement as new.
        QCOMPARE(m.id, QString());
        QCOMPARE(m.monto, 1234);
        QCOMPARE(m.descripcion, u"Taxi al centro"_s);
        QCOMPARE(m.fuente, u"app"_s);
        // Choosing yesterday changes the day only: 15 December at 18:30 becomes 14 December at
        // 18:30.
        QCOMPARE(m.ts, QDateTime(QDate(2026, 12, 14), QTime(18, 30), kZona).toSecsSinceEpoch());
    }

    void cambioDeTipo_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("trasCambio");
        // "comida" is not an income category, so the switch falls back to "sueldo". The other two
        // rows exist on both sides and are kept.
        QTest::newRow("comida becomes sueldo") << u"comida"_s << u"sueldo"_s;
        QTest::newRow("regalos is on both sides") << u"regalos"_s << u"regalos"_s;
        QTest::newRow("otros too") << u"otros"_s << u"otros"_s;
    }
    void cambioDeTipo()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, trasCambio);
        MovSheetModel s;
        preparar(s);
        Movimiento m = existente(_reloj.ahora().toSecsSinceEpoch());
        m.categoria = categoria;
        s.abrir(m, {}, {});
        QCOMPARE(s.titulo(), u"Editar movimiento"_s);
        QCOMPARE(s.monto(), u"18.000"_s);
        s.elegirTipo(u"ingreso"_s);
        QCOMPARE(s.categoria(), trasCambio);
        // The texts follow the type chosen in the sheet, not the "gasto" the movement was opened
        // with.
        QCOMPARE(s.tituloBorrar(), u"Borrar ingreso"_s);
        QCOMPARE(s.pistaDescripcion(), u"De qué (opcional)"_s);
    }

    void fallaSinPerderNada()
    {
        MovSheetModel s;
        preparar(s);
        QSignalSpy cambios(&s, &MovSheetModel::movimientoCambiado);
        s.abrir(existente(_reloj.ahora().toSecsSinceEpoch()), {}, {});
        s.setMonto(u"25000"_s);
        // Set before saving, although it is read only when the pause ends.
        _ok = false;
        s.guardar();
        QVERIFY(s.ocupado());
        s.cerrar(); // not while the change travels
        QVERIFY(s.abierto());
        _reloj.avanzar(200ms);
        QVERIFY(s.abierto());
        QVERIFY(!s.ocupado());
        QCOMPARE(s.error(), u"No se pudo guardar."_s);
        QCOMPARE(s.monto(), u"25.000"_s);
        // Nothing changed: the screen must not reload as if it had.
        QCOMPARE(cambios.size(), 0);
        // The movement keeps its id and its "voz".
        QCOMPARE(_enviados.first().first.id, u"42"_s);
        QCOMPARE(_enviados.first().first.fuente, u"voz"_s);

        // After the failure the same open sheet accepts another operation, with no need to open it
        // again.
        _ok = true;
        s.borrar();
        _reloj.avanzar(200ms);
        QVERIFY(_enviados.last().second);
        QVERIFY(!s.abierto());
        // The one signal belongs to the deletion, since the failed save emitted none.
        QCOMPARE(cambios.size(), 1);
    }

    void fechas()
    {
        MovSheetModel s;
        preparar(s);
        // Older than the picker's range, which begins on 1 January 2020, so the picker starts
        // there while the text keeps the real date. The year is written because it is not the
        // current one.
        s.abrir(existente(QDateTime(QDate(2019, 6, 1), QTime(8, 0), kZona).toSecsSinceEpoch()), {}, {});
        QCOMPARE(s.pickerInicio(), QDate(2020, 1, 1));
        QCOMPARE(s.otraFecha(), u"Sábado 1 de junio de 2019"_s);
        s.elegirDia(QDate(2030, 1, 1)); // never after today
        QCOMPARE(s.fecha().date(), QDate(2026, 12, 15));
        // Limiting the day to today leaves the time of the movement as it was.
        QCOMPARE(s.fecha().time(), QTime(8, 0));
        s.elegirDia(QDate(2026, 12, 3));
        // A date in the current year is written without the year.
        QCOMPARE(s.otraFecha(), u"Jueves 3 de diciembre"_s);
        QCOMPARE(s.pickerInicio(), QDate(2026, 12, 3));
        // A movement dated tomorrow opens the picker on today, its upper limit.
        s.abrir(existente(QDateTime(QDate(2026, 12, 16), QTime(8, 0), kZona).toSecsSinceEpoch()), {}, {});
        QCOMPARE(s.pickerInicio(), QDate(2026, 12, 15));
    }
};

QTEST_GUILESS_MAIN(TestMovSheetModel)
#include "test_mov_sheet_model.moc"
