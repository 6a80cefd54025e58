/*
 * Puts lambdas in the place of the native core and checks what crosses CanalNucleo in each
 * direction: arguments, answers, unknown methods and exceptions, and the thread on which each call
 * runs. Most tests go through the invocar() helper, which waits for the answer. The slow-call test
 * starts the call itself and holds the core at a Compuerta, so that it can watch the event loop
 * while the call is still pending.
 */
#include "canal_nucleo.h"

#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Waits in a nested event loop, so an answer that must be delivered to this thread can still
// arrive. An empty optional means the core did not answer, which differs from an answer that holds
// an invalid QVariant.
std::optional<QVariant> invocar(CanalNucleo &canal, const QString &metodo, const QVariantMap &args = {})
{
    return QCoro::waitFor(canal.invocar(metodo, args));
}

// A gate a core's call waits at, on its own thread, until the test opens it.
class Compuerta
{
public:
    void esperar()
    {
        // The arrival is recorded under the lock before waiting. Because the wait checks _abierta,
        // an abrir() that comes first is not lost and a spurious wake-up does not let the call
        // through.
        std::unique_lock l(_m);
        _llegada = true;
        _cambio.notify_all();
        _cambio.wait(l, [this] { return _abierta; });
    }
    bool llego()
    {
        std::lock_guard l(_m);
        return _llegada;
    }
    void abrir()
    {
        // The gate stays open once opened, so later calls pass straight through.
        std::lock_guard l(_m);
        _abierta = true;
        _cambio.notify_all();
    }

private:
    std::mutex _m;
    std::condition_variable _cambio;
    bool _llegada = false, _abierta = false;
};

} // namespace

// The thin layer between the module and the Qt-free Windows core: what the module sends
// must reach the core's argument reader with the same meaning, and every answer must come
// back as the QVariant the module reads. The core's calls run off the GUI thread, except
// the file dialog's.
class TestCanalNucleo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void argumentosLleganAlNucleo_data()
    {
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("multiple");

        // Covers accents, an apostrophe and backslashes, which must survive the trip through a
        // std::string; the check reads it back as UTF-8.
        QTest::newRow("texto no ASCII") << QVariantMap{{u"path"_s, u"C:\\Users\\Añá\\Música\\l'été.mp3"_s}}
                                        << u"C:\\Users\\Añá\\Música\\l'été.mp3"_s << qint64(0) << true;
        QTest::newRow("entero y booleano")
            << QVariantMap{{u"key"_s, 175}, {u"multiple"_s, false}} << QString() << qint64(175) << false;
        // 2^40 does not fit in 32 bits, so it would be cut if the value passed through an int on
        // the way.
        QTest::newRow("entero largo") << QVariantMap{{u"key"_s, qint64(1) << 40}} << QString() << (qint64(1) << 40)
                                      << true;
        // Wrong types read as missing, so the core's defaults apply.
        QTest::newRow("tipos equivocados")
            << QVariantMap{{u"path"_s, 12}, {u"key"_s, u"175"_s}, {u"multiple"_s, u"no"_s}} << QString() << qint64(0)
            << true;
        QTest::newRow("valor nulo") << QVariantMap{{u"path"_s, QVariant()}} << QString() << qint64(0) << true;
        // A date is another type the core's reader does not take as a path, so it counts as
        // missing too.
        QTest::newRow("fecha") << QVariantMap{{u"path"_s, QDateTime::currentDateTime()}} << QString() << qint64(0)
                               << true;
    }

    void argumentosLleganAlNucleo()
    {
        QFETCH(QVariantMap, args);
        QFETCH(QString, path);
        QFETCH(qint64, key);
        QFETCH(bool, multiple);
        // The lambda fills these on the channel's thread. They are read only after invocar() has
        // returned, when that call is over.
        std::string metodo;
        canal::Argumentos leidos;
        CanalNucleo canal([&](const std::string &m, const canal::Args &a) -> std::optional<canal::Valor> {
            metodo = m;
            leidos = canal::leerArgumentos(a);
            return true;
        });
        QCOMPARE(invocar(canal, u"openPath"_s, args), QVariant(true));
        QCOMPARE(metodo, std::string("openPath"));
        QCOMPARE(QString::fromStdString(leidos.path), path);
        QCOMPARE(qint64(leidos.key), key);
        QCOMPARE(leidos.multiple, multiple);
    }

    void respuestasVuelvenComoVariant()
    {
        // Captured by reference, so the test changes what the core answers without building
        // another channel.
        canal::Valor respuesta;
        CanalNucleo canal(
            [&](const std::string &, const canal::Args &) -> std::optional<canal::Valor> { return respuesta; });

        respuesta = canal::Mapa{{"sonando", true},
                                {"tipo", "video"},
                                {"navegador", canal::Lista{"Música", std::int64_t(3)}},
                                {"pico", 0.25},
                                {"grande", std::int64_t(1) << 40},
                                {"nada", canal::Valor{}}};
        const QVariant v = *invocar(canal, u"audioEstado"_s);
        QCOMPARE(v.typeId(), QMetaType::QVariantMap);
        const QVariantMap m = v.toMap();
        QCOMPARE(m.value(u"sonando"_s), QVariant(true));
        QCOMPARE(m.value(u"tipo"_s), QVariant(u"video"_s));
        QCOMPARE(m.value(u"navegador"_s).toList(), (QVariantList{u"Música"_s, 3}));
        // An integer that fits comes back as int even though the core holds it in 64 bits; 2^40
        // does not fit and comes back as LongLong.
        QCOMPARE(m.value(u"navegador"_s).toList().at(1).typeId(), QMetaType::Int);
        QCOMPARE(m.value(u"pico"_s).toDouble(), 0.25);
        QCOMPARE(m.value(u"grande"_s).typeId(), QMetaType::LongLong);
        QCOMPARE(m.value(u"grande"_s).toLongLong(), qint64(1) << 40);
        // An empty value inside a map keeps its key, with an invalid QVariant, so the module can
        // tell it from a key that was never sent.
        QVERIFY(m.contains(u"nada"_s) && !m.value(u"nada"_s).isValid());

        // An empty list must come back as a list with no elements and not as a missing answer.
        respuesta = canal::Lista{};
        QCOMPARE(invocar(canal, u"pickFiles"_s)->toList(), QVariantList());
    }

    void metodoDesconocidoNoContesta()
    {
        CanalNucleo canal(
            [](const std::string &, const canal::Args &) -> std::optional<canal::Valor> { return std::nullopt; });
        QVERIFY(!invocar(canal, u"noExiste"_s).has_value());
    }

    // Every method but the file dialog runs on the channel's own thread, one at a time.
    void hiloDeCadaMetodo()
    {
        // The lambda appends from two different threads, the channel's and this one, so the list
        // needs a lock.
        std::mutex m;
        QList<std::pair<std::string, std::thread::id>> hilos;
        CanalNucleo canal([&](const std::string &metodo, const canal::Args &) -> std::optional<canal::Valor> {
            std::lock_guard l(m);
            hilos.append({metodo, std::this_thread::get_id()});
            return true;
        });
        // The file dialog's method goes third on purpose: the call after it shows that work
        // returns to the same channel thread used before.
        for (const QString &metodo : {u"audioEstado"_s, u"setFolderIcon"_s, u"pickFiles"_s, u"trash"_s})
            QCOMPARE(invocar(canal, metodo), QVariant(true));
        QCOMPARE(hilos.size(), 4);
        const auto gui = std::this_thread::get_id();
        QVERIFY(hilos[0].second != gui);
        QCOMPARE(hilos[1].second, hilos[0].second);
        QCOMPARE(hilos[2].first, std::string("pickFiles"));
        QCOMPARE(hilos[2].second, gui);
        QCOMPARE(hilos[3].second, hilos[0].second);
    }

    // While the core takes its time, the GUI thread goes on with its timers; the answer
    // arrives afterwards, in the GUI thread.
    void unaLlamadaLentaNoDetieneLaVentana()
    {
        // Declared before the channel so that it is destroyed after it, since the core's call
        // waits on it from the other thread.
        Compuerta compuerta;
        CanalNucleo canal([&](const std::string &, const canal::Args &) -> std::optional<canal::Valor> {
            compuerta.esperar();
            return canal::Mapa{{"sonando", true}};
        });
        // The outer optional tells whether the continuation has run, the inner one whether the
        // core answered.
        std::optional<std::optional<QVariant>> respuesta;
        std::thread::id hiloDeLaRespuesta;
        auto tarea = canal.invocar(u"audioEstado"_s, {}).then([&](std::optional<QVariant> r) {
            respuesta = std::move(r);
            hiloDeLaRespuesta = std::this_thread::get_id();
        });
        QVERIFY(!respuesta);
        // Makes sure the core is already held at the gate, so the ticks below are counted during
        // the call and not before it.
        QTRY_VERIFY(compuerta.llego());
        int tics = 0;
        QTimer reloj;
        connect(&reloj, &QTimer::timeout, this, [&tics] { ++tics; });
        // A zero interval fires on each pass of the event loop, so three ticks show that the loop
        // keeps turning while the core is blocked.
        reloj.start(0);
        QTRY_VERIFY(tics >= 3);
        QVERIFY(!respuesta);
        compuerta.abrir();
        QTRY_VERIFY(respuesta.has_value());
        QCOMPARE(respuesta->value_or(QVariant()).toMap().value(u"sonando"_s), QVariant(true));
        QCOMPARE(hiloDeLaRespuesta, std::this_thread::get_id());
    }

    // An exception of the core reaches whoever awaits, where the module's wrapper makes it
    // an absent answer.
    void excepcionDelNucleo()
    {
        // Thrown on the channel's thread, the exception has to be carried over and thrown again at
        // the co_await.
        CanalNucleo canal([](const std::string &, const canal::Args &) -> std::optional<canal::Valor> {
            throw std::runtime_error("núcleo roto");
        });
        // The channel is passed as a parameter and not captured: a coroutine's captures live in
        // the lambda object, its parameters in the coroutine's own frame.
        const auto error = [](CanalNucleo &c) -> QCoro::Task<QString> {
            try {
                co_await c.invocar(u"audioEstado"_s, {});
            } catch (const std::exception &e) {
                co_return QString::fromUtf8(e.what());
            }
            // Reached only if nothing was thrown; the empty text then makes the comparison fail.
            co_return QString();
        };
        QCOMPARE(QCoro::waitFor(error(canal)), u"núcleo roto"_s);
    }

    void idaYVuelta()
    {
        // Nests a boolean, an integer, a real number, text and a map in one list, so the
        // conversion has to recurse and keep each type.
        const QVariantMap original{{u"a"_s, QVariantList{true, 1, 2.5, u"ñ"_s, QVariantMap{{u"b"_s, u"c"_s}}}}};
        QCOMPARE(CanalNucleo::aVariant(CanalNucleo::aValor(original)), QVariant(original));
        // A string list does not keep its own type: it comes back as a general list of variants
        // with the same texts.
        QCOMPARE(CanalNucleo::aVariant(CanalNucleo::aValor(QStringList{u"x"_s, u"y"_s})),
                 QVariant(QVariantList{u"x"_s, u"y"_s}));
    }
};

QTEST_GUILESS_MAIN(TestCanalNucleo)
#include "test_canal_nucleo.moc"
