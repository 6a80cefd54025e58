#pragma once

#include "desktop/windows_escritorio.h"

#include <QMenu>
#include <QSystemTrayIcon>

// The tray icon through Qt's system tray (the notification area on Windows, the
// StatusNotifier/XEmbed tray on Linux desktops).
class BandejaQt final : public Bandeja
{
public:
    using Bandeja::Bandeja;
    [[nodiscard]] bool disponible() const override;
    QString mostrar() override;
    void quitar() override;

private:
    QSystemTrayIcon *_icono = nullptr;
    QMenu _menu;
};
