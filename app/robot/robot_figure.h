#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the robot figure draws and where: its pictures by colour and mood, its proportions
// at a given size, and the two motions (the halo's breath and the happy hop) as functions
// of the phase of their cycle, so that the drawing in QML only places and animates.
namespace robot_figure {

// Asset names relative to the module's root, as the pictures are stored.
inline constexpr auto kCuerpoNegro = "assets/robot/cuerpo.webp";
// The body for a colour name. A name that is not a plain word (a path, an empty text) gets
// the black body: the name comes from the robot and must not pick any other resource.
[[nodiscard]] QString cuerpo(const QString &color);
// The face for a mood name ("happy", "love"…); unknown moods look neutral.
[[nodiscard]] QString cara(const QString &mood);

// Everything in the figure's own coordinates (top-left origin, y down); the figure is
// `size` wide and tall.
struct Geometria
{
    double anchoCuerpo = 0, altoCuerpo = 0;
    double cuerpoX = 0, cuerpoY = 0; // the body at rest
    double caraDiametro = 0, caraX = 0, caraY = 0; // the face circle, inside the body
    double haloDiametro = 0, haloCentroX = 0, haloCentroY = 0; // inside the body
    double anchoSombra = 0, altoSombra = 0, sombraX = 0, sombraY = 0;
    double sombraNucleo = 0, sombraDesenfoque = 0; // its blur fills it edge to edge
    double anchoPasto = 0, altoPasto = 0, pastoX = 0, pastoY = 0;
};
[[nodiscard]] Geometria geometria(double size);

// The halo at a phase (0–1) of its 4.2 s period: opacity 0.10–0.24 and blur radius 30–44
// rising and falling together.
struct Halo
{
    double opacidad = 0;
    double desenfoque = 0;
};
inline constexpr int kPeriodoHaloMs = 4200;
// The breath's steepest opacity change is 0.14 × π / 4.2 s ≈ 0.1 per second: eight
// steps a second keep each under 1.5 % (below what the eye tells apart on a glow this
// faint), where the display's rate would redraw the whole window sixty times.
inline constexpr int kPasoHaloMs = 125;
inline constexpr double kDesenfoqueMenor = 30;
inline constexpr double kDesenfoqueMayor = 44;
[[nodiscard]] Halo halo(double fase);

// Height above rest at a phase (0–1) of the happy cycle: up 10 px in the first 15 %
// easing out, down in the next 15 % easing in, still for the rest.
inline constexpr int kCicloSaltoMs = 2500;
inline constexpr int kAsentarMs = 300;
[[nodiscard]] double salto(double fase);

// A blur radius as the Gaussian's standard deviation (the usual r/√3 + 0.5).
[[nodiscard]] double sigma(double desenfoque);
// Brightness (0–1) at `r` from the centre of a disc of radius `radio` blurred with `sigma`.
[[nodiscard]] double brilloDisco(double r, double radio, double sigma);

} // namespace robot_figure

// The figure's inputs turned into pictures, measures and motion for RobotFigure.qml.
class RobotFigureModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QString mood READ mood WRITE setMood NOTIFY moodChanged)
    Q_PROPERTY(QString colorName READ colorName WRITE setColorName NOTIFY colorNameChanged)
    Q_PROPERTY(QUrl cuerpo READ cuerpo NOTIFY colorNameChanged)
    Q_PROPERTY(QUrl cuerpoNegro READ cuerpoNegro CONSTANT)
    Q_PROPERTY(QUrl cara READ cara NOTIFY moodChanged)
    Q_PROPERTY(bool feliz READ feliz NOTIFY moodChanged)
    Q_PROPERTY(QVariantMap medidas READ medidas NOTIFY sizeChanged)
    Q_PROPERTY(int periodoHalo READ periodoHalo CONSTANT)
    Q_PROPERTY(int cicloSalto READ cicloSalto CONSTANT)
    Q_PROPERTY(int asentar READ asentar CONSTANT)
    Q_PROPERTY(double desenfoqueMenor READ desenfoqueMenor CONSTANT)
    Q_PROPERTY(double desenfoqueMayor READ desenfoqueMayor CONSTANT)
    // Where the figure is: its window shown (not hidden nor minimised) with the figure
    // visible in it, and that window the active one.
    Q_PROPERTY(bool enPantalla READ enPantalla WRITE setEnPantalla NOTIFY enPantallaChanged)
    Q_PROPERTY(bool ventanaActiva READ ventanaActiva WRITE setVentanaActiva NOTIFY ventanaActivaChanged)
    // Whether the decorative loops (the halo's breath, the happy hop, the connecting
    // pulse) run: only on screen, in the active window, and while the desktop does not ask
    // for less motion. Otherwise the figure stands still and nothing redraws.
    Q_PROPERTY(bool animar READ animar NOTIFY animarChanged)
    // The halo's two glows now, stepped at the rate its slow breath needs.
    Q_PROPERTY(double opacidadSuave READ opacidadSuave NOTIFY haloChanged)
    Q_PROPERTY(double opacidadAmplia READ opacidadAmplia NOTIFY haloChanged)

public:
    explicit RobotFigureModel(QObject *parent = nullptr);

    [[nodiscard]] double size() const { return _size; }
    void setSize(double size);
    [[nodiscard]] QString mood() const { return _mood; }
    void setMood(const QString &mood);
    [[nodiscard]] QString colorName() const { return _color; }
    void setColorName(const QString &color);

    [[nodiscard]] QUrl cuerpo() const;
    [[nodiscard]] static QUrl cuerpoNegro();
    [[nodiscard]] QUrl cara() const;
    // Only `happy` hops; `content` shares its face but stays still.
    [[nodiscard]] bool feliz() const { return _mood == QLatin1String("happy"); }
    [[nodiscard]] QVariantMap medidas() const;
    [[nodiscard]] static int periodoHalo() { return robot_figure::kPeriodoHaloMs; }
    [[nodiscard]] static int cicloSalto() { return robot_figure::kCicloSaltoMs; }
    [[nodiscard]] static int asentar() { return robot_figure::kAsentarMs; }
    [[nodiscard]] static double desenfoqueMenor() { return robot_figure::kDesenfoqueMenor; }
    [[nodiscard]] static double desenfoqueMayor() { return robot_figure::kDesenfoqueMayor; }

    // The halo is drawn as two glows blurred at the ends of its range and cross-faded, so
    // nothing is re-rendered while it breathes: {opacidadSuave, opacidadAmplia}.
    [[nodiscard]] Q_INVOKABLE static QVariantMap halo(double fase);
    [[nodiscard]] Q_INVOKABLE static double salto(double fase) { return robot_figure::salto(fase); }

    [[nodiscard]] bool enPantalla() const { return _enPantalla; }
    void setEnPantalla(bool en);
    [[nodiscard]] bool ventanaActiva() const { return _activa; }
    void setVentanaActiva(bool activa);
    [[nodiscard]] bool animar() const { return _animar; }
    [[nodiscard]] double opacidadSuave() const { return _halo.value(QStringLiteral("opacidadSuave")).toDouble(); }
    [[nodiscard]] double opacidadAmplia() const { return _halo.value(QStringLiteral("opacidadAmplia")).toDouble(); }
    // Whether the halo's clock is ticking (stopped whenever `animar` is false).
    [[nodiscard]] bool haloEnMarcha() const { return _pasoHalo.isActive(); }

Q_SIGNALS:
    void sizeChanged();
    void moodChanged();
    void colorNameChanged();
    void enPantallaChanged();
    void ventanaActivaChanged();
    void animarChanged();
    void haloChanged();

private:
    void revisarAnimar();
    void pasoHalo();

    bool _enPantalla = false;
    bool _activa = false;
    bool _animar = false;
    QTimer _pasoHalo;
    QElapsedTimer _desde;
    // The phase when the clock last started: a breath stopped midway goes on from there.
    double _faseInicial = 0;
    double _fase = 0;
    QVariantMap _halo = halo(0);

    double _size = 140;
    QString _mood = QStringLiteral("neutral");
    QString _color = QStringLiteral("negro");
};

// A round glow: a disc of `diametro` blurred by `desenfoque`, filling the item (which may
// squash it into an ellipse). Its implicit size holds the whole glow.
class HaloFigura : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double diametro READ diametro WRITE setDiametro NOTIFY diametroChanged)
    Q_PROPERTY(double desenfoque READ desenfoque WRITE setDesenfoque NOTIFY desenfoqueChanged)

public:
    explicit HaloFigura(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return _color; }
    void setColor(const QColor &c);
    [[nodiscard]] double diametro() const { return _diametro; }
    void setDiametro(double d);
    [[nodiscard]] double desenfoque() const { return _desenfoque; }
    void setDesenfoque(double d);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void diametroChanged();
    void desenfoqueChanged();

private:
    void medir();

    QColor _color = Qt::white;
    double _diametro = 0;
    double _desenfoque = 0;
};
