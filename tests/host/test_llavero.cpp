/*
 * Checks that the key protecting the link's data survives from one process to the next, with a
 * keyring on a private bus that is present, absent or started late. The executable plays two
 * parts: called with --sonda it performs one step and prints the result, otherwise it runs the
 * tests, which start it again through correr. The steps share only the bus, the keyring and the
 * files of the test environment. The order therefore matters: environment and bus first, then the
 * keyring, then a first cycle whose output is the input of the second.
 */
#include "platform/llave_vinculo.h"

#include "bus_privado.h"
#include "entorno_prueba.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each step runs in a process of its own, as each start of the program would: libsecret
// keeps its bus connection and what it learnt about the keyring for the whole process.
int sonda(const QStringList &orden)
{
    QTextStream salida(stdout);
    const std::unique_ptr<AlmacenLlave> llavero = llaveroDelSistema();
    if (orden.value(0) == u"poner") {
        // The key comes as base64 so that arbitrary bytes survive the command line. What guardar
        // answers is printed, and the caller expects that output to be empty.
        salida << QCoro::waitFor(llavero->guardar(QByteArray::fromBase64(orden.value(1).toLatin1())));
        return 0;
    }
    if (orden.value(0) == u"leer") {
        const LecturaLlave leida = QCoro::waitFor(llavero->leer());
        // Prints the state as a number and the key's length, never the key itself: a 32-byte key
        // in state 0 gives "0 32".
        salida << int(leida.estado) << u' ' << leida.llave.size();
        return 0;
    }
    // Any other order runs a full cycle: try to open the text received, then protect "hola" for a
    // later process to open. The first output line is "<nada>" when the text cannot be opened, and
    // the second is "-" when protecting fails.
    const auto proteccion = QCoro::waitFor(proteccionDelSistema(llavero.get()));
    salida << QString::fromUtf8(proteccion->desproteger(orden.value(1)).value_or("<nada>")) << u'\n'
           << proteccion->proteger("hola").value_or(u"-"_s);
    return 0;
}

struct Salida
{
    QStringList lineas;
    QString errores;
};

// gnome-keyring on the test's own bus, its login keyring unlocked with an empty password.
class Llavero
{
public:
    ~Llavero()
    {
        _proceso.terminate();
        _proceso.waitForFinished();
    }
    bool iniciar(BusPrivado &bus)
    {
        const QString programa = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
        if (programa.isEmpty())
            return false;
        _proceso.start(programa, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        // An empty line: with nothing at all on stdin no login keyring is created.
        _proceso.write("\n");
        _proceso.closeWriteChannel();
        QDBusConnection c = bus.conectar(u"mirar-llavero"_s);
        // Waits up to 100 times 100 ms, about ten seconds, for the service name to appear on the
        // bus. The loop ends early if the daemon exits.
        for (int i = 0; i < 100 && _proceso.state() != QProcess::NotRunning; ++i) {
            if (c.interface()->isServiceRegistered(u"org.freedesktop.secrets"_s))
                return true;
            _proceso.waitForFinished(100);
        }
        return false;
    }

private:
    QProcess _proceso;
};

} // namespace

class TestLlavero : public QObject
{
    Q_OBJECT

    static Salida correr(const QStringList &orden)
    {
        // A probe that fails or exceeds 60 seconds gives no lines at all. That differs from the
        // single empty line of a silent success, so a failed "poner" does not pass for a good one.
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), QStringList{u"--sonda"_s} + orden);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {{}, u"la sonda no terminó bien"_s};
        return {QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'), QString::fromUtf8(p.readAllStandardError())};
    }

private Q_SLOTS:
    void llavero_data()
    {
        QTest::addColumn<bool>("llaveroAntes");
        QTest::addColumn<QByteArray>("entradaPrevia");
        QTest::addColumn<bool>("llaveroDespues");
        // Counts the "not available" warnings of the first cycle only; "archivo" says whether the
        // key file exists after the second.
        QTest::addColumn<int>("avisos");
        QTest::addColumn<bool>("archivo");

        QTest::newRow("presente") << true << QByteArray() << true << 0 << false;
        QTest::newRow("ausente") << false << QByteArray() << false << 1 << true;
        // The first cycle has no keyring and the second does. The text protected before must still
        // open, the key must now be in the keyring, and the key file must be gone.
        QTest::newRow("migrada") << false << QByteArray() << true << 1 << false;
        // Five bytes stored beforehand as the key are not usable: the probe says so and a 32-byte
        // key ends up in their place.
        QTest::newRow("entrada no válida") << true << "corta"_ba << true << 0 << false;
    }

    void llavero()
    {
        QFETCH(bool, llaveroAntes);
        QFETCH(QByteArray, entradaPrevia);
        QFETCH(bool, llaveroDespues);
        QFETCH(int, avisos);
        QFETCH(bool, archivo);

        EntornoPrueba entorno;
        BusPrivado bus;
        if (!bus.listo())
            QSKIP("dbus-daemon no está");
        // Set before any child starts, since the daemon and the probes inherit this environment.
        // Removing the desktop variables keeps the session the test runs in from influencing them.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.direccion().toUtf8());
        for (const char *v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
            qunsetenv(v);
        // Declared after the bus, so it is destroyed first and the daemon stops while its bus
        // still exists.
        Llavero llavero;
        if (llaveroAntes && !llavero.iniciar(bus))
            QSKIP("gnome-keyring-daemon no arrancó aquí");
        if (!entradaPrevia.isEmpty())
            QCOMPARE(correr({u"poner"_s, QString::fromLatin1(entradaPrevia.toBase64())}).lineas,
                     QStringList{QString()});

        // Protected with a new key that is dropped at once, so no later process can open it.
        const QString ajeno = *ProteccionConLlave(ProteccionConLlave::llaveNueva(), QString()).proteger("otro");
        const Salida primera = correr({u"ciclo"_s, ajeno});
        QCOMPARE(primera.lineas.value(0), u"<nada>"_s); // a lost key loads nothing
        QCOMPARE(primera.errores.count(u"vinculo: llavero no disponible ("_s), avisos);
        QCOMPARE(primera.errores.contains(u"la llave del llavero no servía"_s), !entradaPrevia.isEmpty());

        if (llaveroDespues && !llaveroAntes && !llavero.iniciar(bus))
            QSKIP("gnome-keyring-daemon no arrancó aquí");
        const Salida segunda = correr({u"ciclo"_s, primera.lineas.value(1)});
        QCOMPARE(segunda.lineas.value(0), u"hola"_s);
        QCOMPARE(segunda.errores.count(u"vinculo: llavero no disponible ("_s), llaveroDespues ? 0 : 1);
        QCOMPARE(QFile::exists(rutaLlaveDelVinculo()), archivo);
        if (llaveroDespues)
            QCOMPARE(correr({u"leer"_s}).lineas.value(0), u"0 32"_s);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Decided before QTest sees the arguments, because it would not know this option. mid(2) drops
    // the program name and the option, leaving only the step and its data.
    if (argc >= 2 && qstrcmp(argv[1], "--sonda") == 0)
        return sonda(app.arguments().mid(2));
    TestLlavero prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_llavero.moc"
