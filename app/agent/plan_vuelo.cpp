/*
 * Turns a list of moves into a timed flight of chips and answers what that flight looks like at a
 * given millisecond. planear fixes boxes, groups and take-off times once; vueloEn and contadores
 * then compute from the plan and the time alone, so moments can be asked for in any order. Both
 * use kVuelo as the landing time, which keeps the chips drawn and the files counted in step.
 */
#include "agent/plan_vuelo.h"

#include "workspace/ws_file.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace plan_vuelo {

namespace {

struct Tramo
{
    Grupo grupo;
    qsizetype primero = 0; // position of its first move
};

QStringList montonesEnOrden(const QList<OrgMovimiento> &movimientos)
{
    QStringList r;
    for (const OrgMovimiento &m : movimientos) {
        if (!r.contains(m.monton))
            r << m.monton;
    }
    return r;
}

// Runs of at most `g` consecutive moves of each subfolder, in the order of their first move.
QList<Tramo> agrupar(const QList<OrgMovimiento> &movimientos, int g)
{
    QList<Tramo> tramos;
    for (const QString &monton : montonesEnOrden(movimientos)) {
        // Index in `tramos` of the group being filled for this subfolder, -1 before its first
        // move.
        qsizetype abierto = -1;
        for (qsizetype i = 0; i < movimientos.size(); ++i) {
            if (movimientos.at(i).monton != monton)
                continue;
            // With g = 2 and moves A B A A, subfolder A opens groups at positions 0 and 3, and B
            // one at 1. The sort below then gives 0, 1, 3.
            if (abierto < 0 || tramos.at(abierto).grupo.tamano == g) {
                tramos.append({Grupo{ws::nombreDe(movimientos.at(i).origen), 0, 0, 0}, i});
                abierto = tramos.size() - 1;
            }
            ++tramos[abierto].grupo.tamano;
        }
    }
    std::stable_sort(tramos.begin(), tramos.end(),
                     [](const Tramo &a, const Tramo &b) { return a.primero < b.primero; });
    return tramos;
}

} // namespace

QString Grupo::etiqueta() const { return tamano > 1 ? nombre + u"  +"_s + QString::number(tamano - 1) : nombre; }

Plan planear(const QList<OrgMovimiento> &movimientos)
{
    Plan plan;
    if (movimientos.isEmpty())
        return plan;
    plan.cajas = montonesEnOrden(movimientos);
    QCollator orden{QLocale(QLocale::Spanish)};
    std::sort(plan.cajas.begin(), plan.cajas.end(), orden);
    const auto n = movimientos.size();
    // Division rounded up: 34 moves give groups of 1, 35 give 2 and 100 give 3.
    plan.tamanoGrupo = int(std::clamp<qsizetype>((n + kPorGrupo - 1) / kPorGrupo, 1, 999));
    for (Tramo &t : agrupar(movimientos, plan.tamanoGrupo)) {
        t.grupo.caja = int(plan.cajas.indexOf(movimientos.at(t.primero).monton));
        plan.grupos.append(t.grupo);
    }
    const auto k = std::max<qsizetype>(plan.grupos.size(), 1);
    // 10 groups would get 190 ms and are held to 90; 30 groups get 63; 50 would get 38 and are
    // raised to 40.
    plan.paso = int(std::lround(std::clamp(double(kRitmo) / double(k), double(kPasoMin), double(kPasoMax))));
    for (qsizetype i = 0; i < plan.grupos.size(); ++i)
        plan.grupos[i].inicio = int(i) * plan.paso;
    // The last chip takes off at (k - 1) steps, so one step remains after it lands: 30 groups last
    // 30 * 63 + 460 = 2350 ms.
    plan.duracion = int(k) * plan.paso + kVuelo;
    return plan;
}

Vuelo vueloEn(const Grupo &g, int tiempo)
{
    const double p = std::clamp(double(tiempo - g.inicio) / kVuelo, 0.0, 1.0);
    Vuelo v;
    // Cubic, so the chip starts slowly: halfway through its time it has covered only 0.125 of the
    // way.
    v.avance = p * p * p;
    v.escala = 1.0 - 0.25 * v.avance;
    v.opacidad = p <= 0.75 ? 1.0 : (1.0 - p) / 0.25;
    v.enVuelo = tiempo >= g.inicio && p < 1.0;
    return v;
}

QList<int> contadores(const Plan &plan, int tiempo)
{
    QList<int> r(plan.cajas.size(), 0);
    for (const Grupo &g : plan.grupos) {
        // The same instant at which vueloEn stops drawing the chip.
        if (tiempo - g.inicio >= kVuelo)
            r[g.caja] += g.tamano;
    }
    return r;
}

} // namespace plan_vuelo
