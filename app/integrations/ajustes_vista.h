#pragma once

#include "robot/moxel_controller.h"
#include "utils/reloj.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The six advance-notice chips of the settings view, the current one marked.
class AvisoOpcionesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la vista de ajustes")

public:
    enum Rol {
        Minutos = Qt::UserRole + 1,
        Etiqueta,
        Elegida,
    };
    Q_ENUM(Rol)

    static inline const QList<int> kMinutos{0, 5, 10, 15, 30, 60};

    using QAbstractListModel::QAbstractListModel;
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    void setActual(int minutos);

    // "A la hora", "5 min antes" … "30 min antes", "1 hora antes".
    [[nodiscard]] static QString etiqueta(int minutos);

private:
    int _actual = -1;
};

// The settings view: the default advance notice and the robot id, edited on the
// controller.
class AjustesVista : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(AvisoOpcionesModel *avisos READ avisos CONSTANT)
    // "Sin aviso previo: …" is shown.
    Q_PROPERTY(bool sinAviso READ sinAviso NOTIFY sinAvisoChanged)
    Q_PROPERTY(QString texto READ texto WRITE setTexto NOTIFY textoChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY puedeGuardarChanged)
    Q_PROPERTY(bool guardado READ guardado NOTIFY guardadoChanged)

public:
    static constexpr std::chrono::milliseconds kGuardadoVisible{2000};

    explicit AjustesVista(QObject *parent = nullptr);
    ~AjustesVista() override;

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] AvisoOpcionesModel *avisos() { return &_avisos; }
    [[nodiscard]] bool sinAviso() const { return _controller && _controller->avisoMin() == 0; }
    [[nodiscard]] QString texto() const { return _texto; }
    void setTexto(const QString &texto);
    [[nodiscard]] bool puedeGuardar() const;
    [[nodiscard]] bool guardado() const { return _guardado; }

    void usarReloj(Reloj &reloj) { _reloj = &reloj; }

    // The view opened: the field shows the stored id, the notice is read from the service.
    Q_INVOKABLE void abrir();
    Q_INVOKABLE void elegirAviso(int minutos);
    // "Guardar" or Enter in the field.
    Q_INVOKABLE void _guardarId();

Q_SIGNALS:
    void controllerChanged();
    void sinAvisoChanged();
    void textoChanged();
    void puedeGuardarChanged();
    void guardadoChanged();

private:
    QCoro::Task<> guardar(QString id);
    void alCambiarAviso();
    void setGuardado(bool guardado);

    QPointer<MoxelController> _controller;
    AvisoOpcionesModel _avisos;
    QString _texto;
    bool _puedeGuardar = false;
    bool _guardado = false;
    bool _sinAviso = false;
    Reloj *_reloj = &Reloj::real();
    Reloj::Id _ocultar = 0;
};
