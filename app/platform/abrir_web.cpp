/*
 * Checks that a text is a full web address before handing it to an opener that the caller
 * supplies.
 */
#include "platform/abrir_web.h"

#include "utils/registro.h"

#include <QDesktopServices>

using namespace Qt::Literals::StringLiterals;

namespace abrir_web {

Abridor delSistema()
{
    return [](const QUrl &u) { return QDesktopServices::openUrl(u); };
}

bool abrir(const QString &url, const Abridor &abridor)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || (esquema != u"http"_s && esquema != u"https"_s) || u.host().isEmpty()) {
        qCDebug(lcPlatform).noquote() << u"abrir: no es una dirección web, no se abre: "_s + registro::recortada(url);
        return false;
    }
    // An empty `abridor` gives false; calling it would throw.
    return abridor && abridor(u);
}

} // namespace abrir_web
