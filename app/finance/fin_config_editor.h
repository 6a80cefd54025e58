/*
 * Offers QML one editor object: properties over a text draft, a step counter, and three list
 * models. The owner sets the save callback with usar() and then calls abrir(); QML edits through
 * the setters and invokable methods. A save runs asynchronously and ends in guardado() or aviso().
 * The amounts already spent come from the configuration passed to abrir() and stay as they were
 * then.
 */
#pragma once

#include "finance/borrador.h"
#include "ui/filas_model.h"
#include "utils/avisos.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>

// The setup assistant and the settings page over one draft: the fields, the notes that
// depend on the configuration they were opened with, and saving.
class FinConfigEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la pantalla de finanzas")
    Q_PROPERTY(bool abierto READ abierto NOTIFY abiertoChanged)
    Q_PROPERTY(bool asistente READ asistente NOTIFY abiertoChanged)
    Q_PROPERTY(int paso READ paso NOTIFY pasoChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY ocupadoChanged)
    Q_PROPERTY(bool tieneSueldo READ tieneSueldo WRITE setTieneSueldo NOTIFY camposChanged)
    Q_PROPERTY(QString sueldo READ sueldo WRITE setSueldo NOTIFY camposChanged)
    Q_PROPERTY(QString presupuesto READ presupuesto WRITE setPresupuesto NOTIFY camposChanged)
    Q_PROPERTY(QString topeDia READ topeDia WRITE setTopeDia NOTIFY camposChanged)
    Q_PROPERTY(QString lado READ lado WRITE setLado NOTIFY camposChanged)
    // The own categories shown are the income ones.
    Q_PROPERTY(bool ladoIngreso READ ladoIngreso NOTIFY camposChanged)
    // Derived; Avisos notifies what changed.
    Q_PROPERTY(QString pregunta READ pregunta NOTIFY preguntaChanged)
    Q_PROPERTY(QString notaTope READ notaTope NOTIFY notaTopeChanged)
    Q_PROPERTY(QString notaTopeDia READ notaTopeDia NOTIFY notaTopeDiaChanged)
    Q_PROPERTY(bool sinPropias READ sinPropias NOTIFY sinPropiasChanged)
    Q_PROPERTY(FilasModel *propiasGasto READ propiasGasto CONSTANT)
    Q_PROPERTY(FilasModel *propiasIngreso READ propiasIngreso CONSTANT)
    Q_PROPERTY(FilasModel *topes READ topes CONSTANT)

public:
    using Guardar = std::function<QCoro::Task<bool>(FinConfig)>;
    explicit FinConfigEditor(QObject *parent = nullptr);
    // Must be called before the first save. The callback's true closes the editor; false keeps it
    // open.
    void usar(Guardar guardar) { _guardar = std::move(guardar); }
    void abrir(const FinConfig &config, bool asistente);

    [[nodiscard]] bool abierto() const { return _abierto; }
    // Notified by abiertoChanged, which suffices because it changes only in abrir().
    [[nodiscard]] bool asistente() const { return _asistente; }
    [[nodiscard]] int paso() const { return _paso; }
    [[nodiscard]] bool ocupado() const { return _ocupado; }
    [[nodiscard]] bool tieneSueldo() const { return _b.tieneSueldo; }
    [[nodiscard]] QString sueldo() const { return _b.sueldo; }
    [[nodiscard]] QString presupuesto() const { return _b.presupuesto; }
    [[nodiscard]] QString topeDia() const { return _b.topeDia; }
    [[nodiscard]] QString lado() const { return _lado; }
    [[nodiscard]] bool ladoIngreso() const { return _lado == QLatin1String("ingreso"); }
    [[nodiscard]] QString pregunta() const;
    [[nodiscard]] QString notaTope() const;
    [[nodiscard]] QString notaTopeDia() const;
    // Looks at both sides, so it is false even when the side on view has no own categories but the
    // other does.
    [[nodiscard]] bool sinPropias() const { return _b.catsGasto.isEmpty() && _b.catsIngreso.isEmpty(); }
    // Points to a member, as the next two do: valid only while the editor lives, and not for the
    // caller to delete.
    [[nodiscard]] FilasModel *propiasGasto() { return &_propiasGasto; }
    [[nodiscard]] FilasModel *propiasIngreso() { return &_propiasIngreso; }
    [[nodiscard]] FilasModel *topes() { return &_topes; }
    // A reference to the live draft, which changes with later edits; copy it to keep a fixed
    // state.
    [[nodiscard]] const Borrador &borrador() const { return _b; }

    void setTieneSueldo(bool v);
    // Takes the raw text, and the property then reads back the formatted one: "15000" becomes
    // "15.000".
    void setSueldo(const QString &t);
    void setPresupuesto(const QString &t);
    void setTopeDia(const QString &t);
    void setLado(const QString &l);
    // Adds the typed category to the chosen side; the field is cleared in every case.
    Q_INVOKABLE void agregar(const QString &tecleado);
    // Takes the side as an argument, unlike agregar(), so the result does not depend on lado().
    Q_INVOKABLE void quitar(const QString &tipo, const QString &categoria);
    Q_INVOKABLE void setTope(const QString &categoria, const QString &tecleado);
    Q_INVOKABLE void seguir();
    Q_INVOKABLE void atras();
    // Works from any step and does nothing while a save is running. It may return before the
    // outcome is known.
    Q_INVOKABLE void guardar();
    // Ignored during a save, whose end decides whether the editor closes.
    Q_INVOKABLE void cerrar();

    // Start it through guardar(), which holds the check against a second save at the same time.
    QCoro::Task<> _guardarTarea();

Q_SIGNALS:
    void abiertoChanged();
    void pasoChanged();
    void ocupadoChanged();
    // Shared by the plain fields, so one edit makes bindings read all of them again. Limits and
    // own categories travel through the models instead.
    void camposChanged();
    // This signal and the next three are not emitted by name in the methods of this class; they
    // rely on _avisos.
    void preguntaChanged();
    void notaTopeChanged();
    void notaTopeDiaChanged();
    void sinPropiasChanged();
    // Sent after ocupado and abierto have turned false, so a listener may open the editor again at
    // once.
    void guardado();
    // "No se pudo guardar." for 4 seconds.
    void aviso(const QString &texto);

private:
    void refrescar();

    Guardar _guardar;
    // Kept beside the draft because the draft does not carry the amounts already spent. Saving
    // does not update it.
    FinConfig _abiertaCon;
    Borrador _b;
    bool _abierto = false;
    bool _asistente = false;
    int _paso = 0;
    bool _ocupado = false;
    // Holds only "gasto" or "ingreso"; setLado() turns other values into "gasto".
    QString _lado = QStringLiteral("gasto");
    FilasModel _propiasGasto;
    FilasModel _propiasIngreso;
    FilasModel _topes;
    // Declared last, so the members above exist when it receives `this` and are still alive when
    // it is destroyed.
    Avisos _avisos{this};
};
