#pragma once

#include "agent/org_movimiento.h"

#include <QList>
#include <QString>
#include <QStringList>

// The organize panel's animation: the sorted files fly as chips into one box per kind
// subfolder. Many files fly in groups so that the whole flight stays about two seconds.
namespace plan_vuelo {

constexpr int kPorGrupo = 34; // moves per chip before chips start to carry groups
constexpr int kVuelo = 460; // ms of one chip's flight
constexpr int kRitmo = 1900; // ms shared out between the chips' starts
constexpr int kPasoMin = 40;
constexpr int kPasoMax = 90;

struct Grupo
{
    QString nombre; // the first file's name
    int tamano = 1; // files it carries
    int caja = 0; // index into `Plan::cajas`
    int inicio = 0; // ms after the start when it takes off
    // The file name, with "  +N" for the other files it carries.
    [[nodiscard]] QString etiqueta() const;
};

struct Plan
{
    QStringList cajas; // the kind subfolders, alphabetically
    QList<Grupo> grupos;
    int tamanoGrupo = 1;
    int paso = 0; // ms between two take-offs
    int duracion = 0; // ms of the whole animation
};

[[nodiscard]] Plan planear(const QList<OrgMovimiento> &movimientos);

// One chip at a moment of the animation.
struct Vuelo
{
    double avance = 0; // eased progress, 0 at take-off, 1 on landing
    double escala = 1; // full size down to three quarters
    double opacidad = 1; // fades out in the last quarter of the flight
    bool enVuelo = false; // drawn: taken off and not landed
};

[[nodiscard]] Vuelo vueloEn(const Grupo &g, int tiempo);
// Files landed in each box by `tiempo`.
[[nodiscard]] QList<int> contadores(const Plan &plan, int tiempo);

} // namespace plan_vuelo
