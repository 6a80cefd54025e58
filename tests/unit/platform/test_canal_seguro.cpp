#include "platform/canal_seguro.h"

#include "canal_falso.h"

#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Resumes the awaiting coroutine from the event loop: an answer that comes later.
struct Luego
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// A native side that fails in every way the wrapper must absorb; the method's name says
// how.
class CanalDeFallos final : public WorkspaceChannel
{
public:
    QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap) override
    {
        // Not a coroutine here: this one throws before there is any task.
        if (metodo == u"lanzaAlLlamar")
            throw std::runtime_error("al llamar");
        return contestar(std::move(metodo));
    }

private:
    static QCoro::Task<std::optional<QVariant>> contestar(QString metodo)
    {
        co_await Luego{};
        if (metodo == u"lanzaAlContestar")
            throw std::runtime_error("al contestar");
        if (metodo == u"lanzaOtraCosa")
            throw 42;
        if (metodo == u"noImplementado")
            co_return std::nullopt;
        if (metodo == u"nulo")
            co_return QVariant();
        if (metodo == u"texto")
            co_return QVariant(u"ok"_s);
        if (metodo == u"falso")
            co_return QVariant(false);
        co_return QVariant(true);
    }
};

} // namespace

// The module's one door to the native channel: whatever the native side does, the
// caller gets a value or an absent answer, never an exception; and a slow native side
// never stops the GUI thread.
class TestCanalSeguro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void respuestaAusente_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QVariant>("esperado"); // invalid: absent
        QTest::addColumn<QString>("anotado"); // the debug line, if any

        QTest::newRow("respuesta") << u"verdadero"_s << QVariant(true) << QString();
        QTest::newRow("respuesta negativa") << u"falso"_s << QVariant(false) << QString();
        QTest::newRow("texto") << u"texto"_s << QVariant(u"ok"_s) << QString();
        QTest::newRow("no implementado") << u"noImplementado"_s << QVariant() << QString();
        QTest::newRow("respuesta sin valor") << u"nulo"_s << QVariant() << QString();
        QTest::newRow("excepción al llamar") << u"lanzaAlLlamar"_s << QVariant() << u"al llamar"_s;
        QTest::newRow("excepción al contestar") << u"lanzaAlContestar"_s << QVariant() << u"al contestar"_s;
        QTest::newRow("excepción de otro tipo") << u"lanzaOtraCosa"_s << QVariant() << u"excepción desconocida"_s;
    }

    void respuestaAusente()
    {
        QFETCH(QString, metodo);
        QFETCH(QVariant, esperado);
        QFETCH(QString, anotado);
        CanalDeFallos fallos;
        const CanalSeguro canal(fallos);
        if (!anotado.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(u"WS canal "_s + metodo + u": "_s + anotado));
        const std::optional<QVariant> r = QCoro::waitFor(canal.invocar(metodo));
        QCOMPARE(r.has_value(), esperado.isValid());
        if (r)
            QCOMPARE(*r, esperado);
    }

    // While the native side takes its time, the GUI thread goes on with its timers and
    // events; the answer arrives afterwards.
    void unaLlamadaLentaNoDetieneNada()
    {
        CanalFalso falso;
        falso.responder(u"audioEstado"_s, QVariant(QVariantMap{{u"sonando"_s, true}}));
        falso.retener(u"audioEstado"_s);
        const CanalSeguro canal(falso);
        std::optional<std::optional<QVariant>> respuesta;
        auto tarea =
            canal.invocar(u"audioEstado"_s).then([&respuesta](std::optional<QVariant> r) { respuesta = std::move(r); });
        QCOMPARE(falso.retenidas(), 1);
        int tics = 0;
        QTimer reloj;
        connect(&reloj, &QTimer::timeout, this, [&tics] { ++tics; });
        reloj.start(0);
        bool evento = false;
        QMetaObject::invokeMethod(
            this, [&evento] { evento = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(tics >= 3 && evento);
        QVERIFY(!respuesta);
        falso.soltar();
        QVERIFY(respuesta.has_value());
        QCOMPARE(respuesta->value_or(QVariant()).toMap().value(u"sonando"_s), QVariant(true));
    }

    // A caller that went away meanwhile is not harmed by the late answer; neither is a
    // wrapper that went away.
    void respuestaTardiaSinQuienEspere()
    {
        CanalFalso falso;
        falso.responder(u"reveal"_s, QVariant(true));
        falso.retener(u"reveal"_s);
        {
            const CanalSeguro canal(falso);
            [[maybe_unused]] auto suelta = canal.invocar(u"reveal"_s);
        }
        QCOMPARE(falso.retenidas(), 1);
        falso.soltar();
        QCOMPARE(falso.retenidas(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCanalSeguro)
#include "test_canal_seguro.moc"
