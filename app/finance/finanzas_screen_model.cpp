/*
 * Drives the finance screen: user actions change the period, filters or selected point held here,
 * and coroutines fetch the matching data through a FuenteFinanzas. A source must be set with
 * usar() or setFinanzas() before abrir(), because loads return at once without one. A change of
 * period redraws first with the data already held, then loads; an answer that arrives after
 * another change of period is dropped. The movement sheet and the settings editor send through the
 * same source, and their success signals come back here to start a reload. Coroutines hold a
 * QPointer to the model, since it can be destroyed while a request is under way.
 */
#include "finance/finanzas_screen_model.h"

#include "finance/dinero.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

FuenteFinanzas FuenteFinanzas::de(FinanzasService *finanzas)
{
    // The lambdas share this guarded pointer, so a source that outlives its service answers with
    // an empty or false result instead of calling a deleted object. Captures live in the
    // std::function, not in the coroutine frame, so c is read only before the first suspension,
    // while the arguments are taken by value to survive it.
    QPointer<FinanzasService> c(finanzas);
    FuenteFinanzas f;
    f.periodo = [c](QString p, int off) -> QCoro::Task<std::optional<FinPeriodo>> {
        // g++ 12 miscompiles co_await inside ?: and &&, hence the plain ifs here.
        if (!c)
            co_return std::nullopt;
        co_return co_await c->fetchFinPeriodo(p, off);
    };
    f.historico = [c]() -> QCoro::Task<QList<FinMesHist>> {
        if (!c)
            co_return QList<FinMesHist>{};
        co_return co_await c->fetchFinHistorico();
    };
    f.config = [c]() -> QCoro::Task<std::optional<FinConfig>> {
        if (!c)
            co_return std::nullopt;
        co_return co_await c->fetchFinConfig();
    };
    f.presupuesto = [c](qint64 monto) -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        co_return co_await c->setPresupuesto(monto);
    };
    f.guardarConfig = [c](FinConfig config) -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        co_return co_await c->saveFinConfig(config);
    };
    f.guardar = [c](Movimiento m, bool borrar) -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        // Deletion is tested first because an empty id otherwise means a new movement. With borrar
        // false, id "" adds and id "a1" edits that movement.
        if (borrar)
            co_return co_await c->deleteMovimiento(m.id);
        if (m.id.isEmpty())
            co_return co_await c->addMovimiento(m.categoria, m.descripcion, QDateTime::fromSecsSinceEpoch(m.ts),
                                                m.monto, m.tipo);
        co_return co_await c->editMovimiento(m);
    };
    return f;
}

FinanzasScreenModel::FinanzasScreenModel(QObject *parent)
    : QObject(parent)
    , _reloj(&Reloj::real())
    , _columnas({"etiqueta", "etiquetaVisible", "altoGasto", "altoIngreso", "hayIngreso", "futuro", "opacidad"})
    , _categorias({"clave", "etiqueta", "icono", "tinte", "monto", "fraccion", "detalle", "elegida"})
    , _filasHistorico({"off", "etiqueta", "conMovimientos", "gasto", "ingreso", "gastoTexto", "ingresoTexto", "balance",
                       "negativo", "resaltado"})
    , _movimientos(
          {"esDia", "texto", "neto", "netoPositivo", "id", "detalle", "icono", "tinte", "voz", "monto", "ingreso"})
{
    // A saved movement reloads the period and the history, saved settings the period alone.
    connect(&_sheet, &MovSheetModel::movimientoCambiado, this, &FinanzasScreenModel::movimientoGuardado);
    connect(&_editor, &FinConfigEditor::guardado, this, &FinanzasScreenModel::configGuardada);
    // The assistant and the settings page open over the screen with what came back.
    connect(this, &FinanzasScreenModel::abrirAsistente, &_editor,
            [this](const FinConfig &c) { _editor.abrir(c, true); });
    connect(this, &FinanzasScreenModel::abrirAdmin, &_editor, [this](const FinConfig &c) { _editor.abrir(c, false); });
    _avisos.tomar();
}

void FinanzasScreenModel::usar(FuenteFinanzas fuente, Reloj &reloj)
{
    // The parameter is moved from here, so the sheet and the editor below must copy from _fuente.
    // The clock is kept as a pointer and has to outlive this model.
    _fuente = std::move(fuente);
    _reloj = &reloj;
    _sheet.usar(_fuente.guardar, reloj);
    _editor.usar(_fuente.guardarConfig);
    refrescar();
}

void FinanzasScreenModel::setFinanzas(FinanzasService *f)
{
    // Setting the same service again keeps the current source. A new one only rewires the source
    // here; the data loads when abrir() or another load is called.
    if (f == _finanzas)
        return;
    _finanzas = f;
    _fuente = FuenteFinanzas::de(f);
    _sheet.usar(_fuente.guardar, *_reloj);
    _editor.usar(_fuente.guardarConfig);
    Q_EMIT finanzasChanged();
}

QDate FinanzasScreenModel::hoy() const { return _reloj->ahora().date(); }

void FinanzasScreenModel::abrir()
{
    tarea::lanzar(_cargar(true));
    tarea::lanzar(_revisarConfig());
}

void FinanzasScreenModel::recargar() { tarea::lanzar(_cargar(true)); }

QCoro::Task<> FinanzasScreenModel::_cargar(bool conHistorico)
{
    // Without a source this ends before the loading flag is raised, so the flag cannot stay set.
    if (!_fuente.periodo)
        co_return;
    QPointer<FinanzasScreenModel> yo(this);
    // The requested period is copied because _ir() may change the members during the waits below;
    // the comparison after them tells whether this answer is still wanted.
    const QString p = _periodo;
    const int off = _off;
    _cargando = true;
    Q_EMIT cargandoChanged();
    // Both requests start before either is awaited.
    auto periodo = _fuente.periodo(p, off);
    std::optional<QCoro::Task<QList<FinMesHist>>> historico;
    if (conHistorico)
        historico.emplace(_fuente.historico());
    std::optional<FinPeriodo> datos = co_await std::move(periodo);
    QList<FinMesHist> meses;
    if (historico)
        meses = co_await std::move(*historico);
    // A newer request is under way when the period changed meanwhile; it clears the flag.
    if (!yo || p != _periodo || off != _off)
        co_return;
    // The selected point is an index into one period's chart, so it is dropped when the label
    // differs or either period is missing. Reloading the same month keeps point 3 selected; moving
    // to another month resets it to -1.
    const bool otraEtiqueta = !_datos || !datos || _datos->etiqueta != datos->etiqueta;
    // A failed read stores nullopt here, so hayDatos() turns false instead of leaving the previous
    // period on show.
    _datos = std::move(datos);
    if (conHistorico)
        _historico = std::move(meses);
    if (otraEtiqueta && _puntoSel != -1) {
        _puntoSel = -1;
        Q_EMIT puntoSelChanged();
    }
    _cargando = false;
    Q_EMIT cargandoChanged();
    Q_EMIT datosChanged();
    refrescar();
}

QCoro::Task<> FinanzasScreenModel::_revisarConfig()
{
    if (!_fuente.config)
        co_return;
    QPointer<FinanzasScreenModel> yo(this);
    const auto config = co_await _fuente.config();
    // The assistant opens once per model, and only for settings that were read and are not
    // configured. A failed read leaves the flag unset, so a later abrir() can still offer it.
    if (!yo || !config || config->configurado || _asistenteVisto)
        co_return;
    _asistenteVisto = true;
    Q_EMIT abrirAsistente(*config);
}

void FinanzasScreenModel::ir(const QString &p, int off) { _ir(p, off); }

void FinanzasScreenModel::_ir(const QString &p, int off)
{
    _periodo = p;
    // Offsets count back from the current period: -2 stays -2, while 3 becomes 0.
    _off = off <= 0 ? off : 0;
    // The chosen category, the row limit and the full list belong to the period being left. The
    // income or expense choices stay as they were.
    _catSel.clear();
    _limite = 60;
    _verTodo = false;
    Q_EMIT estadoChanged();
    Q_EMIT filtrosChanged();
    refrescar();
    // The history request takes no period, so moving between periods does not ask for it again.
    tarea::lanzar(_cargar(false));
}

void FinanzasScreenModel::elegirTipoCats(const QString &tipo)
{
    _tipoCats = tipo == u"ingreso"_s ? tipo : u"gasto"_s;
    Q_EMIT filtrosChanged();
    refrescar();
}

void FinanzasScreenModel::elegirCategoria(const QString &clave)
{
    // Choosing the selected category again clears it. Either way the movement filter follows the
    // type of the categories card.
    _catSel = _catSel == clave ? QString() : clave;
    _filtroMov = _tipoCats;
    Q_EMIT filtrosChanged();
    refrescar();
}

void FinanzasScreenModel::elegirFiltro(const QString &filtro)
{
    _filtroMov = filtro;
    _limite = 60;
    Q_EMIT filtrosChanged();
    refrescar();
}

void FinanzasScreenModel::elegirPunto(int i)
{
    // Tapping point 4 twice gives 4 and then -1, which means no point is selected.
    _puntoSel = _puntoSel == i ? -1 : i;
    Q_EMIT puntoSelChanged();
    refrescar();
}

void FinanzasScreenModel::verMas()
{
    _limite += 100;
    Q_EMIT filtrosChanged();
    refrescar();
}

void FinanzasScreenModel::verMasOTodos()
{
    // One-day mode needs a period longer than a day, no chosen category and no earlier request for
    // the full list. In "mes" the first tap therefore calls verTodos() and the next one verMas(),
    // taking the limit from 60 to 160.
    const bool modoDia = !_verTodo && _catSel.isEmpty() && _periodo != u"dia"_s;
    modoDia ? verTodos() : verMas();
}

void FinanzasScreenModel::verTodos()
{
    _verTodo = true;
    Q_EMIT filtrosChanged();
    refrescar();
}

void FinanzasScreenModel::verSoloDia()
{
    _verTodo = false;
    _limite = 60;
    Q_EMIT filtrosChanged();
    refrescar();
}

void FinanzasScreenModel::guardarPresupuesto(const QString &campo)
{
    tarea::lanzar(_guardarPresupuesto(dinero::leerMiles(campo)));
}

QCoro::Task<> FinanzasScreenModel::_guardarPresupuesto(qint64 monto)
{
    QPointer<FinanzasScreenModel> yo(this);
    bool ok = false;
    if (_fuente.presupuesto)
        ok = co_await _fuente.presupuesto(monto);
    if (!yo)
        co_return;
    if (!ok)
        Q_EMIT aviso(u"No se pudo guardar."_s);
    // The period is read again after a failure too, so the card shows what the service holds. The
    // history is left out.
    co_await _cargar(false);
}

void FinanzasScreenModel::administrar() { tarea::lanzar(_administrar()); }

QCoro::Task<> FinanzasScreenModel::_administrar()
{
    QPointer<FinanzasScreenModel> yo(this);
    std::optional<FinConfig> config;
    // The settings are read afresh at each opening, and the page opens only with a successful
    // read, so editing never starts from default values.
    if (_fuente.config)
        config = co_await _fuente.config();
    if (!yo)
        co_return;
    if (!config)
        Q_EMIT aviso(u"No se pudo cargar."_s);
    else
        Q_EMIT abrirAdmin(*config);
}

void FinanzasScreenModel::configGuardada() { tarea::lanzar(_cargar(false)); }

void FinanzasScreenModel::movimientoGuardado() { tarea::lanzar(_cargar(true)); }

void FinanzasScreenModel::abrirSheet(const QString &id)
{
    // An empty or unknown id leaves this unset, and the sheet then opens for a new movement. The
    // match is copied, so a later reload cannot invalidate it.
    std::optional<Movimiento> m;
    if (_datos && !id.isEmpty()) {
        for (const Movimiento &cada : _datos->movs) {
            if (cada.id == id)
                m = cada;
        }
    }
    // Uses the settings the service last read, without a request; they are empty until one has
    // succeeded or when the source came through usar().
    const FinConfig config = _finanzas ? _finanzas->finConfig() : FinConfig{};
    _sheet.abrir(m, config.catsGasto, config.catsIngreso);
}
