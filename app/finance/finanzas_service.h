#pragma once

#include "finance/finanzas.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <optional>

class MoxelController;

// The one owner of the robot's finance data in this app: the month's summary, the
// settings, and the last period and history read. Screens read it and ask it; a change
// that succeeds brings its new summary with the answer (or, from a service that does not
// send it, with one read), and only a success is announced.
class FinanzasService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(FinResumen resumen READ resumen NOTIFY resumenChanged)
    // Set with the first summary read; never cleared after.
    Q_PROPERTY(bool hayResumen READ hayResumen NOTIFY resumenChanged)
    Q_PROPERTY(FinConfig finConfig READ finConfig NOTIFY finConfigChanged)

public:
    // The robot whose finances these are: the controller's id, read at each request.
    explicit FinanzasService(MoxelController *robot, QObject *parent = nullptr);

    [[nodiscard]] FinResumen resumen() const { return _resumen.value_or(FinResumen{}); }
    [[nodiscard]] FinConfig finConfig() const { return _finConfig.value_or(FinConfig{}); }
    [[nodiscard]] bool hayResumen() const { return _resumen.has_value(); }
    [[nodiscard]] bool hayFinConfig() const { return _finConfig.has_value(); }
    // The last period and history that came back, whichever screen asked.
    [[nodiscard]] const std::optional<FinPeriodo> &periodo() const { return _periodo; }
    [[nodiscard]] const QList<FinMesHist> &historico() const { return _historico; }

    QCoro::Task<> fetchFinanzas();
    QCoro::Task<std::optional<FinPeriodo>> fetchFinPeriodo(QString p, int off);
    QCoro::Task<QList<FinMesHist>> fetchFinHistorico();
    QCoro::Task<std::optional<FinConfig>> fetchFinConfig();
    QCoro::Task<bool> addMovimiento(QString categoria, QString descripcion, QDateTime fecha, qint64 monto,
                                    QString tipo);
    QCoro::Task<bool> editMovimiento(Movimiento m);
    QCoro::Task<bool> deleteMovimiento(QString id);
    QCoro::Task<bool> setPresupuesto(qint64 monto);
    QCoro::Task<bool> saveFinConfig(FinConfig config);

Q_SIGNALS:
    void resumenChanged();
    void finConfigChanged();
    void periodoChanged();
    void historicoChanged();

private:
    [[nodiscard]] QString deviceId() const;
    // POST `ruta` with "device" first, then `campos` in order; on 200 the summary the
    // answer carries (else one read of it) is in place before the answer.
    QCoro::Task<bool> _finPost(QString ruta, finanzas::Miembros campos);
    // The summary an answer to a change carries; false when it has none that reads.
    bool _tomarResumen(const QByteArray &cuerpo);

    QPointer<MoxelController> _robot;
    std::optional<FinResumen> _resumen;
    std::optional<FinConfig> _finConfig;
    std::optional<FinPeriodo> _periodo;
    QList<FinMesHist> _historico;
};
