#pragma once

#include "platform/workspace_channel.h"
#include "platform/comandos_linux.h"

class ProcessRunner;

// The native channel on a freedesktop session. Methods the desktop cannot serve answer
// nothing, and the module falls back or reports it.
class CanalLinux final : public WorkspaceChannel
{
public:
    explicit CanalLinux(ProcessRunner &runner);
    std::optional<QVariant> invocar(const QString &metodo, const QVariantMap &args) override;

private:
    bool abrirCon(const QString &objetivo);

    ProcessRunner &_runner;
    comandos_linux::EntornoLinux _entorno;
};
