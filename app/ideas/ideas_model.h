#pragma once

#include "ui/filas_model.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class MoxelController;

// The Ideas screen: the controller's ideas as day headings and cards, and what adding
// or deleting one says back.
class IdeasModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(FilasModel *filas READ filas CONSTANT)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool vacia READ vacia NOTIFY vaciaChanged)
    Q_PROPERTY(int maxTexto READ maxTexto CONSTANT)

public:
    // A row is a day heading ("dia") or an idea ("idea").
    enum Rol { Tipo = Qt::UserRole + 1, Dia, Id, Texto, Tema, PorVoz, Hora };
    Q_ENUM(Rol)
    static constexpr int kMaxTexto = 400;

    explicit IdeasModel(QObject *parent = nullptr);
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] FilasModel *filas() { return &_filas; }
    // Only while an empty list loads: a list on screen stays while it refreshes.
    [[nodiscard]] bool cargando() const { return _cargando; }
    [[nodiscard]] bool vacia() const { return _vacia; }
    [[nodiscard]] static int maxTexto() { return kMaxTexto; }

    // Reads the ideas once the screen has shown its first frame.
    Q_INVOKABLE void iniciar();
    Q_INVOKABLE void refrescar();
    // The sheet's text, trimmed; "" when there is nothing to save.
    Q_INVOKABLE [[nodiscard]] static QString paraGuardar(const QString &texto);
    Q_INVOKABLE void guardar(const QString &texto);
    Q_INVOKABLE void borrar(const QString &id);

    QCoro::Task<bool> _guardar(QString texto);

Q_SIGNALS:
    void controllerChanged();
    void cargandoChanged();
    void vaciaChanged();
    // A short message for the floating notice; `fallo` paints it red.
    void aviso(const QString &texto, bool fallo);

private:
    void releer();

    QPointer<MoxelController> _controller;
    Reloj *_reloj = &Reloj::real();
    FilasModel _filas{{"tipo", "dia", "id", "texto", "tema", "porVoz", "hora"}};
    bool _cargando = false;
    bool _vacia = false;
};
