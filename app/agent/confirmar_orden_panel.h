#pragma once

#include "utils/avisos.h"

#include "agent/panel_controller.h"
#include "agent/pc_organizer.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

// The confirm panel: asks whether to sort the folder the organizer found by name.
class ConfirmarOrdenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelController *panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(PcOrganizer *organizador READ organizador WRITE setOrganizador NOTIFY organizadorChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY nombreChanged)
    Q_PROPERTY(QString padre READ padre NOTIFY padreChanged)
    Q_PROPERTY(bool trabajando READ trabajando NOTIFY trabajandoChanged)

public:
    explicit ConfirmarOrdenModel(QObject *parent = nullptr);

    [[nodiscard]] PanelController *panel() const { return _panel; }
    void setPanel(PanelController *panel);
    [[nodiscard]] PcOrganizer *organizador() const { return _organizador; }
    void setOrganizador(PcOrganizer *organizador);

    // The folder's name and the folder that holds it.
    [[nodiscard]] QString nombre() const;
    [[nodiscard]] QString padre() const;
    [[nodiscard]] bool trabajando() const { return _trabajando; }

    // "Ordenar": sorts; when nothing moved the panel closes, otherwise the organizer has
    // already switched it to the result.
    QCoro::Task<> ordenar();
    Q_INVOKABLE void pedirOrden();
    // "Ahora no".
    Q_INVOKABLE void cerrar();

Q_SIGNALS:
    void panelChanged();
    void organizadorChanged();
    void nombreChanged();
    void padreChanged();
    void trabajandoChanged();

private:
    // Notifies the properties whose value changed since the last notice.
    void avisar() { _avisos.revisar(); }
    QPointer<PanelController> _panel;
    QPointer<PcOrganizer> _organizador;
    bool _trabajando = false;
    Avisos _avisos{this};
};
