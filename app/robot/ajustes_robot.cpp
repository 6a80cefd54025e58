/*
 * Keeps the robot's settings in public fields and moves them to and from QSettings keys. The
 * reading methods fill the fields, with damaged numbers and flags replaced by defaults in entero
 * and booleano; guardar writes the fields back, while adoptarDelRobot and recordar store only what
 * changed. Everything goes through prefs, a QPointer that turns null when the settings object is
 * destroyed: writes then do nothing, though the fields can still change in memory.
 */
#include "robot/ajustes_robot.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// A damaged preference (text where a number belongs) reads as its default.
int entero(const QSettings &p, const QString &clave, int defecto)
{
    // value() already gives defecto for a missing key; ok covers a key that exists but holds text
    // such as "abc", where toInt would otherwise return 0.
    bool ok = false;
    const int v = p.value(clave, defecto).toInt(&ok);
    return ok ? v : defecto;
}

// Compares text instead of using toBool, because QVariant turns any string other than empty, "0"
// or "false" into true, so damaged text would switch a setting on. A missing key yields defecto,
// whose own text passes the same tests.
bool booleano(const QSettings &p, const QString &clave, bool defecto)
{
    const QVariant v = p.value(clave, defecto);
    const QString t = v.toString().toLower();
    if (t == u"true" || t == u"1")
        return true;
    if (t == u"false" || t == u"0")
        return false;
    return defecto;
}

} // namespace

bool AjustesRobot::idValido(const QString &id)
{
    // Built once and reused. "MOXEL-0A1B2C" passes here but fails esCanonico.
    static const QRegularExpression patron(u"^moxel-[0-9a-f]{6}$"_s, QRegularExpression::CaseInsensitiveOption);
    return patron.match(id).hasMatch();
}

bool AjustesRobot::esCanonico(const QString &id)
{
    // Letter case counts here on purpose.
    static const QRegularExpression exacto(u"^moxel-[0-9a-f]{6}$"_s);
    return exacto.match(id).hasMatch();
}

void AjustesRobot::leerRobotId() { robotId = prefs ? prefs->value(u"robotDeviceId"_s).toString() : QString(); }

void AjustesRobot::leerRobotsVistos()
{
    if (!prefs)
        return;
    principalId = prefs->value(u"principalId"_s).toString();
    pairedMoxels = PairedMoxel::listaDesdeTexto(prefs->value(u"pairedMoxels"_s).toString());
}

void AjustesRobot::leerProactividad()
{
    if (!prefs)
        return;
    const QSettings &p = *prefs;
    // Fresh defaults, not the current fields, stand behind absent keys: reading again after a key
    // was removed resets that field.
    MoxelProactivitySettings d;
    proactivity.enabled = booleano(p, u"proactivity.enabled"_s, d.enabled);
    proactivity.nudgeCue = moxel::acotado<moxel::MoxelNudgeCue>(entero(p, u"proactivity.nudge_cue"_s, 2));
    proactivity.quietHoursEnabled = booleano(p, u"proactivity.quiet_enabled"_s, d.quietHoursEnabled);
    proactivity.quietStartMinutes = entero(p, u"proactivity.quiet_start"_s, d.quietStartMinutes);
    proactivity.quietEndMinutes = entero(p, u"proactivity.quiet_end"_s, d.quietEndMinutes);
    proactivity.city = p.value(u"proactivity.city"_s, d.city).toString();
    proactivity.country = p.value(u"proactivity.country"_s, d.country).toString();
    proactivity.interests = p.value(u"proactivity.interests"_s).toStringList();
    tono = moxel::acotado<moxel::TonoNotificacion>(entero(p, u"aviso.tono"_s, 0));
}

bool AjustesRobot::leerProvision()
{
    // Without the "provisioned" flag nothing is touched, so personality and plant keep the values
    // they had.
    if (!prefs || !booleano(*prefs, u"provisioned"_s, false))
        return false;
    personality = moxel::acotado<moxel::Personality>(entero(*prefs, u"pers"_s, 0));
    plant = prefs->value(u"plant"_s, u"pothos"_s).toString();
    provisioned = true;
    return true;
}

QString AjustesRobot::deviceIdConocido() const { return prefs ? prefs->value(u"deviceId"_s).toString() : QString(); }

void AjustesRobot::escribir(const QString &clave, const QVariant &valor)
{
    if (prefs)
        prefs->setValue(clave, valor);
}

void AjustesRobot::guardarRobotId(const QString &id)
{
    robotId = id;
    escribir(u"robotDeviceId"_s, robotId);
    // QSettings otherwise holds writes back until the event loop or its destructor flushes them.
    if (prefs)
        prefs->sync();
}

void AjustesRobot::guardar(const std::optional<QString> &remoteId)
{
    // robotId and pairedMoxels are left out: guardarRobotId and recordar store those. The enums go
    // out as int because the readers take them back through entero.
    if (!prefs)
        return;
    escribir(u"provisioned"_s, provisioned);
    escribir(u"pers"_s, int(personality));
    escribir(u"plant"_s, plant);
    escribir(u"proactivity.enabled"_s, proactivity.enabled);
    escribir(u"proactivity.nudge_cue"_s, int(proactivity.nudgeCue));
    escribir(u"aviso.tono"_s, int(tono));
    escribir(u"proactivity.quiet_enabled"_s, proactivity.quietHoursEnabled);
    escribir(u"proactivity.quiet_start"_s, proactivity.quietStartMinutes);
    escribir(u"proactivity.quiet_end"_s, proactivity.quietEndMinutes);
    escribir(u"proactivity.city"_s, proactivity.city);
    escribir(u"proactivity.country"_s, proactivity.country);
    escribir(u"proactivity.interests"_s, proactivity.interests);
    guardarDeviceId(remoteId);
}

void AjustesRobot::guardarDeviceId(const std::optional<QString> &remoteId)
{
    // An absent or empty id leaves the stored one, so deviceIdConocido goes on giving the last
    // known id.
    if (remoteId && !remoteId->isEmpty())
        escribir(u"deviceId"_s, *remoteId);
}

bool AjustesRobot::adoptarDelRobot(const DeviceStatus &s)
{
    bool cambio = false;
    // Compares after acotado, so a reported index that is bounded to the current value counts as
    // no change and writes nothing. Nudge cue and tone follow the same pattern.
    if (s.rawPersonality) {
        const auto p = moxel::acotado<moxel::Personality>(*s.rawPersonality);
        if (p != personality) {
            personality = p;
            escribir(u"pers"_s, int(p));
            cambio = true;
        }
    }
    if (s.rawPlant && !s.rawPlant->isEmpty() && *s.rawPlant != plant) {
        plant = *s.rawPlant;
        escribir(u"plant"_s, plant);
        cambio = true;
    }
    if (s.rawNudge) {
        const auto n = moxel::acotado<moxel::MoxelNudgeCue>(*s.rawNudge);
        if (n != proactivity.nudgeCue) {
            proactivity.nudgeCue = n;
            escribir(u"proactivity.nudge_cue"_s, int(n));
            cambio = true;
        }
    }
    if (s.rawTono) {
        const auto t = moxel::acotado<moxel::TonoNotificacion>(*s.rawTono);
        if (t != tono) {
            tono = t;
            escribir(u"aviso.tono"_s, int(t));
            cambio = true;
        }
    }
    return cambio;
}

bool AjustesRobot::recordar(const QString &id, const QString &nombre, const std::optional<QString> &remoteId)
{
    if (!idValido(id))
        return false;
    auto it = std::find_if(pairedMoxels.begin(), pairedMoxels.end(), [&](const PairedMoxel &p) { return p.id == id; });
    if (it == pairedMoxels.end()) {
        pairedMoxels.append({id, nombre, remoteId});
    } else {
        // A missing remoteId keeps the known one. With {id, "Sala", r1} stored, a call with "Sala"
        // and no remoteId gives remoto = r1, equals the entry and returns false without writing.
        const std::optional<QString> remoto = remoteId ? remoteId : it->remoteId;
        if (it->nombre == nombre && it->remoteId == remoto)
            return false;
        *it = {id, nombre, remoto};
    }
    escribir(u"pairedMoxels"_s, PairedMoxel::listaATexto(pairedMoxels));
    return true;
}

QStringList AjustesRobot::idsRecordados() const
{
    QStringList ids;
    for (const PairedMoxel &p : pairedMoxels)
        ids << p.id;
    return ids;
}
