/*
 * Drives the music card of a simulated robot from upload to stored file. Well-behaved requests go
 * through the fixture's enviar, while ClienteCrudo writes raw bytes where a test needs partial
 * headers, false lengths or a broken connection. Each test that needs a service calls arrancar
 * first, and cleanup destroys it, so queue and card never carry over. Accepted songs wait in the
 * queue directory until avanzar moves simulated time on; the tests then compare the JSON lists
 * with the files on disk.
 */
#include "musica/tarjeta_musica.h"
#include "servicio_prueba.h"

using namespace std::chrono_literals;

namespace {

// Builds the request head by hand, so the declared length need not match the bytes a test really
// sends: one test declares 50 MB and sends 64 KiB. The query must already be percent-encoded, and
// extra must hold whole lines with their own line ends, because the blank line that closes the
// head is added right after it.
QByteArray cabezaSubida(const QString &consulta, const QByteArray &token, qint64 largo, const QByteArray &extra = {})
{
    return "POST /musica/sd/subir?" + consulta.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + token + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(largo) + "\r\n"
        + extra + "\r\n";
}

// Folder and name are percent-encoded as UTF-8, so a slash, a line break or an ampersand reaches
// the service as part of the value: "a/b" travels as "a%2Fb". Without that, the rows with
// forbidden characters would test the URL parser instead of the name rules.
QString consultaDe(const QString &carpeta, const QString &nombre, const QString &device = kAna)
{
    return QStringLiteral("device=") + device + QStringLiteral("&carpeta=")
        + QString::fromLatin1(QUrl::toPercentEncoding(carpeta)) + QStringLiteral("&nombre=")
        + QString::fromLatin1(QUrl::toPercentEncoding(nombre));
}

} // namespace

// The robot's music card: uploads streamed to disk by the connection's reader, jobs that
// move on the simulated robot's time, the card's contents, and every refusal.
class TestTarjetaMusica : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServicioPrueba> m_s;

    // Starts a fresh service with its own card size in bytes. The default is 4 GiB, 4,294,967,296
    // bytes, which does not fit a 32-bit int, hence the LL suffix. With paso at 2, avanzar(2)
    // moves a job one state on, so tests can look at each state in turn.
    void arrancar(qint64 capacidad = 4096LL * 1024 * 1024)
    {
        Servidor::Opciones o;
        o.musica.capacidad = capacidad;
        o.musica.paso = 2;
        m_s = std::make_unique<ServicioPrueba>(o);
        QVERIFY(m_s->listo);
    }

    // The reference points into the running server and is good only until cleanup resets m_s.
    TarjetaMusica &tarjeta() { return m_s->servidor->tarjeta(); }

    // Sends the whole body with Ana's token and returns the final answer. The song is then only
    // queued; it reaches the card when a test calls avanzar.
    Recibido subir(const QString &carpeta, const QString &nombre, const QByteArray &cuerpo)
    {
        return m_s->enviar("POST", QStringLiteral("musica/sd/subir?") + consultaDe(carpeta, nombre), cuerpo,
                           ServicioPrueba::bearer(m_s->tokenAna));
    }

    // Reads one array out of a card answer, such as "pistas" from "lista" or "trabajos" from
    // "estado". A member that is absent or not an array comes back as an empty array, so tests
    // that need to see a refusal check the status through enviar instead.
    QJsonArray leer(const char *que, const char *miembro)
    {
        return m_s
            ->enviar("GET", QStringLiteral("musica/sd/%1?device=").arg(QLatin1String(que)) + kAna, {},
                     ServicioPrueba::bearer(m_s->tokenAna))
            .cuerpo.value(QLatin1String(miembro))
            .toArray();
    }

    // Looks at the queue directory on disk rather than at the job list, so it catches files left
    // behind by an upload that no longer has a job.
    QStringList enCola() { return tarjeta().cola(kAna).entryList(QDir::Files); }

private slots:
    // Runs after each test and each data row, failed ones too, so the next arrancar meets no
    // earlier service.
    void cleanup() { m_s.reset(); }

    void subidaLlegaALaTarjetaPorLaMismaConexion()
    {
        arrancar();
        QCOMPARE(leer("lista", "pistas"), QJsonArray());
        const QByteArray cancion = TarjetaMusica::wav(440, 0.5);
        const Recibido r = subir(QStringLiteral("Rock"), QStringLiteral("Ñandú"), cancion);
        QCOMPARE(r.estado, 200);
        const QString id = r.cuerpo.value("id").toString();
        QCOMPARE(r.cuerpo.value("estado").toString(), QStringLiteral("en_cola"));
        // The app's manager kept one connection for the read, the upload and this read.
        const QJsonArray trabajos = leer("estado", "trabajos");
        QCOMPARE(m_s->servidor->conexiones(), 1);
        QCOMPARE(trabajos.size(), 1);
        QCOMPARE(trabajos.first().toObject().value("id").toString(), id);

        // Two steps of 2 take the job from en_cola to procesando and then to listo. The state is
        // read after each step, so a job that skipped one would fail here.
        const QStringList estados{QStringLiteral("procesando"), QStringLiteral("listo")};
        for (const QString &e : estados) {
            tarjeta().avanzar(2);
            QCOMPARE(leer("estado", "trabajos").first().toObject().value("estado").toString(), e);
        }
        // The third step takes the finished job off the list; from here on the song shows up only
        // among the card's tracks.
        tarjeta().avanzar(2);
        QCOMPARE(leer("estado", "trabajos"), QJsonArray());
        const QJsonObject pista = leer("lista", "pistas").first().toObject();
        QCOMPARE(pista,
                 (QJsonObject{{"c", "Rock"}, {"n", QStringLiteral("Ñandú")}, {"f", QStringLiteral("Ñandú.wav")}}));
        // The upload named the song without an extension, yet the file on the card ends in ".wav".
        // Comparing all its bytes shows that streaming to disk and the move out of the queue lost
        // nothing.
        QFile archivo(tarjeta().tarjeta(kAna).filePath(QStringLiteral("Rock/Ñandú.wav")));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), cancion);
        QVERIFY(enCola().isEmpty());
    }

    // Each row spoils one thing and keeps the rest valid, so the expected status and text can come
    // from that one cause. The token column holds only a nickname, "ana" or "bea", because the
    // real tokens do not exist until rechazos starts the service.
    void rechazos_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("texto");
        const QByteArray wav = TarjetaMusica::wav(440, 0.1);
        const QString ok = consultaDe(QStringLiteral("Rock"), QStringLiteral("Uno"));
        QTest::newRow("sin-token") << ok << QByteArray() << wav << 401
                                   << QStringLiteral("Este PC no está vinculado a ese Moxel.");
        QTest::newRow("token-de-otro") << ok << QByteArray("bea") << wav << 401
                                       << QStringLiteral("Este PC no está vinculado a ese Moxel.");
        QTest::newRow("robot-desconocido") << consultaDe({}, QStringLiteral("Uno"), QStringLiteral("moxel-ffffff"))
                                           << QByteArray("ana") << wav << 404 << QStringLiteral("Ese Moxel no existe.");
        QTest::newRow("carpeta-con-barra")
            << consultaDe(QStringLiteral("a/b"), QStringLiteral("Uno")) << QByteArray("ana") << wav << 400
            << QStringLiteral("El nombre de la carpeta no sirve.");
        QTest::newRow("carpeta-dos-puntos")
            << consultaDe(QStringLiteral(".."), QStringLiteral("Uno")) << QByteArray("ana") << wav << 400
            << QStringLiteral("El nombre de la carpeta no sirve.");
        QTest::newRow("nombre-invertida") << consultaDe({}, QStringLiteral("a\\b")) << QByteArray("ana") << wav << 400
                                          << QStringLiteral("El nombre de la canción no sirve.");
        QTest::newRow("nombre-control") << consultaDe({}, QStringLiteral("a\nb")) << QByteArray("ana") << wav << 400
                                        << QStringLiteral("El nombre de la canción no sirve.");
        // One letter over the limit of 100; nombres_data holds the rows on both sides of it.
        QTest::newRow("nombre-largo") << consultaDe({}, QString(101, u'x')) << QByteArray("ana") << wav << 400
                                      << QStringLiteral("El nombre de la canción no sirve.");
        QTest::newRow("nombre-vacio") << consultaDe({}, {}) << QByteArray("ana") << wav << 400
                                      << QStringLiteral("El nombre de la canción no sirve.");
        // 85 characters of three bytes each make 255 bytes, a full file name before any extension
        // is added. The letter count is under 100, so only the byte limit can refuse it.
        QTest::newRow("nombre-255-bytes-con-extension")
            << consultaDe({}, QString(85, QChar(0x65E5))) << QByteArray("ana") << wav << 400
            << QStringLiteral("El nombre de la canción no sirve.");
        QTest::newRow("nombre-bidi") << consultaDe({}, QStringLiteral("abc\u202Edcba")) << QByteArray("ana") << wav
                                     << 400 << QStringLiteral("El nombre de la canción no sirve.");
        QTest::newRow("carpeta-bidi") << consultaDe(QStringLiteral("\u2067Rock"), QStringLiteral("Uno"))
                                      << QByteArray("ana") << wav << 400
                                      << QStringLiteral("El nombre de la carpeta no sirve.");
        QTest::newRow("texto") << ok << QByteArray("ana") << QByteArray("hola, esto no suena") << 415
                               << QStringLiteral("No es un archivo de audio.");
        // The bare three bytes are not enough to count as audio, while tipoAudio_data accepts the
        // same mark with one more byte behind it.
        QTest::newRow("solo-id3") << ok << QByteArray("ana") << QByteArray("ID3") << 415
                                  << QStringLiteral("No es un archivo de audio.");
        // An empty body is told apart from a wrong format: 400 with its own text, not the 415 that
        // unknown content gets.
        QTest::newRow("vacio") << ok << QByteArray("ana") << QByteArray() << 400
                               << QStringLiteral("El archivo está vacío.");
    }

    void rechazos()
    {
        QFETCH(QString, consulta);
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, estado);
        QFETCH(QString, texto);
        arrancar();
        // Any nickname other than the two known ones gives an empty token, so the header reads
        // "Bearer " with nothing behind it.
        const QByteArray llave = token == "ana" ? m_s->tokenAna : token == "bea" ? m_s->tokenBea : QByteArray();
        ClienteCrudo c(m_s->base);
        // Head and body leave in one write, so the service may already hold the whole body when it
        // decides to refuse.
        c.socket.write(cabezaSubida(consulta, llave, cuerpo.size()) + cuerpo);
        const auto r = c.respuestas(1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().first, estado);
        QCOMPARE(QString::fromUtf8(r.first().second), texto);
        QVERIFY(c.recibido.contains("Content-Type: text/plain; charset=utf-8"));
        // This read uses the fixture's own connection, so it does not disturb the raw socket that
        // is used again below.
        QCOMPARE(leer("estado", "trabajos"), QJsonArray());
        QVERIFY(enCola().isEmpty());
        // A small refused body was read to its end: the connection goes on.
        c.recibido.clear();
        c.socket.write("GET /musica/sd/estado?device=" + kAna.toLatin1()
                       + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + m_s->tokenAna + "\r\n\r\n");
        // value(0) gives a default pair when no answer came, so the comparison fails on status 0
        // instead of reading past the end of the list.
        QCOMPARE(c.respuestas(1).value(0).first, 200);
    }

    // The declared length is a single byte over kMaximo, and the 8 MiB sent are only a small part
    // of it. The 413 must therefore come from the header alone, as the body never arrives in full.
    void demasiadoGrandeSinLeerElCuerpo()
    {
        arrancar();
        ClienteCrudo c(m_s->base);
        // The client sends on without waiting: the answer must still reach it, not be
        // wiped by a reset for the bytes the service left unread.
        c.socket.write(cabezaSubida(consultaDe({}, QStringLiteral("Uno")), m_s->tokenAna, TarjetaMusica::kMaximo + 1)
                       + QByteArray(8 * 1024 * 1024, 'x'));
        const auto r = c.respuestas(1);
        QCOMPARE(r.value(0).first, 413);
        QCOMPARE(QString::fromUtf8(r.value(0).second), QStringLiteral("El archivo pesa más de 512 MB."));
        // With most of the declared body never read, the connection cannot serve another request,
        // so the service has to close it. The small refusals in rechazos keep theirs open.
        QVERIFY(esperarHasta([&] { return c.cerrado; }));
    }

    // Follows one raw connection through split headers, an interim answer, requests sent back to
    // back, and a switch between an ordinary route and an upload. Answers must come back in the
    // order of the requests, and no byte of one request may be taken for part of the next.
    void pedidosSeguidosYCabecerasPartidas()
    {
        arrancar();
        ClienteCrudo c(m_s->base);
        const QByteArray cancion = TarjetaMusica::wav(220, 0.3);
        const QByteArray cabeza = cabezaSubida(consultaDe({}, QStringLiteral("Dos")), m_s->tokenAna, cancion.size(),
                                               "Expect: 100-continue\r\n");
        // The headers arrive in two pieces; the reader must not let QtHttpServer see the first.
        c.socket.write(cabeza.left(20));
        // The 20 bytes end inside the path, at "POST /musica/sd/subi", so the service cannot tell
        // the route from this piece. A count of 0 here says only that they left the client's
        // buffer, not that the service has read them; the request below settles that.
        QVERIFY(esperarHasta([&] { return c.socket.bytesToWrite() == 0; }));
        // One answered request after it, on another connection: the service has read the
        // first piece on its own by then.
        QCOMPARE(leer("estado", "trabajos"), QJsonArray());
        c.socket.write(cabeza.mid(20));
        // The wait runs to the blank line that ends the interim answer. Clearing the buffer sooner
        // could leave a piece of it in front of the real answer.
        QVERIFY(esperarHasta([&] { return c.recibido.contains("100 Continue\r\n\r\n"); }));
        c.recibido.clear();
        // The body, then a read sent right behind it without waiting for the answer.
        c.socket.write(cancion + "GET /musica/sd/estado?device=" + kAna.toLatin1()
                       + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + m_s->tokenAna + "\r\n\r\n");
        // The upload's answer must come first, and the read behind it must already list the new
        // job, which the matching ids show.
        const auto r = c.respuestas(2);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).first, 200);
        const QString id = QJsonDocument::fromJson(r.at(0).second).object().value("id").toString();
        QCOMPARE(r.at(1).first, 200);
        QCOMPARE(QJsonDocument::fromJson(r.at(1).second).object().value("trabajos").toArray().first()["id"].toString(),
                 id);
        // A normal request, then an upload, both in one write.
        c.recibido.clear();
        // An ordinary JSON route comes first this time, so the bytes behind its body have to find
        // their way to the upload reader.
        const QByteArray cuerpoEstado(R"({"device":"c0de"})");
        c.socket.write("POST /vinculo/estado HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
                       + QByteArray::number(cuerpoEstado.size()) + "\r\n\r\n" + cuerpoEstado
                       + cabezaSubida(consultaDe({}, QStringLiteral("Tres")), m_s->tokenAna, cancion.size()) + cancion);
        const auto r2 = c.respuestas(2);
        QCOMPARE(r2.size(), 2);
        QCOMPARE(r2.at(0).first, 200);
        QVERIFY(QJsonDocument::fromJson(r2.at(0).second).object().contains("dueno"));
        QCOMPARE(r2.at(1).first, 200);
        // Simulated time has not moved, so both songs, "Dos" and "Tres", are still waiting as
        // jobs.
        QCOMPARE(leer("estado", "trabajos").size(), 2);
    }

    // Hangs up halfway through a body and checks that the connection, the partial file, the job
    // and the reserved space all go away.
    void clienteQueCuelgaNoDejaNada()
    {
        arrancar();
        const int antes = m_s->servidor->conexiones();
        // Asks for the room left for the very name being uploaded. The value before the upload is
        // the one that must return at the end.
        const auto libre = [this] { return tarjeta().libre(kAna, {}, QStringLiteral("Cuatro")); };
        const qint64 libreAntes = libre();
        {
            ClienteCrudo c(m_s->base);
            const QByteArray cancion = TarjetaMusica::wav(220, 1);
            // Half the body is sent, but the wait below expects the free space to drop by the full
            // declared size: space is reserved from the header, not as bytes arrive.
            c.socket.write(cabezaSubida(consultaDe({}, QStringLiteral("Cuatro")), m_s->tokenAna, cancion.size())
                           + cancion.left(cancion.size() / 2));
            QVERIFY(esperarHasta([&] { return c.socket.bytesToWrite() == 0; }));
            // The service has taken the upload on: its size is held against the card.
            QVERIFY(esperarHasta([&] { return libre() == libreAntes - cancion.size(); }));
            // abort drops the connection at once without sending the rest, so the service sees a
            // client that vanished in mid-body.
            c.socket.abort();
        }
        // The service notices the loss in its own time, so this waits for the count to fall back
        // before looking at what is left on disk.
        QVERIFY(esperarHasta([&] { return m_s->servidor->conexiones() == antes; }));
        QVERIFY(enCola().isEmpty());
        QCOMPARE(leer("estado", "trabajos"), QJsonArray());
        QCOMPARE(libre(), libreAntes);
    }

    // Covers two rules for the moment a queued song lands: a name that differs only in case
    // replaces the earlier song, and space is checked again even though the upload was accepted.
    void tarjetaLlenaYUltimaGana()
    {
        arrancar(20'000);
        const QByteArray primera = TarjetaMusica::wav(300, 0.5);
        const QByteArray segunda = TarjetaMusica::wav(600, 0.5);
        QCOMPARE(subir(QStringLiteral("Pop"), QStringLiteral("Igual"), primera).estado, 200);
        QCOMPARE(subir(QStringLiteral("pop"), QStringLiteral("IGUAL"), segunda).estado, 200);
        // It fits when sent; then the card fills behind the service's back before it lands.
        const QString grande =
            subir({}, QStringLiteral("Grande"), TarjetaMusica::wav(300, 0.2)).cuerpo["id"].toString();
        QVERIFY(!grande.isEmpty());
        QFile relleno(tarjeta().tarjeta(kAna).filePath(QStringLiteral("relleno.wav")));
        // No job has landed yet, so the card's directory may not exist and has to be made before
        // the filler can be written.
        QVERIFY(tarjeta().tarjeta(kAna).mkpath(QStringLiteral(".")) && relleno.open(QIODevice::WriteOnly));
        relleno.write(QByteArray(10'000, 'r'));
        // Closing flushes the 10,000 bytes, half of this card, so that they count on disk before
        // the jobs run.
        relleno.close();
        // Three steps of 2 in one call: enough for both "Igual" songs to land and leave the job
        // list, and for the third to meet the full card.
        tarjeta().avanzar(6);
        // The filler sits among the songs as a .wav file, so it goes before the card is listed;
        // otherwise it could be counted as a track.
        QVERIFY(relleno.remove());
        // Both songs of one name fit one after the other; the last one stays.
        const QJsonArray pistas = leer("lista", "pistas");
        QCOMPARE(pistas.size(), 1);
        // The folder keeps its first spelling, "Pop", while the file takes the last name sent,
        // "IGUAL".
        QCOMPARE(pistas.first()["c"].toString(), QStringLiteral("Pop"));
        QFile archivo(tarjeta().tarjeta(kAna).filePath(QStringLiteral("Pop/IGUAL.wav")));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), segunda);
        // Finished jobs leave the list, but a failed one stays with its message so that the app
        // can show it. The folder is empty because the song was meant for the card's root.
        const QJsonArray trabajos = leer("estado", "trabajos");
        QCOMPARE(trabajos.size(), 1);
        QCOMPARE(trabajos.first().toObject(),
                 (QJsonObject{{"id", grande},
                              {"estado", "error"},
                              {"msg", QStringLiteral("La tarjeta de Moxel está llena.")},
                              {"c", ""},
                              {"n", "Grande"}}));
        QVERIFY(enCola().isEmpty());
    }

    void borrarQuitaDeLaTarjetaYDeLaCola()
    {
        arrancar();
        QVERIFY(tarjeta().sembrarDemo(kAna));
        // Seeding again must add nothing: the list below still has four songs.
        QVERIFY(tarjeta().sembrarDemo(kAna));
        const QJsonArray demo = leer("lista", "pistas");
        QCOMPARE(demo.size(), 4);
        QFile f(tarjeta().tarjeta(kAna).filePath(QStringLiteral("Rock/Batería.wav")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(TarjetaMusica::tipoAudio(f.read(16)), QStringLiteral("wav"));
        // No time passes after this upload, so "Nueva" exists only in the queue when it is deleted
        // below.
        QCOMPARE(subir(QStringLiteral("Rock"), QStringLiteral("Nueva"), TarjetaMusica::wav(500, 0.2)).estado, 200);

        const auto borrar = [&](const char *carpeta, const char *nombre) {
            return m_s->enviar("POST",
                               QStringLiteral("musica/sd/borrar?")
                                   + consultaDe(QString::fromUtf8(carpeta), QString::fromUtf8(nombre)),
                               {}, ServicioPrueba::bearer(m_s->tokenAna));
        };
        // The match ignores case, accented letters included: "BATERÍA" finds "Batería".
        QCOMPARE(borrar("rock", "BATERÍA").cuerpo["borrados"].toInt(), 1);
        // This song never reached the card; the queued copy counts as one deletion, and its job
        // goes with it.
        QCOMPARE(borrar("Rock", "nueva").cuerpo["borrados"].toInt(), 1);
        // Deleting applies the name rules too, so a name that climbs out of the folder is refused
        // instead of looked up.
        QCOMPARE(borrar("Rock", "../x").estado, 400);
        // Four demo songs less "Batería" leave three; "Nueva" was never among them.
        QCOMPARE(leer("lista", "pistas").size(), 3);
        QCOMPARE(leer("estado", "trabajos"), QJsonArray());
        QVERIFY(enCola().isEmpty());
        // Lists and deletes check the token like every robot call.
        QCOMPARE(m_s->enviar("GET", QStringLiteral("musica/sd/lista?device=") + kAna).estado, 401);
    }

    // Feeds nombreInvalido directly, without a service. An empty motivo means the name is valid;
    // otherwise it holds the short reason code. Songs and folders differ in two ways: only a
    // folder may be empty, which means the card's root, and only a song must leave room for an
    // extension.
    void nombres_data()
    {
        using N = TarjetaMusica::Nombre;
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<TarjetaMusica::Nombre>("clase");
        QTest::addColumn<QString>("motivo");
        const QChar hi(0x65E5); // three bytes in UTF-8
        QTest::newRow("cancion") << QStringLiteral("Ñandú") << N::Cancion << QString();
        QTest::newRow("cancion-vacia") << QString() << N::Cancion << QStringLiteral("vacío");
        QTest::newRow("carpeta-vacia") << QString() << N::Carpeta << QString();
        QTest::newRow("100-letras") << QString(100, u'x') << N::Cancion << QString();
        QTest::newRow("101-letras") << QString(101, u'x') << N::Cancion << QStringLiteral("largo");
        // 249 bytes and ".flac" fit 255; 252 do not.
        QTest::newRow("cancion-83-kanji") << QString(83, hi) << N::Cancion << QString();
        // 84 letters are under the limit of 100, so bytes decide: 84 times 3 is 252, and the 5 of
        // ".flac" make 257, over 255.
        QTest::newRow("cancion-84-kanji") << QString(84, hi) << N::Cancion << QStringLiteral("largo");
        QTest::newRow("cancion-85-kanji") << QString(85, hi) << N::Cancion << QStringLiteral("largo");
        // A folder has no extension: 255 bytes fit, 258 do not.
        QTest::newRow("carpeta-85-kanji") << QString(85, hi) << N::Carpeta << QString();
        QTest::newRow("carpeta-86-kanji") << QString(86, hi) << N::Carpeta << QStringLiteral("largo");
        // "." and ".." consist of allowed characters but name a directory itself or its parent, so
        // they have a reason of their own.
        QTest::newRow("punto") << QStringLiteral(".") << N::Carpeta << QStringLiteral("punto");
        QTest::newRow("dos-puntos") << QStringLiteral("..") << N::Cancion << QStringLiteral("punto");
        QTest::newRow("barra") << QStringLiteral("a/b") << N::Carpeta << QStringLiteral("caracter");
        QTest::newRow("invertida") << QStringLiteral("a\\b") << N::Cancion << QStringLiteral("caracter");
        QTest::newRow("control") << QStringLiteral("a\tb") << N::Cancion << QStringLiteral("caracter");
        // This row and the next three hold invisible characters that change the direction of the
        // text around them, which can make a name read differently from what is stored.
        QTest::newRow("lre") << QStringLiteral("a\u202Ab") << N::Cancion << QStringLiteral("caracter");
        QTest::newRow("rlo") << QStringLiteral("abc\u202Edcba") << N::Cancion << QStringLiteral("caracter");
        QTest::newRow("lri") << QStringLiteral("\u2066a") << N::Carpeta << QStringLiteral("caracter");
        QTest::newRow("pdi") << QStringLiteral("a\u2069") << N::Cancion << QStringLiteral("caracter");
        // Marks that do not reorder what follows stay allowed.
        QTest::newRow("marca-rtl") << QStringLiteral("a\u200Fb") << N::Cancion << QString();
    }
    void nombres()
    {
        QFETCH(QString, nombre);
        QFETCH(TarjetaMusica::Nombre, clase);
        QFETCH(QString, motivo);
        QCOMPARE(TarjetaMusica::nombreInvalido(nombre, clase), motivo);
    }

    // Space must be refused from the header alone, with bytes promised to other uploads counted
    // in. The lengths are chosen for a card of 20,000 bytes: the 0.9 second song leaves no room
    // for one of 0.5 seconds but does for one of 0.2.
    void sinLugarSeRechazaAntesDelCuerpo()
    {
        arrancar(20'000);
        // A first upload is under way: its bytes count although it is not in yet.
        const QByteArray primera = TarjetaMusica::wav(440, 0.9);
        ClienteCrudo a(m_s->base);
        a.socket.write(cabezaSubida(consultaDe({}, QStringLiteral("Uno")), m_s->tokenAna, primera.size())
                       + primera.left(1000));
        QVERIFY(esperarHasta([&] { return a.socket.bytesToWrite() == 0; }));
        const QByteArray segunda = TarjetaMusica::wav(440, 0.5);
        ClienteCrudo b(m_s->base);
        // The client holds its body back until it is told to go on. The 413 arrives in place of
        // "100 Continue", so the song is never sent.
        b.socket.write(cabezaSubida(consultaDe({}, QStringLiteral("Dos")), m_s->tokenAna, segunda.size(),
                                    "Expect: 100-continue\r\n"));
        const auto r = b.respuestas(1);
        QCOMPARE(r.value(0).first, 413);
        QCOMPARE(QString::fromUtf8(r.value(0).second), QStringLiteral("La tarjeta de Moxel está llena."));
        QVERIFY(!b.recibido.contains("100 Continue"));
        // The first one ends well, and a song that fits beside it is still asked for.
        a.socket.write(primera.mid(1000));
        QCOMPARE(a.respuestas(1).value(0).first, 200);
        const QByteArray chica = TarjetaMusica::wav(440, 0.2);
        ClienteCrudo c(m_s->base);
        // The first song is now complete and queued, no longer in transit, and its bytes still
        // count against the card.
        c.socket.write(cabezaSubida(consultaDe({}, QStringLiteral("Tres")), m_s->tokenAna, chica.size(),
                                    "Expect: 100-continue\r\n"));
        QVERIFY(esperarHasta([&] { return c.recibido.contains("100 Continue"); }));
        c.recibido.clear();
        c.socket.write(chica);
        QCOMPARE(c.respuestas(1).value(0).first, 200);
    }

    void noAudioSeRechazaPorSusPrimerosBytes()
    {
        arrancar();
        ClienteCrudo c(m_s->base);
        // 50 MB declared, 64 KiB sent: the answer does not wait for the rest.
        c.socket.write(cabezaSubida(consultaDe({}, QStringLiteral("Falsa")), m_s->tokenAna, 50LL * 1024 * 1024)
                       + QByteArray(64 * 1024, 'x'));
        const auto r = c.respuestas(1);
        QCOMPARE(r.value(0).first, 415);
        QCOMPARE(QString::fromUtf8(r.value(0).second), QStringLiteral("No es un archivo de audio."));
        // Nearly all of the 50 MB is still owed, so the connection is closed rather than drained.
        QVERIFY(esperarHasta([&] { return c.cerrado; }));
        QVERIFY(enCola().isEmpty());
        QCOMPARE(leer("estado", "trabajos"), QJsonArray());
    }

    // The type is told from leading bytes alone, never from a file name. An empty tipo means that
    // the content is not accepted as audio.
    void tipoAudio_data()
    {
        QTest::addColumn<QByteArray>("cabeza");
        QTest::addColumn<QString>("tipo");
        // The explicit length is needed because the literal contains zero bytes; without it the
        // array would end after the fifth byte and lose "WAVE".
        QTest::newRow("wav") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << QStringLiteral("wav");
        // The RIFF container also holds video, so the mark at byte 8 has to be checked as well as
        // the first four bytes.
        QTest::newRow("riff-no-wav") << QByteArray("RIFF\x10\0\0\0AVI LIST", 16) << QString();
        QTest::newRow("id3") << QByteArray("ID3\x04") << QStringLiteral("mp3");
        QTest::newRow("mpeg") << QByteArray("\xFF\xFB\x90\x00") << QStringLiteral("mp3");
        // Raw AAC and MPEG audio begin with the same sync bits; the layer bits in the second byte
        // tell them apart, 0xF1 here against 0xFB above.
        QTest::newRow("adts") << QByteArray("\xFF\xF1\x50\x80") << QStringLiteral("aac");
        QTest::newRow("flac") << QByteArray("fLaC") << QStringLiteral("flac");
        QTest::newRow("ogg") << QByteArray("OggS") << QStringLiteral("ogg");
        // The literal is split because the "f" of "ftyp" is a hex digit and would be read as part
        // of the \x20 escape. The 12 bytes are a four-byte size, "ftyp" and the brand.
        QTest::newRow("m4a") << QByteArray("\0\0\0\x20"
                                           "ftypM4A ",
                                           12)
                             << QStringLiteral("m4a");
        QTest::newRow("texto") << QByteArray("hola") << QString();
    }

    void tipoAudio()
    {
        QFETCH(QByteArray, cabeza);
        QFETCH(QString, tipo);
        QCOMPARE(TarjetaMusica::tipoAudio(cabeza), tipo);
    }
};

QTEST_GUILESS_MAIN(TestTarjetaMusica)
#include "test_tarjeta_musica.moc"
