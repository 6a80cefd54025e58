/*
 * Runs the channel's file methods against the real shell, by name and with a path as the app does.
 * The tests work in a temporary folder of their own and judge a call both by its answer and by
 * what it left behind: files, attributes, desktop.ini and the recycle bin count.
 */
#include "apoyo_win.h"
#include "canal_win.h"
#include "procesos_win.h"
#include "prueba.h"
#include "texto_win.h"

#include <windows.h>

using canal::Mapa;
using canal::Valor;

namespace {

// A method that gives no answer yields a default Valor, so the checks can compare the result
// directly.
Valor llamar(const std::string &metodo, const std::string &ruta)
{
    return win::invocar(metodo, Mapa{{"path", ruta}}).value_or(Valor{});
}

std::string iconoEscrito(const std::string &ini)
{
    wchar_t valor[1024] = {};
    // Reads the value back through the Windows ini functions, not as text; a missing file, section
    // or key gives an empty string.
    GetPrivateProfileStringW(L".ShellClassInfo", L"IconResource", L"", valor, 1024, win::ancho(ini).c_str());
    return win::utf8(valor);
}

} // namespace

PRUEBA(papeleraConUnArchivoTemporal)
{
    const std::string carpeta = apoyo::carpetaTemporal("moxel-papelera");
    const std::string archivo = carpeta + "\\nota año.txt";
    apoyo::escribirArchivo(archivo, "hola");
    VERIFICA(apoyo::existe(archivo));
    // The count covers all bins and whatever they already held, so only the difference of one
    // means anything.
    const long long antes = apoyo::enPapelera();
    VERIFICA(llamar("trash", archivo) == Valor(true));
    VERIFICA(!apoyo::existe(archivo));
    // Moved, not erased. Wine keeps its bin in the XDG trash folder under HOME and,
    // when it cannot make that folder, erases the file instead (as Windows does on a
    // drive without a bin): scripts/test-windows gives the throw-away HOME one.
    IGUALES(apoyo::enPapelera(), antes + 1);
    // The file is gone by now: a path that does not exist must answer false, and so must an empty
    // one.
    VERIFICA(llamar("trash", archivo) == Valor(false));
    VERIFICA(llamar("trash", "") == Valor(false));
    apoyo::borrarCarpeta(carpeta);
}

PRUEBA(iconoDeCarpetaConDesktopIni)
{
    // IconResource takes a file and an icon index after the comma; 0 is the program's first icon.
    const std::string programa = win::rutaPrograma() + ",0";
    const std::string carpeta = apoyo::carpetaTemporal("moxel-icono");
    const std::string ini = carpeta + "\\desktop.ini";
    const unsigned long oculto = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

    VERIFICA(llamar("setFolderIcon", carpeta) == Valor(true));
    IGUALES(iconoEscrito(ini), programa);
    IGUALES(apoyo::atributos(ini) & oculto, oculto);
    if (!apoyo::bajoWine())
        VERIFICA(apoyo::atributos(carpeta) & FILE_ATTRIBUTE_READONLY);

    // An earlier desktop.ini, hidden and read-only, is rewritten.
    apoyo::escribirArchivo(ini, "[.ShellClassInfo]\r\nIconResource=C:\\viejo.exe,0\r\n");
    SetFileAttributesW(win::ancho(ini).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    // The trailing backslash must not matter: the same desktop.ini is found and written.
    VERIFICA(llamar("setFolderIcon", carpeta + "\\") == Valor(true));
    IGUALES(iconoEscrito(ini), programa);
    // The mask includes the read-only bit, so equality asks for hidden and system to be set and
    // for read-only to be gone.
    IGUALES(apoyo::atributos(ini) & (oculto | FILE_ATTRIBUTE_READONLY), oculto);

    VERIFICA(llamar("setFolderIcon", carpeta + "\\no-existe") == Valor(false));
    apoyo::borrarCarpeta(carpeta);
}

PRUEBA(rutasQueNoExistenFallanSinDialogos)
{
    const std::string carpeta = apoyo::carpetaTemporal("moxel-faltan");
    const std::string falta = carpeta + "\\no-existe.txt";
    VERIFICA(llamar("openPath", falta) == Valor(false));
    VERIFICA(llamar("reveal", falta) == Valor(false));
    // addToSidebar answers with a text instead of a bool, so its failure is the word "error".
    VERIFICA(llamar("addToSidebar", falta) == Valor("error"));
    VERIFICA(llamar("addToSidebar", "C:\\no existe\\D'Moxel") == Valor("error"));
    apoyo::borrarCarpeta(carpeta);
}

// The app hands over paths in Qt's form, with "/": the core makes them native first.
PRUEBA(barrasNativasEnCadaForma)
{
    IGUALES(win::barrasNativas("C:/Users/Ana María/Moxel/nota año.txt"),
            std::string("C:\\Users\\Ana María\\Moxel\\nota año.txt"));
    // A network path keeps both leading separators.
    IGUALES(win::barrasNativas("//servidor/compartida/a b.txt"), std::string("\\\\servidor\\compartida\\a b.txt"));
    IGUALES(win::barrasNativas("C:\\ya\\nativa"), std::string("C:\\ya\\nativa"));
    // The root keeps its separator, as "C:" alone would mean the current folder of that drive.
    IGUALES(win::barrasNativas("C:/"), std::string("C:\\"));
    IGUALES(win::barrasNativas(""), std::string());
}

PRUEBA(rutasConBarrasDeQt)
{
    const std::string carpeta = apoyo::carpetaTemporal("moxel-barras");
    // The same folder in Qt's form: the calls below get this one, while the checks on disk use the
    // native path.
    std::string qt = carpeta;
    for (char &c : qt) {
        if (c == '\\')
            c = '/';
    }
    const std::string archivo = carpeta + "\\con espacio.txt";
    apoyo::escribirArchivo(archivo, "hola");
    const long long antes = apoyo::enPapelera();
    VERIFICA(llamar("trash", qt + "/con espacio.txt") == Valor(true));
    VERIFICA(!apoyo::existe(archivo));
    IGUALES(apoyo::enPapelera(), antes + 1);
    VERIFICA(llamar("setFolderIcon", qt) == Valor(true));
    VERIFICA(apoyo::existe(carpeta + "\\desktop.ini"));
    // With forward slashes too, a missing file has to be noticed and answered with false.
    VERIFICA(llamar("openPath", qt + "/no-existe.txt") == Valor(false));
    VERIFICA(llamar("reveal", qt + "/no-existe.txt") == Valor(false));
    apoyo::borrarCarpeta(carpeta);
}
