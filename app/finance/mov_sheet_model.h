#pragma once

#include "finance/finanzas.h"
#include "ui/filas_model.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>

// The movement sheet: one movement added, edited or deleted. It stays open and busy while
// the change travels, and keeps what was typed when it fails.
class MovSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la pantalla de finanzas")
    Q_PROPERTY(bool abierto READ abierto NOTIFY abiertoChanged)
    Q_PROPERTY(QString tipo READ tipo WRITE elegirTipo NOTIFY camposChanged)
    // The amount in the income colour.
    Q_PROPERTY(bool ingreso READ ingreso NOTIFY camposChanged)
    Q_PROPERTY(QString monto READ monto WRITE setMonto NOTIFY camposChanged)
    Q_PROPERTY(QString descripcion READ descripcion WRITE setDescripcion NOTIFY camposChanged)
    Q_PROPERTY(QString categoria READ categoria WRITE elegirCategoria NOTIFY camposChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY ocupadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // Derived; Avisos notifies what changed.
    Q_PROPERTY(bool nuevo READ nuevo NOTIFY nuevoChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(QString pistaDescripcion READ pistaDescripcion NOTIFY pistaDescripcionChanged)
    Q_PROPERTY(QString tituloBorrar READ tituloBorrar NOTIFY tituloBorrarChanged)
    Q_PROPERTY(int diaElegido READ diaElegido NOTIFY diaElegidoChanged)
    Q_PROPERTY(QString otraFecha READ otraFecha NOTIFY otraFechaChanged)
    // The picker's days as local midnights (QML's date type).
    Q_PROPERTY(QDateTime pickerInicio READ pickerInicioQml NOTIFY pickerInicioChanged)
    Q_PROPERTY(QDateTime pickerMin READ pickerMinQml CONSTANT)
    Q_PROPERTY(QDateTime pickerMax READ pickerMaxQml NOTIFY pickerInicioChanged)
    Q_PROPERTY(FilasModel *categorias READ categorias CONSTANT)

public:
    static constexpr int kMaxDescripcion = 60;
    // Sends the movement (or its deletion); true when the service took it.
    using Guardar = std::function<QCoro::Task<bool>(Movimiento, bool borrar)>;

    explicit MovSheetModel(QObject *parent = nullptr);
    void usar(Guardar guardar, Reloj &reloj);

    // For a new movement when `m` is none; `propias` are the user's own categories
    // (expense, income).
    void abrir(const std::optional<Movimiento> &m, const QStringList &propiasGasto, const QStringList &propiasIngreso);

    [[nodiscard]] bool abierto() const { return _abierto; }
    [[nodiscard]] QString tipo() const { return _m.tipo; }
    [[nodiscard]] bool ingreso() const { return _m.esIngreso(); }
    [[nodiscard]] QString monto() const { return _monto; }
    [[nodiscard]] QString descripcion() const { return _descripcion; }
    [[nodiscard]] QString categoria() const { return _m.categoria; }
    [[nodiscard]] bool ocupado() const { return _ocupado; }
    [[nodiscard]] QString error() const { return _error; }
    [[nodiscard]] bool nuevo() const { return _m.id.isEmpty(); }
    [[nodiscard]] QString titulo() const;
    [[nodiscard]] QString pistaDescripcion() const;
    [[nodiscard]] QString tituloBorrar() const;
    // 0 today, 1 yesterday, 2 another day.
    [[nodiscard]] int diaElegido() const;
    [[nodiscard]] QString otraFecha() const;
    [[nodiscard]] QDate pickerInicio() const;
    [[nodiscard]] QDate pickerMin() const { return {2020, 1, 1}; }
    [[nodiscard]] QDate pickerMax() const { return hoy(); }
    [[nodiscard]] QDateTime pickerInicioQml() const { return pickerInicio().startOfDay(); }
    [[nodiscard]] QDateTime pickerMinQml() const { return pickerMin().startOfDay(); }
    [[nodiscard]] QDateTime pickerMaxQml() const { return pickerMax().startOfDay(); }
    [[nodiscard]] QDateTime fecha() const { return _fecha; }
    [[nodiscard]] FilasModel *categorias() { return &_categorias; }

    void elegirTipo(const QString &tipo);
    void setMonto(const QString &tecleado);
    void setDescripcion(const QString &texto);
    void elegirCategoria(const QString &clave);
    Q_INVOKABLE void elegirHoy();
    Q_INVOKABLE void elegirAyer();
    // The picker's day, keeping the time of day.
    Q_INVOKABLE void elegirDia(const QDate &dia);
    Q_INVOKABLE void guardar();
    // After the user confirmed.
    Q_INVOKABLE void borrar();
    Q_INVOKABLE void cerrar();

    QCoro::Task<> _enviar(bool borrar);

Q_SIGNALS:
    void abiertoChanged();
    void camposChanged();
    void ocupadoChanged();
    void errorChanged();
    void nuevoChanged();
    void tituloChanged();
    void pistaDescripcionChanged();
    void tituloBorrarChanged();
    void diaElegidoChanged();
    void otraFechaChanged();
    void pickerInicioChanged();
    // The service took a change: the screen reloads with history. Not sent on a failure.
    void movimientoCambiado();

private:
    void refrescar();
    void ponerDia(const QDate &dia);
    [[nodiscard]] QDate hoy() const { return _reloj->ahora().date(); }

    Guardar _guardar;
    Reloj *_reloj;
    bool _abierto = false;
    Movimiento _m;
    QString _monto;
    QString _descripcion;
    QDateTime _fecha;
    QStringList _propiasGasto;
    QStringList _propiasIngreso;
    bool _ocupado = false;
    QString _error;
    FilasModel _categorias;
    Avisos _avisos{this};
};
