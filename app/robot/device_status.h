#pragma once

#include "robot/enums.h"
#include "robot/moxel_needs.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

struct ConversionEstado;

// Everything the app knows about the robot, as one immutable value. The defaults are the
// "not connected" record every device source starts from; each report from the robot
// yields a new record built on the previous one.
struct DeviceStatus
{
    Q_GADGET
    Q_PROPERTY(moxel::ConnState conn MEMBER conn)
    Q_PROPERTY(int battery MEMBER battery)
    Q_PROPERTY(bool charging MEMBER charging)
    Q_PROPERTY(QString firmware MEMBER firmware)
    // Empty when no update is announced.
    Q_PROPERTY(QString updateAvailable READ textoActualizacion)
    Q_PROPERTY(bool otaRunning MEMBER otaRunning)
    Q_PROPERTY(int otaProgress MEMBER otaProgress)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString owner MEMBER owner)
    Q_PROPERTY(moxel::Mood mood MEMBER mood)
    Q_PROPERTY(bool usbPowered MEMBER usbPowered)
    Q_PROPERTY(bool wifiConnected MEMBER wifiConnected)
    Q_PROPERTY(QString place MEMBER place)
    Q_PROPERTY(bool atHome MEMBER atHome)
    Q_PROPERTY(MoxelNeeds needs MEMBER needs)
    Q_PROPERTY(QString deviceId MEMBER deviceId)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(bool ancsReady MEMBER ancsReady)
    Q_PROPERTY(bool durmiendo MEMBER durmiendo)
    Q_PROPERTY(bool remoto MEMBER remoto)
    // Judged against the clock when read, so a binding only refreshes with the record.
    Q_PROPERTY(bool datoViejo READ datoViejo)

public:
    // One member per field; an empty member keeps the field. The optional fields can only
    // be set this way, never emptied, except the announced update through clearUpdate.
    struct Cambios;

    moxel::ConnState conn = moxel::ConnState::Disconnected;
    int battery = 0;
    bool charging = false;
    // Radio signal to this device; the service's reports don't carry it.
    int rssi = -100;
    QString firmware = QStringLiteral("—");
    std::optional<QString> updateAvailable;
    bool otaRunning = false;
    int otaProgress = 0;
    QString name = QStringLiteral("Moxel");
    QString owner;
    std::optional<bool> configured;
    moxel::Mood mood = moxel::Mood::Neutral;
    bool usbPowered = false;
    bool wifiConnected = false;
    int wifiRssi = -100;
    QString place;
    bool atHome = false;
    MoxelNeeds needs;
    QString deviceId;
    int volume = 80;
    int brightness = 80;
    bool brightBoost = false;
    int shadesRgb = 0x29ABE2;
    int shadesOp = 87;
    int eqGraves = 0;
    int eqMedios = 0;
    int eqAgudos = 0;
    int eqGain = 0;
    int eqPreset = 0;
    bool eqBoost = false;
    int vozTono = 0;
    std::optional<bool> nino;
    QString color = QStringLiteral("negro");
    int ram = 0;
    int uptime = 0;
    // Indices kept as the robot sent them: a newer firmware may know more values than
    // this app, and the settings screens must not overwrite them with a guess.
    std::optional<int> rawPersonality;
    std::optional<QString> rawPlant;
    std::optional<int> rawNudge;
    std::optional<int> rawTono;
    bool wakeAlways = false;
    bool principal = false;
    bool vecinos = false;
    bool subtitles = true;
    bool gestoShadow = false;
    bool ancsReady = true;
    std::optional<QDateTime> reportedAt;
    bool durmiendo = false;
    int proximoReporteS = 0;
    // The record came from the service rather than a direct link; set by the source.
    bool remoto = false;

    [[nodiscard]] DeviceStatus copyWith(const Cambios &cambios) const;

    // `previous` updated with the keys present in the robot's report. A value of the wrong
    // type fails the whole report, so that a half-understood report never mixes with
    // the previous record.
    [[nodiscard]] static ConversionEstado fromJson(const QJsonObject &json, const DeviceStatus &previous);

    [[nodiscard]] std::optional<std::chrono::milliseconds> antiguedad(const QDateTime &now) const;
    // A robot that announced a long pause between reports may stay silent that long
    // (twice, plus a minute of slack) before its data counts as old.
    [[nodiscard]] std::chrono::seconds margenEsperado() const;
    [[nodiscard]] bool datoViejo(const QDateTime &now) const;
    [[nodiscard]] bool datoViejo() const;

    [[nodiscard]] QString textoActualizacion() const { return updateAvailable.value_or(QString()); }

    friend bool operator==(const DeviceStatus &, const DeviceStatus &) = default;
};

struct DeviceStatus::Cambios
{
    std::optional<moxel::ConnState> conn;
    std::optional<int> battery;
    std::optional<bool> charging;
    std::optional<int> rssi;
    std::optional<QString> firmware;
    std::optional<QString> updateAvailable;
    std::optional<bool> otaRunning;
    std::optional<int> otaProgress;
    std::optional<QString> name;
    std::optional<QString> owner;
    std::optional<bool> configured;
    std::optional<moxel::Mood> mood;
    std::optional<bool> usbPowered;
    std::optional<bool> wifiConnected;
    std::optional<int> wifiRssi;
    std::optional<QString> place;
    std::optional<bool> atHome;
    std::optional<MoxelNeeds> needs;
    std::optional<QString> deviceId;
    std::optional<int> volume;
    std::optional<int> brightness;
    std::optional<bool> brightBoost;
    std::optional<int> shadesRgb;
    std::optional<int> shadesOp;
    std::optional<int> eqGraves;
    std::optional<int> eqMedios;
    std::optional<int> eqAgudos;
    std::optional<int> eqGain;
    std::optional<int> eqPreset;
    std::optional<bool> eqBoost;
    std::optional<int> vozTono;
    std::optional<bool> nino;
    std::optional<QString> color;
    std::optional<int> ram;
    std::optional<int> uptime;
    std::optional<int> rawPersonality;
    std::optional<QString> rawPlant;
    std::optional<int> rawNudge;
    std::optional<int> rawTono;
    std::optional<bool> wakeAlways;
    std::optional<bool> principal;
    std::optional<bool> vecinos;
    std::optional<bool> subtitles;
    std::optional<bool> gestoShadow;
    std::optional<bool> ancsReady;
    std::optional<QDateTime> reportedAt;
    std::optional<bool> durmiendo;
    std::optional<int> proximoReporteS;
    std::optional<bool> remoto;
    // Wins over updateAvailable: the robot withdrew the update.
    bool clearUpdate = false;
};

// Without exceptions: either the new record, or why the report was refused.
struct ConversionEstado
{
    std::optional<DeviceStatus> estado;
    QString error;

    [[nodiscard]] bool ok() const { return estado.has_value(); }
};
