/*
 * Presents the music library to the interface and passes uploads, new folders and deletions back
 * to it. `releer` rebuilds the folder and track lists from the service whenever the library, its
 * progress or the chosen folder changes. `seguirRobot` starts the library for the controller's
 * robot and releases files that were waiting for one. `_carpeta` is both the list filter and the
 * upload destination, and when empty it filters nothing.
 */
#include "music/multimedia_model.h"

#include "robot/moxel_controller.h"
#include "utils/tarea.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

MultimediaModel::MultimediaModel(QObject *parent) : QObject(parent)
{
    // Both are members as well as children. Members are destroyed before the QObject base and then
    // leave its child list, so they are not deleted twice.
    _carpetas.setParent(this);
    _pistas.setParent(this);
}

void MultimediaModel::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c) {
        connect(c, &MoxelController::deviceIdChanged, this, &MultimediaModel::seguirRobot);
        connect(c, &MoxelController::statusChanged, this, &MultimediaModel::seguirRobot);
    }
    // Called for a null controller too, so that `estadoChanged` is emitted and `sinRobot` is read
    // again.
    seguirRobot();
    Q_EMIT controllerChanged();
}

void MultimediaModel::setBiblioteca(MusicaSdService *biblioteca)
{
    if (biblioteca == _biblioteca)
        return;
    if (_biblioteca)
        disconnect(_biblioteca, nullptr, this, nullptr);
    _biblioteca = biblioteca;
    if (biblioteca) {
        connect(biblioteca, &MusicaSdService::bibliotecaCambiada, this, &MultimediaModel::releer);
        // Each row carries its own progress, so a change rebuilds the rows, while a change in the
        // waiting count only affects the overall figures.
        connect(biblioteca, &MusicaSdService::progresoChanged, this, &MultimediaModel::releer);
        connect(biblioteca, &MusicaSdService::enEsperaChanged, this, &MultimediaModel::progresoChanged);
    }
    releer();
    // Both setters call this because the controller and the library may be set in either order.
    seguirRobot();
    Q_EMIT bibliotecaChanged();
}

void MultimediaModel::seguirRobot()
{
    const QString id = _controller ? _controller->deviceId() : QString();
    // Status signals arrive repeatedly, and comparing the ids keeps them from restarting the
    // library for the same robot. An empty id leaves the current one in place.
    if (_biblioteca && !id.isEmpty() && id != _biblioteca->device())
        _biblioteca->iniciar(id);
    // `exchange` empties the list as it hands it over, so the next signal does not upload the same
    // files again.
    if (_biblioteca && !_biblioteca->device().isEmpty() && !_subirAlConocerRobot.isEmpty())
        tarea::lanzar(_biblioteca->agregar(std::exchange(_subirAlConocerRobot, {}), _carpeta));
    Q_EMIT estadoChanged();
}

bool MultimediaModel::sinRobot() const { return !_controller || _controller->deviceId().isEmpty(); }

QString MultimediaModel::textoSoltar() const
{
    return u"Suelta para subir a "_s + (_carpeta.isEmpty() ? u"Moxel"_s : _carpeta);
}

QString MultimediaModel::etiqueta(const PistaSd &p)
{
    if (p.estado == u"subiendo"_s)
        return u"Subiendo…"_s;
    if (p.estado == u"en_cola"_s)
        return u"En cola"_s;
    if (p.estado == u"procesando"_s)
        return u"Convirtiendo…"_s;
    if (p.estado == u"listo"_s)
        return u"Esperando a Moxel"_s;
    if (p.estado == u"en_moxel"_s)
        return u"En Moxel"_s;
    // Any state not listed above is shown as an error, with its message when there is one.
    return p.mensaje.isEmpty() ? u"Error"_s : u"Error: "_s + p.mensaje;
}

QColor MultimediaModel::color(const QString &estado)
{
    if (estado == u"subiendo"_s)
        return QColor(0x4F, 0xC3, 0xF7);
    // The fourth value is the alpha: 115 of 255 is white at about 45% opacity.
    if (estado == u"en_cola"_s)
        return QColor(255, 255, 255, 115);
    if (estado == u"procesando"_s || estado == u"listo"_s)
        return QColor(0xF5, 0xA6, 0x23);
    if (estado == u"en_moxel"_s)
        return QColor(0x3D, 0xB8, 0x7A);
    // As in `etiqueta`, an unknown state counts as an error, so a new state must be added to both
    // methods.
    return QColor(0xEF, 0x53, 0x50);
}

void MultimediaModel::releer()
{
    if (!_biblioteca)
        return;
    // One set: begin() and end() of two temporaries would walk from one into the other.
    const QSet<QString> conjunto = _biblioteca->carpetas();
    QStringList carpetas(conjunto.begin(), conjunto.end());
    // Sorts by Spanish rules without regard to case, where plain comparison would put accented
    // initials after "z". The set itself has no stable order.
    QCollator orden(QLocale(QLocale::Spanish));
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(carpetas.begin(), carpetas.end(), orden);
    QList<QVariantList> chips;
    for (const QString &c : carpetas)
        chips.append({c});
    _carpetas.poner(chips);
    QList<QVariantList> filas;
    for (const PistaSd &p : _biblioteca->pistas()) {
        if (!_carpeta.isEmpty() && p.carpeta != _carpeta)
            continue;
        const auto [enviados, total] = _biblioteca->progreso(p.id);
        // The values are matched by position, so their order matters. Progress is a fraction, for
        // example 50 of 200 gives 0.25, and a total of zero gives 0 and avoids the division.
        filas.append({p.id, p.nombre, p.carpeta, etiqueta(p), color(p.estado),
                      total > 0 ? double(enviados) / double(total) : 0.0, p.estado == u"subiendo"_s});
    }
    _pistas.poner(filas);
    Q_EMIT estadoChanged();
    Q_EMIT progresoChanged();
}

double MultimediaModel::progreso() const
{
    qint64 enviados = 0;
    qint64 total = 0;
    if (_biblioteca) {
        // Adds up the amounts of all tracks, whatever folder is chosen, so large files weigh more:
        // 10 of 10 and 0 of 90 give 0.1, not 0.5.
        for (const PistaSd &p : _biblioteca->pistas()) {
            const auto [e, t] = _biblioteca->progreso(p.id);
            enviados += e;
            total += t;
        }
    }
    return total > 0 ? double(enviados) / double(total) : 0.0;
}

bool MultimediaModel::subiendo() const
{
    if (!_biblioteca)
        return false;
    // Files still waiting count as uploading even when no track has that state yet.
    if (_biblioteca->enEspera() > 0)
        return true;
    const auto &p = _biblioteca->pistas();
    return std::any_of(p.cbegin(), p.cend(), [](const PistaSd &x) { return x.estado == u"subiendo"_s; });
}

void MultimediaModel::seleccionar(const QString &carpeta)
{
    _carpeta = carpeta;
    // Also emits `estadoChanged`, which covers the drop text that names the folder.
    releer();
}

void MultimediaModel::arrastre(bool dentro)
{
    if (_arrastrando == dentro)
        return;
    _arrastrando = dentro;
    Q_EMIT estadoChanged();
}

void MultimediaModel::soltar(const QList<QUrl> &urls)
{
    // The drag state ends even when nothing usable was dropped.
    arrastre(false);
    QStringList rutas;
    for (const QUrl &u : urls) {
        // Only files on this PC: a web address or another scheme dropped here is ignored.
        if (u.isLocalFile())
            rutas.append(u.toLocalFile());
    }
    if (_biblioteca && !rutas.isEmpty())
        tarea::lanzar(_biblioteca->agregar(rutas, _carpeta));
}

QString MultimediaModel::nuevaCarpeta(const QString &nombre)
{
    // The name is checked first, so an invalid one returns its message and nothing is created or
    // selected.
    const QString error = MusicaSdService::carpetaInvalida(nombre);
    if (!error.isEmpty() || !_biblioteca)
        return error;
    _biblioteca->nuevaCarpeta(nombre);
    seleccionar(nombre.trimmed());
    return {};
}

void MultimediaModel::borrarCarpeta()
{
    const QString carpeta = _carpeta;
    // Cleared before the deletion, so a `releer` triggered by the library's own signal does not
    // filter by a folder that is going away.
    _carpeta.clear();
    if (_biblioteca && !carpeta.isEmpty())
        _biblioteca->borrarCarpeta(carpeta);
    releer();
}

void MultimediaModel::borrar(const QString &id)
{
    if (!_biblioteca)
        return;
    for (const PistaSd &p : _biblioteca->pistas()) {
        if (p.id == id) {
            _biblioteca->borrar(p);
            // Leaves at once, because deleting can change the list being walked and invalidate
            // `p`.
            return;
        }
    }
}

bool MultimediaModel::pedidoDelEntorno()
{
    static bool tomado = false;
    // `tomado` is shared by the whole process, so the request is served once even if several
    // models are created.
    if (tomado || qEnvironmentVariable("MOXEL_ABRIR") != u"Multimedia"_s)
        return false;
    tomado = true;
    // Missing or malformed JSON gives an empty object, which means no files, no drag state and a
    // false result.
    const QJsonObject o = QJsonDocument::fromJson(qgetenv("MOXEL_ABRIR_ARGS")).object();
    for (const QJsonValue &v : o.value("subir"_L1).toArray())
        _subirAlConocerRobot.append(v.toString());
    // Uploads the files now if the robot is already known; otherwise they wait for a later call.
    seguirRobot();
    if (o.value("arrastre"_L1).toBool())
        arrastre(true);
    return o.value("dialogo"_L1) == QJsonValue(u"carpeta"_s);
}

void MultimediaModel::cancelarTodo()
{
    if (_biblioteca)
        _biblioteca->cancelarSubidas();
}
