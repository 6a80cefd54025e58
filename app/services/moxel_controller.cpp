/*
 * Keeps the id of the robot this PC works for, both in memory and in the settings. A new id goes
 * through a coroutine that asks the link service for its canonical form, then stores it and
 * announces the change. An id read at construction takes that same path when its form is not
 * exact.
 */
#include "moxel_controller.h"

#include "services/vinculo.h"
#include "utils/tarea.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kClaveRobot = u"robotDeviceId"_s;
}

MoxelController::MoxelController(QSettings *prefs, QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
{
    _loadPrefs();
}

bool MoxelController::_idValido(const QString &id)
{
    static const QRegularExpression patron(u"^moxel-[0-9a-f]{6}$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    return patron.match(id).hasMatch();
}

void MoxelController::_loadPrefs()
{
    if (!_prefs)
        return;
    _robotId = _prefs->value(kClaveRobot).toString();
    // An id stored before it was canonical (typed in capitals, or the short form) is
    // replaced by the service's form; letter case counts here on purpose.
    static const QRegularExpression exacto(u"^moxel-[0-9a-f]{6}$"_s);
    if (!_robotId.isEmpty() && !exacto.match(_robotId).hasMatch())
        elegirRobot(_robotId);
}

QCoro::Task<> MoxelController::setRobotId(QString id)
{
    // The object can be destroyed during the wait below; this pointer then turns null, so no
    // member may be touched after the co_await before it is checked.
    QPointer<MoxelController> yo(this);
    id = id.trimmed();
    _guardandoId = true;
    Q_EMIT cambiado();
    // Stays empty for a blank id, which clears the stored robot without asking the service.
    QString canonico;
    if (!id.isEmpty())
        canonico = co_await Vinculo::i().canon(id);
    if (!yo)
        co_return;
    _robotId = canonico;
    if (_prefs) {
        _prefs->setValue(kClaveRobot, _robotId);
        _prefs->sync();
    }
    _guardandoId = false;
    Q_EMIT cambiado();
}

void MoxelController::elegirRobot(const QString &id) { tarea::lanzar(setRobotId(id)); }
