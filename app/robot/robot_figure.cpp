/*
 * Works out how the robot figure looks and moves: which pictures to show, where each part goes for
 * a given size, and how its glow pulses. The free functions hold the arithmetic without state.
 * `RobotFigureModel` wraps them for the screen and runs the pulse from a timer only while the
 * figure may animate. `HaloFigura` paints the glow as a radial gradient whose stops come from
 * `brilloDisco`, the brightness of a disc after a Gaussian blur. Blur lengths are turned into
 * standard deviations by `sigma`, which sizing and painting must share.
 */
#include "robot/robot_figure.h"

#include "platform/preferencia_movimiento.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace robot_figure {

namespace {

// Where the pictures were drawn: the face circle's place on the 840 × 812 body.
constexpr double kAltoPorAncho = 812.0 / 840.0;
// The diameter and the centre's X are fractions of the body's width; the centre's Y is a fraction
// of its height.
constexpr double kCaraDiametro = 0.5232558139534884;
constexpr double kCaraCentroX = 0.49750830564784054;
constexpr double kCaraCentroY = 0.5171821305841925;
// The grass strip's picture is 640 × 96.
constexpr double kPastoAltoPorAncho = 96.0 / 640.0;

// The name becomes part of a file path, so dots and slashes are refused: "../x" is not a word and
// `cuerpo` falls back to the black body.
bool esPalabra(const QString &texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'_';
    });
}

// The inverse of `sigma` for deviations above 0.5; smaller ones would give a negative blur and
// become 0.
double desenfoqueDeSigma(double s) { return std::max(0.0, (s - 0.5) * std::numbers::sqrt3); }

} // namespace

QString cuerpo(const QString &color)
{
    if (color == u"negro"_s || !esPalabra(color))
        return QString::fromLatin1(kCuerpoNegro);
    return u"assets/robot/cuerpo-"_s + color + u".webp"_s;
}

QString cara(const QString &mood)
{
    if (mood == u"happy"_s || mood == u"content"_s)
        return u"assets/robot/caras/feliz.png"_s;
    if (mood == u"love"_s)
        return u"assets/robot/caras/carino.png"_s;
    if (mood == u"sleepy"_s)
        return u"assets/robot/caras/dormido.png"_s;
    // The comparison is case-sensitive, and an empty or unlisted mood also gets the neutral face.
    return u"assets/robot/caras/neutral.png"_s;
}

Geometria geometria(double size)
{
    // The figure is a square of side `size`. Body, shadow and grass are placed from the square's
    // corner, but face and glow from the body's own corner. For size 100 the body is 86 wide and
    // about 83.1 high at (7, 1.9), and the face is 45 across at about (20.3, 20.5) inside it.
    Geometria g;
    g.anchoCuerpo = 0.86 * size;
    g.altoCuerpo = g.anchoCuerpo * kAltoPorAncho;
    g.cuerpoX = (size - g.anchoCuerpo) / 2;
    g.cuerpoY = size - 0.15 * size - g.altoCuerpo;
    g.caraDiametro = kCaraDiametro * g.anchoCuerpo;
    g.caraX = kCaraCentroX * g.anchoCuerpo - g.caraDiametro / 2;
    g.caraY = kCaraCentroY * g.altoCuerpo - g.caraDiametro / 2;
    // The glow sits behind the shell, which fills about four fifths of the picture.
    g.haloDiametro = 0.8 * g.anchoCuerpo;
    g.haloCentroX = kCaraCentroX * g.anchoCuerpo;
    g.haloCentroY = 0.5 * g.altoCuerpo;
    g.anchoSombra = 0.6 * size;
    g.altoSombra = 0.08 * size;
    g.sombraX = (size - g.anchoSombra) / 2;
    g.sombraY = size - 0.05 * size - g.altoSombra;
    g.sombraNucleo = 0.5 * g.anchoSombra;
    // The width outside the core is split over two sides, each three deviations wide, hence the 6.
    // For size 100: shadow 60, core 30, 15 per side, deviation 5, blur about 7.8.
    g.sombraDesenfoque = desenfoqueDeSigma((g.anchoSombra - g.sombraNucleo) / 6);
    g.anchoPasto = 0.8 * size;
    g.altoPasto = g.anchoPasto * kPastoAltoPorAncho;
    g.pastoX = (size - g.anchoPasto) / 2;
    g.pastoY = size - g.altoPasto;
    return g;
}

Halo halo(double fase)
{
    // Turns the sine into 0..1, so opacity and blur swell together. Phase 0 gives opacity 0.17,
    // phase 0.25 the peak of 0.24 and phase 0.75 the low of 0.10.
    const double s = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * fase);
    return {0.10 + 0.14 * s, kDesenfoqueMenor + (kDesenfoqueMayor - kDesenfoqueMenor) * s};
}

double salto(double fase)
{
    constexpr double kAltura = 10;
    constexpr double kSubida = 0.15;
    // Subtracting the floor keeps the phase in 0..1 for negative values too. The jump slows on the
    // way up, peaks at 10 when f is 0.15, speeds up on the way down and rests from 0.3 on. Halfway
    // up, at f = 0.075, the height is 7.5.
    const double f = fase - std::floor(fase);
    if (f < kSubida) {
        const double t = f / kSubida;
        return kAltura * (1 - (1 - t) * (1 - t));
    }
    if (f < 2 * kSubida) {
        const double t = (f - kSubida) / kSubida;
        return kAltura * (1 - t * t);
    }
    return 0;
}

// No blur gives exactly 0 rather than 0.5, which is what selects the sharp edge in `brilloDisco`.
double sigma(double desenfoque) { return desenfoque > 0 ? desenfoque / std::numbers::sqrt3 + 0.5 : 0; }

namespace {

// exp(-x)·I0(x) for x ≥ 0 by the Abramowitz–Stegun polynomials (relative error under
// 2e-7): std::cyl_bessel_i is a series that costs microseconds per call, and a halo
// needs thousands of calls when it is first drawn.
double i0Escalada(double x)
{
    if (x <= 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        const double i0 =
            1 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
        return i0 * std::exp(-x);
    }
    // For large x the exponential is already part of the polynomial and only 1/√x remains, so
    // exp(x) is never formed and cannot overflow.
    const double t = 3.75 / x;
    const double p = 0.39894228
        + t
            * (0.01328592
               + t
                   * (0.00225319
                      + t
                          * (-0.00157565
                             + t
                                 * (0.00916281
                                    + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
    return p / std::sqrt(x);
}

} // namespace

// Brightness, from 0 to 1, at distance `r` from the centre of a disc of radius `radio` blurred by
// `sigma`. Without blur it is a plain inside-or-outside test, which also avoids dividing by zero
// below.
double brilloDisco(double r, double radio, double sigma)
{
    if (sigma <= 0)
        return r <= radio ? 1 : 0;
    // The disc's points at distance ρ from its centre form a ring; each ring adds a
    // Gaussian ring, whose value at r is the Rice density. exp(-x)·I0(x) keeps the
    // Bessel term finite for large arguments.
    const double s2 = sigma * sigma;
    const auto anillo = [&](double rho) {
        // The Rice density has exp(-(r² + ρ²) / 2s²)·I0(x). Completing the square moves exp(-x) to
        // the Bessel term, leaving the (r - ρ)² seen here.
        const double x = r * rho / s2;
        return rho / s2 * std::exp(-(r - rho) * (r - rho) / (2 * s2)) * i0Escalada(x);
    };
    constexpr int kTramos = 96; // even, for Simpson's rule
    const double h = radio / kTramos;
    // Simpson's weights: 1 at both ends, 4 at odd points, 2 at even ones, all times h/3. The clamp
    // takes off small numeric overshoots, since the result is used as an alpha.
    double suma = anillo(0) + anillo(radio);
    for (int i = 1; i < kTramos; ++i)
        suma += (i % 2 ? 4 : 2) * anillo(i * h);
    return std::clamp(suma * h / 3, 0.0, 1.0);
}

} // namespace robot_figure

RobotFigureModel::RobotFigureModel(QObject *parent) : QObject(parent)
{
    _pasoHalo.setInterval(robot_figure::kPasoHaloMs);
    connect(&_pasoHalo, &QTimer::timeout, this, &RobotFigureModel::pasoHalo);
    connect(&PreferenciaMovimiento::instancia(), &PreferenciaMovimiento::reducidoChanged, this,
            &RobotFigureModel::revisarAnimar);
}

void RobotFigureModel::setEnPantalla(bool en)
{
    if (en == _enPantalla)
        return;
    _enPantalla = en;
    Q_EMIT enPantallaChanged();
    revisarAnimar();
}

void RobotFigureModel::setVentanaActiva(bool activa)
{
    if (activa == _activa)
        return;
    _activa = activa;
    Q_EMIT ventanaActivaChanged();
    revisarAnimar();
}

void RobotFigureModel::revisarAnimar()
{
    // All three conditions must hold. The early return matters: restarting the clock while already
    // animating would take the phase back to `_faseInicial`'s starting point.
    const bool animar = _enPantalla && _activa && !PreferenciaMovimiento::instancia().reducido();
    if (animar == _animar)
        return;
    _animar = animar;
    if (animar) {
        // The pulse resumes from the phase where it stopped, so the glow does not jump when the
        // window becomes active again.
        _faseInicial = _fase;
        _desde.start();
        _pasoHalo.start();
    } else {
        _pasoHalo.stop();
    }
    Q_EMIT animarChanged();
}

void RobotFigureModel::pasoHalo()
{
    // The phase comes from elapsed time, not from counting ticks, so late timer events do not slow
    // the pulse. Starting at 0.9, a quarter period later gives 1.15, which wraps to 0.15.
    const double vueltas = double(_desde.elapsed()) / robot_figure::kPeriodoHaloMs;
    _fase = std::fmod(_faseInicial + vueltas, 1.0);
    _halo = halo(_fase);
    Q_EMIT haloChanged();
}

void RobotFigureModel::setSize(double size)
{
    if (qFuzzyCompare(size, _size))
        return;
    _size = size;
    Q_EMIT sizeChanged();
}

void RobotFigureModel::setMood(const QString &mood)
{
    if (mood == _mood)
        return;
    _mood = mood;
    Q_EMIT moodChanged();
}

void RobotFigureModel::setColorName(const QString &color)
{
    if (color == _color)
        return;
    _color = color;
    Q_EMIT colorNameChanged();
}

namespace {
QUrl recurso(const QString &nombre) { return QUrl(u"qrc:/qt/qml/Moxel/"_s + nombre); }
} // namespace

QUrl RobotFigureModel::cuerpo() const { return recurso(robot_figure::cuerpo(_color)); }
QUrl RobotFigureModel::cuerpoNegro() { return recurso(QString::fromLatin1(robot_figure::kCuerpoNegro)); }
QUrl RobotFigureModel::cara() const { return recurso(robot_figure::cara(_mood)); }

QVariantMap RobotFigureModel::medidas() const
{
    const auto g = robot_figure::geometria(_size);
    // The keys are plain strings looked up at run time, so renaming one here also means changing
    // whoever reads it.
    return {
        {u"anchoCuerpo"_s, g.anchoCuerpo},
        {u"altoCuerpo"_s, g.altoCuerpo},
        {u"cuerpoX"_s, g.cuerpoX},
        {u"cuerpoY"_s, g.cuerpoY},
        {u"caraDiametro"_s, g.caraDiametro},
        {u"caraX"_s, g.caraX},
        {u"caraY"_s, g.caraY},
        {u"haloDiametro"_s, g.haloDiametro},
        {u"haloCentroX"_s, g.haloCentroX},
        {u"haloCentroY"_s, g.haloCentroY},
        {u"anchoSombra"_s, g.anchoSombra},
        {u"altoSombra"_s, g.altoSombra},
        {u"sombraX"_s, g.sombraX},
        {u"sombraY"_s, g.sombraY},
        {u"sombraNucleo"_s, g.sombraNucleo},
        {u"sombraDesenfoque"_s, g.sombraDesenfoque},
        {u"anchoPasto"_s, g.anchoPasto},
        {u"altoPasto"_s, g.altoPasto},
        {u"pastoX"_s, g.pastoX},
        {u"pastoY"_s, g.pastoY},
    };
}

QVariantMap RobotFigureModel::halo(double fase)
{
    using namespace robot_figure;
    const Halo h = robot_figure::halo(fase);
    // Expresses a blur between the two limits as a mix of two glows, one at each limit. The
    // opacities add up to `h.opacidad`: at phase 0 each gets 0.085, and at phase 0.25 the wide one
    // has all 0.24.
    const double amplio = (h.desenfoque - kDesenfoqueMenor) / (kDesenfoqueMayor - kDesenfoqueMenor);
    return {{u"opacidadSuave"_s, h.opacidad * (1 - amplio)}, {u"opacidadAmplia"_s, h.opacidad * amplio}};
}

HaloFigura::HaloFigura(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void HaloFigura::setColor(const QColor &c)
{
    if (c == _color)
        return;
    _color = c;
    update();
    Q_EMIT colorChanged();
}

void HaloFigura::setDiametro(double d)
{
    if (qFuzzyCompare(d, _diametro))
        return;
    _diametro = d;
    // Measured before the signal, so listeners already find the new implicit size.
    medir();
    Q_EMIT diametroChanged();
}

void HaloFigura::setDesenfoque(double d)
{
    if (qFuzzyCompare(d, _desenfoque))
        return;
    _desenfoque = d;
    medir();
    Q_EMIT desenfoqueChanged();
}

void HaloFigura::medir()
{
    // The glow reaches three deviations past the disc on each side. This must equal twice
    // `alcance` in `paint`, or the glow is scaled at its implicit size. Diameter 40 with deviation
    // 5 gives a side of 70.
    const double lado = _diametro + 6 * robot_figure::sigma(_desenfoque);
    setImplicitSize(lado, lado);
    update();
}

void HaloFigura::paint(QPainter *painter)
{
    const double s = robot_figure::sigma(_desenfoque);
    const double radio = _diametro / 2;
    const double alcance = radio + 3 * s;
    // Nothing to draw, and a zero `alcance` would divide by zero in the scale.
    if (alcance <= 0 || width() <= 0 || height() <= 0)
        return;
    // Drawn as a circle of the glow's own size, then fitted to the item.
    painter->translate(width() / 2, height() / 2);
    painter->scale(width() / (2 * alcance), height() / (2 * alcance));
    QRadialGradient degradado(QPointF(0, 0), alcance);
    constexpr int kParadas = 32;
    // 33 stops from centre to rim, each at distance `t * alcance`. Each stop integrates over 97
    // rings, about 3200 Bessel terms per paint, so repainting on every pulse step would be costly.
    for (int i = 0; i <= kParadas; ++i) {
        const double t = double(i) / kParadas;
        QColor c = _color;
        // Multiplied by the colour's own alpha, so a translucent colour stays translucent at the
        // centre.
        c.setAlphaF(float(_color.alphaF() * robot_figure::brilloDisco(t * alcance, radio, s)));
        degradado.setColorAt(t, c);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(degradado);
    painter->drawEllipse(QPointF(0, 0), alcance, alcance);
}
