#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One phone app the robot may relay notifications of.
struct AppNotificationItem
{
    QString id;
    QString name;
    QString android; // package name
    QString ios; // bundle id
    bool isDefault = false; // "default": enabled on a fresh install

    [[nodiscard]] static AppNotificationItem fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const AppNotificationItem &, const AppNotificationItem &) = default;
};

struct NotificationCategory
{
    QString id;
    QString name; // the section title
    QList<AppNotificationItem> apps;

    // Apps without an id are left out: nothing could switch them.
    [[nodiscard]] static NotificationCategory fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const NotificationCategory &, const NotificationCategory &) = default;
};

// The known phone apps by category, as the app ships it or the service publishes it.
struct NotificationCatalog
{
    int version = 1;
    QList<NotificationCategory> categories;

    [[nodiscard]] static NotificationCatalog fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    // A catalogue from JSON text; none unless it is an object holding a category with an
    // app, so an empty or foreign answer never empties the screen.
    [[nodiscard]] static std::optional<NotificationCatalog> leer(const QByteArray &json);
    // The one built into the app (version 1).
    [[nodiscard]] static const NotificationCatalog &incorporado();

    [[nodiscard]] QStringList defaultEnabledIds() const;
    [[nodiscard]] QStringList ids() const;
    friend bool operator==(const NotificationCatalog &, const NotificationCatalog &) = default;
};
