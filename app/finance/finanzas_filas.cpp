// What the finance screen shows, derived from its state: the summary card's texts, the
// chart, the category, history and movement rows.
#include "finance/categorias.h"
#include "finance/dinero.h"
#include "finance/finanzas_reglas.h"
#include "finance/finanzas_screen_model.h"
#include "finance/movimientos.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The sign is the caller's choice and does not come from v.
QString signo(const QString &s, qint64 v) { return s + dinero::pesos(v); }

} // namespace

// Rebuilds the four row lists from the current state and hands them over together at the end.
// Without a loaded period the chart, category and movement lists are emptied, while the history is
// still filled, since it has its own source. Row values carry no names, so their order is the
// contract with whoever reads them.
void FinanzasScreenModel::refrescar()
{
    QList<QVariantList> columnas;
    QList<QVariantList> categorias;
    QList<QVariantList> meses;
    QList<QVariantList> movimientos;
    if (_datos) {
        const auto cols = fin_reglas::columnas(_datos->serie);
        for (int i = 0; i < cols.size(); ++i) {
            const auto &c = cols.at(i);
            // With no selection (-1) every column is fully opaque; otherwise only the selected one
            // is, and the rest drop to 0.8.
            const double opacidad = _puntoSel == -1 || _puntoSel == i ? 1.0 : 0.8;
            columnas.append(
                {c.etiqueta, c.etiquetaVisible, c.altoGasto, c.altoIngreso, c.hayIngreso, c.futuro, opacidad});
        }
        // Any type other than "ingreso" shows the expenses.
        const auto &lista = _tipoCats == u"ingreso"_s ? _datos->catsIngreso : _datos->catsGasto;
        for (const auto &f : fin_reglas::filasCategorias(lista))
            categorias.append({f.clave, catEtiqueta(f.clave), categorias::icono(f.clave), categorias::color(f.clave),
                               dinero::pesos(f.monto), f.fraccion, f.detalle, f.clave == _catSel});

        // movs() builds the same filter for its texts. A change to one must be made in the other,
        // or the subtitle and links would describe a different list from the rows shown.
        const fin_movs::Filtro filtro{_periodo, _datos->enCurso, _filtroMov, _catSel, _limite, _verTodo};
        // One zone serves both the grouping into days and the printed times, so a movement's hour
        // agrees with the day it sits under.
        const auto zona = _reloj->ahora().timeZone();
        const auto vista = fin_movs::vista(_datos->movs, filtro, hoy(), zona);
        for (const auto &dia : vista.dias) {
            // Day headers and movements share one list, told apart by the first value. A header
            // fills the movement columns with blanks so that both kinds have the same eleven
            // values.
            movimientos.append({true, fin_reglas::diaTexto(dia.fecha, hoy()), dinero::balance(dia.neto),
                                !dia.neto.negativa(), QString(), QString(), QString(), QColor(), false, QString(),
                                false});
            for (const Movimiento &m : dia.movs) {
                const QString cat = catEtiqueta(m.categoria);
                movimientos.append({false, m.descripcion.isEmpty() ? cat : m.descripcion, QString(), false, m.id,
                                    cat + u" · "_s + m.fecha(zona).toString(u"HH:mm"_s), categorias::icono(m.categoria),
                                    categorias::color(m.categoria), m.fuente == u"voz"_s,
                                    signo(m.esIngreso() ? u"+"_s : u"-"_s, m.monto), m.esIngreso()});
            }
        }
    }
    const auto filas = fin_reglas::filasHistorico(_historico);
    // filasHistorico returns one row per month in the same order, so the index also finds the
    // source month, whose offset and exact amounts the row lacks.
    for (int i = 0; i < filas.size(); ++i) {
        const auto &f = filas.at(i);
        const FinMesHist &m = _historico.at(i);
        // The last value marks the month on screen, which needs both the month view and the same
        // offset.
        meses.append({m.off, f.etiqueta, f.conMovimientos, f.gasto, f.ingreso, signo(u"-"_s, m.totales.gastos),
                      signo(u"+"_s, m.totales.ingresos), f.balance, f.negativo, _periodo == u"mes"_s && _off == m.off});
    }
    _columnas.poner(columnas);
    _categorias.poner(categorias);
    _filasHistorico.poner(meses);
    _movimientos.poner(movimientos);
    _avisos.revisar();
}

FinResumenVista FinanzasScreenModel::resumen() const
{
    if (!_datos)
        return {};
    const FinPeriodo &d = *_datos;
    const auto comparacion = fin_reglas::comparacion(d);
    FinResumenVista r;
    r.etiqueta = d.etiqueta;
    r.gastado = dinero::pesos(d.totales.gastos);
    r.ingresos = dinero::pesos(d.totales.ingresos);
    r.balance = dinero::balance(d.totales.ingresos, d.totales.gastos);
    // Compared rather than subtracted, so extreme amounts cannot overflow.
    r.balanceNegativo = d.totales.ingresos < d.totales.gastos;
    r.promedioDia = dinero::pesos(d.promedioDia);
    r.movimientos = QString::number(d.totales.n);
    r.comparacion = comparacion.texto;
    r.comparacionTono = int(comparacion.tono);
    r.proyeccion = fin_reglas::lineaProyeccion(d);
    r.mayor = fin_reglas::lineaMayor(d);
    // The budget belongs to the current month only, offset 0 in the month view.
    r.conPresupuesto = _periodo == u"mes"_s && _off == 0;
    const auto p = fin_reglas::presupuesto(d.totales.gastos, d.presupuesto, d.proyeccion);
    r.hayPresupuesto = p.estado != fin_reglas::EstadoPresupuesto::Sin;
    r.presupuesto = dinero::pesos(d.presupuesto);
    // Without a budget the input field starts empty instead of showing a zero.
    r.presupuestoCampo = d.presupuesto >= 1 ? dinero::miles(d.presupuesto) : QString();
    r.presupuestoLinea = p.linea;
    r.presupuestoLlenado = p.llenado;
    r.presupuestoColor = p.color;
    return r;
}

FinGraficaVista FinanzasScreenModel::grafica() const
{
    // A single day has no chart, and neither does a period without points.
    if (!_datos || _periodo == u"dia"_s || _datos->serie.isEmpty())
        return {};
    FinGraficaVista r;
    r.mostrar = true;
    r.titulo = _periodo == u"anio"_s ? u"Por mes"_s : u"Por día"_s;
    // The upper bound matters as well as -1: an index chosen on a longer series may lie past the
    // end of this one.
    r.conPunto = _puntoSel >= 0 && _puntoSel < _datos->serie.size();
    if (r.conPunto) {
        const FinPunto &p = _datos->serie.at(_puntoSel);
        r.punto = fin_reglas::tituloPunto(_periodo, p);
        r.puntoGasto = signo(u"-"_s, p.gastos);
        r.puntoIngreso = signo(u"+"_s, p.ingresos);
    }
    return r;
}

FinCatsVista FinanzasScreenModel::cats() const
{
    // The block hides only when both lists are empty. If just the chosen one is, it stays visible
    // with a text saying so, and the other type can still be shown.
    if (!_datos || (_datos->catsGasto.isEmpty() && _datos->catsIngreso.isEmpty()))
        return {};
    const bool ingreso = _tipoCats == u"ingreso"_s;
    const bool vacio = (ingreso ? _datos->catsIngreso : _datos->catsGasto).isEmpty();
    FinCatsVista r;
    r.mostrar = true;
    r.titulo = ingreso ? u"De dónde entra"_s : u"En qué se va"_s;
    if (vacio)
        r.vacio = ingreso ? u"Sin ingresos en este periodo."_s : u"Sin gastos en este periodo."_s;
    r.catSelEtiqueta = catEtiqueta(_catSel);
    r.catSelIcono = categorias::icono(_catSel);
    return r;
}

FinMovsVista FinanzasScreenModel::movs() const
{
    if (!_datos)
        return {};
    const fin_movs::Filtro filtro{_periodo, _datos->enCurso, _filtroMov, _catSel, _limite, _verTodo};
    const auto v = fin_movs::vista(_datos->movs, filtro, hoy(), _reloj->ahora().timeZone());
    QString vacio;
    // The order matters: nothing left under the filter is reported first, and only then an empty
    // day while other movements remain.
    if (v.quedan == 0)
        vacio = u"No hay movimientos aquí. Dile a Moxel lo que gastaste o toca \"Anotar\"."_s;
    else if (v.modoDia && v.dias.isEmpty())
        vacio = v.referenciaEsHoy ? u"Hoy no has anotado nada."_s : u"Nada ese día."_s;
    return {fin_movs::subtitulo(v), vacio, fin_movs::textoEnlace(v.mas, v.noMostrados),
            fin_movs::textoEnlace(v.soloDia, v.noMostrados)};
}
