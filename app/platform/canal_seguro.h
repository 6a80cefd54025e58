#pragma once

#include "platform/workspace_channel.h"

// The module's one door to the native channel. Whatever goes wrong on the native side
// becomes an absent answer, never an error that reaches the caller: an exception (thrown
// by the call or by its answer), a method the host does not implement, and an answer that
// holds no value. `WorkspaceService` owns it and hands it to the link and the agent.
class CanalSeguro
{
public:
    explicit CanalSeguro(WorkspaceChannel &canal) : _canal(canal) {}

    [[nodiscard]] QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap args = {}) const;

private:
    WorkspaceChannel &_canal;
};
