/*
 * Tests moxel_http::subirArchivo, which sends a file in a POST, against a small hand-written
 * server on the loopback interface. ServidorCrudo collects the request head and body and replies
 * with whatever raw bytes the test gave it, so good, broken, early and absent answers can all be
 * tried, with or without TLS. Client and server share one thread, so an upload advances while the
 * event loop runs, either inside QCoro::waitFor or inside a QTRY macro. Set the server's answer
 * fields before the upload starts, and read what it recorded afterwards.
 */
#include "link/moxel_http.h"
#include "link/vinculo.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "vinculo_con_tokens.h"

#include <QProcess>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A server that answers uploads with raw bytes, so that every shape of answer can be
// tried: after the whole body, right after the headers (a refusal), or never.
class ServidorCrudo : public QObject
{
public:
    // Sent exactly as given, status line and headers included; left empty, the client sees the
    // connection end without an answer.
    QByteArray respuesta;
    bool temprana = false; // answer as soon as the headers are in, without reading the body
    // Receives the whole body and never answers. It has no effect together with temprana, whose
    // answer goes out before this is looked at.
    bool callar = false;

    QByteArray cabeza; // the request up to its blank line
    QByteArray cuerpo;
    // The promised Content-Length, or -1 until the headers are complete; leer() uses it to tell
    // which part of the request it is in.
    qint64 largo = -1;
    bool cerrada = false;
    bool cortada = false; // the client hung up before its body was complete

    // With a configuration, the server speaks TLS.
    explicit ServidorCrudo(const std::optional<QSslConfiguration> &tls = std::nullopt)
    {
        if (tls) {
            auto *cifrado = new QSslServer(this);
            cifrado->setSslConfiguration(*tls);
            _servidor = cifrado;
        } else {
            _servidor = new QTcpServer(this);
        }
        _servidor->listen(QHostAddress::LocalHost, 0);
        // With QSslServer a connection becomes pending once its TLS handshake is done, so the
        // lambda gets sockets ready to read in both modes.
        connect(_servidor, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = _servidor->nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { leer(s); });
                connect(s, &QTcpSocket::disconnected, this, [this, s] {
                    cerrada = true;
                    cortada = largo < 0 || cuerpo.size() < largo;
                    s->deleteLater();
                });
                // Bytes that came before readyRead was connected would raise no further signal, so
                // they are read now.
                if (s->bytesAvailable() > 0)
                    leer(s);
            }
        });
    }

    [[nodiscard]] QUrl url() const
    {
        // arg() fills the lowest-numbered marker first, so the two calls take %1 and %2 and leave
        // the %20 of the query alone. A third arg() would replace it.
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/musica/sd/subir?carpeta=A%20B")
                        .arg(qobject_cast<QSslServer *>(_servidor) ? u"https" : u"http")
                        .arg(_servidor->serverPort()));
    }

private:
    // Gathers input until the blank line, takes the length from the head, then counts body bytes
    // until that length is reached. One read may hold the end of the headers and the start of the
    // body.
    void leer(QTcpSocket *s)
    {
        const QByteArray llegado = s->readAll();
        if (_contestado)
            return; // drained, as a server that refused early does
        if (largo < 0) {
            _entrada += llegado;
            const qsizetype fin = _entrada.indexOf("\r\n\r\n");
            if (fin < 0)
                return;
            // Keeps the line break of the last header, so tests can search for a whole line
            // between two breaks wherever it stands.
            cabeza = _entrada.left(fin + 2);
            const qsizetype i = cabeza.toLower().indexOf("content-length: ");
            // 16 is the length of "content-length: ". The search is done in lower case, and the
            // offset is valid in the original because lowering the case of ASCII keeps its length.
            largo = cabeza.mid(i + 16, cabeza.indexOf('\r', i) - i - 16).toLongLong();
            cuerpo = _entrada.mid(fin + 4);
            if (temprana)
                return contestar(s);
        } else {
            cuerpo += llegado;
        }
        if (cuerpo.size() >= largo && !callar)
            contestar(s);
    }

    void contestar(QTcpSocket *s)
    {
        _contestado = true;
        s->write(respuesta);
        // The answer must leave Qt's buffer before the sending side is shut, since nothing can be
        // written after that.
        s->flush();
        // As the service does: only the sending side closes, so what the client still
        // sends is read and dropped instead of being answered with a reset.
        ::shutdown(int(s->socketDescriptor()), SHUT_WR);
    }

    QTcpServer *_servidor;
    QByteArray _entrada;
    bool _contestado = false;
};

// Multiplying by 7 repeats every 256 bytes, and adding i / 251 shifts each stretch: byte 0 is 0
// and byte 256 is 1. A block lost, repeated or moved therefore shows up in a comparison.
QByteArray contenido(qint64 n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char((i * 7 + i / 251) & 0xff);
    return b;
}

// Lets a test start an upload and go on to move the clock while it runs. r and listo are
// references and must outlive the task; listo is set last, so r is complete once it is true.
QCoro::Task<> esperar(QCoro::Task<moxel_http::Respuesta> subida, moxel_http::Respuesta &r, bool &listo)
{
    r = co_await std::move(subida);
    listo = true;
}

} // namespace

class TestSubidaHttp : public QObject
{
    Q_OBJECT

    EntornoPrueba _entorno;

    // Files are reused between tests by size, so a test must not alter one; archivoQueMengua makes
    // its own. The file is closed when f goes out of scope, before the caller uses the path.
    QString archivo(qint64 n)
    {
        const QString ruta = _entorno.ruta(QStringLiteral("cancion-%1.wav").arg(n));
        QFile f(ruta);
        if (!f.exists()) {
            f.open(QIODevice::WriteOnly);
            f.write(contenido(n));
        }
        return ruta;
    }

private Q_SLOTS:
    void init() { moxel_http::configurar({QStringLiteral("http://127.0.0.1"), {}}); }
    // The tests register a local Vinculo. Clearing it here also covers a test that a failed check
    // ends early.
    void cleanup() { Vinculo::usar(nullptr); }

    void respuestas_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("temprana");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QByteArray>("tipo");
        const QByteArray id = R"({"id":"j1"})";
        // Arguments are in reading order, while the row is filled in the order of the columns.
        const auto fila = [](const char *nombre, const QByteArray &respuesta, int estado, const QByteArray &cuerpo,
                             const QByteArray &tipo = {}, bool temprana = false) {
            QTest::newRow(nombre) << respuesta << temprana << estado << cuerpo << tipo;
        };

        fila("con largo", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n" + id, 200,
             id, "application/json");
        // Chunks of 4 and 7 bytes make up the 11 of the JSON. The row also has a lower-case header
        // name, a chunk extension and a trailer, none of which may end up in the body.
        fila("por trozos",
             "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n4;x=y\r\n{\"id\r\n7\r\n\":\"j1\"}\r\n0\r\nX-Fin: "
             "1\r\n\r\n",
             200, id);
        // With neither a length nor chunks, the body ends where the connection does.
        fila("hasta cerrar", "HTTP/1.0 200 OK\r\n\r\n" + id, 200, id);
        // The interim 100 is skipped and the final 201 is what the caller gets.
        fila("tras 100", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", 201, "ok");
        // A refusal before the body: the sending stops and the sentence reaches the caller.
        const QByteArray rechazo = "HTTP/1.1 413 Payload Too Large\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                   "Content-Length: 31\r\nConnection: close\r\n\r\nEl archivo pesa más de 512 MB.";
        // The sentence has 30 characters but 31 bytes, since "á" takes two in UTF-8, which matches
        // its Content-Length.
        fila("rechazo temprano", rechazo, 413, "El archivo pesa más de 512 MB.", "text/plain; charset=utf-8", true);
        // Faults: no answer is made up from them.
        fila("estado roto", "HTTP/1.1 abc\r\n\r\n", 0, {});
        fila("no es http", "SSH-2.0-OpenSSH\r\n\r\n", 0, {});
        fila("cortada", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 0, {});
        // Chunk sizes are hexadecimal: "10" promises 16 bytes and 3 arrive.
        fila("trozo cortado", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc", 0, {});
        fila("trozo ilegible", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 0, {});
        fila("sin respuesta", {}, 0, {});
    }

    // Whatever the shape of the answer, the file arrives byte for byte (unless refused
    // early), with the token and its length, and progress ends at the total.
    void respuestas()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, temprana);
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QByteArray, tipo);
        ServidorCrudo servidor;
        servidor.respuesta = respuesta;
        servidor.temprana = temprana;
        moxel_http::configurar({servidor.url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString(), {}});
        VinculoConTokens v(QStringLiteral(R"({"moxel-00aaaa":"t1"})"));
        Vinculo::usar(&v);
        // The early refusal uses 64 MiB, so that plenty is still unsent when the answer arrives.
        // The other size is not a round number, so the last piece is a partial one.
        const qint64 n = temprana ? 64 * 1024 * 1024 : 3 * 1024 * 1024 + 17;
        const QString ruta = archivo(n);
        qint64 ultimo = 0;
        moxel_http::Subida subida;
        subida.progreso = [&](qint64 enviados, qint64 total) {
            // Progress must grow at each call, never repeating a figure. A failed check here
            // leaves just the lambda, but the test is still marked as failed.
            QVERIFY(enviados > ultimo);
            QCOMPARE(total, n);
            ultimo = enviados;
        };
        const auto r = QCoro::waitFor(moxel_http::subirArchivo(servidor.url(), ruta, subida));
        QCOMPARE(r.status, estado);
        QCOMPARE(r.cuerpo, cuerpo);
        QCOMPARE(r.tipoContenido, tipo);
        // A refusal such as 413 is an answer, not a fault: fallo() goes with status 0.
        QCOMPARE(r.fallo(), estado == 0);

        QVERIFY(servidor.cabeza.startsWith("POST /musica/sd/subir?carpeta=A%20B HTTP/1.1\r\n"));
        QVERIFY(servidor.cabeza.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(servidor.url().port()) + "\r\n"));
        QVERIFY(servidor.cabeza.contains("\r\nAuthorization: Bearer t1\r\n"));
        QVERIFY(servidor.cabeza.contains("\r\nContent-Type: application/octet-stream\r\n"));
        QCOMPARE(servidor.largo, n);
        if (temprana) {
            QVERIFY(ultimo < n);
            // The server hears of the hang-up through the event loop, possibly after the upload
            // has returned.
            QTRY_VERIFY(servidor.cortada);
        } else {
            QCOMPARE(ultimo, n);
            QCOMPARE(servidor.cuerpo, contenido(n));
        }
    }

    // Sending slowly is no fault: the 300 s run from the last byte that moved, and only
    // a service silent that long after the whole body is given up on.
    void plazoDesdeElUltimoByte()
    {
        RelojFalso reloj;
        ServidorCrudo servidor;
        servidor.respuesta = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        const QString ruta = archivo(8 * 1024 * 1024);
        int avances = 0;
        moxel_http::Subida subida;
        subida.reloj = &reloj;
        subida.progreso = [&](qint64, qint64) {
            ++avances;
            // Each step stays under the 300 s limit, but three add up to 750 s, so a deadline
            // counted from the start would have cut the upload off.
            reloj.avanzar(250s);
        };
        const auto lenta = QCoro::waitFor(moxel_http::subirArchivo(servidor.url(), ruta, subida));
        QCOMPARE(lenta.status, 200);
        QVERIFY2(avances >= 3, "the sending took longer than 300 s on the clock");

        ServidorCrudo mudo;
        mudo.callar = true;
        bool enviado = false;
        // From here on progress no longer moves the clock; the test does it by hand.
        subida.progreso = [&](qint64 enviados, qint64 total) { enviado = enviados == total; };
        bool listo = false;
        moxel_http::Respuesta r;
        auto tarea = esperar(moxel_http::subirArchivo(mudo.url(), ruta, subida), r, listo);
        QTRY_VERIFY(enviado);
        // The wait covers the server's side as well, so the clock moves when the whole body has
        // arrived and the service is merely silent.
        QTRY_COMPARE(mudo.cuerpo.size(), qsizetype(8 * 1024 * 1024));
        reloj.avanzar(299s);
        // Gives an upload that ended too soon the chance to show it before listo is checked.
        QCoreApplication::processEvents();
        QVERIFY(!listo);
        // Completes 300 s since the last byte, the exact point where the upload gives up.
        reloj.avanzar(1s);
        QTRY_VERIFY(listo);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.error, QStringLiteral("timeout"));
        QTRY_VERIFY(mudo.cerrada);
    }

    // A file cut short while it goes up ends in an error, and the service sees the
    // connection drop before the length it was promised: it keeps nothing.
    void archivoQueMengua()
    {
        ServidorCrudo servidor;
        servidor.respuesta = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        const QString ruta = _entorno.ruta(QStringLiteral("mengua.wav"));
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido(6 * 1024 * 1024));
        }
        moxel_http::Subida subida;
        // Cuts the file to 700 KiB at the first progress call, while most of its 6 MiB are still
        // to be read.
        subida.progreso = [&](qint64, qint64) { QFile::resize(ruta, 700 * 1024); };
        const auto r = QCoro::waitFor(moxel_http::subirArchivo(servidor.url(), ruta, subida));
        QCOMPARE(r.status, 0);
        QVERIFY(r.error.startsWith(QStringLiteral("file changed")));
        QTRY_VERIFY(servidor.cortada);
        // The length was announced from the size at the start, which is how the service can tell
        // that the body is incomplete.
        QCOMPARE(servidor.largo, qint64(6 * 1024 * 1024));
    }

    // The service's real address is https: the same upload over TLS, refused while the
    // certificate is not trusted, whole once it is.
    void cifrada()
    {
        const QString llave = _entorno.ruta(QStringLiteral("llave.pem"));
        const QString certificado = _entorno.ruta(QStringLiteral("cert.pem"));
        QProcess openssl;
        // Makes a self-signed certificate for the test, so the openssl program must be on the
        // path. The address is given as a subject alternative name because the client connects by
        // IP and checks the certificate against it.
        openssl.start(QStringLiteral("openssl"),
                      {u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                       u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                       u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s, llave, u"-out"_s, certificado});
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile fc(certificado);
        QFile fl(llave);
        QVERIFY(fc.open(QIODevice::ReadOnly) && fl.open(QIODevice::ReadOnly));
        const QSslCertificate cert(&fc, QSsl::Pem);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(cert);
        // The key type has to match the elliptic-curve key requested above.
        conf.setPrivateKey(QSslKey(&fl, QSsl::Ec, QSsl::Pem));
        // Concerns the server's side: it asks the client for no certificate. The client still
        // checks the server's.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);

        ServidorCrudo servidor(conf);
        servidor.respuesta = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n{\"id\":\"j1\"}";
        QCOMPARE(servidor.url().scheme(), u"https"_s);
        const qint64 n = 2 * 1024 * 1024 + 5;
        const auto ajena = QCoro::waitFor(moxel_http::subirArchivo(servidor.url(), archivo(n), {}));
        QCOMPARE(ajena.status, 0);
        QVERIFY(ajena.fallo());
        // The upload stops at the handshake, so not one byte of the file reaches the server.
        QVERIFY(servidor.cuerpo.isEmpty());

        const QSslConfiguration antes = QSslConfiguration::defaultConfiguration();
        QSslConfiguration confiando = antes;
        confiando.addCaCertificate(cert);
        // The default configuration is shared by the whole process, so the trust added here
        // reaches the sockets that the upload creates itself.
        QSslConfiguration::setDefaultConfiguration(confiando);
        // A new server, because each one keeps the record of a single request.
        ServidorCrudo otro(conf);
        otro.respuesta = servidor.respuesta;
        qint64 ultimo = 0;
        moxel_http::Subida subida;
        subida.progreso = [&](qint64 enviados, qint64) { ultimo = enviados; };
        const auto r = QCoro::waitFor(moxel_http::subirArchivo(otro.url(), archivo(n), subida));
        // Put back before the checks: a failed one returns at once and would leave the certificate
        // trusted for later tests.
        QSslConfiguration::setDefaultConfiguration(antes);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.cuerpo, QByteArray(R"({"id":"j1"})"));
        QCOMPARE(ultimo, n);
        QCOMPARE(otro.cuerpo, contenido(n));
    }

    // A token that could end its header line is never sent.
    void tokenConSaltoNoSeEnvia()
    {
        ServidorCrudo servidor;
        moxel_http::configurar({servidor.url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString(), {}});
        // The raw string keeps the backslashes, so it is the JSON parser that turns them into a
        // real line break inside the token.
        VinculoConTokens v(QStringLiteral(R"({"moxel-00aaaa":"t1\r\nX-Otra: 1"})"));
        Vinculo::usar(&v);
        // The file exists and is small, so the token is what makes this upload fail.
        const auto r = QCoro::waitFor(moxel_http::subirArchivo(servidor.url(), archivo(10), {}));
        QCOMPARE(r.status, 0);
        QVERIFY(r.fallo());
        // Lets the server read anything that was sent, so that the empty head below means
        // something.
        QCoreApplication::processEvents();
        QVERIFY(servidor.cabeza.isEmpty());
    }

    // A file that cannot be opened is reported like a network fault, with status 0 and fallo(),
    // not by an exception.
    void sinArchivoNoConecta()
    {
        ServidorCrudo servidor;
        const auto r = QCoro::waitFor(
            moxel_http::subirArchivo(servidor.url(), _entorno.ruta(QStringLiteral("no-existe.wav")), {}));
        QCOMPARE(r.status, 0);
        QVERIFY(r.fallo());
    }
};

// ServidorCrudo has no Q_OBJECT because it connects lambdas and declares no signals or slots, so
// the .moc below serves the test class.
QTEST_GUILESS_MAIN(TestSubidaHttp)
#include "test_subida_http.moc"
