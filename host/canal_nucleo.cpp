/*
 * Carries a channel call to the core and its answer back. invocar() converts the arguments first,
 * then runs the core on the calling thread or on the worker, and converts the answer last, so the
 * job given to the worker holds no Qt values. Both conversions call themselves for the contents of
 * lists and maps, so nesting is kept.
 */
#include "canal_nucleo.h"

#include <QVariantList>

#include <limits>

namespace {

// Overload set for std::visit.
template<class... F>
struct Casos : F...
{
    using F::operator()...;
};

} // namespace

// Goes by the type stored and not by what it could be converted to: the text "5" stays text.
canal::Valor CanalNucleo::aValor(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return std::int64_t{v.toLongLong()};
    // 9223372036854775807 still crosses as a number; one more gives an empty value.
    case QMetaType::ULongLong:
        // Beyond the core's integer range it is not a meaningful key or count anyway.
        return v.toULongLong() > std::uint64_t(std::numeric_limits<std::int64_t>::max())
            ? canal::Valor{}
            : canal::Valor{std::int64_t(v.toULongLong())};
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::QString: return v.toString().toStdString();
    case QMetaType::QStringList:
    // toList() also accepts a QStringList, whose entries then take the string case.
    case QMetaType::QVariantList: {
        canal::Lista lista;
        for (const QVariant &e : v.toList())
            lista.push_back(aValor(e));
        return lista;
    }
    case QMetaType::QVariantMap: {
        canal::Mapa mapa;
        // Kept in a local so that begin() and end() belong to the same map and it outlives the
        // loop.
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            mapa.emplace(it.key().toStdString(), aValor(it.value()));
        return mapa;
    }
    default: return {};
    }
}

QVariant CanalNucleo::aVariant(const canal::Valor &v)
{
    return std::visit(Casos{
                          [](std::monostate) { return QVariant(); },
                          [](bool b) { return QVariant(b); },
                          [](std::int64_t n) {
                              // Small numbers as int, as the module's readers expect from the channel.
                              const bool cabe =
                                  n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
                              // 2147483647 comes back as int, 2147483648 as qint64.
                              return cabe ? QVariant(int(n)) : QVariant(qint64(n));
                          },
                          [](double d) { return QVariant(d); },
                          [](const std::string &s) { return QVariant(QString::fromStdString(s)); },
                          [](const canal::Lista &l) {
                              QVariantList lista;
                              lista.reserve(qsizetype(l.size()));
                              for (const auto &e : l)
                                  lista.append(aVariant(e));
                              return QVariant(lista);
                          },
                          [](const canal::Mapa &m) {
                              QVariantMap mapa;
                              for (const auto &[clave, valor] : m)
                                  mapa.insert(QString::fromStdString(clave), aVariant(valor));
                              return QVariant(mapa);
                          },
                      },
                      v.base());
}

// An empty optional from the core stays one, while an empty value becomes an invalid QVariant
// inside a filled optional; callers can tell the two apart.
QCoro::Task<std::optional<QVariant>> CanalNucleo::invocar(QString metodo, QVariantMap args)
{
    std::string nombre = metodo.toStdString();
    canal::Valor valores = aValor(args);
    std::optional<canal::Valor> r;
    // The name must match exactly, capitals included. The core then runs right here and blocks the
    // caller until it returns.
    if (_enLaVentana.contains(metodo)) {
        r = _nucleo(nombre, valores);
    } else {
        // Bound to a local first: g++ 12 mishandles a lambda built inside a co_await.
        std::function<std::optional<canal::Valor>()> trabajo = [nucleo = _nucleo, nombre = std::move(nombre),
                                                                valores = std::move(valores)] {
            return nucleo(nombre, valores);
        };
        r = co_await _hilo.correr(std::move(trabajo));
    }
    if (!r)
        co_return std::nullopt;
    co_return aVariant(*r);
}
