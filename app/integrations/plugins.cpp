/*
 * Keeps the set of removed store entries, reading it with cargar and changing it with poner, which
 * updates memory, then the preferences, then the service. Storing removals instead of installs
 * makes an entry unknown to the stored list count as installed.
 */
#include "integrations/plugins.h"

#include "integrations/espejo.h"
#include "integrations/integracion_def.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kClave = u"store.quitados"_s;
}

Plugins::Plugins(QSettings *prefs, QObject *parent) : QObject(parent), _prefs(prefs) {}

std::optional<QSet<QString>> Plugins::leerLista(const QVariant &valor)
{
    QStringList lista;
    const QVariantList miembros = valor.toList();
    const bool todosTexto = std::all_of(miembros.cbegin(), miembros.cend(),
                                        [](const QVariant &v) { return v.typeId() == QMetaType::QString; });
    // ["a", "b"] is accepted in either list type, and "a" alone becomes a one-member set. A list
    // such as ["a", 3] gives none, while an invalid value, as for a missing key, gives an empty
    // set.
    if (valor.typeId() == QMetaType::QStringList || (valor.typeId() == QMetaType::QVariantList && todosTexto))
        lista = valor.toStringList();
    else if (valor.typeId() == QMetaType::QString)
        lista = {valor.toString()};
    else if (valor.isValid())
        return std::nullopt;
    QSet<QString> r;
    for (const QString &id : std::as_const(lista)) {
        if (!id.trimmed().isEmpty())
            r.insert(id.trimmed());
    }
    return r;
}

void Plugins::cargar()
{
    QSet<QString> leidos = _prefs ? leer(_prefs->value(kClave)) : QSet<QString>{};
    if (leidos == _quitados)
        return;
    _quitados = std::move(leidos);
    Q_EMIT quitadosChanged();
}

void Plugins::poner(const QString &id, bool instalar)
{
    QSet<QString> nuevo = _quitados;
    if (instalar)
        nuevo.remove(id);
    else
        nuevo.insert(id);
    // Repeating a choice emits no signal, yet it is still stored and mirrored below.
    if (nuevo != _quitados) {
        _quitados = std::move(nuevo);
        Q_EMIT quitadosChanged();
    }
    if (_prefs) {
        QStringList lista(_quitados.cbegin(), _quitados.cend());
        lista.sort();
        _prefs->setValue(kClave, lista);
        _prefs->sync();
    }
    if (tienda::esId(id))
        espejo::tienda(_robotId, id, instalar);
}
