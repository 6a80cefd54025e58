#include "ventana_win_qt.h"

#include "tema_win.h"
#include "una_instancia_win.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <windows.h>

#include <cstdio>
#include <iostream>

namespace ventana_win {

namespace {

// Windows announces a theme switch to top-level windows as a colourisation change.
class FiltroTema final : public QAbstractNativeEventFilter
{
public:
    explicit FiltroTema(QWindow *ventana) : _ventana(ventana) {}

    bool nativeEventFilter(const QByteArray &tipo, void *mensaje, qintptr *) override
    {
        if (tipo != "windows_generic_MSG" || !_ventana)
            return false;
        const auto *msg = static_cast<const MSG *>(mensaje);
        if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && msg->hwnd == reinterpret_cast<HWND>(_ventana->winId()))
            win::aplicarTemaBarra(msg->hwnd);
        return false;
    }

private:
    QPointer<QWindow> _ventana;
};

void redirigirAConsola()
{
    FILE *f = nullptr;
    freopen_s(&f, "CONOUT$", "w", stdout);
    freopen_s(&f, "CONOUT$", "w", stderr);
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
}

} // namespace

bool entregarAPrimeraCopia()
{
    // Held until the process ends, as the system frees it with the process.
    static const win::MutexUnaInstancia mutex;
    if (mutex.primera())
        return false;
    // Qt picks the window class name itself: the lookup goes by title alone.
    win::mostrarPrimeraCopia({});
    return true;
}

void adjuntarConsola()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        redirigirAConsola();
        return;
    }
    if (IsDebuggerPresent() && AllocConsole())
        redirigirAConsola();
}

void prepararVentana(QWindow *ventana)
{
    if (!ventana)
        return;
    ventana->setPosition(10, 10);
    win::aplicarTemaBarra(reinterpret_cast<HWND>(ventana->winId()));
    static FiltroTema filtro(ventana);
    QCoreApplication::instance()->installNativeEventFilter(&filtro);
}

} // namespace ventana_win
