#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// Where a calendar event comes from; the JSON index is the enumerator's value.
enum class CalSource { google = 0, apple = 1, phone = 2, local = 3, outlook = 4 };

// One calendar event shown beside the reminders; also the form in which older versions
// kept reminders on the PC ("agenda.events").
struct CalendarEvent
{
    QString id;
    QString title;
    QDateTime start;
    std::optional<QDateTime> end;
    bool allDay = false;
    CalSource source = CalSource::local;
    std::optional<QString> calendarId;
    std::optional<QString> remoteId;
    std::optional<QString> description;
    std::optional<QString> location;

    // `ahora` stands in for an unreadable or missing start.
    [[nodiscard]] static CalendarEvent fromJson(const QJsonObject &o, const QDateTime &ahora);
    [[nodiscard]] QJsonObject toJson() const;

    // One entry of "/gcal/agenda" ("id", "title", "startMs", "endMs", "allDay", "prov");
    // none when its start is not a finite number.
    [[nodiscard]] static std::optional<CalendarEvent> deAgenda(const QJsonObject &o, const QDateTime &ahora);

    // No end, or one not after the start, means half an hour.
    [[nodiscard]] QDateTime finEfectivo() const;

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;
};
