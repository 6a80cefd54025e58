#pragma once

#include <QJsonObject>
#include <QStringList>

// What the PC answers to one command: the sentence the robot says and the same answer
// as prerecorded clips.
struct PcResultado
{
    bool ok = true;
    QString voz;
    QStringList clips;
    QString error;

    [[nodiscard]] static PcResultado listo(const QString &voz, const QStringList &clips)
    {
        return {true, voz, clips, {}};
    }
    [[nodiscard]] static PcResultado fallo(const QString &voz, const QStringList &clips)
    {
        return {false, voz, clips, voz};
    }
    [[nodiscard]] static PcResultado silencio() { return {}; }
    [[nodiscard]] static PcResultado noPude()
    {
        return fallo(QStringLiteral("No pude hacerlo."), {QStringLiteral("no_pude"), QStringLiteral("hacerlo")});
    }

    // The answer frame: "id" and "ok" always, the rest only when not empty.
    [[nodiscard]] QJsonObject respuesta(const QString &id) const;

    friend bool operator==(const PcResultado &, const PcResultado &) = default;
};
