#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The request box through which code outside the shell (a remote command, a dashboard
// card) asks it to show a section.
class DesktopNav : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString pantalla READ pantalla NOTIFY pedidosChanged)
    Q_PROPERTY(QString vista READ vista NOTIFY pedidosChanged)
    Q_PROPERTY(int pedidos READ pedidos NOTIFY pedidosChanged)

public:
    [[nodiscard]] static DesktopNav &instancia();
    static DesktopNav *create(class QQmlEngine *, class QJSEngine *);

    // An empty name is ignored; "fecha" (a date text) and "vista" are read from `args`.
    Q_INVOKABLE void abrir(const QString &pantalla, const QVariantMap &args = {});

    [[nodiscard]] QString pantalla() const { return _pantalla; }
    [[nodiscard]] std::optional<QDateTime> fecha() const { return _fecha; }
    void consumirFecha() { _fecha.reset(); }
    [[nodiscard]] QString vista() const { return _vista; }
    [[nodiscard]] int pedidos() const { return _pedidos; }

Q_SIGNALS:
    void pedidosChanged();

private:
    DesktopNav() = default;
    QString _pantalla;
    std::optional<QDateTime> _fecha;
    QString _vista;
    int _pedidos = 0;
};
