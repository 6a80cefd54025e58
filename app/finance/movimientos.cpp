/*
 * Chooses which movements of a period are listed and sums their net. vista filters by type and
 * category, fixes a reference day, then keeps either that day alone or the first filtro.limite
 * movements, and porDia groups the result. Input order is kept throughout, and the day groups
 * depend on it.
 */
#include "finance/movimientos.h"

#include "finance/dinero.h"

using namespace Qt::Literals::StringLiterals;

namespace fin_movs {

namespace {

// An expense of 500 adds 500 to negativos; one of -200 adds 200 to positivos, since taking away a
// negative raises the net.
void conSigno(const Movimiento &m, entero128::Suma &suma)
{
    // An income adds, an expense subtracts; INT64_MIN cannot be negated, so the sides
    // are kept apart instead.
    if (m.esIngreso())
        suma.sumar(m.monto);
    else if (m.monto > 0)
        suma.negativos = suma.negativos + Sin128(static_cast<quint64>(m.monto));
    else
        suma.positivos = suma.positivos + Sin128(entero128::magnitud(m.monto));
}

QDate diaDe(const Movimiento &m, const QTimeZone &zona) { return m.fecha(zona).date(); }

} // namespace

QList<Dia> porDia(const QList<Movimiento> &movs, const QTimeZone &zona)
{
    QList<Dia> dias;
    for (const Movimiento &m : movs) {
        const QDate d = diaDe(m, zona);
        // The comparison is with the last group alone, so days 5, 5, 4, 5 give three groups.
        if (dias.isEmpty() || dias.last().fecha != d)
            dias.append(Dia{d, {}, {}});
        conSigno(m, dias.last().neto);
        dias.last().movs.append(m);
    }
    return dias;
}

Vista vista(const QList<Movimiento> &movs, const Filtro &filtro, const QDate &hoy, const QTimeZone &zona)
{
    QList<Movimiento> quedan;
    Vista v;
    for (const Movimiento &m : movs) {
        if (filtro.tipo != u"todos"_s && m.tipo != filtro.tipo)
            continue;
        if (!filtro.categoria.isEmpty() && m.categoria != filtro.categoria)
            continue;
        quedan.append(m);
        // Summed before the cut below, so the net also covers movements that are not shown.
        conSigno(m, v.neto);
    }
    v.quedan = int(quedan.size());
    const bool sinCategoria = filtro.categoria.isEmpty();
    const bool puedeDia = sinCategoria && filtro.periodo != u"dia"_s;
    // A period in course keeps today even without movements today, so day mode can give an empty
    // list with a VerTodos link.
    v.diaReferencia = !filtro.enCurso && !quedan.isEmpty() ? diaDe(quedan.first(), zona) : hoy;
    v.referenciaEsHoy = v.diaReferencia == hoy;
    v.modoDia = puedeDia && !filtro.verTodo;

    QList<Movimiento> mostrados;
    int delDia = 0;
    for (const Movimiento &m : quedan) {
        if (diaDe(m, zona) == v.diaReferencia)
            ++delDia;
    }
    if (v.modoDia) {
        for (const Movimiento &m : quedan) {
            if (diaDe(m, zona) == v.diaReferencia)
                mostrados.append(m);
        }
    } else {
        // mid takes a negative length as everything up to the end, hence the clamp to 0.
        mostrados = quedan.mid(0, std::max(0, filtro.limite));
    }
    // With 75 left and a limit of 60, 15 are hidden; in day mode with 7 left and 3 on that day, 4
    // are.
    v.noMostrados = v.quedan - int(mostrados.size());
    v.dias = porDia(mostrados, zona);
    if (v.noMostrados > 0)
        v.mas = v.modoDia ? Enlace::VerTodos : Enlace::VerMas;
    // No way back to the single day is offered when that day already holds everything that is
    // left.
    if (filtro.verTodo && puedeDia && v.quedan > delDia)
        v.soloDia = v.referenciaEsHoy ? Enlace::VerSoloHoy : Enlace::VerSoloUltimo;
    return v;
}

QString subtitulo(const Vista &v)
{
    if (v.quedan == 0)
        return {};
    return QString::number(v.quedan) + (v.quedan == 1 ? u" movimiento"_s : u" movimientos"_s) + u" · neto "_s
        + dinero::balance(v.neto);
}

QString textoEnlace(Enlace enlace, int noMostrados)
{
    switch (enlace) {
    case Enlace::VerTodos: return u"Ver todos los movimientos ("_s + QString::number(noMostrados) + u" más)"_s;
    case Enlace::VerMas: return u"Ver más ("_s + QString::number(noMostrados) + u")"_s;
    case Enlace::VerSoloHoy: return u"Ver solo hoy"_s;
    case Enlace::VerSoloUltimo: return u"Ver solo el último día"_s;
    case Enlace::Ninguno: break;
    }
    return {};
}

} // namespace fin_movs
