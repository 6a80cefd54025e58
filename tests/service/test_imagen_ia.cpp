/*
 * Drives the image endpoints of a test service over HTTP, with a generator program whose behaviour
 * is chosen by the prompt. A request goes from empezar(), which returns at once, to terminar(),
 * which waits and reduces the reply to status, type and body; enviar() joins the two. Several
 * tests also compare the status the client saw with the list kept by the store. Services are built
 * inside the tests, so the time limit can suit the case.
 */
#include "servicio_prueba.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct Crudo
{
    // Stays 0 when no reply came in time, which matches none of the expected codes.
    int estado = 0;
    QByteArray tipo;
    QByteArray cuerpo;
};

Servidor::Opciones conGenerador(const QString &programa,
                                std::chrono::milliseconds limite = std::chrono::milliseconds(300))
{
    Servidor::Opciones o;
    // Short, so that the slow drawing is cut without a long wait.
    o.imagen = {programa, limite};
    return o;
}

// Whether process `pid` is gone: absent, or ended and waiting to be reaped.
bool terminado(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return true;
    // The second field is the program name in parentheses, which may itself hold spaces or a ')'.
    // The state letter is therefore looked for after the last ')': in "7 (a) b) Z 1" it is two
    // characters further on.
    const QByteArray linea = estado.readAll();
    return linea.mid(linea.lastIndexOf(')') + 2, 1) == "Z";
}

QByteArray pedidoDe(const QString &prompt)
{
    return QJsonDocument(QJsonObject{{u"prompt"_s, prompt}, {u"device"_s, QString()}}).toJson(QJsonDocument::Compact);
}

} // namespace

class TestImagenIa : public QObject
{
    Q_OBJECT

    QNetworkReply *empezar(ServicioPrueba &s, const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo)
    {
        QNetworkRequest pedido(s.base.resolved(QUrl(ruta)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return s.red.sendCustomRequest(pedido, metodo, cuerpo);
    }

    // Takes ownership of the reply, so it is called once for what empezar() returned and the
    // pointer must not be used afterwards.
    Crudo terminar(QNetworkReply *r)
    {
        std::unique_ptr<QNetworkReply> dueno(r);
        if (!esperarHasta([&] { return r->isFinished(); }, 20000))
            return {};
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->rawHeader("Content-Type"),
                r->readAll()};
    }

    Crudo enviar(ServicioPrueba &s, const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {})
    {
        return terminar(empezar(s, metodo, ruta, cuerpo));
    }

private Q_SLOTS:
    void sinModelo()
    {
        ServicioPrueba s;
        QVERIFY(s.listo);
        QCOMPARE(enviar(s, "GET", u"ai/image/health"_s).estado, 503);
        QCOMPARE(enviar(s, "POST", u"ai/image"_s, pedidoDe(u"un gato"_s)).estado, 503);
        // Only the drawing request is recorded; the health check leaves no entry.
        QCOMPARE(s.almacen.estadosImagen(), (QList<int>{503}));
    }

    void generar_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("estado");
        QTest::newRow("dibuja") << pedidoDe(u"un gato"_s) << 200;
        // The longest prompt accepted; the row with 2001 is one past it.
        QTest::newRow("2000 caracteres") << pedidoDe(QString(2000, u'a')) << 200;
        // 502 answers for a program that gave no usable picture, 504 for one cut by the time limit
        // and 400 for a request that is itself refused.
        QTest::newRow("no es png") << pedidoDe(u"no-png"_s) << 502;
        QTest::newRow("falla") << pedidoDe(u"falla"_s) << 502;
        QTest::newRow("más de 20 MiB") << pedidoDe(u"grande"_s) << 502;
        QTest::newRow("tarda demasiado") << pedidoDe(u"lento"_s) << 504;
        QTest::newRow("en blanco") << pedidoDe(u"  \n"_s) << 400;
        QTest::newRow("2001 caracteres") << pedidoDe(QString(2001, u'a')) << 400;
        QTest::newRow("sin prompt") << QByteArray(R"({"device":""})") << 400;
        QTest::newRow("prompt no texto") << QByteArray(R"({"prompt":5})") << 400;
        QTest::newRow("no es json") << QByteArray("prompt") << 400;
    }
    void generar()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, estado);
        // Only the slow drawing is meant to meet the limit, however busy the machine is.
        ServicioPrueba s(conGenerador(QStringLiteral(MOXEL_GENERADOR_IMAGEN),
                                      std::chrono::milliseconds(estado == 504 ? 300 : 15'000)));
        QVERIFY(s.listo);
        // The 15 s limit is below the 20 s wait in terminar(), so a drawing that does run into it
        // shows up as 504 and not as 0.
        const Crudo r = enviar(s, "POST", u"ai/image"_s, cuerpo);
        QCOMPARE(r.estado, estado);
        if (estado == 200) {
            QCOMPARE(r.tipo, QByteArray("image/png"));
            QVERIFY(r.cuerpo.startsWith("\x89PNG\r\n\x1a\n"));
        }
        QCOMPARE(s.almacen.estadosImagen(), QList<int>{estado});
    }

    void cuerpoDeMasDe64KiB()
    {
        ServicioPrueba s(conGenerador(QStringLiteral(MOXEL_GENERADOR_IMAGEN)));
        // A bare socket can declare a body of 65537 bytes and then send none of it, which a
        // network request object would not do.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(s.base.port()));
        QVERIFY(socket.waitForConnected(5000));
        // Refused on the declared length, before the body is sent.
        socket.write("POST /ai/image HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
                     + QByteArray::number(64 * 1024 + 1) + "\r\n\r\n");
        // Bytes may arrive in pieces, so they are gathered until the status line is complete.
        QByteArray recibido;
        QVERIFY(esperarHasta([&] {
            recibido += socket.readAll();
            return recibido.contains("\r\n");
        }));
        QVERIFY2(recibido.startsWith("HTTP/1.1 413"), recibido.constData());
    }

    void saludConModelo()
    {
        ServicioPrueba s(conGenerador(QStringLiteral(MOXEL_GENERADOR_IMAGEN)));
        const Crudo r = enviar(s, "GET", u"ai/image/health"_s);
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.tipo, QByteArray("application/json"));
    }

    void unoALaVez()
    {
        ServicioPrueba s(conGenerador(QStringLiteral(MOXEL_GENERADOR_IMAGEN)));
        QNetworkReply *lento = empezar(s, "POST", u"ai/image"_s, pedidoDe(u"lento"_s));
        // The second request must find the generator at work; without this wait it could arrive
        // first and be drawn.
        QVERIFY(esperarHasta([&] { return s.servidor->imagen().ocupado(); }));
        const Crudo segundo = enviar(s, "POST", u"ai/image"_s, pedidoDe(u"un gato"_s));
        QCOMPARE(segundo.estado, 503);
        // The refused request does not disturb the first drawing, which runs into its own 300 ms
        // limit. After that the generator is free again.
        QCOMPARE(terminar(lento).estado, 504);
        QCOMPARE(enviar(s, "POST", u"ai/image"_s, pedidoDe(u"un gato"_s)).estado, 200);
    }

    void gruposTerminados_data()
    {
        QTest::addColumn<bool>("cuelga");
        QTest::newRow("vence") << false;
        QTest::newRow("cliente-cuelga") << true;
    }
    void gruposTerminados()
    {
        QFETCH(bool, cuelga);
        QTemporaryDir dir;
        const QString archivo = dir.filePath(u"nieto"_s);
        // Set before the drawing starts, since the program inherits the environment at launch. It
        // names the file from which the helper's process id is read.
        qputenv("MOXEL_NIETO_PID", archivo.toLocal8Bit());
        // Only the time limit or the hang-up can end this drawing.
        ServicioPrueba s(conGenerador(QStringLiteral(MOXEL_GENERADOR_IMAGEN),
                                      cuelga ? std::chrono::milliseconds(60'000) : std::chrono::milliseconds(3000)));
        ClienteCrudo c(s.base);
        const QByteArray cuerpo = pedidoDe(u"nieto"_s);
        c.socket.write("POST /ai/image HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
                       + QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo);
        QVERIFY(esperarHasta([&] { return QFile::exists(archivo); }));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const qint64 nieto = f.readAll().trimmed().toLongLong();
        QVERIFY(nieto > 0);
        // Unless the helper is seen alive first, finding it gone later would prove nothing.
        QVERIFY(!terminado(nieto));
        if (cuelga) {
            // The client leaves without an answer, so the outcome can only be seen on the server
            // side: ocupado() here and the 499 in the store below.
            c.socket.abort();
            QVERIFY(esperarHasta([&] { return !s.servidor->imagen().ocupado(); }));
        } else {
            QCOMPARE(c.estado(10'000), 504);
        }
        // The helper the program started went with it.
        QVERIFY(esperarHasta([&] { return terminado(nieto); }));
        // The next drawing is not told "ocupado".
        QCOMPARE(enviar(s, "POST", u"ai/image"_s, pedidoDe(u"un gato"_s)).estado, 200);
        QCOMPARE(s.almacen.estadosImagen(), (QList<int>{cuelga ? 499 : 504, 200}));
        qunsetenv("MOXEL_NIETO_PID");
    }

    void programaQueNoExiste()
    {
        // A generator is configured but cannot start, hence 502; 503 is the answer when none is
        // configured or it is busy.
        ServicioPrueba s(conGenerador(u"/no/existe/generador"_s));
        QCOMPARE(enviar(s, "POST", u"ai/image"_s, pedidoDe(u"un gato"_s)).estado, 502);
    }
};

QTEST_GUILESS_MAIN(TestImagenIa)
#include "test_imagen_ia.moc"
