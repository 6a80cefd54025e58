// The guard and every change the app makes on disk: nothing is written, renamed or
// deleted outside the workspace.
#include "workspace/escritura_guardada.h"

#include "workspace/rutas.h"
#include "workspace/workspace_service.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

// Demands a real bool: an empty optional, the number 1 or the text "true" all count as no,
// although `toBool` alone would convert the last two.
bool esVerdadero(const std::optional<QVariant> &v) { return v && v->typeId() == QMetaType::Bool && v->toBool(); }

QVariantMap argsTrash(const QString &ruta, bool windows) { return {{u"path"_s, ws_rutas::nativa(ruta, windows)}}; }
QVariantMap argsElegir() { return {{u"multiple"_s, true}}; }

std::filesystem::path nativa(const QString &ruta) { return std::filesystem::path(ruta.toStdU16String()); }

QString carpetaDe(const QString &ruta)
{
    // The later of the two separators wins and a missing one counts as -1: "C:\a\b.txt" gives
    // "C:\a", and a bare "b.txt" gives an empty folder.
    const qsizetype corte = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return corte >= 0 ? ruta.left(corte) : QString();
}

} // namespace

EscrituraGuardada::EscrituraGuardada(WorkspaceService &carpeta, Reloj &reloj) : _carpeta(carpeta), _reloj(reloj) {}

// Read at each call: the root is chosen by the folder's `init`, after construction.
QString EscrituraGuardada::root() const { return _carpeta.root(); }

bool EscrituraGuardada::windows() const { return _carpeta.plataforma() == Plataforma::Windows; }

bool EscrituraGuardada::dentroDelRoot(const QString &ruta) const
{
    const QString base = root();
    if (base.isEmpty() || ruta.isEmpty())
        return false;
    // Paths of another system's form are judged as text; on this machine links count too.
    if (_carpeta.plataforma() != plataformaActual())
        return ws_rutas::dentroDe(base, ruta, windows());
    // `canonicalFilePath` is empty for a root that does not exist, hence the fallback to the
    // merely tidied text.
    const QString raizReal = QFileInfo(base).canonicalFilePath();
    const QString raiz = raizReal.isEmpty() ? QDir::cleanPath(base) : raizReal;
    // A relative path is taken from the process's current folder, not from the root. Links in its
    // folders are then resolved because the root's are: with a root "/l/ws" where "/l" links to
    // "/r", "/l/ws/a" has to become "/r/ws/a" to match.
    const QString absoluta = QDir::fromNativeSeparators(QFileInfo(ruta).absoluteFilePath());
    return ws_rutas::dentroDe(raiz, ws_rutas::conCarpetasReales(absoluta), windows());
}

bool EscrituraGuardada::destinoDentro(const QString &ruta) const
{
    if (!dentroDelRoot(ruta))
        return false;
    if (_carpeta.plataforma() != plataformaActual())
        return true;
    // An ordinary or not yet existing entry has no target of its own, so the first check is enough
    // for it. A link's final target has to pass the same guard; a broken link resolves to empty
    // text and is refused.
    const QFileInfo info(ruta);
    if (!info.isSymLink())
        return true;
    const QString real = info.canonicalFilePath();
    return !real.isEmpty() && dentroDelRoot(real);
}

QString EscrituraGuardada::soloDentro(const QString &verbo) const
{
    return u"Moxel solo puede "_s + verbo + u" dentro de su workspace ("_s + ws_rutas::nativa(root(), windows())
        + u")."_s;
}

// Empty means go ahead; otherwise it holds the sentence to show. It asks `dentroDelRoot`, not
// `destinoDentro`, so a link inside the workspace can be renamed or trashed even when its target
// is outside.
std::optional<QString> EscrituraGuardada::rechazo(const QString &verbo, const QString &ruta) const
{
    if (dentroDelRoot(ruta))
        return std::nullopt;
    return soloDentro(verbo);
}

QString EscrituraGuardada::rutaPara(const QString &nombre, const QString &subcarpeta) const
{
    const QString carpeta = subcarpeta.isEmpty() ? root() : root() + u'/' + subcarpeta;
    return ws_rutas::rutaLibre(carpeta + u'/' + nombre, _reloj.ahora().toMSecsSinceEpoch());
}

QCoro::Task<WsRes<QString>> EscrituraGuardada::escribirTexto(QString ruta, QString texto)
{
    return escribir(std::move(ruta), texto.toUtf8());
}

QCoro::Task<WsRes<QString>> EscrituraGuardada::escribirBytes(QString ruta, QByteArray bytes)
{
    return escribir(std::move(ruta), std::move(bytes));
}

QCoro::Task<WsRes<QString>> EscrituraGuardada::escribir(QString ruta, QByteArray contenido)
{
    // Writing through a link lands on its target, so the target must be inside too.
    if (!destinoDentro(ruta))
        co_return WsRes<QString>::fallo(soloDentro(u"escribir"_s));
    // Folders are created only after the guard has passed, so a refused path leaves none behind.
    const QFileInfo info(ruta);
    if (!QDir().mkpath(info.absolutePath()))
        co_return WsRes<QString>::fallo(u"No se pudo crear la carpeta "_s + info.absolutePath());
    // The content goes to a temporary file that replaces `ruta` at `commit`. An open error or a
    // short write stops the chain before that, and the old file stays as it was.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() || !archivo.commit())
        co_return WsRes<QString>::fallo(archivo.errorString());
    co_await _carpeta.refrescar();
    co_return WsRes<QString>::hecho(ruta);
}

WsRes<QString> EscrituraGuardada::leerTexto(const QString &ruta) const
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return WsRes<QString>::fallo(archivo.errorString());
    // Bytes that are not valid UTF-8 come out as replacement characters, not as an error.
    return WsRes<QString>::hecho(QString::fromUtf8(archivo.readAll()));
}

QCoro::Task<WsRes<QString>> EscrituraGuardada::renombrar(QString ruta, QString nuevoNombre)
{
    // A new name holding a separator could point to another folder, which is why the resulting
    // path is judged as well as the old one.
    const QString nueva = carpetaDe(ruta) + u'/' + nuevoNombre;
    auto no = rechazo(u"renombrar"_s, ruta);
    if (!no)
        no = rechazo(u"renombrar"_s, nueva);
    if (no)
        co_return WsRes<QString>::fallo(*no);
    const QFileInfo destino(nueva);
    // The OS would silently replace another file; a case-only change is the same entry.
    const bool mismaEntrada = destino.canonicalFilePath() == QFileInfo(ruta).canonicalFilePath();
    // `exists` follows links and is false for a broken one; `isSymLink` keeps such an entry from
    // being replaced too.
    if ((destino.exists() || destino.isSymLink()) && !mismaEntrada)
        co_return WsRes<QString>::fallo(u"Ya existe un archivo con ese nombre: "_s + nueva);
    std::error_code ec;
    std::filesystem::rename(nativa(ruta), nativa(nueva), ec);
    if (ec)
        co_return WsRes<QString>::fallo(QString::fromStdString(ec.message()));
    co_await _carpeta.refrescar();
    co_return WsRes<QString>::hecho(nueva);
}

QCoro::Task<WsRes<QString>> EscrituraGuardada::borrar(QString ruta)
{
    if (const auto no = rechazo(u"borrar"_s, ruta))
        co_return WsRes<QString>::fallo(*no);
    // Never removed directly: the user can always get it back from the bin.
    QPointer<EscrituraGuardada> yo(this);
    // This object may be destroyed during the wait; afterwards only `ruta`, held by the coroutine,
    // and locals are used until `yo` is checked.
    const auto enPapelera = co_await _carpeta.canal().invocar(u"trash"_s, argsTrash(ruta, windows()));
    if (!esVerdadero(enPapelera))
        co_return WsRes<QString>::fallo(u"No se pudo mover a la Papelera: "_s + ruta);
    // The file is already in the bin, so success is reported even when there is no service left to
    // refresh the listing.
    if (yo)
        co_await _carpeta.refrescar();
    co_return WsRes<QString>::hecho(ruta);
}

QCoro::Task<WsRes<QStringList>> EscrituraGuardada::importar()
{
    QPointer<EscrituraGuardada> yo(this);
    const auto elegidos = co_await _carpeta.canal().invocar(u"pickFiles"_s, argsElegir());
    // The user may take long over the dialog; the service may be gone by then.
    if (!yo)
        co_return WsRes<QStringList>{};
    const QStringList fuentes = elegidos ? elegidos->toStringList() : QStringList();
    auto copia = importarRutas(fuentes);
    co_return co_await copia;
}

QCoro::Task<WsRes<QStringList>> EscrituraGuardada::importarRutas(QStringList fuentes)
{
    const QString recibidos = root() + u"/Recibidos"_s;
    WsRes<QStringList> r;
    for (const QString &fuente : fuentes) {
        // A dropped folder is not copied: its whole tree could be anything.
        if (!QFileInfo(fuente).isFile())
            continue;
        // Worked out file by file, after the previous copy is on disk, so two sources both called
        // "a.txt" do not get the same destination.
        const QString destino =
            ws_rutas::rutaLibre(recibidos + u'/' + QFileInfo(fuente).fileName(), _reloj.ahora().toMSecsSinceEpoch());
        if (const auto no = rechazo(u"escribir"_s, destino)) {
            r.error = *no;
            break;
        }
        QDir().mkpath(recibidos);
        QFile archivo(fuente);
        if (!archivo.copy(destino)) {
            // What was copied before stays, and the caller hears which ones those are.
            r.error = archivo.errorString();
            break;
        }
        r.valor << destino;
    }
    if (!r.valor.isEmpty())
        co_await _carpeta.refrescar();
    // `valor` and `error` can both be filled: with three files and the second failing to copy, the
    // first path is returned with the error and the third is not tried.
    co_return r;
}
