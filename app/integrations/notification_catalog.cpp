/*
 * Converts the notification catalogue between JSON and its structs, one level at a time:
 * catalogue, categories, apps. The fromJson functions are lenient, skipping members of the wrong
 * type and filling gaps with defaults, while leer is the strict entrance that decides whether a
 * text is a usable catalogue at all. incorporado passes the built-in resource through that same
 * entrance.
 */
#include "integrations/notification_catalog.h"

#include "utils/json_valor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// A missing key or a value that is not text gives an empty string, so callers need no checks of
// their own.
QString texto(const QJsonObject &o, const QString &k) { return o.value(k).toString(); }
} // namespace

AppNotificationItem AppNotificationItem::fromJson(const QJsonObject &o)
{
    // Only a JSON true enables the app; the text "true" or the number 1 falls back to false.
    return {texto(o, u"id"_s), texto(o, u"name"_s), texto(o, u"android"_s), texto(o, u"ios"_s),
            o.value(u"default"_s).toBool(false)};
}

QJsonObject AppNotificationItem::toJson() const
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"android"_s, android}, {u"ios"_s, ios}, {u"default"_s, isDefault}};
}

NotificationCategory NotificationCategory::fromJson(const QJsonObject &o)
{
    NotificationCategory c{texto(o, u"id"_s), texto(o, u"name"_s), {}};
    const QJsonArray apps = o.value(u"apps"_s).toArray();
    c.apps.reserve(apps.size());
    for (const QJsonValue v : apps) {
        if (!v.isObject())
            continue;
        AppNotificationItem a = AppNotificationItem::fromJson(v.toObject());
        // Trimming serves the test alone: an id of blanks is dropped, and any other is kept
        // exactly as it came.
        if (!a.id.trimmed().isEmpty())
            c.apps.append(std::move(a));
    }
    return c;
}

QJsonObject NotificationCategory::toJson() const
{
    QJsonArray a;
    for (const AppNotificationItem &app : apps)
        a.append(app.toJson());
    return {{u"id"_s, id}, {u"name"_s, name}, {u"apps"_s, a}};
}

NotificationCatalog NotificationCatalog::fromJson(const QJsonObject &o)
{
    NotificationCatalog c;
    // Version 1 is assumed when no integer can be read.
    c.version = json_valor::entero(o.value(u"version"_s)).value_or(1);
    const QJsonArray categorias = o.value(u"categories"_s).toArray();
    c.categories.reserve(categorias.size());
    for (const QJsonValue v : categorias) {
        if (v.isObject())
            c.categories.append(NotificationCategory::fromJson(v.toObject()));
    }
    return c;
}

QJsonObject NotificationCatalog::toJson() const
{
    QJsonArray a;
    for (const NotificationCategory &c : categories)
        a.append(c.toJson());
    return {{u"version"_s, version}, {u"categories"_s, a}};
}

std::optional<NotificationCatalog> NotificationCatalog::leer(const QByteArray &json)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    NotificationCatalog c = fromJson(doc.object());
    // Runs after fromJson has dropped apps without an id, so a category holding only those counts
    // as empty. {"categories":[{"id":"x","apps":[]}]} parses well and still gives none.
    if (std::none_of(c.categories.cbegin(), c.categories.cend(),
                     [](const NotificationCategory &cat) { return !cat.apps.isEmpty(); }))
        return std::nullopt;
    return c;
}

const NotificationCatalog &NotificationCatalog::incorporado()
{
    static const NotificationCatalog kIncorporado = [] {
        QFile f(u":/moxel/integrations/catalogo_notificaciones.json"_s);
        const QByteArray json = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // If the resource can't be opened, the empty text fails in leer and the result is an empty
        // catalogue of version 1, so callers always get a valid reference.
        return leer(json).value_or(NotificationCatalog{});
    }();
    return kIncorporado;
}

QStringList NotificationCatalog::defaultEnabledIds() const
{
    QStringList r;
    for (const NotificationCategory &c : categories) {
        for (const AppNotificationItem &a : c.apps) {
            if (a.isDefault)
                r << a.id;
        }
    }
    return r;
}

// Ids come in catalogue order, and one listed under two categories appears twice;
// NotificationService puts them in a set, where that makes no difference.
QStringList NotificationCatalog::ids() const
{
    QStringList r;
    for (const NotificationCategory &c : categories) {
        for (const AppNotificationItem &a : c.apps)
            r << a.id;
    }
    return r;
}
