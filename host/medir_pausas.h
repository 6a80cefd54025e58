#pragma once

class QQuickWindow;

// For the GUI-stall benchmark (bench/pausas.sh): with MOXEL_MEDIR_PAUSAS=1 a small
// animation runs in `ventana` and the gaps between its frames (QQuickWindow::frameSwapped)
// are recorded from the first frame of the desktop shell on. The largest gap is printed on
// standard error when the program ends, or after MOXEL_MEDIR_PAUSAS_S seconds, when the
// program then ends by itself. A frame that comes late is the GUI thread being busy.
void programarMedicionPausas(QQuickWindow *ventana);
