#pragma once

#include <QString>
#include <QVariant>

#include <qcorotask.h>

#include <optional>

// The native method channel "moxel/workspace": the only way the module reaches the
// operating system's own services. Not implemented, or failed: an empty answer.
// Asynchronous: the GUI thread never waits for the operating system; the answer (a
// QVariant: a map with text keys, text, bool, integer or list) arrives on the thread that
// asked. The module reaches it only through `CanalSeguro` (platform/canal_seguro.h).
class WorkspaceChannel
{
public:
    virtual ~WorkspaceChannel() = default;
    // By value: both cross the suspension points of the implementations.
    [[nodiscard]] virtual QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap args) = 0;
};

// A channel that implements nothing (headless runs, platforms without a host).
class CanalVacio final : public WorkspaceChannel
{
public:
    QCoro::Task<std::optional<QVariant>> invocar(QString, QVariantMap) override { co_return std::nullopt; }
};
