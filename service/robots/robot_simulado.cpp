#include "robot_simulado.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLleno = 100 * RobotSimulado::kPasosPorPunto;
constexpr double kPorHora = 1.0 / 3600.0;
// The heap moves a little twice a minute, never by more than this.
constexpr int kPeriodoRam = 30;
constexpr int kPasoRam = 48 * 1024;

// Awake the needs run down; a night's sleep (8 h) gives back what a day (16 h) took.
struct Deriva
{
    double despierto;
    double dormido;
};
constexpr Deriva kDescanso{-0.05, 0.10};
constexpr Deriva kDiversion{-0.05, 0.10};
constexpr Deriva kSocial{-0.04, 0.08};
constexpr Deriva kCalma{-0.03, 0.06};

void derivar(double &valor, Deriva d, bool dormido)
{
    valor = std::clamp(valor + (dormido ? d.dormido : d.despierto) * kPorHora, 0.0, 1.0);
}

// Two decimals are all the PC shows, and fewer digits mean fewer pushes.
double redondear(double v) { return std::round(v * 100.0) / 100.0; }

QString clave(const char *k) { return QString::fromLatin1(k); }

} // namespace

RobotSimulado::RobotSimulado(Identidad identidad, QDateTime inicio)
    : m_identidad(std::move(identidad))
    , m_ahora(std::move(inicio))
{
    // Each robot starts a little differently, but always the same way for the same id.
    int suma = 0;
    for (QChar c : m_identidad.id)
        suma += c.unicode();
    m_bateria = (40 + suma % 60) * kPasosPorPunto;
    m_wifi = -45 - suma % 25;
    m_vivo = 3600 * (3 + suma % 45) + 60 * (suma % 60);
    m_ram = (kRamMinima + kRamMaxima) / 2 + (suma % 512) * 1024 - 256 * 1024;
    m_azar = 2166136261u ^ static_cast<quint32>(suma);
}

void RobotSimulado::vagarRam()
{
    // A small linear congruential step: portable, unlike the standard distributions.
    m_azar = m_azar * 1664525u + 1013904223u;
    const int paso = static_cast<int>((m_azar >> 8) % (2 * kPasoRam + 1)) - kPasoRam;
    m_ram += paso;
    // Bounce off the edges of the band rather than sticking to them.
    if (m_ram < kRamMinima)
        m_ram = 2 * kRamMinima - m_ram;
    if (m_ram > kRamMaxima)
        m_ram = 2 * kRamMaxima - m_ram;
}

void RobotSimulado::fijarBateria(int porcentaje, bool cargando)
{
    m_bateria = std::clamp(porcentaje, 0, 100) * kPasosPorPunto;
    m_cargando = cargando;
}

void RobotSimulado::avanzar(qint64 segundos)
{
    for (qint64 i = 0; i < segundos; ++i)
        paso();
}

void RobotSimulado::paso()
{
    if (m_cargando) {
        m_bateria = std::min(m_bateria + 2, kLleno);
        m_cargando = m_bateria < kLleno;
    } else {
        m_bateria = std::max(m_bateria - 1, 0);
        m_cargando = m_bateria <= kEmpiezaCarga * kPasosPorPunto;
    }
    const bool dormido = durmiendo();
    derivar(m_necesidades.descanso, kDescanso, dormido);
    derivar(m_necesidades.diversion, kDiversion, dormido);
    derivar(m_necesidades.social, kSocial, dormido);
    derivar(m_necesidades.calma, kCalma, dormido);
    m_ahora = m_ahora.addSecs(1);
    ++m_vivo;
    if (m_vivo % kPeriodoRam == 0)
        vagarRam();
}

bool RobotSimulado::durmiendo() const
{
    const int hora = m_ahora.time().hour();
    return hora >= 23 || hora < 7;
}

RobotSimulado::Animo RobotSimulado::animo() const
{
    const Necesidades &n = m_necesidades;
    if (durmiendo())
        return Dormilon;
    if (n.diversion < 0.25)
        return Triste;
    if (n.descanso < 0.2)
        return Dormilon;
    if (n.diversion >= 0.75)
        return Feliz;
    const double media = (n.descanso + n.diversion + n.social + n.calma) / 4.0;
    return media >= 0.5 ? Contento : Neutral;
}

QJsonObject RobotSimulado::estado(int proximo) const
{
    const Necesidades &n = m_necesidades;
    // Settings are the robot's factory ones: nothing on this service changes them.
    return QJsonObject{
        {clave("dev"), m_identidad.id},
        {clave("name"), m_identidad.nombre},
        {clave("owner"), m_identidad.dueno},
        {clave("cfg"), true},
        {clave("batt"), bateria()},
        {clave("chg"), m_cargando},
        // It charges from its USB dock.
        {clave("usb"), m_cargando},
        {clave("mood"), static_cast<int>(animo())},
        {clave("e"), redondear(n.descanso)},
        {clave("b"), redondear(n.diversion)},
        {clave("s"), redondear(n.social)},
        {clave("x"), redondear(n.calma)},
        {clave("v"), redondear((n.descanso + n.diversion + n.social + n.calma) / 4.0)},
        {clave("wifi"), true},
        {clave("wrssi"), m_wifi},
        {clave("place"), clave("Casa")},
        {clave("home"), true},
        {clave("fw"), clave("1.4.2")},
        {clave("ota"), QString()},
        {clave("ota_run"), false},
        {clave("ota_pct"), 0},
        {clave("vol"), 70},
        {clave("bright"), 80},
        {clave("br_bo"), false},
        {clave("sh_rgb"), 0x29ABE2},
        {clave("sh_op"), 87},
        {clave("eq_gr"), 0},
        {clave("eq_md"), 0},
        {clave("eq_ag"), 0},
        {clave("eq_gn"), 0},
        {clave("eq_pr"), 0},
        {clave("eq_bo"), false},
        {clave("vt"), 0},
        {clave("nino"), m_nino},
        {clave("color"), clave("negro")},
        {clave("ram"), m_ram},
        {clave("up"), m_vivo},
        {clave("pers"), 0},
        {clave("plant"), clave("pothos")},
        {clave("nudge"), 1},
        {clave("tono"), 0},
        {clave("wake_always"), false},
        {clave("vec"), false},
        {clave("pri"), false},
        {clave("subs"), true},
        {clave("gesto_shadow"), false},
        {clave("ancs"), true},
        {clave("next"), proximo},
        {clave("slp"), durmiendo()},
    };
}
