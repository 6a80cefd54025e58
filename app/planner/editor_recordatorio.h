#pragma once

#include "planner/fechas.h"
#include "ui/filas_model.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AgendaService;
class MoxelController;

// The new-reminder sheet: a one-off reminder, a routine or a dated event, turned into
// the fields of `createReminder`. Everything the user entered stays when a save fails.
class EditorRecordatorio : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int modo READ modo WRITE setModo NOTIFY modoChanged)
    Q_PROPERTY(QString titulo READ titulo WRITE setTitulo NOTIFY tituloChanged)
    Q_PROPERTY(QString cat READ cat WRITE setCat NOTIFY catChanged)
    Q_PROPERTY(QDate fecha READ fecha WRITE setFecha NOTIFY fechaChanged)
    Q_PROPERTY(int hora READ hora WRITE setHora NOTIFY horaChanged)
    Q_PROPERTY(bool todosLosDias READ todosLosDias WRITE setTodosLosDias NOTIFY todosLosDiasChanged)
    Q_PROPERTY(QString leadTexto READ leadTexto WRITE setLeadTexto NOTIFY leadTextoChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)
    Q_PROPERTY(QString explicacion READ explicacion NOTIFY explicacionChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY puedeGuardarChanged)
    Q_PROPERTY(int anioFecha READ anioFecha NOTIFY anioFechaChanged)
    Q_PROPERTY(int mesFecha READ mesFecha NOTIFY mesFechaChanged)
    Q_PROPERTY(QString fechaTexto READ fechaTexto NOTIFY fechaTextoChanged)
    // The month the date picker shows, which its arrows move.
    Q_PROPERTY(int anioSelector READ anioSelector NOTIFY anioSelectorChanged)
    Q_PROPERTY(int mesSelector READ mesSelector NOTIFY mesSelectorChanged) // 0 = January
    Q_PROPERTY(QString mesSelectorTexto READ mesSelectorTexto NOTIFY mesSelectorTextoChanged)
    Q_PROPERTY(QString horaTexto READ horaTexto NOTIFY horaTextoChanged)
    // The date picker's bounds as local midnights: QML turns a bare QDate into UTC
    // midnight, which is the day before west of Greenwich.
    Q_PROPERTY(QDateTime fechaMinima READ fechaMinimaQml NOTIFY fechaMinimaChanged)
    Q_PROPERTY(QDateTime fechaMaxima READ fechaMaximaQml NOTIFY fechaMaximaChanged)
    Q_PROPERTY(FilasModel *modos READ modos CONSTANT)
    Q_PROPERTY(FilasModel *categorias READ categorias CONSTANT)
    Q_PROPERTY(FilasModel *moldes READ moldes CONSTANT)
    Q_PROPERTY(FilasModel *horas READ horas CONSTANT)
    Q_PROPERTY(FilasModel *dias READ dias CONSTANT)

public:
    enum Modo { UnaVez, Rutina, Evento };
    Q_ENUM(Modo)

    explicit EditorRecordatorio(QObject *parent = nullptr);
    EditorRecordatorio(Reloj &reloj, const QTimeZone &zona, QObject *parent = nullptr);

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    // Where a new reminder is saved.
    void setServicio(AgendaService *s) { _servicio = s; }
    void setController(MoxelController *c);
    [[nodiscard]] int modo() const { return _modo; }
    void setModo(int m);
    [[nodiscard]] QString titulo() const { return _titulo; }
    void setTitulo(const QString &t);
    [[nodiscard]] QString cat() const { return _cat; }
    void setCat(const QString &c);
    [[nodiscard]] QDate fecha() const { return _fecha; }
    void setFecha(QDate f);
    [[nodiscard]] int hora() const { return _hora; }
    void setHora(int minutoDelDia);
    [[nodiscard]] bool todosLosDias() const { return _todosLosDias; }
    void setTodosLosDias(bool t);
    [[nodiscard]] QString leadTexto() const { return _lead; }
    // Digits only: the lead is a whole number of minutes.
    void setLeadTexto(const QString &t);
    [[nodiscard]] bool guardando() const { return _guardando; }
    [[nodiscard]] QString explicacion() const;
    [[nodiscard]] bool puedeGuardar() const { return !_titulo.trimmed().isEmpty() && !_guardando; }
    [[nodiscard]] int anioFecha() const { return _fecha.year(); }
    // 0 = January, as the date picker counts.
    [[nodiscard]] int mesFecha() const { return _fecha.month() - 1; }
    [[nodiscard]] QString fechaTexto() const;
    [[nodiscard]] int anioSelector() const { return mesMostrado().year(); }
    [[nodiscard]] int mesSelector() const { return mesMostrado().month() - 1; }
    // "MM/yyyy".
    [[nodiscard]] QString mesSelectorTexto() const { return mesMostrado().toString(QStringLiteral("MM/yyyy")); }
    [[nodiscard]] QString horaTexto() const { return fechas::reloj(_hora); }
    [[nodiscard]] QDate fechaMinima() const;
    [[nodiscard]] QDate fechaMaxima() const { return fechaMinima().addDays(731); }
    [[nodiscard]] QDateTime fechaMinimaQml() const { return fechaMinima().startOfDay(); }
    [[nodiscard]] QDateTime fechaMaximaQml() const { return fechaMaxima().startOfDay(); }
    [[nodiscard]] QList<int> listaHoras() const { return _horas; }
    [[nodiscard]] QList<int> listaDias() const { return _dias; }
    FilasModel *modos() { return &_modos; }
    FilasModel *categorias() { return &_categorias; }
    FilasModel *moldes() { return &_moldes; }
    FilasModel *horas() { return &_horasModelo; }
    FilasModel *dias() { return &_diasModelo; }

    // Back to the start values, for a new reminder; the lead follows the controller's.
    Q_INVOKABLE void reiniciar();
    Q_INVOKABLE void aplicarMolde(int indice);
    Q_INVOKABLE void agregarHora(int hora, int minuto);
    // Only while two or more remain: a routine always keeps one time.
    Q_INVOKABLE void quitarHora(int minutoDelDia);
    Q_INVOKABLE void alternarDia(int dia0);
    Q_INVOKABLE void guardar();
    // The date picker opens on the reminder's month.
    Q_INVOKABLE void abrirSelector();
    // The picker's arrows: `meses` months later (earlier when negative).
    Q_INVOKABLE void moverSelector(int meses);
    // The weekday's Spanish initial for the picker's heading; 0 (and 7) is Sunday.
    Q_INVOKABLE [[nodiscard]] static QString inicialDia(int dia);

Q_SIGNALS:
    void controllerChanged();
    void modoChanged();
    void tituloChanged();
    void catChanged();
    void fechaChanged();
    void horaChanged();
    void todosLosDiasChanged();
    void leadTextoChanged();
    void guardandoChanged();
    void explicacionChanged();
    void puedeGuardarChanged();
    void anioFechaChanged();
    void mesFechaChanged();
    void fechaTextoChanged();
    void anioSelectorChanged();
    void mesSelectorChanged();
    void mesSelectorTextoChanged();
    void horaTextoChanged();
    void fechaMinimaChanged();
    void fechaMaximaChanged();
    // The service accepted the reminder: the sheet closes.
    void guardado();
    void aviso(const QString &texto, bool error);

private:
    void rehacer();
    // The picker's month (its first day); before it was opened, the reminder's.
    [[nodiscard]] QDate mesMostrado() const;

    Reloj &_reloj;
    QTimeZone _zona;
    QPointer<MoxelController> _controller;
    QPointer<AgendaService> _servicio;
    int _modo = UnaVez;
    QString _titulo;
    QString _cat = QStringLiteral("general");
    QDate _fecha;
    QDate _mesSelector; // its first day
    int _hora = 0;
    QList<int> _horas{7 * 60};
    bool _todosLosDias = true;
    QList<int> _dias;
    QString _lead;
    bool _leadEditado = false;
    bool _guardando = false;
    Avisos _avisos{this};
    FilasModel _modos{{"nombre", "icono", "elegido"}, this};
    FilasModel _categorias{{"clave", "nombre", "icono", "tinte", "elegida"}, this};
    FilasModel _moldes{{"nombre", "icono", "tinte"}, this};
    FilasModel _horasModelo{{"texto", "minuto", "quitable"}, this};
    FilasModel _diasModelo{{"letra", "numero", "elegido"}, this};
};
