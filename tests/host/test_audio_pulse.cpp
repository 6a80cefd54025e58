/*
 * Runs CanalLinux against live sound streams and compares its answers with what the server itself
 * reports. A test builds a fresh channel over the one shared server, starts or ends streams, waits
 * until the server counts them, and then asks the channel; without that wait the answer would
 * depend on how fast a stream appears. The server outlives the single tests, so streams have to be
 * gone and the volume set anew before another test can rely on them.
 */
#include "canal_linux.h"

#include "bus_privado.h"
#include "entorno_prueba.h"
#include "pulse_privado.h"
#include "runner_falso.h"
#include "servicios_falsos.h"

#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the complete expected map, so one comparison covers the four keys together and also fails
// on a missing or additional key.
QVariantMap estado(bool sonando, bool reunion, const QString &clase, const QString &app)
{
    return {{u"sonando"_s, sonando}, {u"reunion"_s, reunion}, {u"clase"_s, clase}, {u"app"_s, app}};
}

} // namespace

// "audioEstado" and the volume keys against a real PulseAudio server started by the test
// (null sink, private socket), with pacat playing and recording under chosen program names.
class TestAudioPulse : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<PulsePrivado> _pulse;
    RunnerFalso _runner;

    // A QDBusConnection made from a name that was never connected is a disconnected one, so by
    // default no media player can influence the answer. The channel receives the address of
    // _runner and must not outlive this object.
    std::unique_ptr<CanalLinux> canal(const QDBusConnection &sesion = QDBusConnection(u"ninguna"_s),
                                      const std::string &raizProc = "/proc")
    {
        return std::make_unique<CanalLinux>(CanalLinux::Piezas{
            .runner = &_runner,
            .sesion = sesion,
            .sistema = QDBusConnection(u"ninguna"_s),
            .servidorSonido = _pulse->servidor().toStdString(),
            .pantallaX11 = "-",
            .raizProc = raizProc,
        });
    }

    // Runs the event loop until the coroutine ends. An unknown method gives no value, which
    // becomes an invalid QVariant and so matches none of the expected answers.
    static QVariant invocar(CanalLinux &c, const QString &metodo, const QVariantMap &args = {})
    {
        return QCoro::waitFor(c.invocar(metodo, args)).value_or(QVariant());
    }
    static QVariant audio(CanalLinux &c) { return invocar(c, u"audioEstado"_s); }
    static QVariant tecla(CanalLinux &c, int vk) { return invocar(c, u"mediaKey"_s, {{u"key"_s, vk}}); }

    // Takes the first percentage pactl prints, that of the first channel: "front-left: 31457 /
    // 48%" gives 48. Without a match the capture is empty and the result is 0.
    int volumen() const
    {
        static const QRegularExpression porcentaje(u"(\\d+)%"_s);
        return porcentaje.match(_pulse->pactl({u"get-sink-volume"_s, u"@DEFAULT_SINK@"_s}).texto).captured(1).toInt();
    }
    bool mudo() const { return _pulse->pactl({u"get-sink-mute"_s, u"@DEFAULT_SINK@"_s}).texto.contains(u"yes"_s); }

private Q_SLOTS:
    void initTestCase()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _pulse = std::make_unique<PulsePrivado>();
        // A skip in initTestCase skips the tests of the whole class, so a machine without these
        // tools does not report failures.
        if (!_pulse->listo())
            QSKIP("pulseaudio y pacat (pulseaudio-utils) no están instalados o no arrancan");
    }

    void cleanupTestCase()
    {
        // The reverse order of initTestCase: the server ends while the environment it started in
        // still exists.
        _pulse.reset();
        _entorno.reset();
    }

    void musicaLlamadaYNada()
    {
        auto c = canal();
        QCOMPARE(audio(*c), estado(false, false, u"nada"_s, u""_s));
        QProcess *musica = _pulse->reproducir(u"spotify"_s);
        QProcess *llamada = _pulse->reproducir(u"zoom"_s);
        QProcess *microfono = _pulse->grabar(u"zoom"_s);
        // Playing streams come first and recording ones second: Spotify and Zoom play, Zoom
        // records.
        QVERIFY(_pulse->esperarFlujos(2, 1));
        QCOMPARE(audio(*c), estado(true, true, u"musica"_s, u"Spotify"_s));
        QCOMPARE(invocar(*c, u"audioSonando"_s), QVariant(true));

        _pulse->quitar(musica);
        QVERIFY(_pulse->esperarFlujos(1, 1));
        // Zoom still plays here, but while it also records it counts as a meeting and not as
        // sound.
        QCOMPARE(audio(*c), estado(false, true, u"nada"_s, u""_s));
        QCOMPARE(invocar(*c, u"audioSonando"_s), QVariant(false));

        _pulse->quitar(microfono);
        QVERIFY(_pulse->esperarFlujos(1, 0));
        // With the microphone gone, the very same Zoom stream becomes ordinary sound of unknown
        // class.
        QCOMPARE(audio(*c), estado(true, false, u"desconocido"_s, u"Zoom"_s));
        _pulse->quitar(llamada);
        QVERIFY(_pulse->esperarFlujos(0, 0));
    }

    // A browser's stream, and the title its MPRIS player publishes: the player's process
    // is this test, which the fake process table calls "chrome".
    void navegadorConTituloDelReproductor()
    {
        BusPrivado bus;
        if (!bus.listo())
            QSKIP("dbus-daemon no está instalado");
        const QString proc = _entorno->ruta(u"proc/"_s) + QString::number(::getpid());
        QVERIFY(QDir().mkpath(proc));
        QFile comm(proc + u"/comm"_s);
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write("chrome\n");
        // Closed now because QFile buffers the write, and the name must be on disk before the
        // channel reads it.
        comm.close();
        auto c = canal(bus.conectar(u"canal"_s), _entorno->ruta(u"proc"_s).toStdString());

        QProcess *pestana = _pulse->reproducir(u"chrome"_s);
        QVERIFY(_pulse->esperarFlujos(1, 0));
        QCOMPARE(audio(*c), estado(true, false, u"navegador"_s, u"Google Chrome"_s));
        Registro registro;
        QVERIFY(
            bus.ofrecer(new ReproductorFalso(u"chromium"_s, u"Playing"_s, u"Banda - Tema (Official Video)"_s, registro),
                        u"org.mpris.MediaPlayer2.chromium.instance42"_s, u"/org/mpris/MediaPlayer2"_s));
        // Stream and app are the same as before; the published title alone moves the class from
        // "navegador" to "musica".
        QCOMPARE(audio(*c), estado(true, false, u"musica"_s, u"Google Chrome"_s));
        _pulse->quitar(pestana);
        QVERIFY(_pulse->esperarFlujos(0, 0));
    }

    void teclasDeVolumen()
    {
        auto c = canal();
        // Volume and mute live in the shared server, so both get a known start here.
        QVERIFY(_pulse->pactl({u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, u"50%"_s}).ok);
        QVERIFY(_pulse->pactl({u"set-sink-mute"_s, u"@DEFAULT_SINK@"_s, u"0"_s}).ok);
        QCOMPARE(tecla(*c, 174), QVariant(true));
        // One press moves the volume two points: 50 to 48 with 174, and back to 50 with 175.
        QCOMPARE(volumen(), 48);
        QCOMPARE(tecla(*c, 175), QVariant(true));
        QCOMPARE(volumen(), 50);
        QCOMPARE(tecla(*c, 173), QVariant(true));
        QVERIFY(mudo());
        // Changing the volume brings the sound back, as the keyboard keys do.
        QCOMPARE(tecla(*c, 175), QVariant(true));
        QVERIFY(!mudo());
        QCOMPARE(volumen(), 52);
        QVERIFY(_pulse->pactl({u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, u"99%"_s}).ok);
        QCOMPARE(tecla(*c, 175), QVariant(true));
        // 99 plus 2 would be 101, so the step is cut at 100. A further press there still answers
        // true and changes nothing.
        QCOMPARE(volumen(), 100);
        QCOMPARE(tecla(*c, 175), QVariant(true));
        QCOMPARE(volumen(), 100);
    }

    // The kept connection notices a server that went away, and finds it again when it
    // comes back.
    void servidorQueSeVaYVuelve()
    {
        auto c = canal();
        _pulse->reproducir(u"vlc"_s);
        QVERIFY(_pulse->esperarFlujos(1, 0));
        QCOMPARE(audio(*c), estado(true, false, u"video"_s, u"VLC"_s));
        _pulse->detener();
        QCOMPARE(audio(*c), estado(false, false, u"nada"_s, u""_s));
        // Without a server a key answers false, while the state query still returns its full map
        // with the silent values.
        QCOMPARE(tecla(*c, 173), QVariant(false));
        QVERIFY(_pulse->iniciar());
        QProcess *otra = _pulse->reproducir(u"vlc"_s);
        QVERIFY(_pulse->esperarFlujos(1, 0));
        QCOMPARE(audio(*c), estado(true, false, u"video"_s, u"VLC"_s));
        _pulse->quitar(otra);
    }
};

QTEST_GUILESS_MAIN(TestAudioPulse)
#include "test_audio_pulse.moc"
