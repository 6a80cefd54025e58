/*
 * Sends key presses and power requests to Windows and reports each outcome as a bool.
 */
#include "sistema_win.h"

#include <windows.h>
#include <powrprof.h>

namespace win {

bool pulsarTecla(std::int64_t teclaVirtual)
{
    // Checked on the full 64-bit value, because the cast to WORD below would turn 65715 into 179.
    if (teclaVirtual < 1 || teclaVirtual > 0xFF)
        return false;
    INPUT entradas[2]{};
    for (auto &e : entradas) {
        e.type = INPUT_KEYBOARD;
        e.ki.wVk = static_cast<WORD>(teclaVirtual);
        e.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    // Added with |= so that the release keeps the extended-key flag of the press.
    entradas[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    return SendInput(2, entradas, sizeof(INPUT)) == 2;
}

bool sistema(std::string_view que)
{
    if (que == "bloquear")
        return LockWorkStation() != 0;
    // Sleep, not hibernation, and wake-up timers stay allowed.
    if (que == "suspender")
        return SetSuspendState(FALSE, FALSE, FALSE) != 0;
    return false;
}

} // namespace win
