#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;
class QSettings;
class Reloj;

// The one REST client of the application: where the service is, which hosts are its
// own, and when the link token travels with a request.
namespace moxel_http {

using namespace std::chrono_literals;
using Cabeceras = QMap<QByteArray, QByteArray>;

struct Ajustes
{
    QString servicioBase; // scheme and host, no trailing slash
    QString hostConocidoExtra; // one numeric IPv4 address, or empty
};

// Environment ("MOXEL_SERVICIO_BASE", "MOXEL_HOST_EXTRA") over the settings file
// ("servicioBase", "hostConocidoExtra") over the build default.
[[nodiscard]] Ajustes leerAjustes(const QSettings *archivo);
// Replaces the settings in force (start-up, tests) and rebuilds the known hosts.
void configurar(const Ajustes &ajustes);
[[nodiscard]] QString servicioBase();
[[nodiscard]] QString hostConocidoExtra();

[[nodiscard]] bool esServerMoxel(const QUrl &uri);
// The caller's headers plus the bearer header, only for the service's own hosts.
[[nodiscard]] std::optional<Cabeceras> conLlave(const QUrl &uri, const std::optional<Cabeceras> &cabeceras);

// Resolves once a request to `uri` can go out: at once for other hosts, else when
// start-up has read the link tokens (`Vinculo::cuandoListo`). `get`, `post` and
// `subirArchivo` await it before they add the token.
[[nodiscard]] QCoro::Task<> llaveLista(QUrl uri);

struct Respuesta
{
    int status = 0; // 0 when no answer was obtained
    QByteArray cuerpo;
    QString error; // network failure or "timeout"; empty when an answer arrived
    QByteArray tipoContenido; // the answer's "Content-Type", as sent
    [[nodiscard]] bool fallo() const { return !error.isEmpty(); }
};

constexpr std::chrono::milliseconds kPlazo = 20s;
// A larger body is a failure: no answer of the service comes near it.
constexpr qint64 kCuerpoMaximo = 8 * 1024 * 1024;

[[nodiscard]] QCoro::Task<Respuesta> get(QUrl uri, std::chrono::milliseconds plazo = kPlazo);
// `reloj` times the deadline (null: the real clock).
[[nodiscard]] QCoro::Task<Respuesta> post(QUrl uri, Cabeceras cabeceras, QByteArray cuerpo,
                                          std::chrono::milliseconds plazo = kPlazo, Reloj *reloj = nullptr);

// A request exactly as given (no token added), answered within `plazo`. For callers
// that set their own headers.
// `maximo` bounds the body for callers that expect more than an answer of the service
// (an image). `reloj` times the deadline (null: the real clock).
[[nodiscard]] QCoro::Task<Respuesta> enviar(QNetworkRequest pedido, QByteArray verbo, QByteArray cuerpo,
                                            std::chrono::milliseconds plazo, qint64 maximo = kCuerpoMaximo,
                                            Reloj *reloj = nullptr);

[[nodiscard]] QNetworkAccessManager &red();

// Device-scoped pattern. Reading: GET servicioBase + ruta + "?device=" + id (+ "&k=v"...);
// only 200 with a JSON body counts; failures are logged as "moxel_controller: " + frase
// + error. An empty id sends nothing.
using ParesConsulta = QList<std::pair<QString, QString>>;
[[nodiscard]] QCoro::Task<std::optional<QJsonDocument>>
leerDelRobot(QString ruta, QString id, ParesConsulta extra, QString frase, std::chrono::milliseconds plazo = kPlazo);
// Changing: POST servicioBase + ruta with {"device": id, ...miembros}; true only on 200.
[[nodiscard]] QCoro::Task<bool> cambiarEnRobot(QString ruta, QString id, QJsonObject miembros, QString frase);

// Streams the file at `ruta` as the body of a POST to `uri` (token through conLlave),
// never holding it whole in memory. The connection must be made within 15 s; the
// answer must come within 300 s of the last byte sent. `progreso` hears bytes sent and
// the total; `alEmpezar` receives a function that cancels the upload (the answer is
// then an error "cancelado").
struct Subida
{
    std::function<void(qint64 enviados, qint64 total)> progreso;
    std::function<void(std::function<void()> cancelar)> alEmpezar;
    Reloj *reloj = nullptr; // times the deadlines (null: the real clock)
};
[[nodiscard]] QCoro::Task<Respuesta> subirArchivo(QUrl uri, QString ruta, Subida subida);

// The address of a device-scoped read, with every value percent-encoded.
[[nodiscard]] QUrl urlDelRobot(const QString &ruta, const QString &id, const ParesConsulta &extra = {});

} // namespace moxel_http
