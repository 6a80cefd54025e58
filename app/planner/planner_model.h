#pragma once

#include "planner/agenda_dias.h"
#include "planner/editor_recordatorio.h"
#include "ui/filas_model.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AgendaService;
class MoxelController;

// The planner screen's state: the selected day and view, the "Agenda" tab and its
// filters, and every list the screen draws, rebuilt from the agenda service's reminders
// and calendar events whenever they or the clock move. Exists only while the screen does.
class PlannerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgendaService *servicio READ servicio WRITE setServicio NOTIFY servicioChanged)
    // The robot's preferences, for the reminder editor's default lead.
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int vista READ vista WRITE setVista NOTIFY vistaChanged)
    Q_PROPERTY(bool agenda READ agenda WRITE setAgenda NOTIFY agendaChanged)
    Q_PROPERTY(QString filtro READ filtro WRITE setFiltro NOTIFY filtroChanged)
    Q_PROPERTY(bool verCompletados READ verCompletados WRITE setVerCompletados NOTIFY verCompletadosChanged)
    Q_PROPERTY(double altoCelda READ altoCelda WRITE setAltoCelda NOTIFY altoCeldaChanged)
    Q_PROPERTY(QDate fecha READ fecha NOTIFY fechaChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(QString tituloAgenda READ tituloAgenda NOTIFY tituloAgendaChanged)
    Q_PROPERTY(bool esHoy READ esHoy NOTIFY esHoyChanged)
    Q_PROPERTY(QString ahoraTexto READ ahoraTexto NOTIFY ahoraTextoChanged)
    Q_PROPERTY(int columnaHoy READ columnaHoy NOTIFY columnaHoyChanged)
    Q_PROPERTY(double ahoraY READ ahoraY NOTIFY ahoraYChanged)
    Q_PROPERTY(double scrollInicial READ scrollInicial NOTIFY scrollInicialChanged)
    Q_PROPERTY(bool hayTodoElDia READ hayTodoElDia NOTIFY hayTodoElDiaChanged)
    Q_PROPERTY(int eventosHoy READ eventosHoy NOTIFY eventosHoyChanged)
    Q_PROPERTY(int pendientes READ pendientes NOTIFY pendientesChanged)
    Q_PROPERTY(int rutinas READ rutinas NOTIFY rutinasChanged)
    Q_PROPERTY(bool verTodo READ verTodo NOTIFY verTodoChanged)
    Q_PROPERTY(bool agendaVacia READ agendaVacia NOTIFY agendaVaciaChanged)
    Q_PROPERTY(int ticks READ ticks NOTIFY ticksChanged)
    Q_PROPERTY(FilasModel *cabeceras READ cabeceras CONSTANT)
    Q_PROPERTY(FilasModel *chips READ chips CONSTANT)
    Q_PROPERTY(FilasModel *bloques READ bloques CONSTANT)
    Q_PROPERTY(FilasModel *celdas READ celdas CONSTANT)
    Q_PROPERTY(FilasModel *leyenda READ leyenda CONSTANT)
    Q_PROPERTY(FilasModel *filasAgenda READ filasAgenda CONSTANT)
    Q_PROPERTY(FilasModel *filtros READ filtros CONSTANT)
    Q_PROPERTY(FilasModel *fuentes READ fuentes CONSTANT)
    Q_PROPERTY(FilasModel *proximas READ proximas CONSTANT)
    Q_PROPERTY(FilasModel *recos READ recos CONSTANT)
    Q_PROPERTY(EditorRecordatorio *editor READ editor CONSTANT)
    Q_PROPERTY(bool editorAbierto READ editorAbierto NOTIFY editorAbiertoChanged)

public:
    explicit PlannerModel(QObject *parent = nullptr);
    PlannerModel(Reloj &reloj, const QTimeZone &zona, QObject *parent = nullptr);

    [[nodiscard]] AgendaService *servicio() const { return _servicio; }
    void setServicio(AgendaService *s);
    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] int vista() const { return int(_vista); }
    void setVista(int v);
    [[nodiscard]] bool agenda() const { return _agenda; }
    void setAgenda(bool a);
    [[nodiscard]] QString filtro() const { return _filtro; }
    void setFiltro(const QString &f);
    [[nodiscard]] bool verCompletados() const { return _verCompletados; }
    void setVerCompletados(bool v);
    [[nodiscard]] double altoCelda() const { return _altoCelda; }
    void setAltoCelda(double a);
    [[nodiscard]] QDate fecha() const { return _fecha; }
    [[nodiscard]] QString titulo() const { return fechas::titulo(_vista, _fecha); }
    [[nodiscard]] QString tituloAgenda() const;
    [[nodiscard]] bool esHoy() const { return _fecha == hoy(); }
    [[nodiscard]] QString ahoraTexto() const { return fechas::reloj(ahora().minuto); }
    [[nodiscard]] int columnaHoy() const;
    [[nodiscard]] double ahoraY() const { return ahora().minuto / 60.0 * planner::kPxHora + 8; }
    [[nodiscard]] double scrollInicial() const;
    [[nodiscard]] bool hayTodoElDia() const { return _hayTodoElDia; }
    [[nodiscard]] int eventosHoy() const { return _contadores.eventosHoy; }
    [[nodiscard]] int pendientes() const { return _contadores.pendientes; }
    [[nodiscard]] int rutinas() const { return _contadores.rutinas; }
    [[nodiscard]] bool verTodo() const { return _verTodo; }
    [[nodiscard]] bool agendaVacia() const { return _agendaVacia; }
    [[nodiscard]] int ticks() const { return _ticks; }
    FilasModel *cabeceras() { return &_cabeceras; }
    FilasModel *chips() { return &_chips; }
    FilasModel *bloques() { return &_bloques; }
    FilasModel *celdas() { return &_celdas; }
    FilasModel *leyenda() { return &_leyenda; }
    FilasModel *filasAgenda() { return &_filasAgenda; }
    FilasModel *filtros() { return &_filtros; }
    FilasModel *fuentes() { return &_fuentes; }
    FilasModel *proximas() { return &_proximas; }
    FilasModel *recos() { return &_recos; }
    EditorRecordatorio *editor() { return &_editor; }
    [[nodiscard]] bool editorAbierto() const { return _editorAbierto; }

    Q_INVOKABLE void mover(int delta);
    Q_INVOKABLE void irHoy();
    // A month cell was clicked: that day in the day view.
    Q_INVOKABLE void elegirDia(QDate dia);
    Q_INVOKABLE void alternarFuente(const QString &fuente);
    // Fetches calendar events, reminders and recommendations, none waited for.
    Q_INVOKABLE void refrescar();
    // Takes a date (and view) another part of the app asked for, if one is pending.
    Q_INVOKABLE void irAlPedido();
    // The screen appeared: the date another part of the app asked for, what
    // MOXEL_ABRIR_ARGS asks of a planner opened at start ("pestana": "agenda", "editor":
    // "unaVez" | "rutina" | "evento"; only the environment can ask this, and only once per
    // process), then fresh lists.
    Q_INVOKABLE void abrir();
    // The new-reminder sheet with the editor reset to `modo` (EditorRecordatorio::Modo);
    // editorCerrado tells how it ended.
    Q_INVOKABLE void abrirEditorRecordatorio(int modo);
    // The sheet was dismissed without saving.
    Q_INVOKABLE void cerrarEditor();
    Q_INVOKABLE void alternarProxima(const QString &id, bool enabled);
    Q_INVOKABLE void eliminarProxima(const QString &id);
    // After the editor saved.
    Q_INVOKABLE void guardado();
    // The clock moved (the 60-second tick does this too).
    void redibujar();

Q_SIGNALS:
    void servicioChanged();
    void controllerChanged();
    void vistaChanged();
    void agendaChanged();
    void filtroChanged();
    void verCompletadosChanged();
    void altoCeldaChanged();
    void fechaChanged();
    void tituloChanged();
    void tituloAgendaChanged();
    void esHoyChanged();
    void ahoraTextoChanged();
    void columnaHoyChanged();
    void ahoraYChanged();
    void scrollInicialChanged();
    void hayTodoElDiaChanged();
    void eventosHoyChanged();
    void pendientesChanged();
    void rutinasChanged();
    void verTodoChanged();
    void agendaVaciaChanged();
    void ticksChanged();
    void editorAbiertoChanged();
    // The sheet closed; `guardado` only when the service accepted the reminder.
    void editorCerrado(bool guardado);
    // A short message for the floating notice; `error` draws it red.
    void aviso(const QString &texto, bool error);

private:
    [[nodiscard]] planner::Momento ahora() const;
    [[nodiscard]] QDate hoy() const { return ahora().dia; }
    void setFecha(QDate f);
    void setEditorAbierto(bool a);
    void atenderEntorno();
    void armarTemporizador();
    void tic();
    void rehacerCalendario(const planner::Planificador &p);
    void rehacerAgenda(const planner::Planificador &p);
    void rehacerResumen(const planner::Planificador &p);

    Reloj &_reloj;
    QTimeZone _zona;
    QPointer<AgendaService> _servicio;
    QPointer<MoxelController> _controller;
    fechas::Vista _vista = fechas::Vista::Dia;
    bool _agenda = false;
    QString _filtro = QStringLiteral("todos");
    bool _verCompletados = false;
    QSet<QString> _fuentesOcultas;
    double _altoCelda = 100;
    QDate _fecha;
    bool _hayTodoElDia = false;
    planner::Contadores _contadores;
    bool _verTodo = false;
    bool _agendaVacia = true;
    int _ticks = 0;
    Reloj::Id _temporizador = 0;
    Avisos _avisos{this};
    FilasModel _cabeceras{{"etiqueta", "numero", "esHoy"}, this};
    FilasModel _chips{{"columna", "titulo", "tinte"}, this};
    FilasModel _bloques{
        {"columna", "carril", "carriles", "arriba", "alto", "titulo", "tinte", "icono", "segunda", "tooltip"}, this};
    FilasModel _celdas{{"fecha", "numero", "delMes", "esHoy", "lineas", "mas"}, this};
    FilasModel _leyenda{{"nombre", "tinte", "cuenta"}, this};
    FilasModel _filasAgenda{{"esSeccion", "titulo", "cuenta", "linea", "tinte", "icono", "pasado", "proximo", "fuente"},
                            this};
    FilasModel _filtros{{"clave", "nombre", "icono", "cuenta", "elegido", "tinte"}, this};
    FilasModel _fuentes{{"nombre", "tinte", "mostrada"}, this};
    FilasModel _proximas{{"clave", "titulo", "linea", "tinte", "icono", "activo"}, this};
    FilasModel _recos{{"clave", "etiqueta", "texto", "tinte"}, this};
    EditorRecordatorio _editor{_reloj, _zona, this};
    bool _editorAbierto = false;
};
