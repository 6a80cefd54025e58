#pragma once

#include "integrations/notification_catalog.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <chrono>
#include <functional>

class MoxelController;

// Which phone apps may reach the robot: the catalogue of known apps (built in, refreshed
// from the service at start) and the ids the user enabled, kept under
// "notif_enabled_apps". Each change of the enabled set is also sent for the robot.
class NotificationService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La crea el arranque")

public:
    static constexpr auto kPlazoCatalogo = std::chrono::seconds(5);
    static constexpr qint64 kMaxCatalogo = 2 * 1024 * 1024;

    // Reads the enabled set (a first run stores the catalogue's defaults at once). The
    // catalogue is refreshed by `refrescar`, which the owner starts without waiting.
    explicit NotificationService(QSettings *prefs, QObject *parent = nullptr);

    [[nodiscard]] const NotificationCatalog &catalogo() const { return _catalogo; }
    [[nodiscard]] const QSet<QString> &habilitadas() const { return _habilitadas; }
    [[nodiscard]] Q_INVOKABLE bool habilitada(const QString &id) const { return _habilitadas.contains(id); }
    // The robot the enabled set is sent for; empty sends nothing. A set that could not be
    // sent yet (the first run's defaults, say) goes as soon as there is a robot.
    void setRobotId(std::function<QString()> robotId);
    // Sends for `robot`'s id, and what waits for an id as soon as it has one.
    void seguir(MoxelController *robot);
    // The robot id may have become known: a set still waiting for one is sent now.
    void espejarPendiente();

    Q_INVOKABLE void toggleApp(const QString &id, bool enabled);
    Q_INVOKABLE void setAll(bool enabled);

    // GET "/api/v1/notifications/catalog" without token, 5 s at most; only a readable
    // catalogue with at least one app replaces the current one.
    QCoro::Task<> refrescar();

Q_SIGNALS:
    void catalogoChanged();
    void habilitadasChanged();

private:
    [[nodiscard]] QStringList lista() const;
    void guardar();
    void espejar();

    QPointer<QSettings> _prefs;
    NotificationCatalog _catalogo;
    QSet<QString> _habilitadas;
    std::function<QString()> _robotId;
    // The stored set has not been sent for any robot yet; kept in the preferences so that
    // a restart before the robot is known does not lose it.
    bool _pendiente = false;
};
