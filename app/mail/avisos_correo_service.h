#pragma once

#include "mail/correo_aviso.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class MoxelController;

// The one owner of the robot's mail notices in this app: the notices last read with
// their arrivals, read again after every change that succeeds. correoAvisosChanged
// covers the list and its flags.
class AvisosCorreoService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")

public:
    // The robot whose notices these are: the controller's id, read at each request.
    explicit AvisosCorreoService(MoxelController *robot, QObject *parent = nullptr);

    [[nodiscard]] const QList<CorreoAviso> &correoAvisos() const { return _correoAvisos; }
    [[nodiscard]] bool loadingAvisos() const { return _loadingAvisos; }
    [[nodiscard]] bool avisosErr() const { return _avisosErr; }
    QCoro::Task<> fetchCorreoAvisos();
    // 0 marks every arrival seen.
    QCoro::Task<> marcarCorreoVisto(int id = 0);
    QCoro::Task<bool> cancelarCorreoAviso(int id);
    QCoro::Task<bool> editarCorreoAviso(int id, QString tipo, QString valor);

Q_SIGNALS:
    void correoAvisosChanged();

private:
    [[nodiscard]] QString deviceId() const;

    QPointer<MoxelController> _robot;
    QList<CorreoAviso> _correoAvisos;
    bool _loadingAvisos = false;
    bool _avisosErr = false;
};
