/*
 * Builds the address that opens a filled-in new mail in the chosen mail service, and remembers
 * that choice. The free functions turn provider, subject, body and recipients into one
 * percent-encoded string; the class adds the stored preference and an opener function handed in
 * from outside. Until init has read the preference, the system's program is used.
 */
#include "mail/correo_web.h"

#include <QDesktopServices>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kClave = u"correo_proveedor"_s;

// As a URI component: everything but letters, digits and - _ . ! ~ * ' ( ) is encoded.
QString componente(const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s, "!~*'()")); }

// A recipient of a "mailto:" address stays readable ("ana@example.com"); only what would
// change the address's structure (",", "?", "&", "#", "%", spaces...) is encoded.
QString destinatarioMailto(const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s, "!~*'()@+")); }

// Drops blank entries but does not trim the others: " ana" keeps its space, which is later encoded
// as %20.
QStringList noVacios(const QStringList &para)
{
    QStringList r;
    for (const QString &p : para)
        if (!p.trimmed().isEmpty())
            r << p;
    return r;
}

QString consulta(const QList<std::pair<QString, QString>> &parametros)
{
    QStringList partes;
    for (const auto &[clave, valor] : parametros)
        if (!valor.isEmpty())
            partes << componente(clave) + u'=' + componente(valor);
    return partes.join(u'&');
}

// An empty query adds no separator, so no bare "?" is left at the end. Gmail's base address
// already has a query, hence its "&".
QString conConsulta(const QString &base, const QString &q, QChar separador = u'?')
{
    return q.isEmpty() ? base : base + separador + q;
}

} // namespace

namespace correo_web {

QString nombre(ProveedorCorreo p)
{
    switch (p) {
    case ProveedorCorreo::Sistema: return u"sistema"_s;
    case ProveedorCorreo::Gmail: return u"gmail"_s;
    case ProveedorCorreo::Outlook: return u"outlook"_s;
    case ProveedorCorreo::Yahoo: return u"yahoo"_s;
    }
    return u"sistema"_s;
}

std::optional<ProveedorCorreo> desdeNombre(const QString &n)
{
    // Compares against nombre, so both directions share one set of names. A new provider must join
    // this list too, or its stored name reads as unknown.
    for (const auto p :
         {ProveedorCorreo::Sistema, ProveedorCorreo::Gmail, ProveedorCorreo::Outlook, ProveedorCorreo::Yahoo})
        if (nombre(p) == n)
            return p;
    return std::nullopt;
}

QString nombreVisible(ProveedorCorreo p)
{
    switch (p) {
    case ProveedorCorreo::Sistema: return u"App de correo del sistema"_s;
    case ProveedorCorreo::Gmail: return u"Gmail"_s;
    case ProveedorCorreo::Outlook: return u"Outlook / Hotmail"_s;
    case ProveedorCorreo::Yahoo: return u"Yahoo"_s;
    }
    return {};
}

QString componer(ProveedorCorreo p, const QString &asunto, const QString &cuerpo, const QStringList &para)
{
    const QStringList destinos = noVacios(para);
    const QString para_ = destinos.join(u',');
    const QString claveAsunto = p == ProveedorCorreo::Gmail ? u"su"_s : u"subject"_s;
    // This query is for the web pages, where the recipients are one encoded value: "@" becomes %40
    // and the joining comma %2C.
    const QString q = consulta({{u"to"_s, para_}, {claveAsunto, asunto}, {u"body"_s, cuerpo}});
    switch (p) {
    case ProveedorCorreo::Sistema: {
        QStringList mailto;
        for (const QString &d : destinos)
            mailto << destinatarioMailto(d);
        return conConsulta(u"mailto:"_s + mailto.join(u','), consulta({{claveAsunto, asunto}, {u"body"_s, cuerpo}}));
    }
    case ProveedorCorreo::Gmail: return conConsulta(u"https://mail.google.com/mail/?view=cm&fs=1"_s, q, u'&');
    case ProveedorCorreo::Outlook: return conConsulta(u"https://outlook.live.com/mail/0/deeplink/compose"_s, q);
    case ProveedorCorreo::Yahoo: return conConsulta(u"https://compose.mail.yahoo.com/"_s, q);
    }
    return {};
}

} // namespace correo_web

CorreoWeb::CorreoWeb(QSettings *preferencias, AbrirUrl abrirUrl, QObject *parent)
    : QObject(parent)
    , _preferencias(preferencias)
    , _abrirUrl(std::move(abrirUrl))
{}

CorreoWeb::AbrirUrl CorreoWeb::abrirUrlReal()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

void CorreoWeb::init()
{
    const QString guardado = _preferencias ? _preferencias->value(kClave).toString() : QString();
    _proveedor = correo_web::desdeNombre(guardado).value_or(ProveedorCorreo::Sistema);
    Q_EMIT proveedorChanged();
}

void CorreoWeb::elegir(correo_web::ProveedorCorreo p)
{
    // Picking the provider already in use neither signals nor writes to the settings.
    if (p == _proveedor)
        return;
    _proveedor = p;
    Q_EMIT proveedorChanged();
    // Without settings the choice lasts only as long as this object.
    if (_preferencias)
        _preferencias->setValue(kClave, correo_web::nombre(p));
}

QString CorreoWeb::componer(const QString &asunto, const QString &cuerpo, const QStringList &para) const
{
    return correo_web::componer(_proveedor, asunto, cuerpo, para);
}

QCoro::Task<bool> CorreoWeb::abrir(QString asunto, QString cuerpo, QStringList para)
{
    // The text is already percent-encoded, so it is parsed as such; strict mode makes a malformed
    // address invalid instead of repairing it.
    const QUrl url = QUrl::fromEncoded(componer(asunto, cuerpo, para).toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || !_abrirUrl)
        co_return false;
    // An exception from the opener becomes false, so the caller has one kind of failure to handle.
    try {
        co_return _abrirUrl(url);
    } catch (...) {
        co_return false;
    }
}
