/*
 * Turns the name of something into an opened folder, page, program or file, or into a list the
 * user picks from. abrir tries one meaning after another: a known folder, a web service, an
 * application, and then a search of the workspace. The first step that succeeds ends the
 * coroutine, so their order decides which meaning wins when a name fits several. The tables are
 * looked up with the plain form made by formaPlana, while launches and searches get the text as it
 * was given. The outside world comes in through the std::function members, and those tested before
 * use only switch their step off when unset.
 */
#include "agent/acciones_abrir.h"

#include "platform/comandos_windows.h"
#include "utils/carpetas_usuario.h"
#include "utils/registro.h"
#include "utils/texto_plano.h"

#include <QHash>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Given to each launch attempt separately: the name as said, and then its alias.
constexpr auto kLimiteInicio = 15s;

// Plain-form key → the subfolder of the user's profile, with its freedesktop name.
struct Conocida
{
    QString subcarpeta;
    QString xdg;
};

// Keys must be written exactly as formaPlana returns them, since the lookup is an exact match.
// Synonyms repeat the same folder: "fotos" and "imagenes" both lead to Pictures.
const QHash<QString, Conocida> &carpetasConocidas()
{
    static const QHash<QString, Conocida> t{
        {u"descargas"_s, {u"Downloads"_s, u"DOWNLOAD"_s}},
        {u"downloads"_s, {u"Downloads"_s, u"DOWNLOAD"_s}},
        {u"documentos"_s, {u"Documents"_s, u"DOCUMENTS"_s}},
        {u"mis documentos"_s, {u"Documents"_s, u"DOCUMENTS"_s}},
        {u"documents"_s, {u"Documents"_s, u"DOCUMENTS"_s}},
        {u"escritorio"_s, {u"Desktop"_s, u"DESKTOP"_s}},
        {u"desktop"_s, {u"Desktop"_s, u"DESKTOP"_s}},
        {u"imagenes"_s, {u"Pictures"_s, u"PICTURES"_s}},
        {u"fotos"_s, {u"Pictures"_s, u"PICTURES"_s}},
        {u"pictures"_s, {u"Pictures"_s, u"PICTURES"_s}},
        {u"musica"_s, {u"Music"_s, u"MUSIC"_s}},
        {u"music"_s, {u"Music"_s, u"MUSIC"_s}},
        {u"videos"_s, {u"Videos"_s, u"VIDEOS"_s}},
        {u"peliculas"_s, {u"Videos"_s, u"VIDEOS"_s}},
    };
    return t;
}

// Plain-form key → (settings key, default address).
const QHash<QString, std::pair<QString, QString>> &serviciosWeb()
{
    // The first string of the pair names the setting, so synonyms share one override: "correo" and
    // "gmail" both read "web/gmail".
    static const QHash<QString, std::pair<QString, QString>> t{
        {u"youtube"_s, {u"youtube"_s, u"https://www.youtube.com/"_s}},
        {u"youtube music"_s, {u"youtube_music"_s, u"https://music.youtube.com/"_s}},
        {u"gmail"_s, {u"gmail"_s, u"https://mail.google.com/"_s}},
        {u"correo"_s, {u"gmail"_s, u"https://mail.google.com/"_s}},
        {u"google"_s, {u"google"_s, u"https://www.google.com/"_s}},
        {u"whatsapp"_s, {u"whatsapp"_s, u"https://web.whatsapp.com/"_s}},
        {u"whatsapp web"_s, {u"whatsapp"_s, u"https://web.whatsapp.com/"_s}},
        {u"netflix"_s, {u"netflix"_s, u"https://www.netflix.com/"_s}},
        {u"facebook"_s, {u"facebook"_s, u"https://www.facebook.com/"_s}},
        {u"instagram"_s, {u"instagram"_s, u"https://www.instagram.com/"_s}},
        {u"chatgpt"_s, {u"chatgpt"_s, u"https://chatgpt.com/"_s}},
        {u"google drive"_s, {u"drive"_s, u"https://drive.google.com/"_s}},
        {u"drive"_s, {u"drive"_s, u"https://drive.google.com/"_s}},
        {u"calendario de google"_s, {u"calendar"_s, u"https://calendar.google.com/"_s}},
        {u"google maps"_s, {u"maps"_s, u"https://maps.google.com/"_s}},
        {u"maps"_s, {u"maps"_s, u"https://maps.google.com/"_s}},
    };
    return t;
}

// Second try for a name that did not start as it was said. Keys are in plain form here too; the
// values are handed on as if the user had said them.
const QHash<QString, QString> &alias()
{
    static const QHash<QString, QString> t{
        {u"calculadora"_s, u"calc"_s},     {u"bloc de notas"_s, u"notepad"_s},      {u"notas"_s, u"notepad"_s},
        {u"explorador"_s, u"explorer"_s},  {u"navegador"_s, u"msedge"_s},           {u"terminal"_s, u"wt"_s},
        {u"ajustes"_s, u"ms-settings:"_s}, {u"configuracion"_s, u"ms-settings:"_s},
    };
    return t;
}

// The folder the user's "user-dirs.dirs" names for `clave` ("DOWNLOAD", ...), or empty.
QString carpetaXdg(const QString &home, const QString &clave)
{
    // For "DOWNLOAD" the entry read is "XDG_DOWNLOAD_DIR".
    return carpetas_usuario::leer(home, carpetas_usuario::texto(home)).value(u"XDG_"_s + clave + u"_DIR"_s);
}

// qPlano must already be in plain form. The extension is dropped first, so "informe" is an exact
// match for "informe.pdf".
bool esExacto(const WsFile &f, const QString &qPlano) { return formaPlana(nombreSinExtension(f.name())) == qPlano; }

// Serves as the depth of a path: "C:\a\b.txt" counts 2 and "/home/x/b.txt" counts 3. Both slashes
// count, so it works for either platform's paths.
qsizetype separadores(const QString &ruta) { return ruta.count(u'\\') + ruta.count(u'/'); }

// Any other tipo, the empty one included, accepts everything. The filters capture nothing, so they
// can be kept across a co_await.
std::function<bool(const WsFile &)> filtroPorTipo(const QString &tipo)
{
    if (tipo == u"carpeta")
        return [](const WsFile &f) { return f.isDir; };
    if (tipo == u"archivo")
        return [](const WsFile &f) { return !f.isDir; };
    return [](const WsFile &) { return true; };
}

PcResultado listo() { return PcResultado::listo(); }

} // namespace

// An address in the settings wins over the built-in one. A missing or empty setting falls back to
// the default, so clearing the value restores it.
std::optional<QString> AccionesAbrir::direccionWeb(const QString &clavePlana) const
{
    const auto it = serviciosWeb().find(clavePlana);
    if (it == serviciosWeb().end())
        return std::nullopt;
    const QString ajustada = ajustes ? ajustes->value(u"web/"_s + it->first).toString() : QString();
    return ajustada.isEmpty() ? it->second : ajustada;
}

// Returns only a folder that existeCarpeta confirms. A known name whose folder is missing gives
// nullopt, and abrir goes on with its other steps.
std::optional<QString> AccionesAbrir::carpetaConocida(const QString &clavePlana) const
{
    const auto it = carpetasConocidas().find(clavePlana);
    if (it == carpetasConocidas().end() || !existeCarpeta)
        return std::nullopt;
    if (plataforma == Plataforma::Windows) {
        const QString perfil = entorno(u"USERPROFILE"_s);
        if (perfil.isEmpty())
            return std::nullopt;
        // OneDrive is the second choice because Windows can keep Documents, Desktop or Pictures
        // there instead of in the profile. An unset variable gives an empty base, which must be
        // skipped: it would turn into "\Documents" at the root of the drive.
        for (const QString &base : {perfil, entorno(u"OneDrive"_s)}) {
            if (!base.isEmpty() && existeCarpeta(base + u'\\' + it->subcarpeta))
                return base + u'\\' + it->subcarpeta;
        }
        return std::nullopt;
    }
    const QString home = entorno(u"HOME"_s);
    if (home.isEmpty())
        return std::nullopt;
    // The path from user-dirs.dirs goes first, since desktops translate these folders, for example
    // to "Descargas". The English name under HOME is the fallback.
    for (const QString &ruta : {carpetaXdg(home, it->xdg), home + u'/' + it->subcarpeta}) {
        if (!ruta.isEmpty() && existeCarpeta(ruta))
            return ruta;
    }
    return std::nullopt;
}

// Lists what it finds and opens nothing, even for a single result. The tolerant search runs only
// when the workspace search is unset or came back empty.
QCoro::Task<PcResultado> AccionesAbrir::buscar(QString q) const
{
    if (q.isEmpty())
        co_return PcResultado::noEntendi();
    QList<WsFile> r;
    if (buscarEnWorkspace)
        r = co_await buscarEnWorkspace(q);
    if (r.isEmpty() && buscarTolerante) {
        const std::function<bool(const WsFile &)> todos;
        r = co_await buscarTolerante(q, todos);
    }
    if (r.isEmpty())
        co_return PcResultado::noEncontreNada(true);
    if (mostrar)
        mostrar(r, q);
    const QString n = QString::number(r.size());
    co_return PcResultado::listo(u"Encontré "_s + n + u" archivos."_s, {u"encontre"_s, u"#"_s + n, u"archivos"_s});
}

// The texts are taken by value because the coroutine can be suspended after the caller's own
// strings are gone.
QCoro::Task<PcResultado> AccionesAbrir::abrir(QString q, QString tipo) const
{
    if (q.isEmpty())
        co_return PcResultado::noEntendi();
    const QString plano = formaPlana(q);
    if (const auto carpeta = carpetaConocida(plano))
        co_return co_await abrirEn(*carpeta);
    // A folder or file was asked for by kind, so "drive" with tipo "carpeta" must not open the web
    // page.
    if (tipo != u"carpeta" && tipo != u"archivo") {
        if (const auto web = direccionWeb(plano))
            co_return co_await abrirDireccion(*web, q);
    }
    // g++ 12 miscompiles co_await inside && and ?:, so each wait is a statement of its own.
    if (tipo.isEmpty()) {
        // Without a tipo the application goes before the search, so "calculadora" starts the
        // program instead of opening a file with that name.
        const bool iniciada = co_await iniciarAplicacion(q);
        if (iniciada)
            co_return listo();
    }

    // The workspace search takes no filter, so its results are sifted here; the tolerant search
    // receives the filter itself.
    const auto sirve = filtroPorTipo(tipo);
    QList<WsFile> candidatos;
    if (buscarEnWorkspace) {
        // Held in a local: g++ 12 ends a co_await temporary too early in a range-for.
        const QList<WsFile> enWorkspace = co_await buscarEnWorkspace(q);
        for (const WsFile &f : enWorkspace) {
            if (sirve(f))
                candidatos.append(f);
        }
    }
    // Also reached when the workspace search found entries but none of the requested kind.
    if (candidatos.isEmpty() && buscarTolerante)
        candidatos = co_await buscarTolerante(q, sirve);

    // A lone candidate opens even if its name only resembles the request.
    if (candidatos.size() == 1)
        co_return co_await abrirEn(candidatos.first().path);
    if (candidatos.isEmpty()) {
        // An empty tipo has already tried the application above, so only a narrowed request does
        // it here, as a last resort.
        if (!tipo.isEmpty()) {
            const bool iniciada = co_await iniciarAplicacion(q);
            if (iniciada)
                co_return listo();
        }
        co_return PcResultado::noEncontreNada(false);
    }
    // One exact name among several candidates is enough to open it without asking: for "informe",
    // "informe.pdf" beats "informe final.pdf". With "informe.docx" there as well, two are exact
    // and the user chooses.
    QList<WsFile> exactos;
    for (const WsFile &f : std::as_const(candidatos)) {
        if (esExacto(f, plano))
            exactos.append(f);
    }
    if (exactos.size() == 1)
        co_return co_await abrirEn(exactos.first().path);
    // Exact names come first, then the path with fewer separators, then the latest modification.
    // Entries equal in all three keep the order of the search, because the sort is stable.
    std::stable_sort(candidatos.begin(), candidatos.end(), [&plano](const WsFile &a, const WsFile &b) {
        const bool ea = esExacto(a, plano), eb = esExacto(b, plano);
        if (ea != eb)
            return ea;
        const auto sa = separadores(a.path), sb = separadores(b.path);
        if (sa != sb)
            return sa < sb;
        return a.modified > b.modified;
    });
    if (mostrar)
        mostrar(candidatos, q);
    co_return PcResultado::listo(u"Acá tengo varias, elige cuál."_s, {u"varias_elige"_s});
}

QCoro::Task<PcResultado> AccionesAbrir::abrirEn(QString ruta) const
{
    if (abrirRuta) {
        const bool abierta = co_await abrirRuta(ruta);
        if (abierta)
            co_return listo();
    }
    qCDebug(lcAgent).noquote() << u"PC abrir: NSWorkspace no pudo con "_s + ruta;
    co_return PcResultado::noPude();
}

QCoro::Task<bool> AccionesAbrir::iniciarAplicacion(QString nombre) const
{
    const bool windows = plataforma == Plataforma::Windows;
    // Fetched once for both attempts. The lambda holds it by reference, which is valid because
    // both live in this coroutine's frame.
    const comandos_windows::Aplicaciones listado =
        windows && aplicacionesWindows ? aplicacionesWindows() : comandos_windows::Aplicaciones{};
    // Only an application the user sees in the menu starts; a refused name is simply an
    // application that did not start, and the search goes on.
    const auto comando = [this, windows, &listado](const QString &n) -> std::optional<Comando> {
        if (!windows)
            return comandos_linux::iniciar(n, entornoLinux);
        const auto app = comandos_windows::aplicacion(n, listado);
        return app ? comandos_windows::iniciar(*app) : std::nullopt;
    };
    if (co_await correrSiHay(runner, comando(nombre), kLimiteInicio))
        co_return true;
    const QString otro = alias().value(formaPlana(nombre));
    // Nothing is left to try when the name has no alias or the alias is what was just tried.
    if (otro.isEmpty() || otro == nombre)
        co_return false;
    co_return co_await correrSiHay(runner, comando(otro), kLimiteInicio);
}

QCoro::Task<PcResultado> AccionesAbrir::abrirDireccion(QString url, QString titulo) const
{
    // StrictMode refuses a malformed address instead of repairing it. A bare host name parses as a
    // relative path without a scheme, so it is refused as well.
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty() || !abrirUrl)
        co_return PcResultado::noPude();
    // The desktop hands any other scheme to whatever program claims it (files, shares,
    // remote shells, game launchers, settings pages, mail with attachments): a spoken
    // address may only be a web page.
    const QString esquema = u.scheme().toLower();
    if (esquema != u"http" && esquema != u"https") {
        qCWarning(lcAgent).noquote() << u"PC abrir_url: esquema no permitido "_s + esquema.left(40);
        co_return PcResultado::noPude();
    }
    // An address such as "http:ruta" has an allowed scheme but names no host.
    if (u.host().isEmpty())
        co_return PcResultado::noPude();
    bool abierta = false;
    // If abrirUrl throws, abierta stays false, so an exception and a plain refusal get the same
    // answer.
    try {
        abierta = abrirUrl(u);
    } catch (const std::exception &e) {
        qCDebug(lcAgent).noquote() << u"PC abrir_url: "_s + url + u" -> "_s + QString::fromUtf8(e.what());
    }
    if (!abierta)
        co_return PcResultado::noPude();
    co_return PcResultado::listo(titulo.isEmpty() ? u"¡Hecho!"_s : titulo, {u"hecho"_s});
}
