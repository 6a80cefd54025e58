#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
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

    // The shell's sections in the sidebar's order; the shell and every request use them.
    [[nodiscard]] static QStringList secciones();
    // The section whose label equals `nombre` ignoring case, or -1.
    [[nodiscard]] static int indiceDe(const QString &nombre);
    // The section a request from outside names ("eventos" means the planner), or -1.
    [[nodiscard]] static int seccionDe(const QString &pantalla);

    // An empty name is ignored; "fecha" (a date text) and "vista" are read from `args`.
    Q_INVOKABLE void abrir(const QString &pantalla, const QVariantMap &args = {});
    // A section asked for at start (MOXEL_ABRIR, MOXEL_ABRIR_ARGS): names the sidebar
    // does not show and args that are not a JSON object are left out, with a log line.
    void abrirDesdeEntorno(const QString &pantalla, const QByteArray &argsJson);

    // A request no shell has taken yet: one made while the desktop was not shown is
    // applied when it appears. Taking it leaves nothing pending.
    [[nodiscard]] bool pendiente() const { return _pendiente; }
    [[nodiscard]] QString tomarPendiente();

    [[nodiscard]] QString pantalla() const { return _pantalla; }
    [[nodiscard]] std::optional<QDateTime> fecha() const { return _fecha; }
    void consumirFecha() { _fecha.reset(); }
    [[nodiscard]] QString vista() const { return _vista; }
    // The view of the latest request when it was for `pantalla`, handed out once: a screen
    // built again later (the user coming back to it) does not repeat it.
    Q_INVOKABLE QString tomarVista(const QString &pantalla);
    [[nodiscard]] int pedidos() const { return _pedidos; }

Q_SIGNALS:
    void pedidosChanged();

private:
    DesktopNav() = default;
    QString _pantalla;
    std::optional<QDateTime> _fecha;
    QString _vista;
    bool _vistaTomada = false;
    int _pedidos = 0;
    bool _pendiente = false;
};
