#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Which store entries the user removed, kept under "store.quitados"; everything else is
// installed, so a fresh install has them all. Each change is also told to the service
// for the robot, without waiting (espejo.h).
class Plugins : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Hay uno por proceso, en Servicios")

public:
    explicit Plugins(QSettings *prefs, QObject *parent = nullptr);

    [[nodiscard]] const QSet<QString> &quitados() const { return _quitados; }
    // The robot the changes are mirrored for; empty: none is sent.
    void setRobotId(const QString &id) { _robotId = id; }

    // Reads the stored set again; a missing or unreadable value is the empty set.
    void cargar();
    void poner(const QString &id, bool instalar);

    // The stored value as a set: a list of text, or (as an INI file keeps a one-member
    // list) a single text; none when it is anything else. Blank members are dropped.
    [[nodiscard]] static std::optional<QSet<QString>> leerLista(const QVariant &valor);
    // The same, an unreadable value being the empty set.
    [[nodiscard]] static QSet<QString> leer(const QVariant &valor)
    {
        return leerLista(valor).value_or(QSet<QString>{});
    }

Q_SIGNALS:
    void quitadosChanged();

private:
    QPointer<QSettings> _prefs;
    QSet<QString> _quitados;
    QString _robotId;
};
