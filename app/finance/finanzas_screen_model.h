#pragma once

#include "finance/fin_config_editor.h"
#include "finance/finanzas.h"
#include "finance/finanzas_service.h"
#include "finance/finanzas_vistas.h"
#include "finance/mov_sheet_model.h"
#include "ui/filas_model.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>

// Where the finance screen gets its data: the finance service's operations, or a test's.
struct FuenteFinanzas
{
    std::function<QCoro::Task<std::optional<FinPeriodo>>(QString, int)> periodo;
    std::function<QCoro::Task<QList<FinMesHist>>()> historico;
    std::function<QCoro::Task<std::optional<FinConfig>>()> config;
    std::function<QCoro::Task<bool>(qint64)> presupuesto;
    std::function<QCoro::Task<bool>(Movimiento, bool borrar)> guardar;
    std::function<QCoro::Task<bool>(FinConfig)> guardarConfig;

    [[nodiscard]] static FuenteFinanzas de(FinanzasService *finanzas);
};

// The finance screen's state: which period is shown, what came back for it, the filters
// of the category and movement lists, and every text and row the screen lays out. It
// lives only while the screen is shown, so each visit starts afresh.
class FinanzasScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FinanzasService *finanzas READ finanzas WRITE setFinanzas NOTIFY finanzasChanged)
    Q_PROPERTY(QString periodo READ periodo NOTIFY estadoChanged)
    Q_PROPERTY(int off READ off NOTIFY estadoChanged)
    // The next arrow and "Volver a hoy" only for a past period.
    Q_PROPERTY(bool pasado READ pasado NOTIFY estadoChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool hayDatos READ hayDatos NOTIFY datosChanged)
    Q_PROPERTY(QString tipoCats READ tipoCats NOTIFY filtrosChanged)
    Q_PROPERTY(QString filtroMov READ filtroMov NOTIFY filtrosChanged)
    Q_PROPERTY(QString catSel READ catSel NOTIFY filtrosChanged)
    Q_PROPERTY(int limite READ limite NOTIFY filtrosChanged)
    Q_PROPERTY(bool verTodo READ verTodo NOTIFY filtrosChanged)
    Q_PROPERTY(int puntoSel READ puntoSel NOTIFY puntoSelChanged)
    // Everything below is derived; Avisos notifies what changed.
    Q_PROPERTY(FinResumenVista resumen READ resumen NOTIFY resumenChanged)
    Q_PROPERTY(FinGraficaVista grafica READ grafica NOTIFY graficaChanged)
    Q_PROPERTY(FinCatsVista cats READ cats NOTIFY catsChanged)
    Q_PROPERTY(FinMovsVista movs READ movs NOTIFY movsChanged)
    Q_PROPERTY(FilasModel *columnas READ columnas CONSTANT)
    Q_PROPERTY(FilasModel *categorias READ categorias CONSTANT)
    Q_PROPERTY(FilasModel *historico READ historico CONSTANT)
    Q_PROPERTY(FilasModel *movimientos READ movimientos CONSTANT)
    Q_PROPERTY(MovSheetModel *sheet READ sheet CONSTANT)
    Q_PROPERTY(FinConfigEditor *editor READ editor CONSTANT)

public:
    explicit FinanzasScreenModel(QObject *parent = nullptr);
    // Tests hand in their data and clock; screens set the finance service.
    void usar(FuenteFinanzas fuente, Reloj &reloj);

    [[nodiscard]] FinanzasService *finanzas() const { return _finanzas; }
    void setFinanzas(FinanzasService *f);
    [[nodiscard]] QString periodo() const { return _periodo; }
    [[nodiscard]] int off() const { return _off; }
    [[nodiscard]] bool pasado() const { return _off < 0; }
    [[nodiscard]] bool cargando() const { return _cargando; }
    [[nodiscard]] bool hayDatos() const { return _datos.has_value(); }
    [[nodiscard]] const std::optional<FinPeriodo> &datos() const { return _datos; }
    [[nodiscard]] const QList<FinMesHist> &mesesHistorico() const { return _historico; }
    [[nodiscard]] bool asistenteVisto() const { return _asistenteVisto; }
    [[nodiscard]] QString tipoCats() const { return _tipoCats; }
    [[nodiscard]] QString filtroMov() const { return _filtroMov; }
    [[nodiscard]] QString catSel() const { return _catSel; }
    [[nodiscard]] int limite() const { return _limite; }
    [[nodiscard]] bool verTodo() const { return _verTodo; }
    [[nodiscard]] int puntoSel() const { return _puntoSel; }
    [[nodiscard]] FinResumenVista resumen() const;
    [[nodiscard]] FinGraficaVista grafica() const;
    [[nodiscard]] FinCatsVista cats() const;
    [[nodiscard]] FinMovsVista movs() const;
    [[nodiscard]] FilasModel *columnas() { return &_columnas; }
    [[nodiscard]] FilasModel *categorias() { return &_categorias; }
    [[nodiscard]] FilasModel *historico() { return &_filasHistorico; }
    [[nodiscard]] FilasModel *movimientos() { return &_movimientos; }
    [[nodiscard]] MovSheetModel *sheet() { return &_sheet; }
    [[nodiscard]] FinConfigEditor *editor() { return &_editor; }

    // After the first frame: load with history and offer the assistant when needed.
    Q_INVOKABLE void abrir();
    // Pull-down or F5.
    Q_INVOKABLE void recargar();
    Q_INVOKABLE void ir(const QString &p, int off);
    // The period before or after the one shown, of the same kind; nothing after the current one.
    Q_INVOKABLE void anterior() { ir(_periodo, _off - 1); }
    Q_INVOKABLE void siguiente()
    {
        if (pasado())
            ir(_periodo, _off + 1);
    }
    Q_INVOKABLE void elegirTipoCats(const QString &tipo);
    Q_INVOKABLE void elegirCategoria(const QString &clave);
    Q_INVOKABLE void elegirFiltro(const QString &filtro);
    Q_INVOKABLE void elegirPunto(int i);
    Q_INVOKABLE void verMas();
    // The link under the list: every movement of the period in one-day mode, else 100 more.
    Q_INVOKABLE void verMasOTodos();
    Q_INVOKABLE void verTodos();
    Q_INVOKABLE void verSoloDia();
    // The budget dialog's field as typed; empty clears the budget.
    Q_INVOKABLE void guardarPresupuesto(const QString &campo);
    // "Administrar": opens the settings page with what the service has, or says it could not.
    Q_INVOKABLE void administrar();
    // The assistant or the settings page saved.
    Q_INVOKABLE void configGuardada();
    // Opens the movement sheet for the movement `id` of the period, or for a new one.
    Q_INVOKABLE void abrirSheet(const QString &id);
    // The movement sheet sent a change.
    Q_INVOKABLE void movimientoGuardado();

    QCoro::Task<> _cargar(bool conHistorico);
    QCoro::Task<> _revisarConfig();
    void _ir(const QString &p, int off);

Q_SIGNALS:
    void finanzasChanged();
    void estadoChanged();
    void cargandoChanged();
    void datosChanged();
    void filtrosChanged();
    void puntoSelChanged();
    void resumenChanged();
    void graficaChanged();
    void catsChanged();
    void movsChanged();
    // Show the setup assistant, or the settings page, over the screen with `config`.
    void abrirAsistente(const FinConfig &config);
    void abrirAdmin(const FinConfig &config);
    // A short red message at the bottom ("No se pudo guardar.").
    void aviso(const QString &texto);

private:
    void refrescar();
    QCoro::Task<> _guardarPresupuesto(qint64 monto);
    QCoro::Task<> _administrar();
    [[nodiscard]] QDate hoy() const;

    QPointer<FinanzasService> _finanzas;
    FuenteFinanzas _fuente;
    Reloj *_reloj;
    QString _periodo = QStringLiteral("mes");
    int _off = 0;
    std::optional<FinPeriodo> _datos;
    QList<FinMesHist> _historico;
    bool _cargando = false;
    bool _asistenteVisto = false;
    QString _tipoCats = QStringLiteral("gasto");
    QString _filtroMov = QStringLiteral("todos");
    QString _catSel;
    int _limite = 60;
    bool _verTodo = false;
    int _puntoSel = -1;
    FilasModel _columnas;
    FilasModel _categorias;
    FilasModel _filasHistorico;
    FilasModel _movimientos;
    MovSheetModel _sheet;
    FinConfigEditor _editor;
    Avisos _avisos{this};
};
