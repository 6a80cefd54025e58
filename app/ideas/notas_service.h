#pragma once

#include "ideas/nota.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class MoxelController;

// The one owner of the robot's ideas in this app: the list last read, read again whole
// after every change that succeeds. notasChanged covers the list and its loading flag.
class NotasService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")

public:
    // The robot whose ideas these are: the controller's id, read at each request.
    explicit NotasService(MoxelController *robot, QObject *parent = nullptr);

    [[nodiscard]] const QList<Nota> &notas() const { return _notas; }
    [[nodiscard]] bool loadingNotas() const { return _loadingNotas; }
    QCoro::Task<> fetchNotas();
    QCoro::Task<bool> createNota(QString texto);
    QCoro::Task<bool> deleteNota(QString id);

Q_SIGNALS:
    void notasChanged();

private:
    [[nodiscard]] QString deviceId() const;

    QPointer<MoxelController> _robot;
    QList<Nota> _notas;
    bool _loadingNotas = false;
};
