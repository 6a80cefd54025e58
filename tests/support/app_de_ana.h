#pragma once

#include "core/arranque.h"

#include "ana_vinculada.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>

#include <memory>

// The app's real start-up, linked to Ana's robot through the preferences (the link token
// in the older plain form, as an upgraded PC has it), opened on one section as
// MOXEL_ABRIR asks. Each `abrir` closes what the previous one started.
class AppDeAna
{
public:
    // The main window showing `seccion`, with `vista` asked of it when not empty; null
    // when start-up failed.
    QQuickWindow *abrir(const AnaVinculada &ana, const QString &token, const QString &seccion,
                        const QString &vista = {})
    {
        cerrar();
        QSettings prefs(ana.entorno.ruta(QStringLiteral("config/Moxel/preferencias.ini")), QSettings::IniFormat);
        prefs.setValue("robotDeviceId", QString::fromLatin1(AnaVinculada::kRobot));
        prefs.setValue("vinculo_tokens",
                       QString::fromUtf8(QJsonDocument(QJsonObject{{QString::fromLatin1(AnaVinculada::kRobot), token}})
                                             .toJson(QJsonDocument::Compact)));
        prefs.sync();
        qputenv("MOXEL_SERVICIO_BASE", ana.servicio.base().toUtf8());
        qputenv("MOXEL_ABRIR", seccion.toUtf8());
        if (vista.isEmpty())
            qunsetenv("MOXEL_ABRIR_ARGS");
        else
            qputenv("MOXEL_ABRIR_ARGS", QJsonDocument(QJsonObject{{QStringLiteral("vista"), vista}}).toJson());
        _armado = std::make_unique<arranque::Armado>();
        _app = std::make_unique<QQmlApplicationEngine>();
        _app->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (!arranque::iniciar(*_armado, *_app, {QStringLiteral("moxel_app")}))
            return nullptr;
        return qobject_cast<QQuickWindow *>(_app->rootObjects().value(0));
    }

    void cerrar()
    {
        _app.reset();
        _armado.reset();
    }

private:
    std::unique_ptr<arranque::Armado> _armado;
    std::unique_ptr<QQmlApplicationEngine> _app;
};
