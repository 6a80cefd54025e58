#pragma once

#include <QObject>

#include <algorithm>
#include <optional>

// The robot and the preferences store these as indices, so the order of each list is
// part of the protocol: new values go at the end. Enumerators are capitalised so that
// QML can name them.
namespace moxel {
Q_NAMESPACE

enum class ConnState { Disconnected, Scanning, Connecting, Connected };
Q_ENUM_NS(ConnState)

enum class Mood { Neutral, Happy, Sad, Angry, Surprised, Sleepy, Love, Cry, Content };
Q_ENUM_NS(Mood)

enum class Personality { Friendly, Playful, Calm, Curious };
Q_ENUM_NS(Personality)

enum class MoxelNudgeCue { Off, Sobrio, Notif, Oye };
Q_ENUM_NS(MoxelNudgeCue)

enum class TonoNotificacion { Clasico, Campana, Urgente, Suave };
Q_ENUM_NS(TonoNotificacion)

// ConnState has no count on purpose: it never travels as a number.
template<typename E>
inline constexpr int cuenta = 0;
template<>
inline constexpr int cuenta<Mood> = 9;
template<>
inline constexpr int cuenta<Personality> = 4;
template<>
inline constexpr int cuenta<MoxelNudgeCue> = 4;
template<>
inline constexpr int cuenta<TonoNotificacion> = 4;

// For a robot's report: an index a newer firmware invented is none, so the caller keeps
// what it had instead of showing a wrong value.
template<typename E>
[[nodiscard]] constexpr std::optional<E> desdeIndice(qint64 indice)
{
    static_assert(cuenta<E> > 0, "this enumeration is never stored as a number");
    if (indice < 0 || indice >= cuenta<E>)
        return std::nullopt;
    return static_cast<E>(indice);
}

// For a value that must always yield a choice (a damaged preference, a slider): the
// nearest end of the list.
template<typename E>
[[nodiscard]] constexpr E acotado(qint64 indice)
{
    static_assert(cuenta<E> > 0, "this enumeration is never stored as a number");
    return static_cast<E>(std::clamp<qint64>(indice, 0, cuenta<E> - 1));
}

} // namespace moxel
