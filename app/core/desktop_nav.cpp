#include "core/desktop_nav.h"

#include <QJSEngine>

DesktopNav &DesktopNav::instancia()
{
    static DesktopNav nav;
    return nav;
}

DesktopNav *DesktopNav::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instancia(), QJSEngine::CppOwnership);
    return &instancia();
}

void DesktopNav::abrir(const QString &pantalla, const QVariantMap &args)
{
    if (pantalla.isEmpty())
        return;
    _pantalla = pantalla;
    const QDateTime fecha = QDateTime::fromString(args.value(QStringLiteral("fecha")).toString(), Qt::ISODate);
    _fecha = fecha.isValid() ? std::optional(fecha) : std::nullopt;
    _vista = args.value(QStringLiteral("vista")).toString();
    ++_pedidos;
    Q_EMIT pedidosChanged();
}
