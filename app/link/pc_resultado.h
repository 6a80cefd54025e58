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

    // The answers many actions share, written once so that the sentence and its clips
    // never drift apart.
    [[nodiscard]] static PcResultado listo() { return listo(QStringLiteral("Listo."), {QStringLiteral("listo")}); }
    [[nodiscard]] static PcResultado noPude()
    {
        return fallo(QStringLiteral("No pude hacerlo."), {QStringLiteral("no_pude"), QStringLiteral("hacerlo")});
    }
    [[nodiscard]] static PcResultado noPudeCorto()
    {
        return fallo(QStringLiteral("No pude."), {QStringLiteral("no_pude")});
    }
    [[nodiscard]] static PcResultado noEntendi()
    {
        return fallo(QStringLiteral("No entendí."), {QStringLiteral("noentendi")});
    }
    // A search that found nothing is an answer; a file that was not found is a failure.
    [[nodiscard]] static PcResultado noEncontreNada(bool ok)
    {
        const QString voz = QStringLiteral("No encontré nada.");
        const QStringList clips{QStringLiteral("no_encontre_nada")};
        return ok ? listo(voz, clips) : fallo(voz, clips);
    }

    // The answer frame: "id" and "ok" always, the rest only when not empty.
    [[nodiscard]] QJsonObject respuesta(const QString &id) const;

    friend bool operator==(const PcResultado &, const PcResultado &) = default;
};
