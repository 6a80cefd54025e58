#include "music/musica_service.h"

#include "utils/registro.h"

#include <QDesktopServices>

using namespace Qt::Literals::StringLiterals;

MusicaService::MusicaService(QSettings *prefs, QObject *parent)
    : QObject(parent)
    , abridor([](const QUrl &u) { return QDesktopServices::openUrl(u); })
    , _prefs(prefs)
{}

void MusicaService::init()
{
    if (_prefs)
        _prefs->remove(u"musica_proveedor"_s);
}

bool MusicaService::abrirWeb(const QString &url, const Abridor &abridor)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || (esquema != u"http"_s && esquema != u"https"_s) || u.host().isEmpty()) {
        qCDebug(lcMusic).noquote() << u"abrir: no es una dirección web, no se abre: "_s + registro::recortada(url);
        return false;
    }
    return abridor && abridor(u);
}

bool MusicaService::abrirUrl(const QString &url) { return abrirWeb(url, abridor); }

bool MusicaService::abrirApp() { return abrirUrl(u"https://music.youtube.com/"_s); }
