/*
 * Works out the header's values from the controller's current status each time they are read, so
 * emitting cambiado is enough to refresh them. Both the controller and a 30 s timer raise it. With
 * no controller, the getters use a default DeviceStatus.
 */
#include "resumen_model.h"

#include "screens/estado_robot.h"

using namespace Qt::Literals::StringLiterals;

ResumenModel::ResumenModel(QObject *parent) : QObject(parent)
{
    _refresco.setInterval(30000);
    connect(&_refresco, &QTimer::timeout, this, &ResumenModel::cambiado);
    _refresco.start();
}

void ResumenModel::setController(MoxelController *c)
{
    if (_controller == c)
        return;
    // Otherwise the replaced controller would go on triggering refreshes here.
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c)
        connect(c, &MoxelController::cambiado, this, &ResumenModel::cambiado);
    Q_EMIT cambiado();
}

DeviceStatus ResumenModel::status() const { return _controller ? _controller->status() : DeviceStatus{}; }

QString ResumenModel::saludo() const { return estado_robot::saludo(status().owner); }

QString ResumenModel::nombre() const
{
    const QString n = status().name;
    return n.isEmpty() ? u"Moxel"_s : n;
}

QString ResumenModel::bateria() const { return QString::number(status().battery) + u'%'; }
bool ResumenModel::cargando() const { return status().charging; }
QString ResumenModel::animo() const { return estado_robot::etiquetaAnimo(status().mood); }

QString ResumenModel::cara() const
{
    // Taken once, so the sleep flag and the mood come from the same status.
    const DeviceStatus s = status();
    if (s.durmiendo)
        return u"sleepy"_s;
    // Several moods share a face: Content gives "happy" and Cry gives "sad".
    switch (s.mood) {
    case moxel::Mood::Happy:
    case moxel::Mood::Content: return u"happy"_s;
    case moxel::Mood::Love: return u"love"_s;
    case moxel::Mood::Sad:
    case moxel::Mood::Cry: return u"sad"_s;
    default: return u"neutral"_s;
    }
}

QString ResumenModel::color() const { return status().color; }

QString ResumenModel::frescura() const
{
    return estado_robot::textoFrescura(estado_robot::frescura(status(), _reloj->ahora()));
}

// Exposes the enumerator's number, so reordering that enum would change the levels QML receives.
int ResumenModel::nivelFrescura() const { return int(estado_robot::frescura(status(), _reloj->ahora())); }

QString ResumenModel::ultimoReporte() const { return estado_robot::_ultimoReporte(status(), _reloj->ahora()); }
