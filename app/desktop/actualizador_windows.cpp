/*
 * Finds, verifies and starts a newer build of the program. The timers set by iniciar() and the
 * button's buscarActualizacion() both lead to revisar(), which lets one check run at a time.
 * _revisar() reads the manifest, rejects it or downloads the installer, compares its digest and
 * hands over to _instalar(), which starts it and ends the program. An empty optional along this
 * path means there is nothing to tell the user. Each coroutine may resume after the object is
 * gone, so it tests a QPointer before touching members again.
 */
#include "desktop/actualizador_windows.h"

#include "desktop/actualizador_descarga.h"
#include "desktop/firma_actualizacion.h"
#include "link/moxel_http.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStandardPaths>

#include <coroutine>
#include <exception>

#ifndef MOXEL_VERSION_ACTUAL
// Used when the build defines no version. It must have three numeric parts: with any other count
// esMayorQue() answers false and no update is offered.
#define MOXEL_VERSION_ACTUAL "1.0.3"
#endif
#ifndef MOXEL_LLAVE_ACTUALIZACION
#define MOXEL_LLAVE_ACTUALIZACION ""
#endif

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kPrimera = 30s;
constexpr auto kPeriodo = 21600s;
constexpr auto kAntesDeSalir = 2s;
// Compared with a stored count: automatic checks go on at 0 and 1 and stop silently at 2.
constexpr int kIntentosAutomaticos = 2;

QString noPudeRevisar(const QString &error)
{
    // Logs the same reason the user gets, so callers can return this result directly.
    qCInfo(lcDesktop).noquote() << u"actualizador: "_s + error;
    return u"No pude revisar: "_s + error;
}

// Parts of "major.minor.patch"; a part that is not a whole number reads as -1.
QList<int> partes(const QString &version)
{
    // "1.0.3" gives 1, 0, 3 and "1.0.3-rc" gives 1, 0, -1. Empty pieces are kept, so an empty text
    // gives a single -1 rather than an empty list.
    QList<int> r;
    const QStringList trozos = version.split(u'.');
    for (const QString &t : trozos) {
        bool ok = false;
        const int n = t.toInt(&ok);
        r << (ok ? n : -1);
    }
    return r;
}

// The per-user cache, closed to everybody else.
QString carpetaPrivada()
{
    const QString ruta =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Moxel/actualizaciones"_s;
    // Permissions are set on every call, because mkpath also succeeds on a folder that already
    // exists with wider ones. The empty result makes _revisar() stop before downloading.
    if (!QDir().mkpath(ruta) || !QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return ruta;
}

} // namespace

ActualizadorWindows::ActualizadorWindows(QSettings *prefs, ProcessRunner &runner, Reloj &reloj, Plataforma plataforma,
                                         QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
    , _runner(runner)
    , _reloj(reloj)
    , _plataforma(plataforma)
{
    carpeta = plataforma == Plataforma::Windows ? std::function<QString()>([] { return QDir::tempPath(); })
                                                : std::function<QString()>(carpetaPrivada);
}

ActualizadorWindows::~ActualizadorWindows()
{
    // The pending callbacks capture this object. The clock is held by reference and must outlive
    // it.
    _reloj.cancelar(_primera);
    _reloj.cancelar(_periodo);
}

QString ActualizadorWindows::versionActual() { return QStringLiteral(MOXEL_VERSION_ACTUAL); }

bool ActualizadorWindows::_esMayor(const QString &version) { return esMayorQue(version, versionActual()); }

bool ActualizadorWindows::esMayorQue(const QString &publicada, const QString &actual)
{
    const QList<int> p = partes(publicada);
    const QList<int> a = partes(actual);
    // A published version that is malformed or missing is never newer, so it cannot start a
    // download.
    if (p.size() != 3 || a.size() != 3 || p.contains(-1))
        return false;
    // The first differing part decides, compared as numbers: 1.0.10 beats 1.0.3, which a text
    // comparison would reverse. Equal versions fall through to false, so the installed one is not
    // fetched again.
    for (int i = 0; i < 3; ++i) {
        if (p[i] != a[i])
            return p[i] > a[i];
    }
    return false;
}

QString ActualizadorWindows::rutaManifiesto() const
{
    return _plataforma == Plataforma::Windows ? u"/descargas/workspace-windows.json"_s
                                              : u"/descargas/workspace-linux.json"_s;
}

QString ActualizadorWindows::archivoInstalador(const QString &version) const
{
    // Serves both as the local file's name and as the name passed to the signature check, so
    // changing the pattern affects both.
    return u"MoxelWorkspace-Setup-"_s + version + (_plataforma == Plataforma::Windows ? u".exe"_s : u".deb"_s);
}

Comando ActualizadorWindows::comandoInstalar(Plataforma plataforma, const QString &archivo)
{
    if (plataforma == Plataforma::Windows)
        return {QDir::toNativeSeparators(archivo),
                {u"/VERYSILENT"_s, u"/SUPPRESSMSGBOXES"_s, u"/NORESTART"_s, u"/CLOSEAPPLICATIONS"_s},
                true};
    // apt-get takes an argument containing a slash as a package file rather than a package name,
    // so the full path is required. The -y answers its confirmation, as there is no terminal to
    // ask in.
    return {u"pkexec"_s, {u"apt-get"_s, u"install"_s, u"-y"_s, archivo}, true};
}

bool ActualizadorWindows::_firmaAceptada(const QJsonObject &manifiesto) const
{
    // A key stored in the settings takes precedence over the build's.
    const QString llave = _prefs
        ? _prefs->value(u"actualizador_llave"_s, QStringLiteral(MOXEL_LLAVE_ACTUALIZACION)).toString()
        : QStringLiteral(MOXEL_LLAVE_ACTUALIZACION);
    if (llave.isEmpty())
        return true;
    const QString version = manifiesto.value(u"version"_s).toString();
    // The file name is derived from the version and platform instead of being read from the
    // manifest.
    if (actualizador::firmaValida(llave, version, archivoInstalador(version), manifiesto.value(u"sha256"_s).toString(),
                                  manifiesto.value(u"firma"_s).toString()))
        return true;
    qCInfo(lcDesktop).noquote() << u"actualizador: la firma de "_s + version + u" no es válida"_s;
    return false;
}

QString ActualizadorWindows::_claveIntentos(const QString &version) const
{
    // One counter for each version, so a new release starts again from zero attempts.
    return u"actualizador_intentos_"_s + version;
}

void ActualizadorWindows::iniciar()
{
    if (_iniciado)
        return;
    _iniciado = true;
    _primera = _reloj.despues(kPrimera, this, [this] {
        // Cleared once fired, so the destructor does not cancel an id that has already run.
        _primera = 0;
        tarea::lanzar(_automatica());
    });
    _programarPeriodo();
}

void ActualizadorWindows::_programarPeriodo()
{
    _periodo = _reloj.despues(kPeriodo, this, [this] {
        // Rearmed before the check starts, so a slow or failed check does not delay or stop the
        // following ones.
        _programarPeriodo();
        tarea::lanzar(_automatica());
    });
}

// Automatic checks drop the answer; only _manual() passes it on to the user.
QCoro::Task<> ActualizadorWindows::_automatica() { [[maybe_unused]] const auto texto = co_await revisar(false); }

void ActualizadorWindows::buscarActualizacion() { tarea::lanzar(_manual()); }

QCoro::Task<> ActualizadorWindows::_manual()
{
    const QPointer<ActualizadorWindows> vivo(this);
    const std::optional<QString> texto = co_await revisar(true);
    if (vivo && texto)
        Q_EMIT respuesta(*texto);
}

QCoro::Task<std::optional<QString>> ActualizadorWindows::revisar(bool manual)
{
    // Nothing suspends between this test and setting the flag, so two checks on the same thread
    // cannot both get through.
    if (_revisando)
        co_return u"Ya se está revisando."_s;
    _revisando = true;
    const QPointer<ActualizadorWindows> vivo(this);
    std::optional<QString> texto;
    // An exception becomes an answer here; if it escaped, the flag would stay set and block later
    // checks.
    try {
        texto = co_await _revisar(manual);
    } catch (const std::exception &e) {
        texto = noPudeRevisar(QString::fromUtf8(e.what()));
    }
    if (vivo)
        _revisando = false;
    co_return texto;
}

QCoro::Task<std::optional<QString>> ActualizadorWindows::_revisar(bool manual)
{
    const QPointer<ActualizadorWindows> vivo(this);
    const QString base = moxel_http::servicioBase();
    const moxel_http::Respuesta r = co_await moxel_http::get(QUrl(base + rutaManifiesto()));
    if (!vivo)
        co_return std::nullopt;
    // No answer at all gives its error text; an answer other than 200 is reported below by its
    // number.
    if (r.fallo())
        co_return noPudeRevisar(r.error);
    if (r.status != 200)
        co_return u"No pude revisar (%1)."_s.arg(r.status);

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.cuerpo, &error);
    if (error.error != QJsonParseError::NoError)
        co_return noPudeRevisar(u"manifiesto ilegible: "_s + error.errorString());
    if (!doc.isObject())
        co_return noPudeRevisar(u"el manifiesto no es un objeto JSON"_s);
    const QJsonObject manifiesto = doc.object();
    const QString version = manifiesto.value(u"version"_s).toString();
    const QString url = manifiesto.value(u"url"_s).toString();
    const QString digesto = manifiesto.value(u"sha256"_s).toString().toLower();

    // A manifest without a version also ends here: the empty text has one part, not three.
    if (!_esMayor(version))
        co_return u"Ya tienes la última versión (%1)."_s.arg(versionActual());
    // The slash after the base matters: without it, a host whose name merely begins with the
    // service's would match. Redirects are checked separately in descargar().
    if (!url.startsWith(base + u'/') || !actualizador::esDigestoValido(digesto) || !_firmaAceptada(manifiesto))
        co_return u"La actualización publicada no es válida."_s;
    const int intentos = _prefs ? _prefs->value(_claveIntentos(version), 0).toInt() : 0;
    // A manual request ignores the count, so the user can still retry a build that failed twice.
    if (!manual && intentos >= kIntentosAutomaticos)
        co_return std::nullopt;

    const QString dir = carpeta ? carpeta() : QString();
    if (dir.isEmpty())
        co_return noPudeRevisar(u"no tengo carpeta para la descarga"_s);
    const QString ruta = QDir(dir).filePath(archivoInstalador(version));
    const actualizador::Descarga d = co_await actualizador::descargar(QUrl(url), ruta, _reloj);
    if (!vivo)
        co_return std::nullopt;
    if (!d.completa()) {
        // Removes a partial file, or the empty one that descargar() leaves after an answer such as
        // 404.
        QFile::remove(ruta);
        if (!d.error.isEmpty())
            co_return noPudeRevisar(d.error);
        co_return u"No pude descargarla (%1)."_s.arg(d.status);
    }

    QString fallo;
    const std::optional<QString> obtenido = actualizador::sha256(ruta, &fallo);
    if (!obtenido)
        co_return noPudeRevisar(fallo);
    // A plain comparison is enough because both sides are lower case: the manifest's was converted
    // above and sha256() produces it so.
    if (*obtenido != digesto) {
        qCInfo(lcDesktop).noquote() << u"actualizador: sha256 no coincide, descarto "_s + ruta;
        QFile::remove(ruta);
        co_return u"La descarga llegó dañada. Intenta de nuevo."_s;
    }
    co_return co_await _instalar(version, ruta);
}

// Takes its strings by value, so the coroutine's frame owns them across the pause.
QCoro::Task<std::optional<QString>> ActualizadorWindows::_instalar(QString version, QString ruta)
{
    // Counted before the installer runs: a build that does not take is offered
    // automatically twice in all, then only when the user asks.
    if (_prefs) {
        const QString clave = _claveIntentos(version);
        _prefs->setValue(clave, _prefs->value(clave, 0).toInt() + 1);
        // Written out now, because the program is about to end and the next run must see the
        // count. The attempt stays counted even if the installer fails to start.
        _prefs->sync();
    }
    qCInfo(lcDesktop).noquote() << u"actualizador: instalando "_s + version;
    const Comando c = comandoInstalar(_plataforma, ruta);
    // Ending the program when nothing will replace it would only lose the user's session.
    if (!_runner.iniciarSuelto(c.programa, c.args))
        co_return noPudeRevisar(u"no pude iniciar el instalador "_s + c.programa);
    const QPointer<ActualizadorWindows> vivo(this);
    // Leaves two seconds between starting the installer and ending the program, with the event
    // loop still running.
    co_await Pausa{_reloj, this, kAntesDeSalir};
    if (vivo && salir)
        salir(0);
    co_return std::nullopt;
}
