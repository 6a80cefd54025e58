#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "music/musica_sd_service.h"
#include "utils/tarea.h"

#include "entorno_prueba.h"
#include "musica/tarjeta_musica.h"
#include "reloj_falso.h"
#include "servicio_prueba.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

void escribir(const QString &ruta, const QByteArray &contenido, qint64 relleno = 0)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    // The rest of a big song is a hole in the file: cheap to make, real bytes to send.
    if (relleno > 0)
        QVERIFY(f.resize(contenido.size() + relleno));
}

} // namespace

// Songs from the PC to the robot's card through the app's library and the service in
// this process, whose robot time the test moves: bytes intact, progress to the end,
// the card's own refusals on the row, and a cancelled upload that leaves nothing.
class TestMusicaSdE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<ServicioPrueba> _servicio;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<Vinculo> _vinculo;
    RelojFalso _reloj;

    void arrancar(qint64 capacidad)
    {
        _entorno = std::make_unique<EntornoPrueba>();
        Servidor::Opciones o;
        o.musica.capacidad = capacidad;
        _servicio = std::make_unique<ServicioPrueba>(o);
        QVERIFY(_servicio->listo);
        moxel_http::configurar({_servicio->base.toString().chopped(1), {}});
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        _vinculo = std::make_unique<Vinculo>();
        _vinculo->usarAlmacen(_prefs.get(), nullptr);
        _vinculo->cargar();
        Vinculo::usar(_vinculo.get());
        QCOMPARE(QCoro::waitFor(_vinculo->entrar(kAna, u"481516"_s)).status, 200);
    }

    TarjetaMusica &tarjeta() { return _servicio->servidor->tarjeta(); }

    // Moves the robot and the app's poll on together.
    void pasar(qint64 segundos)
    {
        tarjeta().avanzar(segundos);
        _reloj.avanzar(MusicaSdService::kSondeo);
    }

    QJsonArray trabajos()
    {
        return _servicio
            ->enviar("GET", u"musica/sd/estado?device="_s + kAna, {}, ServicioPrueba::bearer(_servicio->tokenAna))
            .cuerpo.value("trabajos")
            .toArray();
    }

private Q_SLOTS:
    void cleanup()
    {
        Vinculo::usar(nullptr);
        _vinculo.reset();
        _servicio.reset();
    }

    void carpetaHastaLaTarjeta()
    {
        arrancar(4096LL * 1024 * 1024);
        const QByteArray cancion = TarjetaMusica::wav(440, 2);
        escribir(_entorno->ruta(u"musica/Rock/Uno.wav"_s), cancion);
        MusicaSdService s(_prefs.get(), _reloj);
        double mayor = 0;
        connect(&s, &MusicaSdService::progresoChanged, this, [&] {
            for (const PistaSd &p : s.pistas()) {
                const auto [enviados, total] = s.progreso(p.id);
                if (total > 0)
                    mayor = std::max(mayor, double(enviados) / double(total));
            }
        });
        s.iniciar(kAna);
        QCoro::waitFor(s.agregar({_entorno->ruta(u"musica/Rock"_s)}, u"Pop"_s));
        QCOMPARE(s.pistas().size(), 1);
        QCOMPARE(s.pistas()[0].estado, u"en_cola"_s);
        QCOMPARE(s.pistas()[0].carpeta, u"Rock"_s);
        QVERIFY(!s.pistas()[0].local());
        QCOMPARE(mayor, 1.0);

        pasar(2);
        QTRY_COMPARE(s.pistas()[0].estado, u"procesando"_s);
        pasar(4);
        QTRY_COMPARE(s.pistas()[0].estado, u"en_moxel"_s);
        QFile enTarjeta(tarjeta().tarjeta(kAna).filePath(u"Rock/Uno.wav"_s));
        QVERIFY(enTarjeta.open(QIODevice::ReadOnly));
        QCOMPARE(enTarjeta.readAll(), cancion);

        // Read back from the card by a new view: one song, not a copy beside it.
        MusicaSdService otra(_prefs.get(), _reloj);
        otra.iniciar(kAna);
        QTRY_COMPARE(tarea::enCurso(), 0); // the card's contents read and applied
        QCOMPARE(otra.pistas().size(), 1);
        QCOMPARE(otra.pistas()[0].estado, u"en_moxel"_s);
        otra.dispose();
        s.dispose();
    }

    void rechazosDeLaTarjetaEnLaFila()
    {
        arrancar(100'000);
        escribir(_entorno->ruta(u"grande.wav"_s), TarjetaMusica::wav(300, 8));
        // Audio to the PC's eyes, but not a format the card takes. The service says so
        // from the first bytes (a body the card has no room for is refused before any).
        escribir(_entorno->ruta(u"aiff.wav"_s), QByteArray("FORM\0\0\x10\0AIFFCOMM", 16), 1024);
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar(kAna);
        QCoro::waitFor(s.agregar({_entorno->ruta(u"grande.wav"_s), _entorno->ruta(u"aiff.wav"_s)}, {}));
        QCOMPARE(s.pistas().size(), 2);
        QCOMPARE(s.pistas()[1].estado, u"error"_s);
        QCOMPARE(s.pistas()[1].mensaje, u"No es un archivo de audio."_s);
        pasar(6);
        QTRY_COMPARE(s.pistas()[0].estado, u"error"_s);
        QCOMPARE(s.pistas()[0].mensaje, u"La tarjeta de Moxel está llena."_s);
        s.dispose();
    }

    void cancelarNoDejaNada()
    {
        arrancar(4096LL * 1024 * 1024);
        escribir(_entorno->ruta(u"larga.wav"_s), TarjetaMusica::wav(440, 0.1), 64LL * 1024 * 1024);
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar(kAna);
        const int antes = _servicio->servidor->conexiones();
        bool empezo = false;
        connect(&s, &MusicaSdService::progresoChanged, this, [&] {
            for (const PistaSd &p : s.pistas())
                empezo = empezo || s.progreso(p.id).first > 0;
        });
        auto subida = s.agregar({_entorno->ruta(u"larga.wav"_s)}, u"Rock"_s);
        QTRY_VERIFY(empezo);
        s.cancelarSubidas();
        QCoro::waitFor(std::move(subida));
        QVERIFY(s.pistas().isEmpty());
        // The service saw the client go: no job, nothing in its queue.
        QTRY_VERIFY(_servicio->servidor->conexiones() <= antes);
        QCOMPARE(trabajos(), QJsonArray());
        QVERIFY(tarjeta().cola(kAna).entryList(QDir::Files).isEmpty());
        s.dispose();
    }
};

QTEST_GUILESS_MAIN(TestMusicaSdE2e)
#include "test_musica_sd_e2e.moc"
