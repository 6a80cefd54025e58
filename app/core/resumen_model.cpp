#include "core/resumen_model.h"

#include "core/estado_robot.h"

using namespace Qt::Literals::StringLiterals;

ResumenModel::ResumenModel(QObject *parent) : ModeloDelRobot(parent)
{
    _refresco.setInterval(30000);
    connect(&_refresco, &QTimer::timeout, this, &ResumenModel::revisar);
    _refresco.start();
}

QString ResumenModel::saludo() const { return estado_robot::saludo(status().owner); }

QString ResumenModel::nombre() const
{
    const QString n = status().name;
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

int ResumenModel::nivelFrescura() const { return int(estado_robot::frescura(status(), ahora())); }

QString ResumenModel::ultimoReporte() const { return estado_robot::_ultimoReporte(status(), ahora()); }

QVariantList ResumenModel::necesidades() const
{
    const MoxelNeeds n = status().needs;
    const auto fila = [](const QString &etiqueta, const QString &icono, double f, const QString &color) {
        return QVariantMap{{u"etiqueta"_s, etiqueta},
                           {u"icono"_s, icono},
                           {u"porcentaje"_s, estado_robot::porcentaje(f)},
                           {u"fraccion"_s, std::clamp(f, 0.0, 1.0)},
                           {u"color"_s, color}};
    };
    return {fila(u"Descanso"_s, u"bedtime"_s, n.descanso, u"#3DB87A"_s),
            fila(u"Diversión"_s, u"celebration"_s, n.diversion, u"#F5A623"_s),
            fila(u"Social"_s, u"groups"_s, n.social, u"#9B7FE8"_s), fila(u"Calma"_s, u"spa"_s, n.calma, u"#4FC3F7"_s)};
}

QVariantList ResumenModel::fichas() const
{
    QVariantList r;
    for (const auto &[etiqueta, valor] : estado_robot::fichas(status()))
        r.append(QVariantMap{{u"etiqueta"_s, etiqueta}, {u"valor"_s, valor}});
    return r;
}
