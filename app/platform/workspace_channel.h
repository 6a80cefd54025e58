#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The native method channel "moxel/workspace": the only way the module reaches the
// operating system's own services. Not implemented, or failed: an empty answer.
class WorkspaceChannel
{
public:
    virtual ~WorkspaceChannel() = default;
    [[nodiscard]] virtual std::optional<QVariant> invocar(const QString &metodo, const QVariantMap &args) = 0;
};

// A channel that implements nothing (headless runs, platforms without a host).
class CanalVacio final : public WorkspaceChannel
{
public:
    std::optional<QVariant> invocar(const QString &, const QVariantMap &) override { return std::nullopt; }
};
