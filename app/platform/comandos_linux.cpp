/*
 * Builds the commands for desktop jobs on Linux: starting applications, opening targets, media
 * keys, mail, contacts and a sound. Nothing here runs a program: the builders answer a `Comando`
 * for the caller to run, and most first ask `EntornoLinux::programa` whether a suitable tool is
 * installed. Starting an application takes the longest path: `iniciar` gathers the menu entries
 * from the data folders, turns the requested name into candidates and compares the two in plain
 * form. No changing state is shared, so an answer depends on the arguments and on the files on
 * disk.
 */
#include "comandos_linux.h"

#include "utils/texto_plano.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace comandos_linux {

namespace {

// The line and paragraph separators U+2028 and U+2029 have Unicode categories of their own, so the
// control category alone would miss them.
bool esControl(QChar c) { return c.category() == QChar::Other_Control || c == u'\u2028' || c == u'\u2029'; }

// Used for requested application names and for PATH lookups. Without the "/" test, a name such as
// "../x" would be joined to a PATH folder and lead out of it.
bool nombreAceptable(const QString &n)
{
    return !n.isEmpty() && !n.startsWith(u'-') && !n.startsWith(u'.') && !n.contains(u'/')
        && std::none_of(n.begin(), n.end(), esControl);
}

// What a Windows application alias means on a Linux desktop: desktop ids and program
// names, the common ones of GNOME, KDE and the lighter desktops.
QStringList equivalentes(const QString &nombre)
{
    // Keys must be lower case, because `candidatos` lowers the name before looking it up. The
    // order of each list is the order of preference.
    static const QHash<QString, QStringList> tabla = {
        {u"calc"_s,
         {u"org.gnome.Calculator"_s, u"gnome-calculator"_s, u"org.kde.kcalc"_s, u"kcalc"_s, u"galculator"_s,
          u"mate-calc"_s, u"xcalc"_s}},
        {u"notepad"_s,
         {u"org.gnome.TextEditor"_s, u"gnome-text-editor"_s, u"org.gnome.gedit"_s, u"gedit"_s, u"org.kde.kate"_s,
          u"kate"_s, u"org.kde.kwrite"_s, u"kwrite"_s, u"mousepad"_s, u"xed"_s, u"pluma"_s}},
        {u"explorer"_s,
         {u"org.gnome.Nautilus"_s, u"nautilus"_s, u"org.kde.dolphin"_s, u"dolphin"_s, u"thunar"_s, u"nemo"_s,
          u"pcmanfm"_s, u"caja"_s}},
        {u"msedge"_s,
         {u"microsoft-edge"_s, u"x-www-browser"_s, u"firefox-esr"_s, u"firefox"_s, u"chromium"_s, u"google-chrome"_s}},
        {u"wt"_s,
         {u"x-terminal-emulator"_s, u"org.gnome.Console"_s, u"kgx"_s, u"org.gnome.Terminal"_s, u"gnome-terminal"_s,
          u"org.kde.konsole"_s, u"konsole"_s, u"xfce4-terminal"_s, u"xterm"_s}},
        {u"ms-settings:"_s, {u"gnome-control-center"_s, u"systemsettings"_s, u"xfce4-settings-manager"_s}},
    };
    return tabla.value(nombre);
}

// Programs that shut the PC down or restart it as soon as they start with no arguments.
// Started by name they would skip the confirmation that precedes every shut-down.
bool apagaAlIniciar(const QString &programa)
{
    static const QStringList lista = {u"reboot"_s, u"poweroff"_s, u"halt"_s, u"shutdown"_s,
                                      u"init"_s,   u"telinit"_s,  u"kexec"_s};
    return lista.contains(programa);
}

QStringList candidatos(const QString &nombre)
{
    // The name as given goes first, so an application that really has that name wins over the
    // equivalents. A name without equivalents leaves just this one candidate.
    QStringList r{formaPlana(nombre)};
    for (const QString &otro : equivalentes(nombre.toLower()))
        r << formaPlana(otro);
    return r;
}

// The program of an Exec line: its first word (quotes allowed), past "env" and its
// VAR=value settings, without folder.
QString programaDeExec(const QString &exec)
{
    // For example, env LANG=C "/opt/My App/run" %U splits into four words, with the quoted space
    // kept and the quotes dropped. "env" and "LANG=C" are skipped, and the answer is "run".
    QStringList palabras;
    QString actual;
    bool comillas = false;
    for (const QChar c : exec) {
        if (c == u'"') {
            comillas = !comillas;
        } else if (c.isSpace() && !comillas) {
            if (!actual.isEmpty())
                palabras << std::exchange(actual, QString());
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty())
        palabras << actual;
    qsizetype i = 0;
    // Compared by file name, so "/usr/bin/env" counts too.
    if (i < palabras.size() && QFileInfo(palabras[i]).fileName() == u"env") {
        ++i;
        while (i < palabras.size() && (palabras[i].contains(u'=') || palabras[i].startsWith(u'-')))
            ++i;
    }
    return i < palabras.size() ? QFileInfo(palabras[i]).fileName() : QString();
}

// The [Desktop Entry] group of a desktop file, keys as written ("Name[es]").
QHash<QString, QString> grupoPrincipal(const QString &archivo)
{
    QHash<QString, QString> claves;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return claves;
    bool dentro = false;
    // Real entries are a few kilobytes; a huge file is not read whole.
    for (int n = 0; n < 2000 && !f.atEnd(); ++n) {
        // A line longer than the limit arrives in pieces, and each piece counts towards the 2000
        // reads, so at most about 16 MB is read.
        const QString linea = QString::fromUtf8(f.readLine(8192)).trimmed();
        // The next group header ends the reading; otherwise the Name or Exec of a desktop action
        // further down would replace the main one.
        if (linea.startsWith(u'[')) {
            if (dentro)
                break;
            dentro = linea == u"[Desktop Entry]";
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        // `igual` is -1 without "=" and 0 with an empty key; both are skipped. Only the first "="
        // splits, so "Exec=env A=b run" keeps "env A=b run" as its value.
        if (dentro && igual > 0 && !linea.startsWith(u'#'))
            claves.insert(linea.left(igual).trimmed(), linea.mid(igual + 1).trimmed());
    }
    return claves;
}

bool presente(const QString &tryExec, const EntornoLinux &e)
{
    // Absolute paths are tested directly, because `programa` refuses any name with a "/".
    if (QDir::isAbsolutePath(tryExec)) {
        const QFileInfo f(tryExec);
        return f.isFile() && f.isExecutable();
    }
    return !e.programa(tryExec).isEmpty();
}

std::optional<EntradaMenu> leerEntrada(const QString &id, const QString &archivo, const EntornoLinux &e)
{
    const QHash<QString, QString> g = grupoPrincipal(archivo);
    // A file that could not be opened gives an empty map, so it fails the Type test and is left
    // out.
    if (g.value(u"Type"_s) != u"Application" || g.value(u"NoDisplay"_s) == u"true" || g.value(u"Hidden"_s) == u"true")
        return std::nullopt;
    if (const QString tryExec = g.value(u"TryExec"_s); !tryExec.isEmpty() && !presente(tryExec, e))
        return std::nullopt;
    EntradaMenu m{id, archivo, {}, formaPlana(programaDeExec(g.value(u"Exec"_s)))};
    for (auto it = g.cbegin(); it != g.cend(); ++it) {
        // "Name[es]" cut at the bracket gives "Name", so translated names can be matched as well.
        const QString base = it.key().section(u'[', 0, 0);
        if ((base == u"Name" || base == u"GenericName") && !it.value().isEmpty())
            m.nombres << formaPlana(it.value());
    }
    return m;
}

bool coincide(const EntradaMenu &m, const QString &plano)
{
    return formaPlana(m.id) == plano || m.programa == plano || m.nombres.contains(plano);
}

std::optional<Comando> lanzarEntrada(const QString &id, const QString &archivo, const EntornoLinux &e)
{
    if (const QString gtk = e.programa(u"gtk-launch"_s); !gtk.isEmpty())
        return Comando{gtk, {id}};
    // "gio launch" wants the path of the desktop file where gtk-launch wants the id, so callers
    // pass both.
    if (const QString gio = e.programa(u"gio"_s); !gio.isEmpty())
        return Comando{gio, {u"launch"_s, archivo}};
    return std::nullopt;
}

} // namespace

EntornoLinux EntornoLinux::actual()
{
    EntornoLinux e;
    e.datos = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString path = qEnvironmentVariable("PATH");
    // An empty PATH entry would mean the current folder: never look there.
    e.path = path.split(u':', Qt::SkipEmptyParts);
    return e;
}

QString EntornoLinux::programa(const QString &nombre) const
{
    if (!nombreAceptable(nombre))
        return {};
    for (const QString &dir : path) {
        const QFileInfo f(QDir(dir).filePath(nombre));
        // Relative PATH folders are passed over, since what they hold would depend on the current
        // folder.
        if (QDir::isAbsolutePath(dir) && f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

QList<EntradaMenu> entradasDelMenu(const EntornoLinux &e)
{
    QList<EntradaMenu> r;
    // Shared by all the data folders, so that an id met in an earlier one hides the same id in
    // later ones.
    QSet<QString> vistos;
    for (const QString &dato : e.datos) {
        const QString base = QDir(dato).filePath(u"applications"_s);
        QStringList archivos;
        QDirIterator it(base, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            archivos << it.next();
        archivos.sort(); // the same choice on every run when two entries share a name
        for (const QString &archivo : std::as_const(archivos)) {
            // For example, "kde/foo.desktop" loses its 8-character ending and becomes "kde-foo".
            QString id = QDir(base).relativeFilePath(archivo);
            id.chop(8); // ".desktop"
            id.replace(u'/', u'-');
            if (vistos.contains(id))
                continue;
            // Marked before the entry is judged: a user's copy with Hidden=true must still hide
            // the system's entry of the same id.
            vistos.insert(id);
            if (auto m = leerEntrada(id, archivo, e))
                r << *m;
        }
    }
    return r;
}

std::optional<Comando> iniciar(const QString &nombre, const EntornoLinux &e)
{
    const QString limpio = nombre.trimmed();
    if (!nombreAceptable(limpio))
        return std::nullopt;
    // Read from disk on every call, so newly installed applications are found, but only once for
    // all the candidates.
    const QList<EntradaMenu> menu = entradasDelMenu(e);
    // Candidates are the outer loop, so a better candidate wins wherever its entry stands in the
    // menu. An entry refused for powering off does not end the search, but a match does, even when
    // no launcher is installed.
    for (const QString &plano : candidatos(limpio)) {
        for (const EntradaMenu &m : menu) {
            if (coincide(m, plano) && !apagaAlIniciar(m.programa))
                return lanzarEntrada(m.id, m.archivo, e);
        }
    }
    return std::nullopt;
}

// Names systemctl without looking for it in PATH, so its absence shows only when the command is
// run.
Comando apagar(bool reiniciar) { return {u"systemctl"_s, {reiniciar ? u"reboot"_s : u"poweroff"_s}}; }

std::optional<Comando> abrir(const QString &objetivo, const EntornoLinux &e)
{
    // A leading "-" would be read as an option by the opener.
    if (objetivo.isEmpty() || objetivo.startsWith(u'-'))
        return std::nullopt;
    if (const QString gio = e.programa(u"gio"_s); !gio.isEmpty())
        return Comando{gio, {u"open"_s, objetivo}};
    if (const QString xdg = e.programa(u"xdg-open"_s); !xdg.isEmpty())
        return Comando{xdg, {objetivo}};
    return std::nullopt;
}

std::optional<Comando> teclaMedia(int vk, const EntornoLinux &e)
{
    static const QHash<int, QString> reproductor = {{179, u"play-pause"_s}, {176, u"next"_s}, {177, u"previous"_s}};
    if (reproductor.contains(vk)) {
        const QString playerctl = e.programa(u"playerctl"_s);
        return playerctl.isEmpty() ? std::nullopt : std::optional(Comando{playerctl, {reproductor.value(vk)}});
    }
    // 178 is neither in the player table nor between 173 and 175, so it gives none.
    if (vk < 173 || vk > 175)
        return std::nullopt;
    if (const QString wpctl = e.programa(u"wpctl"_s); !wpctl.isEmpty()) {
        // 173 toggles mute; of the other two, 175 raises the volume and 174 lowers it.
        if (vk == 173)
            return Comando{wpctl, {u"set-mute"_s, u"@DEFAULT_AUDIO_SINK@"_s, u"toggle"_s}};
        // "-l 1.0" stops at 100 %, as the Windows volume key does.
        return Comando{
            wpctl, {u"set-volume"_s, u"-l"_s, u"1.0"_s, u"@DEFAULT_AUDIO_SINK@"_s, vk == 175 ? u"2%+"_s : u"2%-"_s}};
    }
    if (const QString pactl = e.programa(u"pactl"_s); !pactl.isEmpty()) {
        if (vk == 173)
            return Comando{pactl, {u"set-sink-mute"_s, u"@DEFAULT_SINK@"_s, u"toggle"_s}};
        // pactl takes the sign before the number, wpctl after it. The sign makes the change
        // relative; without it, "2%" would set the volume to 2 %.
        return Comando{pactl, {u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, vk == 175 ? u"+2%"_s : u"-2%"_s}};
    }
    return std::nullopt;
}

std::optional<Comando> buscarContacto(const QString &nombre, const EntornoLinux &e)
{
    const QString khard = e.programa(u"khard"_s);
    if (khard.isEmpty())
        return std::nullopt;
    // "--" so that a name starting with "-" is a search term, not an option.
    return Comando{khard, {u"email"_s, u"--parsable"_s, u"--"_s, nombre}};
}

std::optional<Comando> redactarCorreo(const QStringList &adjuntos, const QString &asunto, const QString &cuerpo,
                                      const QStringList &para, const EntornoLinux &e)
{
    const QString xdg = e.programa(u"xdg-email"_s);
    if (xdg.isEmpty())
        return std::nullopt;
    QStringList args{u"--utf8"_s};
    // An empty subject or body leaves out its option as well, so no option is followed by an empty
    // value.
    if (!asunto.isEmpty())
        args << u"--subject"_s << asunto;
    if (!cuerpo.isEmpty())
        args << u"--body"_s << cuerpo;
    // The option is repeated for each file: two files give four arguments.
    for (const QString &a : adjuntos)
        args << u"--attach"_s << a;
    for (const QString &p : para) {
        const QString t = p.trimmed();
        if (!t.isEmpty() && !t.startsWith(u'-'))
            args << t;
    }
    // When no recipient is left, the command is still built, just without addresses.
    return Comando{xdg, args};
}

std::optional<Comando> programaDeCorreo(const EntornoLinux &e)
{
    const QString xdg = e.programa(u"xdg-mime"_s);
    if (xdg.isEmpty())
        return std::nullopt;
    return Comando{xdg, {u"query"_s, u"default"_s, u"x-scheme-handler/mailto"_s}};
}

QString nombreDeEntrada(const QString &id, const EntornoLinux &e)
{
    // An id is a file name: anything that could climb out of the folder is not read.
    if (!id.contains(u'/') && !id.startsWith(u'.')) {
        // A folder without the file, or whose entry has no name, gives an empty text and the next
        // folder is tried.
        for (const QString &datos : e.datos) {
            const QString nombre = grupoPrincipal(datos + u"/applications/"_s + id).value(u"Name"_s);
            if (!nombre.isEmpty())
                return nombre;
        }
    }
    // Also the answer for an id refused above. "thunderbird.desktop" gives "thunderbird"; an id
    // without that ending comes back whole.
    return id.endsWith(u".desktop"_s) ? id.chopped(8) : id;
}

std::optional<Comando> sonido(const EntornoLinux &e)
{
    const QString canberra = e.programa(u"canberra-gtk-play"_s);
    if (canberra.isEmpty())
        return std::nullopt;
    // The final true is `suelto`: nobody waits for the sound, and `correrComando` reports code 0
    // as soon as it has started.
    return Comando{canberra, {u"-i"_s, u"dialog-information"_s}, true};
}

} // namespace comandos_linux
