/*
 * Shows the tray icon and passes its clicks and menu choices on to Bandeja. mostrar() builds the
 * icon and fills the menu; quitar() only hides the icon, which lives until its parent goes.
 */
#include "bandeja_qt.h"

namespace {

// Moxel's face at 16, 32 and 48 px in one file; Qt picks the size the tray asks for.
QIcon iconoMoxel() { return QIcon(QStringLiteral(":/qt/qml/Moxel/assets/windows/bandeja.ico")); }

} // namespace

bool BandejaQt::disponible() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

// Returns an empty string on success, otherwise the reason.
QString BandejaQt::mostrar()
{
    if (!disponible())
        return QStringLiteral("el escritorio no tiene bandeja del sistema");
    _icono = new QSystemTrayIcon(iconoMoxel(), this);
    _icono->setToolTip(QStringLiteral("Moxel"));
    connect(_menu.addAction(QStringLiteral("Abrir Moxel")), &QAction::triggered, this, &Bandeja::abrir);
    _menu.addSeparator();
    connect(_menu.addAction(QStringLiteral("Salir de Moxel")), &QAction::triggered, this, &Bandeja::salir);
    _icono->setContextMenu(&_menu);
    connect(_icono, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason razon) {
        // Double and middle clicks arrive here too and are ignored.
        if (razon == QSystemTrayIcon::Trigger)
            Q_EMIT clicIzquierdo();
    });
    _icono->show();
    return {};
}

void BandejaQt::quitar()
{
    if (_icono)
        _icono->hide();
}
