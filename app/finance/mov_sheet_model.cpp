/*
 * Holds the form for adding, editing or deleting one movement. abrir() fills the fields from a
 * movement or with defaults, the setters change them, and guardar() or borrar() sends a copy
 * through the function given to usar(). The amount, description and date are kept apart from _m
 * while they are edited and are joined to it only when sending. Success closes the sheet and then
 * announces the change, while a failure leaves it open with its fields and an error.
 */
#include "finance/mov_sheet_model.h"

#include "finance/categorias.h"
#include "finance/dinero.h"
#include "finance/finanzas_reglas.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

MovSheetModel::MovSheetModel(QObject *parent)
    : QObject(parent)
    , _reloj(&Reloj::real())
    , _categorias({"clave", "etiqueta", "icono", "tinte", "elegida"})
{
    _avisos.tomar();
}

void MovSheetModel::usar(Guardar guardar, Reloj &reloj)
{
    _guardar = std::move(guardar);
    _reloj = &reloj;
}

void MovSheetModel::abrir(const std::optional<Movimiento> &m, const QStringList &propiasGasto,
                          const QStringList &propiasIngreso)
{
    _propiasGasto = propiasGasto;
    _propiasIngreso = propiasIngreso;
    if (m) {
        _m = *m;
        _monto = dinero::miles(m->monto);
        _descripcion = m->descripcion;
        // Uses the clock's time zone, so the movement's date is comparable with today's in
        // diaElegido().
        _fecha = QDateTime::fromSecsSinceEpoch(m->ts, _reloj->ahora().timeZone());
    } else {
        // Starting from a blank movement clears the id left by an earlier edit; the finance source
        // takes an empty id as an addition.
        _m = Movimiento{};
        _m.categoria = u"comida"_s;
        _m.fuente = u"app"_s;
        _monto.clear();
        _descripcion.clear();
        _fecha = _reloj->ahora();
    }
    _error.clear();
    _ocupado = false;
    _abierto = true;
    Q_EMIT abiertoChanged();
    Q_EMIT camposChanged();
    Q_EMIT errorChanged();
    Q_EMIT ocupadoChanged();
    refrescar();
}

QString MovSheetModel::titulo() const { return nuevo() ? u"Anotar"_s : u"Editar movimiento"_s; }

QString MovSheetModel::pistaDescripcion() const
{
    return _m.esIngreso() ? u"De qué (opcional)"_s : u"En qué (opcional): almuerzo, taxi…"_s;
}

QString MovSheetModel::tituloBorrar() const { return _m.esIngreso() ? u"Borrar ingreso"_s : u"Borrar gasto"_s; }

int MovSheetModel::diaElegido() const
{
    // Counts calendar days, not hours: yesterday at 23:59 gives 1 even just after midnight. Older
    // dates and future ones, which come out negative, both give 2.
    const qint64 dias = _fecha.date().daysTo(hoy());
    return dias == 0 ? 0 : (dias == 1 ? 1 : 2);
}

QString MovSheetModel::otraFecha() const
{
    return diaElegido() < 2 ? u"Otra fecha"_s : fin_reglas::diaTexto(_fecha.date(), hoy());
}

QDate MovSheetModel::pickerInicio() const
{
    // A movement dated before the picker's range opens it at its first day.
    return std::clamp(_fecha.date(), pickerMin(), hoy());
}

void MovSheetModel::elegirTipo(const QString &tipo)
{
    const bool ingreso = tipo == u"ingreso"_s;
    _m.tipo = ingreso ? u"ingreso"_s : u"gasto"_s;
    const QStringList lista = categorias::ofrecidas(_m.tipo, ingreso ? _propiasIngreso : _propiasGasto);
    // The category survives a change of type only if the new type offers it; otherwise that type's
    // default replaces it, so the selection is not left on a category missing from the list.
    if (!lista.contains(_m.categoria))
        _m.categoria = ingreso ? u"sueldo"_s : u"comida"_s;
    Q_EMIT camposChanged();
    refrescar();
}

void MovSheetModel::setMonto(const QString &tecleado)
{
    _monto = dinero::formatoMiles(tecleado);
    Q_EMIT camposChanged();
}

void MovSheetModel::setDescripcion(const QString &texto)
{
    _descripcion = texto.left(kMaxDescripcion);
    Q_EMIT camposChanged();
}

void MovSheetModel::elegirCategoria(const QString &clave)
{
    _m.categoria = clave;
    Q_EMIT camposChanged();
    refrescar();
}

void MovSheetModel::ponerDia(const QDate &dia)
{
    // Changes the day alone; the time and zone stay, so editing the date of a movement made at
    // 14:30 keeps 14:30.
    _fecha = QDateTime(dia, _fecha.time(), _fecha.timeZone());
    refrescar();
}

void MovSheetModel::elegirHoy() { ponerDia(hoy()); }

void MovSheetModel::elegirAyer() { ponerDia(hoy().addDays(-1)); }

void MovSheetModel::elegirDia(const QDate &dia) { ponerDia(std::clamp(dia, pickerMin(), hoy())); }

void MovSheetModel::guardar()
{
    // A zero amount is not sent, nor is a second tap while a request is under way.
    if (_ocupado || dinero::leerMiles(_monto) == 0)
        return;
    tarea::lanzar(_enviar(false));
}

void MovSheetModel::borrar()
{
    if (!_ocupado && !nuevo())
        tarea::lanzar(_enviar(true));
}

void MovSheetModel::cerrar()
{
    // Closing is refused during a request, so that its error still has an open sheet to appear in.
    if (_ocupado)
        return;
    _abierto = false;
    Q_EMIT abiertoChanged();
}

QCoro::Task<> MovSheetModel::_enviar(bool borrar)
{
    QPointer<MovSheetModel> yo(this);
    // Works on a copy, so typing during the wait cannot alter what is sent. The id comes along
    // from _m and tells the source which movement to edit or delete.
    Movimiento m = _m;
    m.monto = dinero::leerMiles(_monto);
    m.descripcion = _descripcion.trimmed();
    m.ts = _fecha.toSecsSinceEpoch();
    // Raised before the wait, because guardar(), borrar() and cerrar() check it to stay out of a
    // request in progress.
    _ocupado = true;
    _error.clear();
    Q_EMIT ocupadoChanged();
    Q_EMIT errorChanged();
    bool ok = false;
    // Without a save function ok stays false, and the sheet shows the same error as for a refused
    // request.
    if (_guardar)
        ok = co_await _guardar(m, borrar);
    if (!yo)
        co_return;
    _ocupado = false;
    Q_EMIT ocupadoChanged();
    if (!ok) {
        _error = u"No se pudo guardar."_s;
        Q_EMIT errorChanged();
        co_return;
    }
    _abierto = false;
    Q_EMIT abiertoChanged();
    Q_EMIT movimientoCambiado();
}

void MovSheetModel::refrescar()
{
    const bool ingreso = _m.esIngreso();
    QList<QVariantList> filas;
    // Each row's values must follow the order of the column names given in the constructor.
    for (const QString &c : categorias::ofrecidas(_m.tipo, ingreso ? _propiasIngreso : _propiasGasto))
        filas.append({c, catEtiqueta(c), categorias::icono(c), categorias::color(c), c == _m.categoria});
    _categorias.poner(filas);
    _avisos.revisar();
}
