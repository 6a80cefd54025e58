/*
 * Holds the latest request to show a section, with its optional date and view, until the shell
 * picks it up. abrir() overwrites the request before it, raises a counter and signals; the section
 * and the view are then handed out once each, tracked by separate flags. Requests from the
 * environment are checked against the section list first, while abrir() itself takes any name that
 * is not empty.
 */
#include "ui/desktop_nav.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNav, "moxel.core")

using namespace Qt::Literals::StringLiterals;

QStringList DesktopNav::secciones()
{
    return {u"Resumen"_s,  u"Planner"_s,    u"Correo"_s,      u"Finanzas"_s, u"Ideas"_s,
            u"Archivos"_s, u"Multimedia"_s, u"Moxel Store"_s, u"Ajustes"_s};
}

int DesktopNav::indiceDe(const QString &nombre)
{
    const QStringList s = secciones();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DesktopNav::seccionDe(const QString &pantalla)
{
    // "eventos" gives 1, the place of "Planner"; "ajustes" gives 8.
    return indiceDe(pantalla.compare(u"eventos"_s, Qt::CaseInsensitive) == 0 ? u"Planner"_s : pantalla);
}

DesktopNav &DesktopNav::instancia()
{
    static DesktopNav nav;
    return nav;
}

DesktopNav *DesktopNav::create(QQmlEngine *, QJSEngine *)
{
    // The engine would otherwise own the singleton it gets from create() and delete it, but this
    // one is a function static.
    QJSEngine::setObjectOwnership(&instancia(), QJSEngine::CppOwnership);
    return &instancia();
}

void DesktopNav::abrir(const QString &pantalla, const QVariantMap &args)
{
    if (pantalla.isEmpty())
        return;
    _pantalla = pantalla;
    const QDateTime fecha = QDateTime::fromString(args.value(QStringLiteral("fecha")).toString(), Qt::ISODate);
    // A missing or unreadable date clears the one left by the previous request.
    _fecha = fecha.isValid() ? std::optional(fecha) : std::nullopt;
    _vista = args.value(QStringLiteral("vista")).toString();
    _vistaTomada = false;
    // Rises even when the same section is asked for twice, so a reader can tell a repeated request
    // from an old one.
    ++_pedidos;
    _pendiente = true;
    // Comes last because directly connected listeners run inside this call and must find the whole
    // request in place.
    Q_EMIT pedidosChanged();
}

QString DesktopNav::tomarVista(const QString &pantalla)
{
    if (_vistaTomada || _pantalla.compare(pantalla, Qt::CaseInsensitive) != 0)
        return {};
    _vistaTomada = true;
    return _vista;
}

QString DesktopNav::tomarPendiente()
{
    if (!_pendiente)
        return {};
    _pendiente = false;
    return _pantalla;
}

void DesktopNav::abrirDesdeEntorno(const QString &pantalla, const QByteArray &argsJson)
{
    if (pantalla.isEmpty())
        return;
    if (seccionDe(pantalla) < 0) {
        qCWarning(lcNav).noquote() << "desktop_nav: no hay una sección " + pantalla;
        return;
    }
    QVariantMap args;
    if (!argsJson.trimmed().isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(argsJson, &error);
        // A parse error leaves a null document, so it ends in the same warning, and the section
        // still opens without arguments.
        if (doc.isObject())
            args = doc.object().toVariantMap();
        else
            qCWarning(lcNav).noquote() << "desktop_nav: los argumentos no son un objeto JSON: "
                    + QString::fromUtf8(argsJson);
    }
    abrir(pantalla, args);
}
