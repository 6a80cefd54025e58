/*
 * Turns a robot status into the texts and numbers shown to the user. The functions keep nothing
 * and take the current time as a parameter, so the same status can read differently a minute later
 * and callers must ask again. A lost connection is checked before any age, because an old report
 * means little without a link.
 */
#include "core/estado_robot.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using moxel::ConnState;
using moxel::Mood;

namespace estado_robot {

QString saludo(const QString &owner) { return owner.isEmpty() ? u"¡Hola! 👋"_s : u"¡Hola, "_s + owner + u"! 👋"_s; }

QString etiquetaAnimo(Mood mood)
{
    // There is no default, so the compiler can warn when a mood is added without a label; a value
    // outside the enum falls through to an empty text.
    switch (mood) {
    case Mood::Neutral: return u"Tranquilo"_s;
    case Mood::Happy: return u"Feliz"_s;
    case Mood::Sad: return u"Triste"_s;
    case Mood::Angry: return u"Enojado"_s;
    case Mood::Surprised: return u"Sorprendido"_s;
    case Mood::Sleepy: return u"Con sueño"_s;
    case Mood::Love: return u"Enamorado"_s;
    case Mood::Cry: return u"Llorando"_s;
    case Mood::Content: return u"A gusto"_s;
    }
    return {};
}

QString nombreAnimo(Mood mood)
{
    switch (mood) {
    case Mood::Neutral: return u"neutral"_s;
    case Mood::Happy: return u"happy"_s;
    case Mood::Sad: return u"sad"_s;
    case Mood::Angry: return u"angry"_s;
    case Mood::Surprised: return u"surprised"_s;
    case Mood::Sleepy: return u"sleepy"_s;
    case Mood::Love: return u"love"_s;
    case Mood::Cry: return u"cry"_s;
    case Mood::Content: return u"content"_s;
    }
    // Unlike the label, the name is never empty: an unknown value gives the neutral face.
    return u"neutral"_s;
}

QString cara(const DeviceStatus &s)
{
    if (s.durmiendo)
        return u"sleepy"_s;
    return s.mood == Mood::Sleepy ? u"neutral"_s : nombreAnimo(s.mood);
}

Frescura frescura(const DeviceStatus &s, const QDateTime &ahora)
{
    if (s.conn != ConnState::Connected)
        return Frescura::SinConexion;
    return s.datoViejo(ahora) ? Frescura::SinReportar : Frescura::Sincronizado;
}

QString textoFrescura(Frescura f)
{
    switch (f) {
    case Frescura::Sincronizado: return u"Sincronizado"_s;
    case Frescura::SinReportar: return u"Sin reportar"_s;
    case Frescura::SinConexion: return u"Sin conexión"_s;
    }
    return {};
}

// For example 0.126 gives 13, while 1.7 is cut to 100 and -0.2 to 0.
int porcentaje(double fraccion) { return int(std::lround(std::clamp(fraccion, 0.0, 1.0) * 100)); }

QList<std::pair<QString, QString>> fichas(const DeviceStatus &s)
{
    const auto unDecimal = [](double v) { return QString::number(v, 'f', 1); };
    const QString lugar = s.atHome ? u"Casa"_s : (s.place.isEmpty() ? u"—"_s : s.place);
    // With one decimal, a `ram` of 3145728 reads "3.0 MB" and an `uptime` of 5400 reads "1.5 h".
    // Texts that are empty show a dash, and being at home wins over the place name.
    return {
        {u"ID del robot"_s, s.deviceId.isEmpty() ? u"—"_s : s.deviceId},
        {u"Brillo"_s, QString::number(s.brightness) + u'%'},
        {u"Ánimo"_s, etiquetaAnimo(s.mood)},
        {u"RAM libre"_s, unDecimal(s.ram / 1024.0 / 1024.0) + u" MB"_s},
        {u"Lugar"_s, lugar},
        {u"Encendido"_s, unDecimal(s.uptime / 3600.0) + u" h"_s},
        {u"Volumen"_s, QString::number(s.volume) + u'%'},
        {u"Firmware"_s, s.firmware.isEmpty() ? u"—"_s : s.firmware},
    };
}

QString _ultimoReporte(const DeviceStatus &s, const QDateTime &ahora)
{
    if (s.conn != ConnState::Connected)
        return u"Reconectando…"_s;
    // No age at all gives the live text; the comparisons below need a value.
    const auto edad = s.antiguedad(ahora);
    if (!edad)
        return u"En vivo"_s;
    // A sleeping robot whose data is stale falls through to the age, so an old "asleep" is not
    // shown as current.
    if (s.durmiendo && !s.datoViejo(ahora))
        return u"Moxel está durmiendo"_s;
    // The age is in milliseconds; a report dated ahead of the local clock would be negative and
    // counts as 0.
    const qint64 segundos = std::max<qint64>(0, edad->count() / 1000);
    // Since minutes start at 90 seconds, the next text begins at "hace 1 min" and cannot say 0.
    if (segundos < 90)
        return u"Moxel reportó recién"_s;
    const qint64 minutos = segundos / 60;
    if (minutos < 60)
        return u"Moxel reportó hace %1 min"_s.arg(minutos);
    const qint64 horas = minutos / 60;
    if (horas < 24) {
        // 7500 seconds are 125 minutes, shown as "2 h 5 min"; exactly 7200 drop the minutes and
        // show "2 h".
        const qint64 resto = minutos % 60;
        return resto >= 1 ? u"Moxel reportó hace %1 h %2 min"_s.arg(horas).arg(resto)
                          : u"Moxel reportó hace %1 h"_s.arg(horas);
    }
    // Whole days, rounded down: 47 hours are still "1 día", 48 become "2 días".
    const qint64 dias = horas / 24;
    return u"Moxel reportó hace %1 día%2"_s.arg(dias).arg(dias == 1 ? QString() : u"s"_s);
}

} // namespace estado_robot
