#include "platform/canal_seguro.h"

#include "utils/registro.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

void anotar(const QString &metodo, const QString &error)
{
    qCDebug(lcPlatform).noquote() << u"WS canal "_s + metodo + u": "_s + error;
}

} // namespace

QCoro::Task<std::optional<QVariant>> CanalSeguro::invocar(QString metodo, QVariantMap args) const
{
    // The host must never take the module down. Nothing of `this` is touched after the
    // answer, so a wrapper that went away meanwhile does no harm.
    std::optional<QVariant> r;
    try {
        r = co_await _canal.invocar(metodo, std::move(args));
    } catch (const std::exception &e) {
        anotar(metodo, QString::fromUtf8(e.what()));
        co_return std::nullopt;
    } catch (...) {
        anotar(metodo, u"excepción desconocida"_s);
        co_return std::nullopt;
    }
    if (r && !r->isValid())
        co_return std::nullopt;
    co_return r;
}
