#pragma once

#include "platform/workspace_channel.h"
#include "valor.h"

#include <functional>
#include <optional>
#include <string>

// Maps the Qt-free native core (`canal::Valor` in UTF-8) to the module's channel
// (QVariant). The Windows host hands it `win::invocar`; tests hand it a fake core.
class CanalNucleo final : public WorkspaceChannel
{
public:
    using Nucleo = std::function<std::optional<canal::Valor>(const std::string &metodo, const canal::Args &args)>;

    explicit CanalNucleo(Nucleo nucleo) : _nucleo(std::move(nucleo)) {}
    std::optional<QVariant> invocar(const QString &metodo, const QVariantMap &args) override;

    // Types the core has no value for (dates, byte arrays, objects) cross as "nothing",
    // which every method reads as a missing argument and so as its default.
    [[nodiscard]] static canal::Valor aValor(const QVariant &v);
    [[nodiscard]] static QVariant aVariant(const canal::Valor &v);

private:
    Nucleo _nucleo;
};
