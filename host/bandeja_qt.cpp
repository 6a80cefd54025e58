#include "bandeja_qt.h"

#include <QPainter>

namespace {

// The gold "M" of the app, drawn so that no image file is needed.
QIcon iconoMoxel()
{
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0xC6, 0xA1, 0x5B));
    g.setPen(Qt::NoPen);
    g.drawEllipse(2, 2, 60, 60);
    g.setPen(QColor(0x1A, 0x15, 0x08));
    QFont f(QStringLiteral("Poppins"));
    f.setPixelSize(36);
    f.setBold(true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return QIcon(p);
}

} // namespace

QString BandejaQt::mostrar()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return QStringLiteral("el escritorio no tiene bandeja del sistema");
    _icono = new QSystemTrayIcon(iconoMoxel(), this);
    _icono->setToolTip(QStringLiteral("Moxel"));
    connect(_menu.addAction(QStringLiteral("Abrir Moxel")), &QAction::triggered, this, &Bandeja::abrir);
    _menu.addSeparator();
    connect(_menu.addAction(QStringLiteral("Salir de Moxel")), &QAction::triggered, this, &Bandeja::salir);
    _icono->setContextMenu(&_menu);
    connect(_icono, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason razon) {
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
