#include "music/musica_sd_service.h"

#include "link/moxel_http.h"
#include "utils/en_hilo.h"
#include "utils/json_valor.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>

#include <qcorofuture.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QStringList kExtensiones{u"mp3"_s, u"m4a"_s, u"wav"_s, u"flac"_s, u"ogg"_s, u"aac"_s};

QString clave(const QString &base, const QString &device) { return base + u'-' + device; }

// The "list" member of an answer, or none when it is missing or not a list: reading it
// as empty would mark every pending song as delivered, or empty the card.
std::optional<QJsonArray> lista(const QByteArray &cuerpo, const QString &miembro)
{
    const QJsonValue v = QJsonDocument::fromJson(cuerpo).object().value(miembro);
    return v.isArray() ? std::optional(v.toArray()) : std::nullopt;
}

// `s` as a JSON string, escaped the way QJsonDocument writes it.
void anadirTexto(QString &salida, const QString &s)
{
    salida += u'"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'"': salida += u"\\\""_s; break;
        case u'\\': salida += u"\\\\"_s; break;
        case u'\b': salida += u"\\b"_s; break;
        case u'\f': salida += u"\\f"_s; break;
        case u'\n': salida += u"\\n"_s; break;
        case u'\r': salida += u"\\r"_s; break;
        case u'\t': salida += u"\\t"_s; break;
        default:
            if (c.unicode() < 0x20)
                salida += u"\\u00"_s + QString::number(c.unicode(), 16).rightJustified(2, u'0');
            else
                salida += c;
        }
    }
    salida += u'"';
}

} // namespace

MusicaSdService::MusicaSdService(QSettings *prefs, Reloj &reloj, QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
    , _reloj(reloj)
{}

MusicaSdService::~MusicaSdService()
{
    // Nothing asks before quitting: the log keeps what the user dropped and did not see
    // reach the card, so it can be dropped again.
    const QStringList quedan = sinSubir();
    if (!quedan.isEmpty())
        qCInfo(lcMusic).noquote()
            << u"música sd: al salir quedaron sin subir %1: %2"_s.arg(quedan.size()).arg(quedan.join(u", "_s));
}

int MusicaSdService::enEspera() const
{
    qsizetype n = 0;
    for (const auto &cola : _colas)
        n += cola->size();
    return int(n);
}

QStringList MusicaSdService::sinSubir() const
{
    QStringList r;
    for (const PistaSd &p : _pistas) {
        if (p.estado == u"subiendo"_s)
            r.append(p.nombre);
    }
    for (const auto &cola : _colas) {
        for (const Trabajo &t : std::as_const(*cola)) {
            if (t.motivo.isEmpty())
                r.append(QFileInfo(t.ruta).completeBaseName());
        }
    }
    return r;
}

QSet<QString> MusicaSdService::carpetas() const
{
    QSet<QString> r = _carpetasCreadas;
    for (const PistaSd &p : _pistas) {
        if (!p.carpeta.isEmpty())
            r.insert(p.carpeta);
    }
    return r;
}

void MusicaSdService::iniciar(const QString &id)
{
    if (id.isEmpty() || !_activo)
        return;
    _device = id;
    if (_cargadoDe != id) {
        // Another robot's songs must never be saved under this one's keys, nor the rest
        // of a drop meant for the robot before go to this one.
        const QStringList quedan = sinSubir();
        if (!quedan.isEmpty())
            qCInfo(lcMusic).noquote()
                << u"música sd: otro robot; quedaron sin subir %1: %2"_s.arg(quedan.size()).arg(quedan.join(u", "_s));
        ++_tanda;
        for (const auto &cola : std::as_const(_colas))
            cola->clear();
        // A copy: a cancelled upload may finish at once and leave the table.
        const auto cancelaciones = _cancelar;
        for (const auto &cancelar : cancelaciones)
            cancelar();
        _pistas.clear();
        _carpetasCreadas.clear();
        _cargadoDe = id;
        _cargar();
        Q_EMIT bibliotecaCambiada();
        Q_EMIT enEsperaChanged();
    }
    if (_sondeo == 0)
        programarSondeo();
    tarea::lanzar(refrescar());
    tarea::lanzar(_traerLista());
}

void MusicaSdService::programarSondeo()
{
    _sondeo = _reloj.despues(kSondeo, this, [this] {
        _sondeo = 0;
        if (!_activo)
            return;
        tarea::lanzar(refrescar());
        programarSondeo();
    });
}

void MusicaSdService::dispose()
{
    _activo = false;
    _reloj.cancelar(_sondeo);
    _sondeo = 0;
}

void MusicaSdService::_cargar()
{
    if (!_prefs)
        return;
    const QJsonArray indice =
        QJsonDocument::fromJson(_prefs->value(clave(u"musicaSdIndice"_s, _device)).toString().toUtf8()).array();
    bool cortadas = false;
    for (const QJsonValue &v : indice) {
        if (!v.isObject())
            continue;
        PistaSd p = PistaSd::fromJson(v.toObject());
        // Read once per robot, before this run sent anything to it: an upload "going up"
        // here was cut off by a quit or a crash. It would never move again; the file may
        // be gone, so it is not sent again behind the user's back.
        if (p.estado == u"subiendo"_s) {
            p.estado = u"error"_s;
            p.mensaje = u"La subida se cortó; vuelve a agregar la canción."_s;
            cortadas = true;
        }
        _pistas.append(std::move(p));
    }
    const QStringList carpetas = _prefs->value(clave(u"musicaSdCarpetas"_s, _device)).toStringList();
    for (const QString &c : carpetas)
        _carpetasCreadas.insert(c);
    if (cortadas)
        _guardar();
}

void MusicaSdService::_guardar()
{
    if (!_prefs || _device.isEmpty())
        return;
    // Written straight into text: building a QJsonObject per song and going through
    // UTF-8 and back cost most of a big card's sync. Same members and order as toJson().
    QString indice;
    indice.reserve(_pistas.size() * 100);
    indice += u'[';
    for (const PistaSd &p : std::as_const(_pistas)) {
        if (indice.size() > 1)
            indice += u',';
        indice += u"{\"c\":"_s;
        anadirTexto(indice, p.carpeta);
        indice += u",\"e\":"_s;
        anadirTexto(indice, p.estado);
        indice += u",\"id\":"_s;
        anadirTexto(indice, p.id);
        indice += u",\"m\":"_s;
        anadirTexto(indice, p.mensaje);
        indice += u",\"n\":"_s;
        anadirTexto(indice, p.nombre);
        indice += u'}';
    }
    indice += u']';
    _prefs->setValue(clave(u"musicaSdIndice"_s, _device), indice);
    QStringList carpetas(_carpetasCreadas.begin(), _carpetasCreadas.end());
    carpetas.sort();
    _prefs->setValue(clave(u"musicaSdCarpetas"_s, _device), carpetas);
}

QCoro::Task<> MusicaSdService::refrescar()
{
    QPointer<MusicaSdService> yo(this);
    const QString device = _device;
    const bool hayPendiente =
        std::any_of(_pistas.cbegin(), _pistas.cend(), [](const PistaSd &p) { return p.pendiente() && !p.local(); });
    if (device.isEmpty() || !hayPendiente)
        co_return;
    const auto r = co_await moxel_http::get(moxel_http::urlDelRobot(u"/musica/sd/estado"_s, device), 8s);
    if (!yo || device != _device || r.status != 200)
        co_return;
    const auto trabajos = lista(r.cuerpo, u"trabajos"_s);
    if (!trabajos)
        co_return;
    QHash<QString, QJsonObject> porId;
    for (const QJsonValue &t : *trabajos)
        porId.insert(json_valor::texto(t.toObject().value(u"id"_s)), t.toObject());
    bool cambio = false;
    for (PistaSd &p : _pistas) {
        if (!p.pendiente() || p.local())
            continue;
        const auto it = porId.constFind(p.id);
        const QString estado = it == porId.cend() ? u"en_moxel"_s : it->value(u"estado"_s).toString(p.estado);
        const QString mensaje = it == porId.cend() ? QString() : it->value(u"msg"_s).toString();
        if (estado != p.estado || mensaje != p.mensaje) {
            p.estado = estado;
            p.mensaje = mensaje;
            cambio = true;
        }
    }
    if (cambio) {
        _guardar();
        Q_EMIT bibliotecaCambiada();
    }
}

QCoro::Task<> MusicaSdService::_traerLista()
{
    QPointer<MusicaSdService> yo(this);
    const QString device = _device;
    if (device.isEmpty())
        co_return;
    const auto r = co_await moxel_http::get(moxel_http::urlDelRobot(u"/musica/sd/lista"_s, device), 10s);
    if (!yo || device != _device || r.status != 200)
        co_return;
    aplicarLista(r.cuerpo);
}

bool MusicaSdService::aplicarLista(const QByteArray &cuerpo)
{
    const auto pistas = lista(cuerpo, u"pistas"_s);
    if (!pistas)
        return false;
    // Each entry read once: a card may hold thousands of songs.
    struct EnTarjeta
    {
        QString clave;
        QString carpeta;
        QString nombre;
        QString archivo;
    };
    QList<EnTarjeta> enTarjeta;
    enTarjeta.reserve(pistas->size());
    for (const QJsonValue &v : *pistas) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        EnTarjeta t{{}, o.value(u"c"_s).toString(), o.value(u"n"_s).toString(), o.value(u"f"_s).toString()};
        t.clave = PistaSd::claveDe(t.carpeta, t.nombre);
        enTarjeta.append(std::move(t));
    }
    const qsizetype antes = _pistas.size();
    // Only songs known to be on the card can have left it.
    const bool hayEnMoxel = std::any_of(_pistas.cbegin(), _pistas.cend(),
                                        [](const PistaSd &p) { return p.estado == QLatin1String("en_moxel"); });
    if (hayEnMoxel) {
        QSet<QString> claves;
        claves.reserve(enTarjeta.size());
        for (const EnTarjeta &t : std::as_const(enTarjeta))
            claves.insert(t.clave);
        _pistas.removeIf([&claves](const PistaSd &p) {
            return p.estado == QLatin1String("en_moxel") && !claves.contains(p.clave());
        });
    }
    bool cambio = _pistas.size() != antes;
    QSet<QString> conocidas;
    conocidas.reserve(_pistas.size() + enTarjeta.size());
    for (const PistaSd &p : std::as_const(_pistas))
        conocidas.insert(p.clave());
    // In the card's own order: a hash's order would change from one start to the next.
    for (const EnTarjeta &t : std::as_const(enTarjeta)) {
        if (conocidas.contains(t.clave))
            continue;
        _pistas.append({u"sd-"_s + t.carpeta + u'/' + t.archivo, t.carpeta, t.nombre, u"en_moxel"_s, {}});
        conocidas.insert(t.clave);
        cambio = true;
    }
    if (cambio) {
        _guardar();
        Q_EMIT bibliotecaCambiada();
    }
    return true;
}

bool MusicaSdService::_esAudio(const QString &ruta)
{
    return kExtensiones.contains(QFileInfo(ruta).suffix().toLower());
}

QString MusicaSdService::rechazo(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (!info.isFile() || !info.isReadable())
        return u"No se pudo leer el archivo."_s;
    if (info.size() == 0)
        return u"El archivo está vacío."_s;
    if (info.size() > kTamanoMaximo)
        return u"El archivo pesa más de 512 MB."_s;
    // The name says audio; the content must agree, or the robot gets a text file.
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(ruta, QMimeDatabase::MatchContent);
    if (!tipo.name().startsWith(u"audio/"_s) && !tipo.inherits(u"audio/mpeg"_s) && !tipo.inherits(u"audio/mp4"_s)
        && tipo.name() != u"video/mp4"_s && tipo.name() != u"application/ogg"_s)
        return u"No es un archivo de audio."_s;
    return {};
}

QString MusicaSdService::carpetaInvalida(const QString &nombre)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty())
        return u"Escribe un nombre."_s;
    if (n.size() > 64)
        return u"Máximo 64 caracteres."_s;
    for (const QChar c : n) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return u"Sin «/», «\\» ni caracteres de control."_s;
    }
    if (n == u"."_s || n == u".."_s)
        return u"Ese nombre no sirve."_s;
    return {};
}

QList<MusicaSdService::Trabajo> MusicaSdService::recoger(const QStringList &rutas, const QString &carpeta)
{
    QList<Trabajo> r;
    QSet<QString> vistas; // real folders already walked: links may lead back
    for (const QString &ruta : rutas) {
        const QFileInfo info(ruta);
        if (!info.isDir()) {
            if (_esAudio(ruta))
                r.append({ruta, carpeta, rechazo(ruta)});
            continue;
        }
        const QString nombre = QDir(ruta).dirName();
        QStringList pendientes{ruta};
        while (!pendientes.isEmpty()) {
            const QString dir = pendientes.takeFirst();
            const QString real = QFileInfo(dir).canonicalFilePath();
            if (real.isEmpty() || vistas.contains(real))
                continue;
            vistas.insert(real);
            QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::NoIteratorFlags);
            QStringList archivos;
            while (it.hasNext()) {
                const QString hijo = it.next();
                if (QFileInfo(hijo).isDir())
                    pendientes.append(hijo);
                else if (_esAudio(hijo))
                    archivos.append(hijo);
            }
            archivos.sort();
            for (const QString &a : archivos)
                r.append({a, nombre, rechazo(a)});
        }
    }
    return r;
}

QCoro::Task<> MusicaSdService::agregar(QStringList rutas, QString carpeta)
{
    QPointer<MusicaSdService> yo(this);
    const quint64 tanda = _tanda;
    // A drop may hold thousands of files: walking them and reading their first bytes
    // must not hold up the window.
    const QFuture<QList<Trabajo>> recogidos = hilo::enHilo([rutas, carpeta] { return recoger(rutas, carpeta); });
    QList<Trabajo> trabajos = co_await recogidos;
    if (!yo || !_activo || tanda != _tanda || trabajos.isEmpty())
        co_return;
    // Kept by the service, not by this call's caller: a view that goes away meanwhile
    // neither stops it nor loses sight of what is left.
    const auto cola = std::make_shared<QList<Trabajo>>(std::move(trabajos));
    _colas.append(cola);
    Q_EMIT enEsperaChanged();
    while (!cola->isEmpty()) {
        const Trabajo t = cola->takeFirst();
        if (!t.motivo.isEmpty()) {
            anotarRechazo(t);
            continue;
        }
        // The refusals before it show up together, not one repaint and save each.
        publicarRechazos();
        Q_EMIT enEsperaChanged();
        co_await _subir(t.ruta, t.carpeta);
        if (!yo)
            co_return;
        if (!_activo || tanda != _tanda)
            break;
    }
    _colas.removeOne(cola);
    publicarRechazos();
    Q_EMIT enEsperaChanged();
}

void MusicaSdService::anotarRechazo(const Trabajo &t)
{
    if (_device.isEmpty())
        return;
    _pistas.append({idLocal(), t.carpeta, QFileInfo(t.ruta).completeBaseName(), u"error"_s, t.motivo});
    _rechazosSinPublicar = true;
}

void MusicaSdService::publicarRechazos()
{
    if (!std::exchange(_rechazosSinPublicar, false))
        return;
    _guardar();
    Q_EMIT bibliotecaCambiada();
}

QString MusicaSdService::idLocal()
{
    // Unique even when two uploads start within one clock tick.
    qint64 micros = _reloj.ahora().toMSecsSinceEpoch() * 1000;
    if (micros <= _ultimoLocal)
        micros = _ultimoLocal + 1;
    _ultimoLocal = micros;
    return u"local-"_s + QString::number(micros);
}

qsizetype MusicaSdService::indice(const QString &id) const
{
    for (qsizetype i = 0; i < _pistas.size(); ++i) {
        if (_pistas[i].id == id)
            return i;
    }
    return -1;
}

void MusicaSdService::terminar(const QString &local, const PistaSd &nueva)
{
    _cancelar.remove(local);
    _progreso.remove(local);
    const qsizetype i = indice(local);
    // Removed meanwhile: the removal stands.
    if (i >= 0)
        _pistas[i] = nueva;
    _guardar();
    Q_EMIT bibliotecaCambiada();
    Q_EMIT progresoChanged();
}

QCoro::Task<> MusicaSdService::_subir(QString ruta, QString carpeta)
{
    QPointer<MusicaSdService> yo(this);
    const QString device = _device;
    if (device.isEmpty())
        co_return;
    // Checked again at its turn: the file may have changed since it was collected.
    const QFuture<QString> revisado = hilo::enHilo([ruta] { return rechazo(ruta); });
    const QString motivo = co_await revisado;
    if (!yo || device != _device)
        co_return;
    const QString local = idLocal();
    PistaSd pista{local, carpeta, QFileInfo(ruta).completeBaseName(), u"subiendo"_s, {}};
    if (!motivo.isEmpty()) {
        pista.estado = u"error"_s;
        pista.mensaje = motivo;
        _pistas.append(pista);
        _guardar();
        Q_EMIT bibliotecaCambiada();
        co_return;
    }
    _pistas.append(pista);
    Q_EMIT bibliotecaCambiada();

    moxel_http::Subida subida;
    subida.progreso = [yo, local](qint64 enviados, qint64 total) {
        if (!yo)
            return;
        yo->_progreso.insert(local, {enviados, total});
        Q_EMIT yo->progresoChanged();
    };
    subida.reloj = &_reloj;
    subida.alEmpezar = [yo, local](std::function<void()> cancelar) {
        if (yo)
            yo->_cancelar.insert(local, std::move(cancelar));
    };
    const QUrl url =
        moxel_http::urlDelRobot(u"/musica/sd/subir"_s, device, {{u"carpeta"_s, carpeta}, {u"nombre"_s, pista.nombre}});
    const moxel_http::Respuesta r = co_await moxel_http::subirArchivo(url, ruta, subida);
    if (!yo || device != _device)
        co_return;
    if (r.fallo()) {
        if (r.error != u"cancelado"_s)
            qCDebug(lcMusic).noquote() << u"música sd: subida "_s + r.error;
        pista.estado = u"error"_s;
        pista.mensaje = u"sin conexion con el servidor"_s;
    } else if (r.status == 200) {
        const QJsonDocument doc = QJsonDocument::fromJson(r.cuerpo);
        const QJsonObject o = doc.object();
        pista.id = json_valor::texto(o.value(u"id"_s));
        pista.estado = o.value(u"estado"_s).toString(u"en_cola"_s);
        if (pista.id.isEmpty()) {
            // The service took the file but its answer names no job to follow: the
            // connection was fine, so say what was wrong with the answer.
            qCDebug(lcMusic).noquote() << u"música sd: subida sin id: "_s + QString::fromUtf8(r.cuerpo.left(200));
            pista.id = local;
            pista.estado = u"error"_s;
            pista.mensaje = doc.isObject() ? u"El servidor recibió el archivo pero no devolvió su número de envío."_s
                                           : u"El servidor recibió el archivo pero su respuesta no se pudo leer."_s;
        } else {
            _carpetasCreadas.remove(carpeta);
        }
    } else {
        const QString texto = QString::fromUtf8(r.cuerpo).trimmed();
        pista.estado = u"error"_s;
        pista.mensaje = texto.isEmpty() ? u"HTTP "_s + QString::number(r.status) : texto;
    }
    terminar(local, pista);
}

void MusicaSdService::borrar(const PistaSd &pista)
{
    const qsizetype i = indice(pista.id);
    if (i >= 0)
        _pistas.removeAt(i);
    Q_EMIT bibliotecaCambiada();
    _guardar();
    // Removing a song that is still going up stops it: it must not reach the card.
    if (const auto cancelar = _cancelar.take(pista.id))
        cancelar();
    if (pista.estado == u"error"_s || pista.estado == u"subiendo"_s || _device.isEmpty())
        return;
    const QUrl url = moxel_http::urlDelRobot(u"/musica/sd/borrar"_s, _device,
                                             {{u"carpeta"_s, pista.carpeta}, {u"nombre"_s, pista.nombre}});
    tarea::lanzar([](QUrl u) -> QCoro::Task<> {
        const auto r = co_await moxel_http::post(u, {}, {}, 8s);
        if (r.fallo())
            qCDebug(lcMusic).noquote() << u"música sd: borrar "_s + r.error;
    }(url));
}

void MusicaSdService::cancelarSubidas()
{
    ++_tanda;
    for (const auto &cola : std::as_const(_colas))
        cola->clear();
    Q_EMIT enEsperaChanged();
    const QList<PistaSd> copia = _pistas;
    for (const PistaSd &p : copia) {
        if (p.estado == u"subiendo"_s)
            borrar(p);
    }
}

void MusicaSdService::borrarCarpeta(const QString &carpeta)
{
    const QList<PistaSd> copia = _pistas;
    for (const PistaSd &p : copia) {
        if (p.carpeta == carpeta)
            borrar(p);
    }
    _carpetasCreadas.remove(carpeta);
    _guardar();
    Q_EMIT bibliotecaCambiada();
}

bool MusicaSdService::nuevaCarpeta(const QString &nombre)
{
    if (!carpetaInvalida(nombre).isEmpty())
        return false;
    _carpetasCreadas.insert(nombre.trimmed());
    _guardar();
    Q_EMIT bibliotecaCambiada();
    return true;
}
