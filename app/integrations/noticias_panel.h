/*
 * Offers QML a country picker that keeps no country of its own: `actual` and `nota` are worked out
 * from the controller at each read, and `elegir` passes the pick on to it.
 */
#pragma once

#include "robot/moxel_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The news panel: the country whose headlines the robot reads.
class NoticiasPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QStringList paises READ paises CONSTANT)
    Q_PROPERTY(QString actual READ actual NOTIFY actualChanged)
    // "Noticias configuradas para …."
    Q_PROPERTY(QString nota READ nota NOTIFY actualChanged)

public:
    using QObject::QObject;

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] static QStringList paises();
    // Empty text while there is no controller.
    [[nodiscard]] QString actual() const { return _controller ? _controller->proactivity().country : QString(); }
    [[nodiscard]] QString nota() const;
    // "colombia" → "Colombia".
    [[nodiscard]] Q_INVOKABLE static QString titulo(const QString &pais);

    Q_INVOKABLE void elegir(const QString &pais);

Q_SIGNALS:
    void controllerChanged();
    void actualChanged();

private:
    // Not owned. It turns null by itself when the controller is destroyed, which the null checks
    // in this class depend on.
    QPointer<MoxelController> _controller;
};
