/*
 * Answers the dashboard's header texts on demand from the current status and clock, while the two
 * lists are filled ahead by `actualizarListas`. A timer calls `revisar` periodically because ages
 * grow without any new status. That timer also holds the on-screen state: running means shown, so
 * it must not be started or stopped elsewhere without the matching signal.
 */
#include "core/resumen_model.h"

#include "core/estado_robot.h"

#include <QColor>

using namespace Qt::Literals::StringLiterals;

ResumenModel::ResumenModel(QObject *parent) : ModeloDelRobot(parent)
{
    _refresco.setInterval(30000);
    connect(&_refresco, &QTimer::timeout, this, &ResumenModel::revisar);
    // Started at once, so the model counts as on screen until it is told otherwise.
    _refresco.start();
    // A base constructor cannot reach this class's override, so the first filling has to happen
    // here.
    actualizarListas();
}

void ResumenModel::setEnPantalla(bool en)
{
    // Repeating the same value would otherwise restart the interval and put off the next refresh.
    if (en == enPantalla())
        return;
    if (en) {
        // The ages went on while nobody looked.
        revisar();
        _refresco.start();
    } else {
        _refresco.stop();
    }
    Q_EMIT enPantallaChanged();
}

QString ResumenModel::saludo() const { return estado_robot::saludo(status().owner); }

QString ResumenModel::nombre() const
{
    const QString n = status().name;
    // A robot without a name is shown under a fixed one, so the header is never blank.
    return n.isEmpty() ? u"Moxel"_s : n;
}

QString ResumenModel::bateria() const { return QString::number(status().battery) + u'%'; }
bool ResumenModel::cargando() const { return status().charging; }
QString ResumenModel::animo() const { return estado_robot::etiquetaAnimo(status().mood); }

QString ResumenModel::cara() const { return estado_robot::cara(status()); }

QString ResumenModel::color() const { return status().color; }

QString ResumenModel::frescura() const
{
    return estado_robot::textoFrescura(estado_robot::frescura(status(), ahora()));
}

Tinte::Valor ResumenModel::tinteFrescura() const
{
    switch (estado_robot::frescura(status(), ahora())) {
    case estado_robot::Frescura::Sincronizado: return Tinte::Oro;
    case estado_robot::Frescura::SinReportar: return Tinte::Naranja;
    // Shares the grey return below, which also covers a value outside the enum.
    case estado_robot::Frescura::SinConexion: break;
    }
    return Tinte::Gris;
}

Tinte::Valor ResumenModel::tinteReporte() const
{
    return estado_robot::frescura(status(), ahora()) == estado_robot::Frescura::SinReportar ? Tinte::Naranja
                                                                                            : Tinte::Gris;
}

QString ResumenModel::ultimoReporte() const { return estado_robot::_ultimoReporte(status(), ahora()); }

void ResumenModel::actualizarListas()
{
    const MoxelNeeds n = status().needs;
    const auto fila = [](const QString &etiqueta, const QString &icono, double f, const QColor &color) {
        // The order must match the role names given to `_necesidades` in the header. A need of
        // 0.426 gives 43 for the text and 0.426 for the fraction; both are clamped, so 1.3 gives
        // 100 and 1.0.
        return QVariantList{etiqueta, icono, estado_robot::porcentaje(f), std::clamp(f, 0.0, 1.0), color};
    };
    _necesidades.poner({fila(u"Descanso"_s, u"bedtime"_s, n.descanso, QColor(0x3D, 0xB8, 0x7A)),
                        fila(u"Diversión"_s, u"celebration"_s, n.diversion, QColor(0xF5, 0xA6, 0x23)),
                        fila(u"Social"_s, u"groups"_s, n.social, QColor(0x9B, 0x7F, 0xE8)),
                        fila(u"Calma"_s, u"spa"_s, n.calma, QColor(0x4F, 0xC3, 0xF7))});
    QList<QVariantList> fichas;
    // Tiles keep the order in which `estado_robot::fichas` lists them.
    for (const auto &[etiqueta, valor] : estado_robot::fichas(status()))
        fichas.append({etiqueta, valor});
    _fichas.poner(fichas);
}
