/*
 * Finds the media players on a D-Bus connection, reads what each one publishes and sends them
 * orders, as coroutines that suspend while an answer is pending. A listing first takes the bus
 * names, then asks for every player's process number and properties, and hands back plain values
 * that `activo` and `titulos` work on without touching the bus. Every call has the same short time
 * limit, and a failed one shows as a shorter list, a zero or false.
 */
#include "mpris.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <qcorodbus.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace mpris {

namespace {

// Players answer at once or are hung; a hung one must not hold the answer for the bus's
// default 25 s.
constexpr int kPlazoMs = 300;

const QString kPrefijo = u"org.mpris.MediaPlayer2."_s;
const QString kRuta = u"/org/mpris/MediaPlayer2"_s;
const QString kInterfaz = u"org.mpris.MediaPlayer2.Player"_s;

QDBusMessage aBus(const QString &metodo)
{
    return QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                          u"org.freedesktop.DBus"_s, metodo);
}

QCoro::Task<QStringList> nombresDeReproductores(QDBusConnection bus)
{
    const QDBusPendingCall llamada = bus.asyncCall(aBus(u"ListNames"_s), kPlazoMs);
    const QDBusMessage r = co_await llamada;
    QStringList nombres;
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        co_return nombres;
    const QStringList todos = r.arguments().constFirst().toStringList();
    for (const QString &n : todos) {
        // The bus lists every connection, unique names such as ":1.42" included; only well-known
        // player names start with the prefix.
        if (n.startsWith(kPrefijo))
            nombres << n;
    }
    // The bus promises no order. Sorted names keep the choice `activo` makes among equal players
    // the same from one call to the next.
    nombres.sort();
    co_return nombres;
}

void leerPropiedades(Reproductor &r, const QVariantMap &propiedades)
{
    r.estado = propiedades.value(u"PlaybackStatus"_s).toString();
    // The metadata is a map nested in a variant and arrives still packed as a QDBusArgument, which
    // `qdbus_cast` unpacks. A player without it gives an empty map, hence an empty title.
    const auto metadatos = qdbus_cast<QVariantMap>(propiedades.value(u"Metadata"_s));
    r.titulo = metadatos.value(u"xesam:title"_s).toString();
}

} // namespace

QCoro::Task<std::vector<Reproductor>> reproductores(QDBusConnection bus)
{
    std::vector<Reproductor> lista;
    if (!bus.isConnected())
        co_return lista;
    const QStringList nombres = co_await nombresDeReproductores(bus);
    struct Pedido
    {
        // Kept at the same index as the player's name in `nombres`.
        QDBusPendingCall pid, propiedades;
    };
    std::vector<Pedido> pedidos;
    // Every question goes out before the first answer is awaited.
    for (const QString &n : nombres) {
        // The bus itself answers this one, so it can succeed for a player that is hung.
        QDBusMessage pid = aBus(u"GetConnectionUnixProcessID"_s);
        pid << n;
        QDBusMessage todas =
            QDBusMessage::createMethodCall(n, kRuta, u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
        todas << kInterfaz;
        // The limits run side by side: three hung players cost about 300 ms together, not 900.
        pedidos.push_back({bus.asyncCall(pid, kPlazoMs), bus.asyncCall(todas, kPlazoMs)});
    }
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        co_await pedidos[size_t(i)].pid;
        co_await pedidos[size_t(i)].propiedades;
        const QDBusPendingReply<uint> pid = pedidos[size_t(i)].pid;
        const QDBusPendingReply<QVariantMap> propiedades = pedidos[size_t(i)].propiedades;
        // Without properties the player is dropped; without a process number it stays with 0, so
        // it can still take orders but `titulos` skips it.
        if (propiedades.isError())
            continue;
        Reproductor r{nombres[i], {}, {}, pid.isError() ? 0u : pid.value()};
        leerPropiedades(r, propiedades.value());
        lista.push_back(std::move(r));
    }
    co_return lista;
}

std::optional<Reproductor> activo(const std::vector<Reproductor> &lista)
{
    // The state is the outer loop, so a playing player wins over a paused one listed before it.
    for (const QString &estado : {u"Playing"_s, u"Paused"_s}) {
        const auto it =
            std::find_if(lista.begin(), lista.end(), [&](const Reproductor &r) { return r.estado == estado; });
        if (it != lista.end())
            return *it;
    }
    return lista.empty() ? std::nullopt : std::optional(lista.front());
}

// The arguments are taken by value because the coroutine can outlive the caller's own strings.
QCoro::Task<bool> ordenar(QDBusConnection bus, QString servicio, QString orden)
{
    const QDBusMessage m = QDBusMessage::createMethodCall(servicio, kRuta, kInterfaz, orden);
    const QDBusPendingCall llamada = bus.asyncCall(m, kPlazoMs);
    const QDBusMessage r = co_await llamada;
    co_return r.type() == QDBusMessage::ReplyMessage;
}

std::vector<audio::VentanaNavegador> titulos(const std::vector<Reproductor> &lista,
                                             const audio_linux::NombreDePid &nombre)
{
    std::vector<audio::VentanaNavegador> ventanas;
    for (const Reproductor &r : lista) {
        if (r.estado != u"Playing" || r.titulo.isEmpty() || r.pid == 0 || !nombre)
            continue;
        ventanas.push_back({.exe = audio_linux::ejecutable(nombre(r.pid)), .titulo = r.titulo.toStdString()});
    }
    return ventanas;
}

} // namespace mpris
