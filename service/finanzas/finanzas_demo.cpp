/*
 * Gives a robot with no settings and no movements an invented history, from the month two back up
 * to today, with settings to match. `delDia` lists the entries of one date, some tied to the
 * calendar and some to chance, and `sembrarDemo` gives them a time and a source and stores them in
 * one batch. A single `Dado` serves the whole walk, so adding, removing or reordering a draw
 * changes the values that follow.
 */
#include "finanzas.h"

namespace {

QString t(const char *s) { return QString::fromUtf8(s); }

// A fixed little generator, so every demo database holds the same story.
class Dado
{
public:
    // Both ends are included, and max must not be below min. The state wraps modulo 2^64; the low
    // 33 bits are dropped because in this kind of generator they repeat in short cycles.
    int entre(int min, int max)
    {
        m_estado = m_estado * 6364136223846793005ULL + 1442695040888963407ULL;
        return min + int((m_estado >> 33) % quint64(max - min + 1));
    }
    bool probabilidad(int porCiento) { return entre(1, 100) <= porCiento; }

private:
    quint64 m_estado = 20261215;
};

// The texts point at string literals, so a Plan owns nothing and is cheap to copy.
struct Plan
{
    const char *tipo;
    const char *categoria;
    const char *descripcion;
    qint64 monto;
    int hora;
};

// What one day of Ana's life costs and brings in.
QList<Plan> delDia(const QDate &d, Dado &dado)
{
    QList<Plan> r;
    const int dia = d.day();
    const bool finDeSemana = d.dayOfWeek() >= 6;
    if (dia == 1 || dia == 15)
        r.append({"ingreso", "sueldo", "Quincena", 2100000, 8});
    if (dia == 1)
        r.append({"gasto", "hogar", "Arriendo", 1200000, 10});
    if (dia == 5)
        r.append({"gasto", "servicios", "Luz y agua", 182000 + dado.entre(0, 30) * 1000, 19});
    if (dia == 8)
        r.append({"gasto", "servicios", "Internet", 95000, 20});
    if (dia == 12)
        r.append({"gasto", "suscripciones", "Netflix", 38900, 21});
    if (dia == 20)
        r.append({"gasto", "suscripciones", "Spotify", 16900, 21});
    if (dia == 18)
        r.append({"ingreso", "freelance", "Diseño de logo", 450000 + dado.entre(0, 15) * 10000, 17});
    if (dia == 10)
        r.append({"gasto", "salud", "Farmacia", 38000 + dado.entre(0, 20) * 1000, 18});
    if (dia == 22)
        r.append({"gasto", "ropa", "Zapatos", 120000 + dado.entre(0, 8) * 10000, 16});
    if (dia == 26)
        r.append({"gasto", "regalos", "Regalo de cumpleaños", 60000 + dado.entre(0, 4) * 10000, 15});
    if (dia == 14 || dia == 28)
        r.append({"gasto", "finca", "Abono para la finca", 70000 + dado.entre(0, 6) * 10000, 11});
    if (dia == 24)
        r.append({"ingreso", "ventas", "Venta de la bicicleta vieja", 250000, 13});
    if (d.dayOfWeek() == 6)
        r.append({"gasto", "mercado", "Mercado de la semana", 150000 + dado.entre(0, 13) * 10000, 11});
    // At weekends the test stops before drawing, so the sequence depends on the weekdays walked as
    // well as on the seed.
    if (!finDeSemana && dado.probabilidad(85))
        r.append({"gasto", "comida", "Almuerzo", 15000 + dado.entre(0, 13) * 1000, 13});
    // Braces evaluate left to right: the name is drawn before the amount, which ranges from 3,200
    // to 23,200.
    if (dado.probabilidad(75))
        r.append({"gasto", "transporte", dado.probabilidad(70) ? "Bus" : "Taxi", 3200 + dado.entre(0, 20) * 1000, 8});
    if (finDeSemana && dado.probabilidad(70))
        r.append({"gasto", "ocio", dado.probabilidad(50) ? "Cine" : "Salida con amigos",
                  30000 + dado.entre(0, 9) * 10000, 20});
    if (dado.probabilidad(30))
        r.append({"gasto", "comida", "Tinto", 3500, 9});
    return r;
}

} // namespace

bool Finanzas::sembrarDemo(const QString &robot)
{
    // Either settings or a movement is enough to leave the robot untouched, and having nothing to
    // do counts as success.
    if (!m_almacen.config(robot).isEmpty() || !m_almacen.vacio(robot))
        return true;
    const QDateTime ya = ahora();
    const QDate hoy = ya.date();
    const qint64 tope = ya.toSecsSinceEpoch() - 60;
    Dado dado;
    QList<MovFin> movs;
    for (QDate d = fin_periodo::periodo(t("mes"), -2, hoy).desde; d <= hoy; d = d.addDays(1)) {
        QList<Plan> planes = delDia(d, dado);
        // Today and yesterday always have something to show.
        if (d.daysTo(hoy) <= 1 && planes.isEmpty())
            planes.append({"gasto", "comida", "Tinto", 3500, 9});
        const qint64 inicioDia = fin_periodo::inicio(d, m_opciones.zona);
        for (const Plan &p : planes) {
            MovFin m;
            m.tipo = t(p.tipo);
            m.categoria = t(p.categoria);
            m.descripcion = t(p.descripcion);
            m.monto = p.monto;
            m.ts = QDateTime(d, QTime(p.hora, dado.entre(0, 59)), m_opciones.zona).toSecsSinceEpoch();
            // Keeps today's entries out of the future: at 10:00, a lunch planned for 13:20 is
            // moved to 09:59. In the first minute after midnight that limit falls on yesterday, so
            // the start of the day wins.
            if (d == hoy)
                m.ts = std::max(inicioDia, std::min(m.ts, tope));
            m.fuente = dado.probabilidad(70) ? t("voz") : t("app");
            movs.append(m);
        }
    }
    // "finca" is not a built-in category, so it is declared here to match the entries `delDia`
    // makes on the 14th and 28th.
    const QJsonObject config{{t("configurado"), true},
                             {t("sueldo"), 2100000},
                             {t("presupuesto"), 3000000},
                             {t("tope_dia"), 80000},
                             {t("topes_cat"), QJsonObject{{t("comida"), 500000}, {t("ocio"), 300000}}},
                             {t("cats_gasto"), QJsonArray{t("finca")}},
                             {t("cats_ingreso"), QJsonArray{}}};
    // Settings are written only once the movements are stored, so a failed batch does not leave a
    // configured robot without history.
    return m_almacen.agregarVarios(robot, movs) && m_almacen.guardarConfig(robot, config);
}
