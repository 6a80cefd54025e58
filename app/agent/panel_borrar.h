#pragma once

#include "utils/avisos.h"

#include "agent/opcion_borrar.h"
#include "agent/panel_controller.h"
#include "robot/moxel_controller.h"
#include "ui/tinte.h"
#include "utils/reloj.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <chrono>
#include <functional>

// The delete panel: the items the service offers, which the user marked, which are gone
// already, and the delete call in flight. Its state lives only while one request is
// shown; a new request starts it afresh.
class PanelBorrarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelController *panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY ocupadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString textoBorrar READ textoBorrar NOTIFY textoBorrarChanged)
    Q_PROPERTY(bool puedeBorrar READ puedeBorrar NOTIFY puedeBorrarChanged)
    Q_PROPERTY(QString textoBorrarTodos READ textoBorrarTodos NOTIFY textoBorrarTodosChanged)
    Q_PROPERTY(bool puedeBorrarTodos READ puedeBorrarTodos NOTIFY puedeBorrarTodosChanged)

public:
    enum Rol { Etiqueta = Qt::UserRole + 1, Cuando, Icono, Marcado, Borrado, Tono };
    Q_ENUM(Rol)

    // Deletes these ids on the service; the error text, empty when it worked.
    using Borrador = std::function<QCoro::Task<QString>(QStringList ids)>;
    static constexpr std::chrono::milliseconds kEsperaCierre{900};

    explicit PanelBorrarModel(QObject *parent = nullptr);
    ~PanelBorrarModel() override;
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }
    void usarBorrador(Borrador borrador) { _borrador = std::move(borrador); }

    [[nodiscard]] PanelController *panel() const { return _panel; }
    void setPanel(PanelController *panel);
    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);

    // The request's title, or "¿Cuál borro?".
    [[nodiscard]] QString titulo() const;
    [[nodiscard]] bool ocupado() const { return _ocupado; }
    [[nodiscard]] QString error() const { return _error; }
    [[nodiscard]] QString textoBorrar() const;
    [[nodiscard]] bool puedeBorrar() const { return !_marcados.isEmpty() && !_ocupado; }
    [[nodiscard]] QString textoBorrarTodos() const;
    [[nodiscard]] bool puedeBorrarTodos() const { return !restantes().isEmpty() && !_ocupado; }
    // Ids not deleted yet, in the offered order.
    [[nodiscard]] QStringList restantes() const;
    // Marked ids, in the offered order.
    [[nodiscard]] QStringList marcados() const;

    // A tap on a row or its checkbox; deleted rows stay as they are.
    Q_INVOKABLE void alternar(int fila);
    Q_INVOKABLE void borrarMarcados();
    Q_INVOKABLE void borrarTodos();
    Q_INVOKABLE void cerrar();
    // Nothing while busy or for no ids; closes the panel 900 ms after the last one went.
    QCoro::Task<> borrar(QStringList ids);

    [[nodiscard]] int rowCount(const QModelIndex &padre = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &indice, int rol) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The item's icon by its domain: money, unread mail, or an event.
    [[nodiscard]] static QString iconoDe(const QString &dom);

Q_SIGNALS:
    void panelChanged();
    void controllerChanged();
    void tituloChanged();
    void ocupadoChanged();
    void errorChanged();
    void textoBorrarChanged();
    void puedeBorrarChanged();
    void textoBorrarTodosChanged();
    void puedeBorrarTodosChanged();

private:
    // Notifies the properties whose value changed since the last notice.
    void avisar() { _avisos.revisar(); }
    void alCambiarPanel();
    void cerrarLuego();
    void cancelarCierre();

    QPointer<PanelController> _panel;
    QPointer<MoxelController> _controller;
    Reloj *_reloj = &Reloj::real();
    Borrador _borrador;
    QList<OpcionBorrar> _opciones;
    QString _titulo;
    QSet<QString> _marcados;
    QSet<QString> _borrados;
    bool _ocupado = false;
    QString _error;
    int _pedido = -1;
    Reloj::Id _cierre = 0;
    Avisos _avisos{this};
};
