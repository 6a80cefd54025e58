/*
 * Covers the path of an app build from publishing to download: a file is checked, copied into the
 * data folder and described by a manifest, and the service then hands both out over HTTP.
 * Publishing works on the folder alone, and the download tests then start a service on that
 * folder. An empty string from the publishing calls means success and any other text is the error.
 * Further tests cover a client that stops reading, and the key pair that signs a release.
 */
#include "descargas/descargas.h"
#include "http/envio_archivo.h"
#include "servicio_prueba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sodium.h>

// Publishing a build of the app and serving it to the updater.
class TestDescargas : public QObject
{
    Q_OBJECT

    static bool escribir(const QString &ruta, const QByteArray &contenido)
    {
        QFile f(ruta);
        // A short write counts as failure, and the file is closed on return, so the next reader
        // finds it complete.
        return f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size();
    }
    static QByteArray leer(const QString &ruta)
    {
        QFile f(ruta);
        // A file that can't be opened reads as empty, so the failure shows up in the caller's
        // comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    struct Bajado
    {
        // Stays 0 when no reply arrived in time, which no expected status equals.
        int estado = 0;
        QByteArray cuerpo;
    };
    static Bajado bajar(ServicioPrueba &s, const QString &ruta)
    {
        // StrictMode makes QUrl take the path as written instead of trying to repair it, which
        // matters for the rows with escaped characters.
        QNetworkRequest pedido(s.base.resolved(QUrl(ruta, QUrl::StrictMode)));
        std::unique_ptr<QNetworkReply> r(s.red.get(pedido));
        // The wait lets network events run until the reply is complete; on a timeout an empty
        // result goes back.
        if (!esperarHasta([&] { return r->isFinished(); }))
            return {};
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll()};
    }

private Q_SLOTS:
    void publicaManifiestoYCopia_data()
    {
        QTest::addColumn<QString>("plataforma");
        QTest::addColumn<QString>("manifiesto");
        QTest::addColumn<QString>("instalador");
        QTest::newRow("windows") << "windows"
                                 << "workspace-windows.json"
                                 << "MoxelWorkspace-Setup-1.0.4.exe";
        QTest::newRow("linux") << "linux"
                               << "workspace-linux.json"
                               << "MoxelWorkspace-Setup-1.0.4.deb";
    }
    void publicaManifiestoYCopia()
    {
        QFETCH(QString, plataforma);
        QFETCH(QString, manifiesto);
        QFETCH(QString, instalador);
        QTemporaryDir datos;
        // 6000 bytes of known content, used below for both the digest and the byte-for-byte copy.
        const QByteArray build = QByteArray("build ").repeated(1000);
        QVERIFY(escribir(datos.filePath(QStringLiteral("build.bin")), build));
        // The base ends in a slash here, and the manifest's address must still have a single slash
        // before "descargas".
        QCOMPARE(descargas::publicar(datos.path(),
                                     {QStringLiteral("1.0.4"), plataforma, datos.filePath(QStringLiteral("build.bin")),
                                      QStringLiteral("http://127.0.0.1:9000/")}),
                 QString());
        const QJsonObject m = QJsonDocument::fromJson(leer(descargas::archivo(datos.path(), manifiesto))).object();
        QCOMPARE(m.value(QStringLiteral("version")).toString(), QStringLiteral("1.0.4"));
        QCOMPARE(m.value(QStringLiteral("url")).toString(),
                 QStringLiteral("http://127.0.0.1:9000/descargas/") + instalador);
        // The digest is written as lowercase hexadecimal text and covers the build itself, so the
        // updater can check what it downloaded.
        QCOMPARE(m.value(QStringLiteral("sha256")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(build, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(leer(descargas::archivo(datos.path(), instalador)), build);
    }

    void rechazaLoQueNoSePuedePublicar_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("plataforma");
        QTest::addColumn<QString>("origen");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("error");
        const QString base = QStringLiteral("http://127.0.0.1:9000");
        QTest::newRow("two parts") << "1.0"
                                   << "windows"
                                   << "build.bin" << base << "versión no válida";
        // The version becomes part of the installer's file name, so anything that could form a
        // path has to be refused before a file is written.
        QTest::newRow("a path in the version") << "1.0.4/../../x"
                                               << "windows"
                                               << "build.bin" << base << "versión no válida";
        QTest::newRow("unknown platform") << "1.0.4"
                                          << "mac"
                                          << "build.bin" << base << "plataforma no válida";
        QTest::newRow("not http") << "1.0.4"
                                  << "windows"
                                  << "build.bin"
                                  << "ftp://127.0.0.1"
                                  << "base no válida";
        QTest::newRow("missing build") << "1.0.4"
                                       << "windows"
                                       << "nada.bin" << base << "no se pudo leer";
    }
    void rechazaLoQueNoSePuedePublicar()
    {
        QFETCH(QString, version);
        QFETCH(QString, plataforma);
        QFETCH(QString, origen);
        QFETCH(QString, base);
        QFETCH(QString, error);
        QTemporaryDir datos;
        // The build exists for every row, so only the row that names another file can fail for
        // want of one.
        QVERIFY(escribir(datos.filePath(QStringLiteral("build.bin")), "x"));
        const QString obtenido = descargas::publicar(datos.path(), {version, plataforma, datos.filePath(origen), base});
        QVERIFY2(obtenido.startsWith(error), qPrintable(obtenido));
        // A rejected release leaves nothing behind; whether the folder was created or not makes no
        // difference.
        QVERIFY(!QDir(datos.filePath(QStringLiteral("descargas"))).exists()
                || QDir(datos.filePath(QStringLiteral("descargas"))).isEmpty());
    }

    void sirveSoloLoPublicado_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("estado");
        QTest::newRow("manifest") << "descargas/workspace-windows.json" << 200;
        QTest::newRow("installer") << "descargas/MoxelWorkspace-Setup-1.0.4.exe" << 200;
        QTest::newRow("not published") << "descargas/MoxelWorkspace-Setup-9.9.9.exe" << 404;
        QTest::newRow("linux manifest not published") << "descargas/workspace-linux.json" << 404;
        // The database lies in the data folder, one level above the published files, so the plain
        // name must not find it.
        QTest::newRow("database beside it") << "descargas/moxel.db" << 404;
        // Decoded, this is "../moxel.db", a file the test really creates. The 404 therefore can't
        // come from the file being absent.
        QTest::newRow("escaped climb") << "descargas/%2E%2E%2Fmoxel.db" << 404;
        QTest::newRow("admin secret") << "descargas/..%2Fadmin-secreto" << 404;
        // This file does exist in the published folder, so it is the leading dot that keeps it
        // from being served.
        QTest::newRow("hidden name") << "descargas/.oculto" << 404;
    }
    void sirveSoloLoPublicado()
    {
        QFETCH(QString, ruta);
        QFETCH(int, estado);
        QTemporaryDir datos;
        QVERIFY(escribir(datos.filePath(QStringLiteral("moxel.db")), "secreto"));
        QVERIFY(escribir(datos.filePath(QStringLiteral("build.bin")), "MZ build"));
        // The folder is made before publishing so that the hidden file can be put in it;
        // publishing must cope with a folder that already exists.
        QVERIFY(QDir().mkpath(datos.filePath(QStringLiteral("descargas"))));
        QVERIFY(escribir(datos.filePath(QStringLiteral("descargas/.oculto")), "no"));
        QCOMPARE(descargas::publicar(datos.path(),
                                     {QStringLiteral("1.0.4"), QStringLiteral("windows"),
                                      datos.filePath(QStringLiteral("build.bin")), QStringLiteral("http://x")}),
                 QString());
        Servidor::Opciones opciones;
        opciones.carpetaDatos = datos.path();
        ServicioPrueba s(opciones);
        QVERIFY(s.listo);
        const Bajado b = bajar(s, ruta);
        QCOMPARE(b.estado, estado);
        // The database's content serves as a marker: it may not turn up in any reply, whatever the
        // status.
        QVERIFY(!b.cuerpo.contains("secreto"));
        if (ruta.endsWith(QLatin1String(".exe")) && estado == 200)
            QCOMPARE(b.cuerpo, QByteArray("MZ build"));
    }

    void clienteQueNoLeeNoLlenaLaMemoria()
    {
        QTemporaryDir datos;
        QVERIFY(QDir().mkpath(datos.filePath(QStringLiteral("descargas"))));
        // Far more than the loopback's socket buffers take.
        QByteArray build(24 * 1024 * 1024, Qt::Uninitialized);
        // The values repeat every 251 bytes, so a piece lost, doubled or out of place changes the
        // content unless the shift is a multiple of 251.
        for (qsizetype i = 0; i < build.size(); ++i)
            build[i] = char(i * 7 % 251);
        // The build is written straight into the folder without a manifest; the installer can be
        // downloaded all the same.
        QVERIFY(escribir(datos.filePath(QStringLiteral("descargas/MoxelWorkspace-Setup-2.0.0.exe")), build));
        Servidor::Opciones opciones;
        opciones.carpetaDatos = datos.path();
        ServicioPrueba s(opciones);
        QVERIFY(s.listo);

        // A raw socket is used because the test must decide when the client reads, which a network
        // reply would do by itself.
        QTcpSocket cliente;
        // It takes one byte and then nothing: only the kernel's buffers fill.
        cliente.setReadBufferSize(1);
        cliente.connectToHost(QHostAddress::LocalHost, quint16(s.base.port()));
        QVERIFY(cliente.waitForConnected(5000));
        cliente.write("GET /descargas/MoxelWorkspace-Setup-2.0.0.exe HTTP/1.1\r\nHost: x\r\n\r\n");
        // The service stops reading the file once a few pieces wait for the client.
        QVERIFY(esperarHasta([&] { return s.servidor->porEnviar() >= EnvioArchivo::kEnVuelo; }, 10'000));
        // One more piece may be read while less than kEnVuelo is waiting, so the total can pass
        // that mark by up to kPieza, but not by the size of the build.
        QVERIFY2(s.servidor->porEnviar() <= EnvioArchivo::kEnVuelo + EnvioArchivo::kPieza,
                 qPrintable(QString::number(s.servidor->porEnviar())));

        // Read at last, the whole build arrives, and then the connection ends.
        cliente.setReadBufferSize(0);
        QByteArray recibido;
        bool cerrado = false;
        QObject::connect(&cliente, &QTcpSocket::disconnected, [&] { cerrado = true; });
        // Each poll empties the socket, which makes room for the service to send more; the end is
        // known by the disconnection.
        QVERIFY(esperarHasta(
            [&] {
                recibido += cliente.readAll();
                return cerrado;
            },
            30'000));
        // Picks up whatever was still buffered when the waiting ended.
        recibido += cliente.readAll();
        // The blank line closes the headers, so the body starts four bytes after this position.
        const qsizetype fin = recibido.indexOf("\r\n\r\n");
        QVERIFY(recibido.startsWith("HTTP/1.1 200"));
        // The full length, 25165824, is announced in the headers although the file is sent piece
        // by piece.
        QVERIFY(recibido.left(fin).contains("Content-Length: " + QByteArray::number(build.size())));
        QVERIFY(recibido.mid(fin + 4) == build);
    }

    void sinCarpetaNoHayDescargas()
    {
        // Without options there is no data folder to serve from, and a download ends in a plain
        // 404.
        ServicioPrueba s;
        QVERIFY(s.listo);
        QCOMPARE(bajar(s, QStringLiteral("descargas/workspace-windows.json")).estado, 404);
    }

    // `llaves` makes a pair that is never overwritten and whose secret half only its owner
    // reads; `publicar --firmar` signs version, file name and digest with it.
    void firmaConLlavesNuevas()
    {
        QTemporaryDir datos;
        const QString dir = datos.filePath(QStringLiteral("llaves"));
        QCOMPARE(descargas::crearLlaves(dir), QString());
        // The second call must refuse, since replacing the pair would leave installed copies
        // unable to verify releases signed with the new key.
        QVERIFY(descargas::crearLlaves(dir).startsWith(QStringLiteral("ya hay llaves")));
        const QString secreta = dir + QStringLiteral("/actualizacion.llave");
        // Without the "User" bits, which repeat the owner's for the running user.
        QCOMPARE(QFile::permissions(secreta) & ~QFileDevice::Permissions(0x0F00),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QString error;
        const QByteArray llave = descargas::leerLlave(secreta, error);
        QCOMPARE(llave.size(), qsizetype(crypto_sign_SECRETKEYBYTES));
        // Handing over the public half by mistake gives an empty key and an error text, so it
        // can't be used for signing.
        QVERIFY(descargas::leerLlave(dir + QStringLiteral("/actualizacion.pub"), error).isEmpty());
        QVERIFY2(error.contains(QStringLiteral("no es una llave secreta")), qPrintable(error));

        QVERIFY(escribir(datos.filePath(QStringLiteral("build.bin")), "build"));
        // The last field is the key. The earlier tests leave it out, and publishing succeeds
        // without one.
        descargas::Publicacion p{QStringLiteral("1.0.4"), QStringLiteral("linux"),
                                 datos.filePath(QStringLiteral("build.bin")), QStringLiteral("http://127.0.0.1:9000"),
                                 llave};
        QCOMPARE(descargas::publicar(datos.path(), p), QString());
        const QJsonObject m =
            QJsonDocument::fromJson(leer(descargas::archivo(datos.path(), QStringLiteral("workspace-linux.json"))))
                .object();
        const QByteArray firma = QByteArray::fromBase64(m.value(QStringLiteral("firma")).toString().toLatin1());
        // The signed text is four lines, each ended by a newline: a fixed label, the version, the
        // file name and the digest. A change to any of them, or to their order, makes the
        // signature fail.
        const QByteArray mensaje = "moxel-actualizacion-1\n1.0.4\nMoxelWorkspace-Setup-1.0.4.deb\n"
            + m.value(QStringLiteral("sha256")).toString().toLatin1() + '\n';
        const QByteArray publica = QByteArray::fromBase64(leer(dir + QStringLiteral("/actualizacion.pub")));
        QCOMPARE(firma.size(), qsizetype(crypto_sign_BYTES));
        // Only the public half, decoded from its base64 file, is used here, as an updater would
        // do; libsodium returns 0 for a valid signature.
        QCOMPARE(crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(firma.constData()),
                                             reinterpret_cast<const unsigned char *>(mensaje.constData()),
                                             mensaje.size(),
                                             reinterpret_cast<const unsigned char *>(publica.constData())),
                 0);

        // A key that is present but has the wrong size must stop publishing with an error, not
        // fall back to an unsigned release.
        p.llave = "corta";
        QCOMPARE(descargas::publicar(datos.path(), p),
                 QStringLiteral("no se pudo firmar: la llave no es una llave secreta Ed25519"));
    }
};

QTEST_MAIN(TestDescargas)
#include "test_descargas.moc"
