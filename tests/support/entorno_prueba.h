#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a throw-away directory so that a test never reads
// or writes the developer's own preferences, keys or logs.
class EntornoPrueba
{
public:
    EntornoPrueba()
    {
        const QString raiz = _dir.path();
        qputenv("HOME", raiz.toUtf8());
        qputenv("XDG_CONFIG_HOME", (raiz + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (raiz + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_STATE_HOME", (raiz + QStringLiteral("/state")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (raiz + QStringLiteral("/run")).toUtf8());
        QDir().mkpath(raiz + QStringLiteral("/run"));
        // Qt only trusts a runtime folder that is private to the user.
        QFile::setPermissions(raiz + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A bus that is not there: the user's keyring stays out of reach, even through
        // D-Bus autolaunch. Tests that need a bus start their own.
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + raiz + QStringLiteral("/sin-bus")).toUtf8());
        qunsetenv("MOXEL_SERVICIO_BASE");
        qunsetenv("MOXEL_HOST_EXTRA");
    }
    [[nodiscard]] QString ruta(const QString &relativa = {}) const
    {
        return relativa.isEmpty() ? _dir.path() : _dir.filePath(relativa);
    }

private:
    QTemporaryDir _dir;
};
