// What the finance screen shows, derived from its state: the summary card's texts, the
// chart, the category, history and movement rows.
#include "finance/categorias.h"
#include "finance/dinero.h"
#include "finance/finanzas_reglas.h"
#include "finance/finanzas_screen_model.h"
#include "finance/movimientos.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString signo(const QString &s, qint64 v) { return s + dinero::pesos(v); }

} // namespace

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
            const double opacidad = _puntoSel == -1 || _puntoSel == i ? 1.0 : 0.8;
            columnas.append(
                {c.etiqueta, c.etiquetaVisible, c.altoGasto, c.altoIngreso, c.hayIngreso, c.futuro, opacidad});
        }
        const auto &lista = _tipoCats == u"ingreso"_s ? _datos->catsIngreso : _datos->catsGasto;
        for (const auto &f : fin_reglas::filasCategorias(lista))
            categorias.append({f.clave, catEtiqueta(f.clave), categorias::icono(f.clave), categorias::color(f.clave),
                               dinero::pesos(f.monto), f.fraccion, f.detalle, f.clave == _catSel});

        const fin_movs::Filtro filtro{_periodo, _datos->enCurso, _filtroMov, _catSel, _limite, _verTodo};
        const auto zona = _reloj->ahora().timeZone();
        const auto vista = fin_movs::vista(_datos->movs, filtro, hoy(), zona);
        for (const auto &dia : vista.dias) {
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
    for (int i = 0; i < filas.size(); ++i) {
        const auto &f = filas.at(i);
        const FinMesHist &m = _historico.at(i);
        meses.append({m.off, f.etiqueta, f.conMovimientos, f.gasto, f.ingreso, signo(u"-"_s, m.totales.gastos),
                      signo(u"+"_s, m.totales.ingresos), f.balance, f.negativo, _periodo == u"mes"_s && _off == m.off});
    }
    _columnas.poner(columnas);
    _categorias.poner(categorias);
    _filasHistorico.poner(meses);
    _movimientos.poner(movimientos);
    _avisos.revisar();
}

QVariantMap FinanzasScreenModel::resumen() const
{
    if (!_datos)
        return {};
    const FinPeriodo &d = *_datos;
    const auto comparacion = fin_reglas::comparacion(d);
    QVariantMap r{{u"etiqueta"_s, d.etiqueta},
                  {u"gastado"_s, dinero::pesos(d.totales.gastos)},
                  {u"ingresos"_s, dinero::pesos(d.totales.ingresos)},
                  {u"balance"_s, dinero::balance(d.totales.ingresos, d.totales.gastos)},
                  {u"balanceNegativo"_s, d.totales.ingresos < d.totales.gastos},
                  {u"promedioDia"_s, dinero::pesos(d.promedioDia)},
                  {u"movimientos"_s, QString::number(d.totales.n)},
                  {u"comparacion"_s, comparacion.texto},
                  {u"comparacionTono"_s, int(comparacion.tono)},
                  {u"proyeccion"_s, fin_reglas::lineaProyeccion(d)},
                  {u"mayor"_s, fin_reglas::lineaMayor(d)},
                  {u"conPresupuesto"_s, _periodo == u"mes"_s && _off == 0}};
    const auto p = fin_reglas::presupuesto(d.totales.gastos, d.presupuesto, d.proyeccion);
    r.insert(u"hayPresupuesto"_s, p.estado != fin_reglas::EstadoPresupuesto::Sin);
    r.insert(u"presupuesto"_s, dinero::pesos(d.presupuesto));
    r.insert(u"presupuestoCampo"_s, d.presupuesto >= 1 ? dinero::miles(d.presupuesto) : QString());
    r.insert(u"presupuestoLinea"_s, p.linea);
    r.insert(u"presupuestoLlenado"_s, p.llenado);
    r.insert(u"presupuestoColor"_s, p.color);
    return r;
}

QVariantMap FinanzasScreenModel::grafica() const
{
    if (!_datos || _periodo == u"dia"_s || _datos->serie.isEmpty())
        return {{u"mostrar"_s, false}};
    QVariantMap r{{u"mostrar"_s, true},
                  {u"titulo"_s, _periodo == u"anio"_s ? u"Por mes"_s : u"Por día"_s},
                  {u"conPunto"_s, _puntoSel >= 0 && _puntoSel < _datos->serie.size()}};
    if (r.value(u"conPunto"_s).toBool()) {
        const FinPunto &p = _datos->serie.at(_puntoSel);
        r.insert(u"punto"_s, fin_reglas::tituloPunto(_periodo, p));
        r.insert(u"puntoGasto"_s, signo(u"-"_s, p.gastos));
        r.insert(u"puntoIngreso"_s, signo(u"+"_s, p.ingresos));
    }
    return r;
}

QVariantMap FinanzasScreenModel::cats() const
{
    if (!_datos || (_datos->catsGasto.isEmpty() && _datos->catsIngreso.isEmpty()))
        return {{u"mostrar"_s, false}};
    const bool ingreso = _tipoCats == u"ingreso"_s;
    const bool vacio = (ingreso ? _datos->catsIngreso : _datos->catsGasto).isEmpty();
    return {{u"mostrar"_s, true},
            {u"titulo"_s, ingreso ? u"De dónde entra"_s : u"En qué se va"_s},
            {u"vacio"_s,
             vacio ? (ingreso ? u"Sin ingresos en este periodo."_s : u"Sin gastos en este periodo."_s) : QString()},
            {u"catSelEtiqueta"_s, catEtiqueta(_catSel)},
            {u"catSelIcono"_s, categorias::icono(_catSel)}};
}

QVariantMap FinanzasScreenModel::movs() const
{
    if (!_datos)
        return {};
    const fin_movs::Filtro filtro{_periodo, _datos->enCurso, _filtroMov, _catSel, _limite, _verTodo};
    const auto v = fin_movs::vista(_datos->movs, filtro, hoy(), _reloj->ahora().timeZone());
    QString vacio;
    if (v.quedan == 0)
        vacio = u"No hay movimientos aquí. Dile a Moxel lo que gastaste o toca \"Anotar\"."_s;
    else if (v.modoDia && v.dias.isEmpty())
        vacio = v.referenciaEsHoy ? u"Hoy no has anotado nada."_s : u"Nada ese día."_s;
    return {{u"subtitulo"_s, fin_movs::subtitulo(v)},
            {u"vacio"_s, vacio},
            {u"enlaceMas"_s, fin_movs::textoEnlace(v.mas, v.noMostrados)},
            {u"enlaceSoloDia"_s, fin_movs::textoEnlace(v.soloDia, v.noMostrados)}};
}
