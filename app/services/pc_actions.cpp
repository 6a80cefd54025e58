/*
 * Routes a named action and its JSON arguments to a handler and answers with a PcResultado.
 * Opening a screen goes through a callback that the owner sets; names without a handler end in
 * noPude().
 */
#include "pc_actions.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// An argument as text: missing or null is "", anything else in its text form.
QString argumento(const QJsonObject &args, const QString &clave)
{
    const QJsonValue v = args.value(clave);
    if (v.isString())
        return v.toString();
    // 17 significant digits let a double survive the trip through text: 5.0 gives "5", but 0.1
    // gives "0.10000000000000001".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? u"true"_s : u"false"_s;
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return {};
}

} // namespace

QCoro::Task<PcResultado> PcActions::ejecutar(QString accion, QJsonObject args)
{
    if (accion == u"abrir_pantalla")
        co_return co_await abrirPantalla(args);
    if (accion == u"whatsapp") {
        [[maybe_unused]] const QString para = argumento(args, u"para"_s);
        [[maybe_unused]] const QString texto = argumento(args, u"texto"_s);
    }
    co_return PcResultado::noPude();
}

// The arguments come by value because the coroutine's frame then keeps its own copy, where a
// reference could dangle across the co_await.
QCoro::Task<PcResultado> PcActions::abrirPantalla(QJsonObject args)
{
    const QString pantalla = argumento(args, u"pantalla"_s);
    // Without a name or a callback nothing is called, yet the answer is the same.
    if (!pantalla.isEmpty() && onAbrirPantalla) {
        try {
            co_await onAbrirPantalla(pantalla, args.toVariantMap());
        } catch (...) {
            // Bringing the window forward is best effort; the robot still hears "done".
        }
    }
    co_return PcResultado::silencio();
}
