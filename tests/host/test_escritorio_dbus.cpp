/*
 * Checks which D-Bus calls the channel makes and how it turns the replies into its answers. A test
 * offers the fake services it needs on a private bus, calls a method through the channel, and
 * compares the calls noted in _registro with the expected ones, in order. The bus and the channel
 * are made anew in init, so a service that a test does not offer is truly absent. Two tests go
 * straight to the mpris functions, to check how players are listed and how one is chosen.
 */
#include "canal_linux.h"
#include "mpris.h"

#include "bus_privado.h"
#include "entorno_prueba.h"
#include "runner_falso.h"
#include "servicios_falsos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// The channel's methods that speak D-Bus (the player keys, lock and sleep, reveal), on a
// bus of the test's own with fake MPRIS players, a fake logind and a fake file manager.
// The same private bus stands in for the session and the system bus.
class TestEscritorioDbus : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<BusPrivado> _bus;
    // The fakes note one line per call, such as "sonando Next". tomar() hands over the lines and
    // empties the list, so each comparison covers what happened since the previous one.
    Registro _registro;
    RunnerFalso _runner;
    std::unique_ptr<CanalLinux> _canal;

    // The name serves twice: it ends the player's bus name and it opens the lines the player
    // writes to the registry, which shows who received a key.
    void reproductor(const QString &nombre, const QString &estado, const QString &titulo = {})
    {
        QVERIFY(_bus->ofrecer(new ReproductorFalso(nombre, estado, titulo, _registro),
                              u"org.mpris.MediaPlayer2."_s + nombre, u"/org/mpris/MediaPlayer2"_s));
    }

    // Both objects sit under one service name, as in the real logind, where "session/auto" stands
    // for the caller's own session. The flags make the session or the manager refuse its calls.
    void logind(bool niegaSesion, bool niegaManager)
    {
        QVERIFY(
            _bus->ofrecer({{new LogindManagerFalso(_registro, niegaManager), u"/org/freedesktop/login1"_s},
                           {new LogindSesionFalsa(_registro, niegaSesion), u"/org/freedesktop/login1/session/auto"_s}},
                          u"org.freedesktop.login1"_s));
    }

    // An unknown method becomes an invalid QVariant, which equals neither true nor false and so
    // fails the comparison.
    QVariant invocar(const QString &metodo, const QVariantMap &args)
    {
        return QCoro::waitFor(_canal->invocar(metodo, args)).value_or(QVariant());
    }
    QVariant tecla(int vk) { return invocar(u"mediaKey"_s, {{u"key"_s, vk}}); }
    QVariant sistema(const QString &que) { return invocar(u"sistema"_s, {{u"que"_s, que}}); }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _bus = std::make_unique<BusPrivado>();
        if (!_bus->listo())
            QSKIP("dbus-daemon no está instalado");
        // The registry is not rebuilt between tests, so lines left by a failed one are dropped
        // here.
        _registro.tomar();
        _runner.llamadas.clear();
        QDir().mkpath(_entorno->ruta(u"bin"_s));
        QFile gio(_entorno->ruta(u"bin/gio"_s));
        QVERIFY(gio.open(QIODevice::WriteOnly));
        // An empty but executable gio is enough to be found, so a test can show that the channel
        // leaves it alone when the file manager answers.
        gio.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QDBusConnection bus = _bus->conectar(u"canal"_s);
        CanalLinux::Piezas p{
            .runner = &_runner,
            .entorno = {{}, {_entorno->ruta(u"bin"_s)}},
            .sesion = bus,
            .sistema = bus,
            .servidorSonido = (u"unix:"_s + _entorno->ruta(u"no-hay-pulse"_s)).toStdString(),
        };
        _canal = std::make_unique<CanalLinux>(std::move(p));
    }

    void cleanup()
    {
        // The channel lets go of its connection before the bus ends, and the bus ends before its
        // environment is removed.
        _canal.reset();
        _bus.reset();
        _entorno.reset();
    }

    void listaDeReproductores()
    {
        // "uno" is offered first and "dos" is expected first, so the order in which players appear
        // does not decide the list.
        reproductor(u"uno"_s, u"Paused"_s, u"Tema pausado"_s);
        reproductor(u"dos"_s, u"Playing"_s, u"Artista - Tema (Official Video)"_s);
        const auto lista = QCoro::waitFor(mpris::reproductores(_bus->conectar(u"lector"_s)));
        QCOMPARE(lista.size(), size_t(2));
        // The fakes live in this process, so the bus reports the test's own pid for both players.
        const auto pid = std::uint32_t(::getpid());
        QCOMPARE(lista[0],
                 (mpris::Reproductor{u"org.mpris.MediaPlayer2.dos"_s, u"Playing"_s,
                                     u"Artista - Tema (Official Video)"_s, pid}));
        QCOMPARE(lista[1], (mpris::Reproductor{u"org.mpris.MediaPlayer2.uno"_s, u"Paused"_s, u"Tema pausado"_s, pid}));
        QCOMPARE(mpris::activo(lista)->servicio, u"org.mpris.MediaPlayer2.dos"_s);

        // Only what plays lends its title, as a window of the player's process.
        const auto titulos = mpris::titulos(lista, [](std::uint32_t) { return std::string("Firefox-ESR"); });
        QCOMPARE(titulos.size(), size_t(1));
        // The process name "Firefox-ESR" is brought to the common form "firefox.exe"; the paused
        // player's title is left out.
        QCOMPARE(titulos[0].exe, std::string("firefox.exe"));
        QCOMPARE(titulos[0].titulo, std::string("Artista - Tema (Official Video)"));
    }

    // The expected number is an index into the states, or -1 for no player. The first one playing
    // wins, then the first one paused, then simply the first: Paused, Stopped, Playing gives 2,
    // and Stopped, Paused gives 1.
    void activo_data()
    {
        QTest::addColumn<QStringList>("estados");
        QTest::addColumn<int>("esperado");
        QTest::newRow("ninguno") << QStringList() << -1;
        QTest::newRow("el que suena") << QStringList{u"Paused"_s, u"Stopped"_s, u"Playing"_s} << 2;
        QTest::newRow("el primero que suena") << QStringList{u"Playing"_s, u"Playing"_s} << 0;
        QTest::newRow("el pausado") << QStringList{u"Stopped"_s, u"Paused"_s} << 1;
        QTest::newRow("el primero") << QStringList{u"Stopped"_s, u""_s} << 0;
    }

    void activo()
    {
        QFETCH(QStringList, estados);
        QFETCH(int, esperado);
        std::vector<mpris::Reproductor> lista;
        // Uses each player's position as its service name, so the chosen one can be turned back
        // into an index below.
        for (const QString &e : estados)
            lista.push_back({QString::number(lista.size()), e, {}, 0});
        const auto r = mpris::activo(lista);
        QCOMPARE(r ? r->servicio.toInt() : -1, esperado);
    }

    void teclasDelReproductor()
    {
        // The paused player is offered first, so taking the first one that appeared would send the
        // keys to the wrong place.
        reproductor(u"pausado"_s, u"Paused"_s);
        reproductor(u"sonando"_s, u"Playing"_s);
        QCOMPARE(tecla(179), QVariant(true));
        QCOMPARE(tecla(176), QVariant(true));
        QCOMPARE(tecla(177), QVariant(true));
        // 179, 176 and 177 become PlayPause, Next and Previous, and the paused player receives
        // none of them.
        QCOMPARE(_registro.tomar(), (QStringList{u"sonando PlayPause"_s, u"sonando Next"_s, u"sonando Previous"_s}));
    }

    // With nothing playing the paused player resumes, as a keyboard's play key does.
    void teclaSinNadaSonando()
    {
        // The bus works but has no player yet, so the key has no receiver and answers false.
        QCOMPARE(tecla(179), QVariant(false));
        reproductor(u"pausado"_s, u"Paused"_s);
        QCOMPARE(tecla(179), QVariant(true));
        QCOMPARE(_registro.tomar(), QStringList{u"pausado PlayPause"_s});
    }

    void bloquearYSuspender_data()
    {
        QTest::addColumn<bool>("niegaSesion");
        QTest::addColumn<bool>("niegaManager");
        QTest::addColumn<bool>("bloquea");
        QTest::addColumn<QStringList>("pedidosBloqueo");
        QTest::newRow("la sesión se bloquea") << false << false << true << QStringList{u"Session.Lock"_s};
        // When the session refuses to lock, the channel asks the manager to lock them all, and
        // that success is the answer.
        QTest::newRow("sin sesión, todas")
            << true << false << true << QStringList{u"Session.Lock"_s, u"LockSessions"_s};
        // The fakes note a call even if they refuse it, so both attempts appear although the
        // result is false.
        QTest::newRow("sin permiso") << true << true << false << QStringList{u"Session.Lock"_s, u"LockSessions"_s};
    }

    void bloquearYSuspender()
    {
        QFETCH(bool, niegaSesion);
        QFETCH(bool, niegaManager);
        QFETCH(bool, bloquea);
        QFETCH(QStringList, pedidosBloqueo);
        logind(niegaSesion, niegaManager);
        QCOMPARE(sistema(u"bloquear"_s), QVariant(bloquea));
        QCOMPARE(_registro.tomar(), pedidosBloqueo);
        // Sleep goes to the manager alone, so a session that refuses does not matter here.
        QCOMPARE(sistema(u"suspender"_s), QVariant(!niegaManager));
        // The argument is logind's "interactive" flag: false asks it not to prompt the user for
        // authorization.
        QCOMPARE(_registro.tomar(), QStringList{u"Suspend false"_s});
        QCOMPARE(sistema(u"hibernar"_s), QVariant(false));
        // An unknown word is turned down before any call to logind.
        QVERIFY(_registro.tomar().isEmpty());
    }

    void sinLogind()
    {
        // The bus answers, but nobody owns logind's name on it, so the calls fail and become
        // false.
        QCOMPARE(sistema(u"bloquear"_s), QVariant(false));
        QCOMPARE(sistema(u"suspender"_s), QVariant(false));
    }

    void revelarConElGestorDeArchivos()
    {
        QVERIFY(_bus->ofrecer(new GestorArchivosFalso(_registro), u"org.freedesktop.FileManager1"_s,
                              u"/org/freedesktop/FileManager1"_s));
        const QString archivo = _entorno->ruta(u"Informe final ñ.txt"_s);
        // The file has to exist, because reveal answers false for an absent path.
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(invocar(u"reveal"_s, {{u"path"_s, archivo}}), QVariant(true));
        // The manager expects URIs, so the space and the "ñ" arrive encoded, as in
        // "Informe%20final%20%C3%B1.txt".
        QCOMPARE(_registro.tomar(),
                 QStringList{u"ShowItems "_s + QUrl::fromLocalFile(archivo).toString(QUrl::FullyEncoded) + u" []"_s});
        // Opening the folder with gio is the fallback, and it must not run once the file manager
        // has accepted the call.
        QVERIFY(_runner.llamadas.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEscritorioDbus)
#include "test_escritorio_dbus.moc"
