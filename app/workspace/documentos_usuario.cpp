// Which files found on the machine count as the user's own documents, and where the
// machine-wide search looks.
#include "workspace/documentos_usuario.h"

#include "workspace/rutas.h"
#include "workspace/workspace_service.h"

#include <QDir>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace ws_usuario {

// Folder names match exactly, case included: "vendor" is excluded, "Vendor" is not. Package
// suffixes match in any case.
bool componenteExcluido(const QString &componente)
{
    static const QSet<QString> nombres = {
        u"Library"_s,     u"node_modules"_s, u"Pods"_s,    u"venv"_s,         u".venv"_s,
        u"DerivedData"_s, u"Applications"_s, u"vendor"_s,  u"build"_s,        u"dist"_s,
        u"__pycache__"_s, u"Caches"_s,       u"AppData"_s, u"$RECYCLE.BIN"_s, u"System Volume Information"_s};
    static const QSet<QString> paquetes = {u".app"_s,         u".framework"_s,     u".bundle"_s,       u".xcodeproj"_s,
                                           u".xcworkspace"_s, u".photoslibrary"_s, u".sparsebundle"_s, u".pkg"_s,
                                           u".dmg"_s,         u".appex"_s};
    if (componente.startsWith(u'.') || nombres.contains(componente))
        return true;
    // Only the last suffix counts, so "Notas.APP" is tested as ".app". A name without a dot gives
    // -1 and is accepted.
    const qsizetype punto = componente.lastIndexOf(u'.');
    return punto > 0 && paquetes.contains(componente.mid(punto).toLower());
}

bool extensionExcluida(const QString &ext)
{
    static const QSet<QString> tabla = {u"plist"_s, u"conf"_s, u"cfg"_s, u"ini"_s,   u"keychain"_s, u"pem"_s,
                                        u"key"_s,   u"p12"_s,  u"env"_s, u"db"_s,    u"sqlite"_s,   u"sqlite3"_s,
                                        u"lock"_s,  u"log"_s,  u"so"_s,  u"dylib"_s, u"o"_s,        u"a"_s};
    return tabla.contains(ext);
}

bool enCacheDePaquetes(const QString &ruta)
{
    // Works on a copy with forward slashes, so one set of patterns serves Windows paths too. The
    // closing slash in each pattern means that only something inside the cache matches.
    const QString t = QString(ruta).replace(u'\\', u'/');
    return t.contains(u"/go/pkg/mod/"_s) || t.contains(u"/.pub-cache/"_s) || t.contains(u"/.cargo/registry/"_s);
}

const QStringList &marcadoresDeProyecto()
{
    static const QStringList lista = {
        u"package.json"_s, u"pubspec.yaml"_s,     u"go.mod"_s,          u"Cargo.toml"_s,    u"pom.xml"_s,
        u"build.gradle"_s, u"build.gradle.kts"_s, u"settings.gradle"_s, u"composer.json"_s, u"Podfile"_s,
        u"Gemfile"_s,      u"requirements.txt"_s, u"pyproject.toml"_s};
    return lista;
}

} // namespace ws_usuario

namespace {

// Falls back to LOGNAME when USER is unset or empty; the result is empty if neither is set.
QString usuarioDelSistema()
{
    const QString usuario = qEnvironmentVariable("USER");
    return usuario.isEmpty() ? qEnvironmentVariable("LOGNAME") : usuario;
}

} // namespace

// Keeps a reference to the service, which must therefore outlive this object.
DocumentosDelUsuario::DocumentosDelUsuario(const WorkspaceService &carpeta) : _carpeta(carpeta)
{
    _existeUnidad = [](const QString &unidad) { return QFileInfo(unidad).isDir(); };
    const QString usuario = usuarioDelSistema();
    // Without a user name the list stays empty and no mounted volumes are searched, rather than
    // treating all of "/media/" as this user's.
    if (!usuario.isEmpty())
        _basesDeVolumenes = {u"/media/"_s + usuario, u"/run/media/"_s + usuario};
}

bool DocumentosDelUsuario::windows() const { return _carpeta.plataforma() == Plataforma::Windows; }

// Probes drives or lists folders afresh on every call, so a search should call it once and pass
// the result on to `esDelUsuario`.
QStringList DocumentosDelUsuario::raicesDeBusqueda() const
{
    QStringList raices;
    if (const QString home = WorkspaceService::carpetaPersonal(); !home.isEmpty())
        raices << home;
    if (windows()) {
        // Drive C is reached through the home folder, never searched whole.
        for (char letra = 'D'; letra <= 'Z'; ++letra) {
            // Gives "D:\" through "Z:\". The probe is tested first because the setter may have
            // installed an empty function.
            const QString unidad = QChar::fromLatin1(letra) + u":\\"_s;
            if (_existeUnidad && _existeUnidad(unidad))
                raices << unidad;
        }
        return raices;
    }
    // The Linux counterpart of data drives: volumes the desktop mounted for this user.
    for (const QString &base : _basesDeVolumenes) {
        // A base folder that does not exist simply lists nothing. Sorting by name keeps the order
        // of the roots stable.
        const auto montados = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &v : montados)
            raices << v.filePath();
    }
    return raices;
}

QString DocumentosDelUsuario::raizQueContiene(const QString &ruta, const QStringList &raices) const
{
    QString mejor;
    for (const QString &raiz : raices) {
        // The longest root containing the path wins. With "/home/u" and "/home/u/disco" as roots,
        // a file under "disco" belongs to the second. Comparing lengths first avoids needless path
        // checks, and an empty result means that no root contains the path.
        if (raiz.size() > mejor.size() && ws_rutas::dentroDe(raiz, ruta, windows()))
            mejor = raiz;
    }
    return mejor;
}

bool DocumentosDelUsuario::esArchivoDelUsuario(const QString &ruta) { return esDelUsuario(ruta, raicesDeBusqueda()); }

// Tests run from cheap to costly: root and name rules work on the path text, and the project
// check, which looks at the disk, comes last. A path outside all the roots is never the user's.
bool DocumentosDelUsuario::esDelUsuario(const QString &ruta, const QStringList &raices)
{
    const QString raiz = raizQueContiene(ruta, raices);
    if (raiz.isEmpty() || ws_usuario::enCacheDePaquetes(ruta))
        return false;
    const QString home = WorkspaceService::carpetaPersonal();
    // Cloud documents live beneath "Library", a name that is otherwise excluded. The exception
    // lifts that one name only: a "node_modules" folder inside the cloud folder still rules the
    // file out.
    const bool enLaNube = !home.isEmpty() && ws_rutas::dentroDe(home + u"/Library/Mobile Documents"_s, ruta, windows());
    for (const QString &componente : ws_rutas::relativa(raiz, ruta, windows())) {
        if (ws_usuario::componenteExcluido(componente) && !(componente == u"Library" && enLaNube))
            return false;
    }
    if (ws_usuario::extensionExcluida(ws::extensionDe(ruta)))
        return false;
    return !dentroDeUnProyecto(ruta, raiz);
}

bool DocumentosDelUsuario::dentroDeUnProyecto(const QString &ruta, const QString &raizDeBusqueda)
{
    // An omitted root is looked up here, which examines the drives or volumes again;
    // `esDelUsuario` passes the one it already has.
    const QString raiz = raizDeBusqueda.isEmpty() ? raizQueContiene(ruta, raicesDeBusqueda()) : raizDeBusqueda;
    const auto partida = ws_rutas::partir(ruta, windows());
    // The check for empty parts also protects the first `removeLast` below, which needs something
    // to remove.
    if (raiz.isEmpty() || !partida || partida->partes.isEmpty())
        return false;
    ws_rutas::RutaPartida carpeta = *partida;
    // The search root itself is never examined: a home folder with a stray
    // "package.json" must not hide every document.
    for (carpeta.partes.removeLast(); ws_rutas::dentroDe(raiz, carpeta.texto(), windows());
         carpeta.partes.removeLast()) {
        if (tieneMarcador(carpeta.texto()))
            return true;
    }
    return false;
}

// Remembers both answers by folder path, so many files in one folder cost a single round of disk
// checks. A marker created or removed later goes unnoticed by this object.
bool DocumentosDelUsuario::tieneMarcador(const QString &carpeta)
{
    const auto visto = _proyectos.constFind(carpeta);
    if (visto != _proyectos.cend())
        return *visto;
    bool hay = false;
    for (const QString &marcador : ws_usuario::marcadoresDeProyecto()) {
        if (QFileInfo::exists(carpeta + u'/' + marcador)) {
            hay = true;
            // One marker is enough; only a folder without any pays for all 13 lookups.
            break;
        }
    }
    _proyectos.insert(carpeta, hay);
    return hay;
}
