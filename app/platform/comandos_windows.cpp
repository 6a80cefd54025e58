/*
 * Builds the command lines for starting applications, shutting down, pressing a key, opening
 * Explorer and playing a sound; it runs none of them. Aplicaciones::actual collects the installed
 * shortcuts and registry keys, aplicacion matches a user's wording against them, and iniciar turns
 * a name into a command or refuses it. A shut-down takes three steps: the script of avisoApagado
 * prints the pop-up's result, avisoDejaSeguir judges that output, and apagar gives the final
 * command.
 */
#include "comandos_windows.h"

#include "platform/powershell.h"
#include "utils/texto_plano.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <QDirIterator>
#include <QSettings>
#endif

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace comandos_windows {

namespace {

bool esControl(QChar c) { return c.category() == QChar::Other_Control || c == u'\u2028' || c == u'\u2029'; }

bool quedaEntreComillas(const QString &s) { return s.contains(u' ') || s.contains(u'\t'); }

bool sePuedePasarACmd(const QString &nombre)
{
    if (nombre.isEmpty() || nombre.startsWith(u'/'))
        return false;
    for (const QChar c : nombre)
        if (c == u'"' || c == u'%' || esControl(c))
            return false;
    if (quedaEntreComillas(nombre))
        return true;
    static const QString operadores = u"&|<>^(),;="_s;
    return std::none_of(nombre.begin(), nombre.end(), [](QChar c) { return operadores.contains(c); });
}

// The base name of a Windows path ("...\\Word.lnk" → "Word.lnk").
QString nombreDeRuta(const QString &ruta)
{
    // Without a separator both searches give -1, so mid(0) returns the whole text.
    return ruta.mid(std::max(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/')) + 1);
}

QString sinSufijo(const QString &nombre, const QString &sufijo)
{
    return nombre.endsWith(sufijo, Qt::CaseInsensitive) ? nombre.chopped(sufijo.size()) : nombre;
}

#ifdef Q_OS_WIN
void accesosEn(const QString &carpeta, QStringList &r)
{
    QDirIterator it(carpeta, {u"*.lnk"_s}, QDir::Files, QDirIterator::Subdirectories);
    // Backslashes matter here: the path can end up as an argument of start, where "/" introduces a
    // switch.
    while (it.hasNext())
        r << QDir::toNativeSeparators(it.next());
}
#endif

} // namespace

Aplicaciones Aplicaciones::actual()
{
    Aplicaciones a;
#ifdef Q_OS_WIN
    const QString menu = u"/Microsoft/Windows/Start Menu/Programs"_s;
    for (const char *variable : {"APPDATA", "ProgramData"}) {
        if (const QString base = qEnvironmentVariable(variable); !base.isEmpty())
            accesosEn(base + menu, a.accesos);
    }
    // Directory iteration promises no order; sorted, the first match in aplicacion is the same on
    // each run.
    a.accesos.sort();
    for (const QString &raiz : {u"HKEY_CURRENT_USER"_s, u"HKEY_LOCAL_MACHINE"_s}) {
        QSettings registro(raiz + u"\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"_s,
                           QSettings::NativeFormat);
        a.appPaths << registro.childGroups();
    }
#endif
    return a;
}

std::optional<QString> aplicacion(const QString &nombre, const Aplicaciones &a)
{
    const QString plano = formaPlana(nombre);
    // An empty form would match a shortcut whose own name also reduces to nothing.
    if (plano.isEmpty())
        return std::nullopt;
    static const QStringList delSistema = {u"calc"_s,   u"notepad"_s, u"explorer"_s,
                                           u"msedge"_s, u"wt"_s,      u"ms-settings:"_s};
    if (delSistema.contains(plano))
        return plano;
    for (const QString &acceso : a.accesos) {
        // "C:\Menu\Word.lnk" is compared as "Word", but the full path is returned, so start opens
        // that very shortcut.
        if (formaPlana(sinSufijo(nombreDeRuta(acceso), u".lnk"_s)) == plano)
            return acceso;
    }
    for (const QString &clave : a.appPaths) {
        // "WINWORD.EXE" is tried whole and as "WINWORD"; either way the key is returned in its
        // registry spelling.
        if (formaPlana(clave) == plano || formaPlana(sinSufijo(clave, u".exe"_s)) == plano)
            return clave;
    }
    return std::nullopt;
}

std::optional<Comando> iniciar(const QString &nombre)
{
    // Trimming first also drops a tab at either end, so a name is never quoted only
    // because of white space cmd would not have kept.
    const QString limpio = nombre.trimmed();
    if (!sePuedePasarACmd(limpio))
        return std::nullopt;
    // start takes its first quoted argument as a window title. The empty one fills that place, or
    // a quoted name would become the title and not be opened.
    return Comando{u"cmd"_s, {u"/c"_s, u"start"_s, QString(), limpio}};
}

Comando avisoApagado(bool reiniciar)
{
    const QString que = reiniciar ? u"reiniciar"_s : u"apagar"_s;
    // PowerShell prints the value Popup returns, which is what avisoDejaSeguir reads. The 12 s
    // stay below the 20 s of kLimiteAviso, leaving time for PowerShell itself to start.
    return powershell::comando(u"(New-Object -ComObject WScript.Shell).Popup('Moxel va a "_s + que
                               + u" la computadora.', "_s + QString::number(12) + u", 'Moxel', 4145)"_s);
}

bool avisoDejaSeguir(const QByteArray &salida)
{
    bool esNumero = false;
    QString texto = QString::fromUtf8(salida);
    // trimmed() does not count a byte-order mark as white space, and toInt would fail on it.
    if (texto.startsWith(u'\uFEFF'))
        texto.remove(0, 1);
    const int valor = texto.trimmed().toInt(&esNumero);
    // "1\r\n" goes on and "2" stops. Empty or non-numeric output leaves esNumero false, so a
    // script that failed never lets the shut-down proceed.
    return esNumero && (valor == 1 || valor == -1);
}

// A delay of 0 leaves no time to cancel, so the warning has to be settled before this command
// runs.
Comando apagar(bool reiniciar) { return {u"shutdown"_s, {reiniciar ? u"/r"_s : u"/s"_s, u"/t"_s, u"0"_s}}; }

Comando teclaMedia(int vk)
{
    return powershell::comando(
        u"Add-Type -TypeDefinition 'using System.Runtime.InteropServices; public class MoxelK { "
        u"[DllImport(\"user32.dll\")] public static extern void keybd_event(byte k, byte s, uint f, int e); }'; "
        u"[MoxelK]::keybd_event("_s
        + QString::number(vk) + u", 0, 0, 0)"_s);
}

Comando explorerCarpeta(const QString &carpeta) { return {u"explorer"_s, {carpeta}}; }

Comando explorerSeleccionar(const QString &ruta) { return {u"explorer"_s, {u"/select,"_s + ruta}}; }

Comando sonido() { return powershell::comando(u"[System.Media.SystemSounds]::Asterisk.Play()"_s); }

} // namespace comandos_windows
