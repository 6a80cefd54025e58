#pragma once

#include "platform/workspace_channel.h"
#include "trabajador.h"
#include "valor.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>

// Maps the Qt-free native core (`canal::Valor` in UTF-8) to the module's channel
// (QVariant). The Windows host hands it `win::invocar`; tests hand it a fake core.
// The core's functions are synchronous and some take long (the shell, the audio
// endpoints), so they run on a thread of their own, one at a time; only the methods
// named in `enLaVentana` run on the GUI thread: the file dialog, which belongs to the
// window.
class CanalNucleo final : public WorkspaceChannel
{
public:
    using Nucleo = std::function<std::optional<canal::Valor>(const std::string &metodo, const canal::Args &args)>;

    explicit CanalNucleo(Nucleo nucleo, QStringList enLaVentana = {QStringLiteral("pickFiles")})
        : _nucleo(std::move(nucleo))
        , _enLaVentana(std::move(enLaVentana))
    {}
    QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap args) override;

    // Types the core has no value for (dates, byte arrays, objects) cross as "nothing",
    // which every method reads as a missing argument and so as its default.
    [[nodiscard]] static canal::Valor aValor(const QVariant &v);
    [[nodiscard]] static QVariant aVariant(const canal::Valor &v);

private:
    Nucleo _nucleo;
    QStringList _enLaVentana;
    // Last, so that it ends first: no job outlives the core it calls.
    Trabajador _hilo;
};
