#pragma once

#include "platform/workspace_channel.h"

#include <QMap>
#include <QQueue>

// A native channel that answers from a script: per method, a queue of answers (the
// last one repeats); an unscripted method is "not implemented".
class CanalFalso final : public WorkspaceChannel
{
public:
    std::optional<QVariant> invocar(const QString &metodo, const QVariantMap &args) override
    {
        llamadas.append({metodo, args});
        auto it = _guion.find(metodo);
        if (it == _guion.end() || it->isEmpty())
            return std::nullopt;
        return it->size() > 1 ? it->dequeue() : it->head();
    }
    void responder(const QString &metodo, const std::optional<QVariant> &respuesta)
    {
        _guion[metodo].enqueue(respuesta);
    }
    QList<std::pair<QString, QVariantMap>> llamadas;

private:
    QMap<QString, QQueue<std::optional<QVariant>>> _guion;
};
