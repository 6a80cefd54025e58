/*
 * Builds lists of sound streams by hand, turns each into a sample with audio_linux::muestra, and
 * checks what the shared detection concludes from it. A stream list is a pair: playback streams
 * first, recording streams second. Process names come from a function passed in as an argument, so
 * no sound server or real process table is touched. The table-driven tests start each row with
 * nothing remembered, while memoriaEntreSondeos carries one browser memory through several calls
 * whose order matters.
 */
#include "flujos_audio.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using audio_linux::Flujo;
using audio_linux::Flujos;

// Lets the type travel as a QTest column: addColumn and QFETCH store and find values by their
// meta-type.
Q_DECLARE_METATYPE(Flujos)
Q_DECLARE_METATYPE(audio::MemoriaNavegador)

namespace {

// Pause, mute and role keep their defaults, so such a stream counts as sounding unless its pid is
// 0.
Flujo suena(std::uint32_t pid, const char *binario) { return {.pid = pid, .binario = binario}; }

// The process table of the recorded snapshots, for streams whose server left out the
// binary's name.
std::string nombreDePid(std::uint32_t pid) { return pid == 77 ? "Spotify" : std::string(); }

audio::VentanaNavegador ventana(const char *exe, const char *titulo) { return {.exe = exe, .titulo = titulo}; }

} // namespace

// Stream lists as PulseAudio and pipewire-pulse report them, through the shared detection:
// the Linux side must hand it the same names and the same idea of "sounding".
class TestFlujosAudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deteccion_data()
    {
        QTest::addColumn<Flujos>("flujos");
        QTest::addColumn<QStringList>("titulos"); // "exe|title", front to back
        QTest::addColumn<bool>("sonando");
        // sonando and reunion are separate verdicts: a call with a video playing beside it sets
        // both, and a call alone sets only reunion.
        QTest::addColumn<bool>("reunion");
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("app");

        QTest::newRow("nada sonando") << Flujos{} << QStringList() << false << false << "nada"
                                      << "";
        // Two programs compete, and the browser comes first in the list with a video title to its
        // name. The music program still wins: the class is "musica" and the app is Spotify.
        QTest::newRow("música y vídeo en el navegador")
            << Flujos{{suena(10, "firefox-esr"), suena(11, "spotify")}, {}}
            << QStringList{u"firefox.exe|Gatos - YouTube — Mozilla Firefox"_s} << true << false << "musica"
            << "Spotify";
        // Pid 20 plays and records, which makes it a call. Its own playback is then not reported
        // as sound, so sonando stays false.
        QTest::newRow("llamada que graba")
            << Flujos{{suena(20, "zoom")}, {suena(20, "zoom")}} << QStringList() << false << true << "nada"
            << "";
        // Only pid 20 records. The stream of pid 30 is still judged by itself and gives "video"
        // next to the call.
        QTest::newRow("llamada y vídeo") << Flujos{{suena(20, "zoom"), suena(30, "vlc")}, {suena(20, "zoom")}}
                                         << QStringList() << true << true << "video"
                                         << "VLC";
        // The page is a YouTube one, yet "Official Video" in its title turns the class into
        // "musica". The app reported is still the browser.
        QTest::newRow("vídeo oficial en el título")
            << Flujos{{suena(40, "chrome")}, {}}
            << QStringList{u"chrome.exe|Banda - Canción (Official Video) - YouTube - Google Chrome"_s} << true << false
            << "musica"
            << "Google Chrome";
        // The same program as in the call rows, but without a recording stream: it is plain sound
        // of an unknown kind, not a meeting.
        QTest::newRow("programa desconocido")
            << Flujos{{suena(50, "zoom")}, {}} << QStringList() << true << false << "desconocido"
            << "Zoom";
        QTest::newRow("pausado no suena") << Flujos{{{.pid = 11, .binario = "spotify", .pausado = true}}, {}}
                                          << QStringList() << false << false << "nada"
                                          << "";
        QTest::newRow("silenciado no suena") << Flujos{{{.pid = 11, .binario = "spotify", .mudo = true}}, {}}
                                             << QStringList() << false << false << "nada"
                                             << "";
        // The role "event" marks a short desktop sound, which must not be reported as something
        // playing.
        QTest::newRow("sonidos del sistema") << Flujos{{{.pid = 12, .binario = "gnome-shell", .rol = "event"}}, {}}
                                             << QStringList() << false << false << "nada"
                                             << "";
        // Pid 0 means the owner is not known. The stream is dropped even though its binary name
        // alone would have given "musica".
        QTest::newRow("sin proceso conocido")
            << Flujos{{suena(0, "spotify")}, {}} << QStringList() << false << false << "nada"
            << "";
        // With an empty binary name the lookup is asked for pid 77 and answers "Spotify", so the
        // verdict equals that of a stream the server had named.
        QTest::newRow("nombre leído del proceso")
            << Flujos{{suena(77, "")}, {}} << QStringList() << true << false << "musica"
            << "Spotify";
        // A paused recording is no call: the program only plays.
        QTest::newRow("grabación pausada")
            << Flujos{{suena(20, "zoom")}, {{.pid = 20, .binario = "zoom", .pausado = true}}} << QStringList() << true
            << false << "desconocido"
            << "Zoom";
        // The stream says "vivaldi-bin" and the window "vivaldi.exe". Only if the first is turned
        // into the second can the Twitch title be tied to the stream and give "video".
        QTest::newRow("nombres de Linux de los navegadores")
            << Flujos{{suena(60, "vivaldi-bin")}, {}} << QStringList{u"vivaldi.exe|Twitch - Vivaldi"_s} << true << false
            << "video"
            << "Vivaldi";
    }

    void deteccion()
    {
        QFETCH(Flujos, flujos);
        QFETCH(QStringList, titulos);
        audio::Muestra m = audio_linux::muestra(flujos, nombreDePid);
        // Splits at the first bar only: the second section runs to the end, so a title may hold
        // bars of its own. The UTF-8 temporaries live until the push_back statement ends, which
        // keeps the pointers valid while the window is built.
        for (const QString &t : titulos)
            m.ventanas.push_back(
                ventana(t.section(u'|', 0, 0).toUtf8().constData(), t.section(u'|', 1).toUtf8().constData()));
        // A new memory for each row, so that a browser kind learnt in one row cannot decide the
        // next.
        audio::MemoriaNavegador memoria;
        const audio::EstadoAudio e = audio::detectar(m, memoria);
        QFETCH(bool, sonando);
        QFETCH(bool, reunion);
        QFETCH(QString, clase);
        QFETCH(QString, app);
        QCOMPARE(e.sonando, sonando);
        QCOMPARE(e.reunion, reunion);
        QCOMPARE(QString::fromStdString(e.clase), clase);
        QCOMPARE(QString::fromStdString(e.app), app);
    }

    void ejecutable_data()
    {
        QTest::addColumn<QString>("binario");
        QTest::addColumn<QString>("esperado");
        // An empty name must stay empty and not become a bare ".exe".
        QTest::newRow("vacío") << ""
                               << "";
        QTest::newRow("mayúsculas") << "Spotify"
                                    << "spotify.exe";
        QTest::newRow("firefox de Debian") << "firefox-esr"
                                           << "firefox.exe";
        QTest::newRow("firefox de Mozilla") << "firefox-bin"
                                            << "firefox.exe";
        QTest::newRow("vivaldi") << "vivaldi-bin"
                                 << "vivaldi.exe";
        // Names are not matched by their beginning: "chromium" keeps its own name and is not
        // folded into "chrome.exe".
        QTest::newRow("chromium no es chrome") << "chromium"
                                               << "chromium.exe";
        // The suffix is already there and must not be added twice.
        QTest::newRow("programa de Wine") << "Spotify.exe"
                                          << "spotify.exe";
    }

    void ejecutable()
    {
        QFETCH(QString, binario);
        QFETCH(QString, esperado);
        QCOMPARE(QString::fromStdString(audio_linux::ejecutable(binario.toStdString())), esperado);
    }

    // Titles are worth reading only while a browser sounds without recording.
    void suenaNavegador_data()
    {
        QTest::addColumn<Flujos>("flujos");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("nada") << Flujos{} << false;
        QTest::newRow("solo música") << Flujos{{suena(1, "spotify")}, {}} << false;
        QTest::newRow("navegador") << Flujos{{suena(1, "spotify"), suena(2, "chrome")}, {}} << true;
        // Pid 2 is in both lists, so the browser's sound belongs to a call and its titles are not
        // wanted.
        QTest::newRow("navegador en llamada") << Flujos{{suena(2, "chrome")}, {suena(2, "chrome")}} << false;
        QTest::newRow("navegador pausado") << Flujos{{{.pid = 2, .binario = "chrome", .pausado = true}}, {}} << false;
    }

    void suenaNavegador()
    {
        QFETCH(Flujos, flujos);
        QFETCH(bool, esperado);
        QCOMPARE(audio_linux::suenaNavegador(audio_linux::muestra(flujos, nombreDePid)), esperado);
    }

    // The process table is read only for a stream that counts and has no name.
    void procesoLeidoSoloSiHaceFalta()
    {
        int lecturas = 0;
        const audio_linux::NombreDePid contar = [&lecturas](std::uint32_t) {
            ++lecturas;
            return std::string("vlc");
        };
        // The first stream has a name, the second has none but is paused, and the third has none
        // and sounds. Only the third justifies a lookup, hence the single read.
        const Flujos flujos{{suena(1, "spotify"), {.pid = 2, .pausado = true}, suena(3, "")}, {}};
        const audio::Muestra m = audio_linux::muestra(flujos, contar);
        QCOMPARE(lecturas, 1);
        // The sample keeps the order and number of the input streams: the paused one stays at
        // index 1 with an empty name, and the looked-up "vlc" is at index 2 as "vlc.exe".
        QCOMPARE(m.reproduccion.at(2).exe, std::string("vlc.exe"));
        QCOMPARE(m.reproduccion.at(1).exe, std::string());
    }

    // The memory of a browser's kind lives across polls and is emptied when nothing plays.
    void memoriaEntreSondeos()
    {
        audio::MemoriaNavegador memoria;
        audio::Muestra m = audio_linux::muestra({{suena(4, "chrome")}, {}}, nombreDePid);
        m.ventanas = {ventana("chrome.exe", "Artista - Tema (Official Audio)")};
        QCOMPARE(audio::detectar(m, memoria).clase, std::string("musica"));
        // This title says nothing about its kind, so "musica" can only come from what the previous
        // call left in the memory.
        m.ventanas = {ventana("chrome.exe", "Otra pestaña")};
        QCOMPARE(audio::detectar(m, memoria).clase, std::string("musica"));
        QCOMPARE(audio::detectar(audio_linux::muestra({}, nombreDePid), memoria).clase, std::string("nada"));
        QVERIFY(memoria.empty());
        // The same sample that gave "musica" two calls ago now gives the plain "navegador",
        // because the silent poll in between emptied the memory.
        QCOMPARE(audio::detectar(m, memoria).clase, std::string("navegador"));
    }
};

QTEST_GUILESS_MAIN(TestFlujosAudio)
#include "test_flujos_audio.moc"
