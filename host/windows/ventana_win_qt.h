#pragma once

class QWindow;

// What the Windows program does around its Qt window that Qt does not do by itself.
namespace ventana_win {

// The named mutex of the first copy. A later copy brings that copy's window back (also
// when it is hidden in the tray) and answers true: it should then end with code 0.
bool entregarAPrimeraCopia();

// Logs reach the console the program was started from; under a debugger without one, a
// new console is opened.
void adjuntarConsola();

// Origin (10, 10) in logical pixels, and the title bar following the user's app theme,
// now and whenever Windows reports a colourisation change.
void prepararVentana(QWindow *ventana);

} // namespace ventana_win
