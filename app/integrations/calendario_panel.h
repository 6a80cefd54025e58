#pragma once

#include "planner/agenda_service.h"
#include "robot/moxel_controller.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QStringListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The calendar panel of the store's sheet (Google or Outlook): the linked accounts, and
// linking one more in the browser, after which it checks every 3 s until a new address
// is listed.
class CalendarioPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // Told to read the calendar events again when the linked accounts change.
    Q_PROPERTY(AgendaService *agenda READ agenda WRITE setAgenda NOTIFY agendaChanged)
    // "google" or "ms".
    Q_PROPERTY(QString prov READ prov WRITE setProv NOTIFY provChanged)
    Q_PROPERTY(QString proveedor READ proveedor NOTIFY provChanged)
    Q_PROPERTY(QString intro READ intro NOTIFY provChanged)
    Q_PROPERTY(QAbstractItemModel *cuentasModelo READ cuentasModelo CONSTANT)
    Q_PROPERTY(bool sinRobot READ sinRobot NOTIFY sinRobotChanged)
    Q_PROPERTY(bool cargado READ cargado NOTIFY cargadoChanged)
    Q_PROPERTY(bool esperando READ esperando NOTIFY esperandoChanged)
    Q_PROPERTY(QString textoBoton READ textoBoton NOTIFY textoBotonChanged)

public:
    using Abridor = std::function<bool(const QUrl &)>;

    explicit CalendarioPanel(QObject *parent = nullptr);
    ~CalendarioPanel() override;

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] AgendaService *agenda() const { return _agenda; }
    void setAgenda(AgendaService *a)
    {
        if (_agenda == a)
            return;
        _agenda = a;
        Q_EMIT agendaChanged();
    }
    [[nodiscard]] QString prov() const { return _prov; }
    void setProv(const QString &prov);
    [[nodiscard]] QString proveedor() const;
    [[nodiscard]] QString intro() const;
    [[nodiscard]] QString rutaInicio() const;
    [[nodiscard]] QStringListModel *cuentas() { return &_cuentas; }
    [[nodiscard]] QAbstractItemModel *cuentasModelo() { return &_cuentas; }
    [[nodiscard]] bool sinRobot() const { return robotId().isEmpty(); }
    [[nodiscard]] bool cargado() const { return _cargado; }
    [[nodiscard]] bool esperando() const { return _esperando; }
    [[nodiscard]] QString textoBoton() const;

    // Tests: their clock, and what stands in for the desktop's URL handler.
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }
    void usarAbridor(Abridor abridor) { _abridor = std::move(abridor); }

    // The panel opened: the accounts are read when a robot id is stored.
    Q_INVOKABLE void abrir();
    // "Conectar cuenta de …": the start page in the browser, then waiting.
    Q_INVOKABLE void _conectar();
    // "Desconectar" confirmed in the dialog.
    Q_INVOKABLE void _quitar(const QString &email);
    // The panel closed: no more checks.
    Q_INVOKABLE void cerrar();

Q_SIGNALS:
    void controllerChanged();
    void agendaChanged();
    void provChanged();
    void sinRobotChanged();
    void cargadoChanged();
    void esperandoChanged();
    void textoBotonChanged();
    // The linked accounts changed (linked or unlinked here): the agenda should be read
    // again (the agenda's `fetchGCalEvents`).
    void cuentasCambiaron();

private:
    [[nodiscard]] QString robotId() const { return _controller ? _controller->robotId() : QString(); }
    QCoro::Task<> cargar();
    QCoro::Task<> revisar();
    QCoro::Task<> quitar(QString email);
    void programarRevision();
    void setEsperando(bool esperando);
    void mostrar(const QStringList &cuentas);

    QPointer<MoxelController> _controller;
    QPointer<AgendaService> _agenda;
    QString _prov = QStringLiteral("google");
    QStringListModel _cuentas;
    QStringList _alEmpezar; // the addresses listed when connecting started
    bool _cargado = false;
    bool _esperando = false;
    Reloj *_reloj = &Reloj::real();
    Reloj::Id _revision = 0;
    Abridor _abridor;
};
