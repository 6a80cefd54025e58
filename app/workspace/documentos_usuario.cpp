// The fixed lists behind the rule that tells the user's own documents from everything
// else on the machine.
#include "workspace/documentos_usuario.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace ws_usuario {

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
