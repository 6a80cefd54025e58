#pragma once

#include "ui/filas_model.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class NotasService;

// The Ideas screen: the robot's ideas (NotasService) as day headings and cards, and what adding
// or deleting one says back.
class IdeasModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotasService *servicio READ servicio WRITE setServicio NOTIFY servicioChanged)
    Q_PROPERTY(FilasModel *filas READ filas CONSTANT)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool vacia READ vacia NOTIFY vaciaChanged)
    Q_PROPERTY(int maxTexto READ maxTexto CONSTANT)

public:
    enum Rol { Tipo = Qt::UserRole + 1, Dia, Id, Texto, Tema, PorVoz, Hora };
    Q_ENUM(Rol)
    // What a row is (its `tipo`): the spinner, the empty note, a day heading, an idea, or
    // the closing "write one" button.
    enum Fila { FilaCargando, FilaVacia, FilaDia, FilaIdea, FilaPie };
    Q_ENUM(Fila)
    static constexpr int kMaxTexto = 400;

    explicit IdeasModel(QObject *parent = nullptr);
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }

    [[nodiscard]] NotasService *servicio() const { return _servicio; }
    void setServicio(NotasService *c);
    [[nodiscard]] FilasModel *filas() { return &_filas; }
    // Only while an empty list loads: a list on screen stays while it refreshes.
    [[nodiscard]] bool cargando() const { return _cargando; }
    [[nodiscard]] bool vacia() const { return _vacia; }
    [[nodiscard]] static int maxTexto() { return kMaxTexto; }

    // Reads the ideas once the screen has shown its first frame.
    Q_INVOKABLE void iniciar();
    Q_INVOKABLE void refrescar();
    // The view asked for with the section, handed out once: "nueva" (the idea sheet
    // open) or "borrar" (the first idea's delete confirmation).
    enum VistaPedida { VistaNinguna, VistaNueva, VistaBorrar };
    Q_ENUM(VistaPedida)
    Q_INVOKABLE [[nodiscard]] static int vistaPedida();
    // The sheet's text, trimmed; "" when there is nothing to save.
    Q_INVOKABLE [[nodiscard]] static QString paraGuardar(const QString &texto);
    Q_INVOKABLE void guardar(const QString &texto);
    Q_INVOKABLE void borrar(const QString &id);

    QCoro::Task<bool> _guardar(QString texto);

Q_SIGNALS:
    void servicioChanged();
    void cargandoChanged();
    void vaciaChanged();
    // A short message for the floating notice; `fallo` paints it red.
    void aviso(const QString &texto, bool fallo);

private:
    void releer();

    QPointer<NotasService> _servicio;
    Reloj *_reloj = &Reloj::real();
    FilasModel _filas{{"tipo", "dia", "id", "texto", "tema", "porVoz", "hora"}};
    bool _cargando = false;
    bool _vacia = false;
};
