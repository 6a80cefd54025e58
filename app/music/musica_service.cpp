/*
 * Hands web addresses to the desktop's default handler. abrirApp and abrirUrl both end in the
 * static abrirWeb, which takes the opener as an argument and so needs no instance.
 */
#include "music/musica_service.h"

#include "platform/abrir_web.h"

#include <QDesktopServices>

using namespace Qt::Literals::StringLiterals;

MusicaService::MusicaService(QSettings *prefs, QObject *parent)
    : QObject(parent)
    , abridor([](const QUrl &u) { return QDesktopServices::openUrl(u); })
    , _prefs(prefs)
{}

void MusicaService::init()
{
    // A QPointer, so a store that was never given or is already destroyed is skipped.
    if (_prefs)
        _prefs->remove(u"musica_proveedor"_s);
}

bool MusicaService::abrirWeb(const QString &url, const Abridor &abridor) { return abrir_web::abrir(url, abridor); }

bool MusicaService::abrirUrl(const QString &url) { return abrirWeb(url, abridor); }

bool MusicaService::abrirApp() { return abrirUrl(u"https://music.youtube.com/"_s); }
