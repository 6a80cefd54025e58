/*
 * Keeps a single request to show a section: each accepted one overwrites the last, and the raised
 * counter makes asking for the same section again count as a new request. The section and its view
 * are then taken separately, each once per request, so a screen built after the signal can still
 * pick them up.
 */
#include "core/desktop_nav.h"

#include "core/shell_model.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNav, "moxel.core")

DesktopNav &DesktopNav::instancia()
{
    static DesktopNav nav;
    return nav;
}

DesktopNav *DesktopNav::create(QQmlEngine *, QJSEngine *)
{
    // Without this, QML could claim the returned object and try to delete a function-local static.
    QJSEngine::setObjectOwnership(&instancia(), QJSEngine::CppOwnership);
    return &instancia();
}

void DesktopNav::abrir(const QString &pantalla, const QVariantMap &args)
{
    if (pantalla.isEmpty())
        return;
    _pantalla = pantalla;
    const QDateTime fecha = QDateTime::fromString(args.value(QStringLiteral("fecha")).toString(), Qt::ISODate);
    // A missing or unreadable date clears the one left by an earlier request.
    _fecha = fecha.isValid() ? std::optional(fecha) : std::nullopt;
    _vista = args.value(QStringLiteral("vista")).toString();
    _vistaTomada = false;
    ++_pedidos;
    _pendiente = true;
    Q_EMIT pedidosChanged();
}

QString DesktopNav::tomarVista(const QString &pantalla)
{
    // Asking for another section leaves the view in place for the section it was meant for.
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
    if (ShellModel::seccionDe(pantalla) < 0) {
        qCWarning(lcNav).noquote() << "desktop_nav: no hay una sección " + pantalla;
        return;
    }
    QVariantMap args;
    if (!argsJson.trimmed().isEmpty()) {
        QJsonParseError error{};
        // Arguments that do not parse are only logged: the section still opens, with an empty map.
        const QJsonDocument doc = QJsonDocument::fromJson(argsJson, &error);
        if (doc.isObject())
            args = doc.object().toVariantMap();
        else
            qCWarning(lcNav).noquote() << "desktop_nav: los argumentos no son un objeto JSON: "
                    + QString::fromUtf8(argsJson);
    }
    abrir(pantalla, args);
}
