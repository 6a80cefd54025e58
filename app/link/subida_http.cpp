// The streamed upload of moxel_http: a file goes out from disk, read as it is sent.
//
// It speaks HTTP/1.1 itself over one socket instead of going through
// QNetworkAccessManager: that one hands the body to its network thread 16 KiB at a time,
// and the thread hops and small writes cost a third of the throughput on a fast link.
// Here large pieces of the file go straight to the socket, on this thread.
#include "link/moxel_http.h"

#include "utils/registro.h"
#include "utils/reloj.h"

#include <QFile>
#include <QPointer>
#include <QSslSocket>

#include <coroutine>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace moxel_http {

namespace {
constexpr auto kConexion = 15s;
constexpr auto kRespuesta = 300s;
// Read from the file in pieces this big; about one waits in the socket at any time.
constexpr qint64 kTrozo = 512 * 1024;

// One upload: connects, writes the request and the file, and reads the answer, which may
// come before the body is complete (a refusal); the body then stops.
class Envio final : public QObject
{
public:
    Envio(QUrl uri, std::unique_ptr<QFile> archivo, Subida subida)
        : _uri(std::move(uri))
        , _archivo(std::move(archivo))
        , _total(_archivo->size())
        , _subida(std::move(subida))
        , _reloj(_subida.reloj ? *_subida.reloj : Reloj::real())
    {}
    ~Envio() override { _reloj.cancelar(_plazo); }

    void empezar()
    {
        QByteArray cabeza = "POST " + objetivo() + " HTTP/1.1\r\nHost: " + anfitrion()
            + "\r\nContent-Length: " + QByteArray::number(_total) + "\r\nConnection: close\r\n";
        const auto cabeceras = conLlave(_uri, Cabeceras{{"Content-Type", "application/octet-stream"}});
        for (auto it = cabeceras->cbegin(); it != cabeceras->cend(); ++it) {
            // A header that could end the line would let its value write headers of its own.
            if (it.key().contains('\r') || it.key().contains('\n') || it.key().contains(':')
                || it.value().contains('\r') || it.value().contains('\n'))
                return terminar(Respuesta{0, {}, u"invalid header %1"_s.arg(QString::fromLatin1(it.key()))});
            cabeza += it.key() + ": " + it.value() + "\r\n";
        }
        _cabeza = cabeza + "\r\n";

        const bool cifrado = _uri.scheme() == u"https"_s;
        if (_uri.scheme() != u"http"_s && !cifrado)
            return terminar(Respuesta{0, {}, u"unsupported scheme %1"_s.arg(_uri.scheme())});
        // Plain HTTP does not load the TLS backend.
        QTcpSocket *socket = cifrado ? new QSslSocket(this) : new QTcpSocket(this);
        _socket = socket;
        QObject::connect(socket, &QAbstractSocket::bytesWritten, this, [this](qint64 n) { escrito(n); });
        QObject::connect(socket, &QIODevice::readyRead, this, [this] { leer(); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, this, [this] { cerrado(); });
        QObject::connect(socket, &QAbstractSocket::disconnected, this, [this] { cerrado(); });
        armar(kConexion, [this] { terminar(Respuesta{0, {}, u"timeout"_s}); });
        const quint16 puerto = quint16(_uri.port(cifrado ? 443 : 80));
        if (cifrado) {
            auto *tls = static_cast<QSslSocket *>(socket);
            QObject::connect(tls, &QSslSocket::encrypted, this, [this] { conectado(); });
            tls->connectToHostEncrypted(_uri.host(), puerto);
        } else {
            QObject::connect(socket, &QAbstractSocket::connected, this, [this] { conectado(); });
            socket->connectToHost(_uri.host(), puerto);
        }
    }

    void cancelar()
    {
        if (!_listo)
            terminar(Respuesta{0, {}, u"cancelado"_s});
    }

    [[nodiscard]] bool listo() const { return _listo; }
    [[nodiscard]] Respuesta resultado() const { return _resultado; }
    std::coroutine_handle<> espera;

private:
    QByteArray objetivo() const
    {
        QByteArray ruta = _uri.path(QUrl::FullyEncoded).toLatin1();
        if (ruta.isEmpty())
            ruta = "/";
        if (_uri.hasQuery())
            ruta += '?' + _uri.query(QUrl::FullyEncoded).toLatin1();
        return ruta;
    }

    QByteArray anfitrion() const
    {
        QByteArray host = _uri.host(QUrl::FullyEncoded).toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        if (_uri.port() >= 0)
            host += ':' + QByteArray::number(_uri.port());
        return host;
    }

    void conectado()
    {
        _enviado = -qint64(_cabeza.size());
        _socket->write(std::exchange(_cabeza, {}));
        sinAvance();
        alimentar();
    }

    // Keeps the socket busy without queueing the whole file in it.
    void alimentar()
    {
        while (!_listo && _leido < _total && _socket->bytesToWrite() < kTrozo) {
            const QByteArray trozo = _archivo->read(std::min(kTrozo, _total - _leido));
            if (trozo.isEmpty()) {
                // Shrunk or unreadable since it was opened: the connection drops short of
                // its length, so the service keeps no half song.
                return terminar(Respuesta{0, {}, u"file changed while sending"_s});
            }
            _leido += trozo.size();
            _socket->write(trozo);
        }
    }

    void escrito(qint64 n)
    {
        const qint64 antes = std::max<qint64>(_enviado, 0);
        _enviado += n;
        _ultimoAvance = _reloj.ahora();
        const qint64 ahora = std::max<qint64>(_enviado, 0);
        if (ahora > antes && _subida.progreso)
            _subida.progreso(ahora, _total);
        if (!_listo)
            alimentar();
    }

    // Until the first byte leaves, the connection is being made; from then on the
    // service has 300 s from the last byte that moved, however long the sending took.
    void sinAvance()
    {
        _ultimoAvance = _reloj.ahora();
        armar(kRespuesta, [this] { vencio(); });
    }

    void vencio()
    {
        // A clock set back counts as no time passed.
        const qint64 pasado = std::max<qint64>(0, _ultimoAvance.msecsTo(_reloj.ahora()));
        const qint64 falta = std::chrono::milliseconds(kRespuesta).count() - pasado;
        if (falta > 0)
            return armar(std::chrono::milliseconds(falta), [this] { vencio(); });
        terminar(Respuesta{0, {}, u"timeout"_s});
    }

    void armar(std::chrono::milliseconds espera, std::function<void()> accion)
    {
        _reloj.cancelar(_plazo);
        _plazo = _reloj.despues(espera, this, std::move(accion));
    }

    void leer()
    {
        _entrada += _socket->readAll();
        for (;;) {
            if (!_conCabeza) {
                const qsizetype fin = _entrada.indexOf("\r\n\r\n");
                if (fin < 0) {
                    if (_entrada.size() > 64 * 1024)
                        return terminar(Respuesta{0, {}, u"malformed answer"_s});
                    return;
                }
                if (!cabecerasDeRespuesta(_entrada.left(fin)))
                    return terminar(Respuesta{0, {}, u"malformed answer"_s});
                _entrada.remove(0, fin + 4);
                // "100 Continue" and its like come before the answer itself.
                if (_estado < 200)
                    continue;
                _conCabeza = true;
            }
            return cuerpo();
        }
    }

    bool cabecerasDeRespuesta(const QByteArray &bloque)
    {
        const QList<QByteArray> lineas = bloque.split('\n');
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        if (primera.size() < 2 || !primera.at(0).startsWith("HTTP/1."))
            return false;
        bool ok = false;
        _estado = primera.at(1).toInt(&ok);
        if (!ok || _estado < 100 || _estado > 999)
            return false;
        _largo = -1;
        _trozos = false;
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const qsizetype dos = lineas.at(i).indexOf(':');
            if (dos <= 0)
                continue;
            const QByteArray nombre = lineas.at(i).left(dos).trimmed().toLower();
            const QByteArray valor = lineas.at(i).mid(dos + 1).trimmed();
            if (nombre == "content-length") {
                _largo = valor.toLongLong(&ok);
                if (!ok || _largo < 0)
                    return false;
            } else if (nombre == "transfer-encoding") {
                _trozos = valor.toLower().contains("chunked");
            } else if (nombre == "content-type") {
                _tipo = valor;
            }
        }
        return true;
    }

    // The answer's body, as much as has arrived.
    void cuerpo()
    {
        if (_trozos) {
            for (;;) {
                if (_enTrozo == 0) {
                    const qsizetype fin = _entrada.indexOf("\r\n");
                    if (fin < 0)
                        return;
                    bool ok = false;
                    const qint64 n = _entrada.left(fin).split(';').constFirst().trimmed().toLongLong(&ok, 16);
                    if (!ok || n < 0)
                        return terminar(Respuesta{0, {}, u"malformed answer"_s});
                    if (n == 0)
                        return completa(); // trailers are of no interest
                    _entrada.remove(0, fin + 2);
                    _enTrozo = n + 2; // the chunk and its CRLF
                }
                const qint64 n = std::min<qint64>(_enTrozo, _entrada.size());
                if (n == 0)
                    return;
                const qint64 datos = std::max<qint64>(0, std::min(n, _enTrozo - 2));
                _cuerpo += _entrada.left(datos);
                _entrada.remove(0, n);
                _enTrozo -= n;
                if (_cuerpo.size() > kCuerpoMaximo)
                    return demasiado();
            }
        }
        _cuerpo += std::exchange(_entrada, {});
        if (_cuerpo.size() > kCuerpoMaximo || _largo > kCuerpoMaximo)
            return demasiado();
        if (_largo >= 0 && _cuerpo.size() >= _largo) {
            _cuerpo.truncate(_largo);
            completa();
        }
    }

    void demasiado() { terminar(Respuesta{0, {}, u"answer larger than %1 bytes"_s.arg(kCuerpoMaximo)}); }

    void completa() { terminar(Respuesta{_estado, std::exchange(_cuerpo, {}), {}, _tipo}); }

    void cerrado()
    {
        if (_listo)
            return;
        // Whatever is still buffered was sent before the close.
        if (_socket->bytesAvailable() > 0)
            leer();
        if (_listo)
            return;
        // An answer without a length ends with its connection.
        if (_conCabeza && _largo < 0 && !_trozos)
            return completa();
        terminar(Respuesta{0, {}, _socket->errorString()});
    }

    void terminar(Respuesta r)
    {
        if (_listo)
            return;
        _listo = true;
        _resultado = std::move(r);
        _reloj.cancelar(_plazo);
        if (_socket) {
            QObject::disconnect(_socket, nullptr, this, nullptr);
            _socket->abort();
        }
        // Resumed from the event loop: the caller deletes this object, which may be
        // inside one of its socket's signals right now.
        if (espera)
            QMetaObject::invokeMethod(
                this, [h = espera] { h.resume(); }, Qt::QueuedConnection);
    }

    QUrl _uri;
    std::unique_ptr<QFile> _archivo;
    qint64 _total;
    Subida _subida;
    Reloj &_reloj;
    Reloj::Id _plazo = 0;
    QDateTime _ultimoAvance;
    QPointer<QTcpSocket> _socket;
    QByteArray _cabeza;
    qint64 _leido = 0; // bytes of the file handed to the socket
    qint64 _enviado = 0; // bytes of the body written, negative while the headers go out
    QByteArray _entrada;
    bool _conCabeza = false;
    int _estado = 0;
    qint64 _largo = -1;
    bool _trozos = false;
    qint64 _enTrozo = 0;
    QByteArray _tipo;
    QByteArray _cuerpo;
    bool _listo = false;
    Respuesta _resultado;
};

struct Esperar
{
    Envio &envio;
    bool await_ready() const noexcept { return envio.listo(); }
    void await_suspend(std::coroutine_handle<> h) const noexcept { envio.espera = h; }
    Respuesta await_resume() const { return envio.resultado(); }
};

} // namespace

QCoro::Task<Respuesta> subirArchivo(QUrl uri, QString ruta, Subida subida)
{
    co_await llaveLista(uri);
    auto archivo = std::make_unique<QFile>(ruta);
    if (!archivo->open(QIODevice::ReadOnly))
        co_return Respuesta{0, {}, archivo->errorString()};
    auto *envio = new Envio(std::move(uri), std::move(archivo), subida);
    QPointer<Envio> vivo(envio);
    if (subida.alEmpezar)
        subida.alEmpezar([vivo] {
            if (vivo)
                vivo->cancelar();
        });
    envio->empezar();
    Respuesta r = co_await Esperar{*envio};
    envio->deleteLater();
    co_return r;
}

} // namespace moxel_http
