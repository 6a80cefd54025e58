/*
 * Builds a new DeviceStatus from a JSON report and the previous record, and judges how old a
 * record is. fromJson reads the keys through a Lector into a Cambios, whose empty members mean
 * "keep", and copyWith lays that over a copy of the previous record. The Lector holds the first
 * type error and reads nothing more after it, so one check at the end is enough to refuse the
 * report. For age, datoViejo sets antiguedad against margenEsperado.
 */
#include "robot/device_status.h"

#include "utils/json_valor.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// T and U are separate so that an optional<int> change can land in a plain int field or in an
// optional<int> one. In both cases an empty change leaves the field as it was; it never empties an
// optional field.
template<typename T, typename U>
void tomar(T &campo, const std::optional<U> &valor)
{
    if (valor)
        campo = *valor;
}

// Reads the report's values by the rules of each kind of key. The first wrong value is
// remembered and everything after it is ignored: the caller throws the report away.
class Lector
{
public:
    explicit Lector(const QJsonObject &json) : _json(json) {}

    [[nodiscard]] const QString &error() const { return _error; }

    // The robot sends 0/1 or true/false; anything else is read as "no", never refused.
    [[nodiscard]] std::optional<bool> booleano(const char *clave) const
    {
        const QJsonValue v = valor(clave);
        if (v.isUndefined())
            return std::nullopt;
        // An explicit null gets this far and reads as false, whereas for numbers and text null
        // counts as absent and keeps the previous value.
        return v == QJsonValue(true) || (v.isDouble() && v.toDouble() == 1.0);
    }

    // The fraction is dropped; beyond int it saturates rather than wrapping into a
    // plausible-looking wrong value.
    [[nodiscard]] std::optional<int> entero(const char *clave)
    {
        const auto n = numero(clave);
        if (!n)
            return std::nullopt;
        return json_valor::entero(*n);
    }

    [[nodiscard]] std::optional<double> fraccion(const char *clave)
    {
        const auto n = numero(clave);
        if (!n)
            return std::nullopt;
        // 1.7 becomes 1.0 and -0.2 becomes 0.0, so an out-of-range need is corrected instead of
        // failing the report.
        return std::clamp(*n, 0.0, 1.0);
    }

    [[nodiscard]] std::optional<QString> texto(const char *clave)
    {
        const QJsonValue v = valor(clave);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isString()) {
            fallar(clave, "text");
            return std::nullopt;
        }
        return v.toString();
    }

    // For these keys "" means "not known yet", which must not wipe what we knew.
    [[nodiscard]] std::optional<QString> textoNoVacio(const char *clave)
    {
        auto t = texto(clave);
        if (t && t->isEmpty())
            t.reset();
        return t;
    }

    // A time in any other form is ignored rather than refused: the rest of the report
    // is still good.
    [[nodiscard]] std::optional<QDateTime> fecha(const char *clave)
    {
        // This test has to come before numero, which would fail the whole report on a time sent as
        // text.
        if (!valor(clave).isDouble())
            return std::nullopt;
        const auto n = numero(clave);
        if (!n)
            return std::nullopt;
        // Far beyond any real clock; also keeps the conversion to milliseconds in range.
        constexpr double kLimiteS = 8.64e12;
        // The range is checked on the double, before the cast, because converting one that does
        // not fit qint64 is undefined. At the limit the milliseconds reach 8.64e15, well inside 64
        // bits.
        const double segundos = std::trunc(*n);
        if (std::abs(segundos) > kLimiteS) {
            fallar(clave, "a time");
            return std::nullopt;
        }
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(segundos));
    }

    [[nodiscard]] QJsonValue valor(const char *clave) const
    {
        // After an error each key looks absent, which is how the readers stop without checking for
        // it themselves.
        if (!_error.isEmpty())
            return QJsonValue(QJsonValue::Undefined);
        return _json.value(QLatin1StringView(clave));
    }

private:
    std::optional<double> numero(const char *clave)
    {
        const QJsonValue v = valor(clave);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isDouble()) {
            fallar(clave, "a number");
            return std::nullopt;
        }
        const double n = v.toDouble();
        // NaN compares false with both limits, so std::clamp in fraccion would let it through
        // unchanged.
        if (!std::isfinite(n)) {
            fallar(clave, "a finite number");
            return std::nullopt;
        }
        return n;
    }

    void fallar(const char *clave, const char *esperado)
    {
        if (_error.isEmpty())
            _error = QStringLiteral("status report: \"%1\" is not %2")
                         .arg(QLatin1StringView(clave), QLatin1StringView(esperado));
    }

    const QJsonObject &_json;
    QString _error;
};

MoxelNeeds necesidades(Lector &l, const MoxelNeeds &previas, double descanso)
{
    // Starts from the previous needs so that letters missing from the report keep their values.
    // With e = 0.4 and b = 0.9, descanso becomes 0.4, diversion 0.9, and the other needs stay.
    MoxelNeeds n = previas;
    n.descanso = descanso;
    tomar(n.diversion, l.fraccion("b"));
    tomar(n.social, l.fraccion("s"));
    tomar(n.calma, l.fraccion("x"));
    tomar(n.v, l.fraccion("v"));
    return n;
}

} // namespace

DeviceStatus DeviceStatus::copyWith(const Cambios &c) const
{
    DeviceStatus r = *this;
    tomar(r.conn, c.conn);
    tomar(r.battery, c.battery);
    tomar(r.charging, c.charging);
    tomar(r.rssi, c.rssi);
    tomar(r.firmware, c.firmware);
    tomar(r.updateAvailable, c.updateAvailable);
    tomar(r.otaRunning, c.otaRunning);
    tomar(r.otaProgress, c.otaProgress);
    tomar(r.name, c.name);
    tomar(r.owner, c.owner);
    tomar(r.configured, c.configured);
    tomar(r.mood, c.mood);
    tomar(r.usbPowered, c.usbPowered);
    tomar(r.wifiConnected, c.wifiConnected);
    tomar(r.wifiRssi, c.wifiRssi);
    tomar(r.place, c.place);
    tomar(r.atHome, c.atHome);
    tomar(r.needs, c.needs);
    tomar(r.deviceId, c.deviceId);
    tomar(r.volume, c.volume);
    tomar(r.brightness, c.brightness);
    tomar(r.brightBoost, c.brightBoost);
    tomar(r.shadesRgb, c.shadesRgb);
    tomar(r.shadesOp, c.shadesOp);
    tomar(r.eqGraves, c.eqGraves);
    tomar(r.eqMedios, c.eqMedios);
    tomar(r.eqAgudos, c.eqAgudos);
    tomar(r.eqGain, c.eqGain);
    tomar(r.eqPreset, c.eqPreset);
    tomar(r.eqBoost, c.eqBoost);
    tomar(r.vozTono, c.vozTono);
    tomar(r.nino, c.nino);
    tomar(r.color, c.color);
    tomar(r.ram, c.ram);
    tomar(r.uptime, c.uptime);
    tomar(r.rawPersonality, c.rawPersonality);
    tomar(r.rawPlant, c.rawPlant);
    tomar(r.rawNudge, c.rawNudge);
    tomar(r.rawTono, c.rawTono);
    tomar(r.wakeAlways, c.wakeAlways);
    tomar(r.principal, c.principal);
    tomar(r.vecinos, c.vecinos);
    tomar(r.subtitles, c.subtitles);
    tomar(r.gestoShadow, c.gestoShadow);
    tomar(r.ancsReady, c.ancsReady);
    tomar(r.reportedAt, c.reportedAt);
    tomar(r.durmiendo, c.durmiendo);
    tomar(r.proximoReporteS, c.proximoReporteS);
    tomar(r.remoto, c.remoto);
    // Must follow the updateAvailable line above, or a text set in the same change would undo the
    // reset.
    if (c.clearUpdate)
        r.updateAvailable.reset();
    return r;
}

ConversionEstado DeviceStatus::fromJson(const QJsonObject &json, const DeviceStatus &previous)
{
    Lector l(json);
    // rssi and remoto are not filled from the report, so they carry over from the previous record.
    Cambios c;
    // A report is proof of a live link, whatever it contains.
    c.conn = moxel::ConnState::Connected;

    if (const auto i = l.entero("mood"))
        c.mood = moxel::desdeIndice<moxel::Mood>(*i);
    // Without "e" the robot sent no needs at all; its other letters alone mean nothing.
    if (const auto e = l.fraccion("e"))
        c.needs = necesidades(l, previous.needs, *e);
    c.reportedAt = l.fecha("updated_at");
    c.battery = l.entero("batt");
    c.charging = l.booleano("chg");
    c.usbPowered = l.booleano("usb");
    c.ancsReady = l.booleano("ancs");
    c.durmiendo = l.booleano("slp");
    c.proximoReporteS = l.entero("next");
    c.wifiConnected = l.booleano("wifi");
    c.wifiRssi = l.entero("wrssi");
    c.place = l.texto("place");
    c.atHome = l.booleano("home");
    c.firmware = l.texto("fw");
    // The robot withdraws an update with null or "".
    const QJsonValue ota = l.valor("ota");
    // A missing key is undefined, not null, so it takes the other branch, where texto gives
    // nothing and the announced update stays. Only an explicit null or "" withdraws it.
    if (ota.isNull() || (ota.isString() && ota.toString().isEmpty()))
        c.clearUpdate = true;
    else
        c.updateAvailable = l.texto("ota");
    c.otaRunning = l.booleano("ota_run");
    c.otaProgress = l.entero("ota_pct");
    c.deviceId = l.textoNoVacio("dev");
    c.name = l.texto("name");
    c.owner = l.texto("owner");
    c.configured = l.booleano("cfg");
    c.volume = l.entero("vol");
    c.brightness = l.entero("bright");
    c.brightBoost = l.booleano("br_bo");
    c.shadesRgb = l.entero("sh_rgb");
    c.shadesOp = l.entero("sh_op");
    c.eqGraves = l.entero("eq_gr");
    c.eqMedios = l.entero("eq_md");
    c.eqAgudos = l.entero("eq_ag");
    c.eqGain = l.entero("eq_gn");
    c.eqPreset = l.entero("eq_pr");
    c.eqBoost = l.booleano("eq_bo");
    c.vozTono = l.entero("vt");
    c.nino = l.booleano("nino");
    c.color = l.textoNoVacio("color");
    c.ram = l.entero("ram");
    c.uptime = l.entero("up");
    c.rawPersonality = l.entero("pers");
    c.rawPlant = l.texto("plant");
    c.rawNudge = l.entero("nudge");
    c.rawTono = l.entero("tono");
    c.wakeAlways = l.booleano("wake_always");
    c.vecinos = l.booleano("vec");
    c.principal = l.booleano("pri");
    c.subtitles = l.booleano("subs");
    c.gestoShadow = l.booleano("gesto_shadow");

    // By now c may be half filled; returning before copyWith drops it whole, and the caller gets
    // the message instead of a record.
    if (!l.error().isEmpty())
        return {std::nullopt, l.error()};
    return {previous.copyWith(c), {}};
}

std::optional<std::chrono::milliseconds> DeviceStatus::antiguedad(const QDateTime &now) const
{
    if (!reportedAt)
        return std::nullopt;
    // Negative when the report's time is ahead of now; such a record never counts as old.
    return std::chrono::milliseconds(reportedAt->msecsTo(now));
}

std::chrono::seconds DeviceStatus::margenEsperado() const
{
    constexpr auto kMinimo = 2400s;
    if (proximoReporteS < 1)
        return kMinimo;
    // Widened to qint64 before doubling, since a very large announced pause would overflow int. A
    // pause of 900 s gives 1860 s, so the 2400 s minimum wins; 3600 s gives 7260 s.
    return std::max(kMinimo, std::chrono::seconds(2 * qint64(proximoReporteS) + 60));
}

bool DeviceStatus::datoViejo(const QDateTime &now) const
{
    const auto edad = antiguedad(now);
    // Only a connected record can be old, and one without a report time never is. The comparison
    // is strict: at exactly 2400 s with the minimum margin the data still counts as current.
    return conn == moxel::ConnState::Connected && edad && *edad > margenEsperado();
}

bool DeviceStatus::datoViejo() const { return datoViejo(QDateTime::currentDateTime()); }
