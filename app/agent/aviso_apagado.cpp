/*
 * Shows a countdown and gives its outcome to the coroutines waiting in preguntar. contar re-arms a
 * one-second timer; a button or the end of the count leads to responder, which emits respondido
 * and resumes them.
 */
#include "agent/aviso_apagado.h"

#include <qcorosignal.h>

using namespace std::chrono_literals;

AvisoApagado::AvisoApagado(Reloj &reloj, QObject *parent) : QObject(parent), _reloj(reloj) { _avisos.tomar(); }

AvisoApagado::~AvisoApagado() { _reloj.cancelar(_tic); }

QCoro::Task<int> AvisoApagado::preguntar(bool reiniciar)
{
    if (!_visible) {
        _texto = QStringLiteral("Moxel va a %1 la computadora.")
                     .arg(reiniciar ? QStringLiteral("reiniciar") : QStringLiteral("apagar"));
        _segundos = kSegundos;
        _visible = true;
        avisar();
        _tic = _reloj.despues(1s, this, [this] { contar(); });
    }
    const int respuesta = co_await qCoro(this, &AvisoApagado::respondido);
    co_return respuesta;
}

void AvisoApagado::contar()
{
    // This timer has fired, so its id is no longer worth cancelling.
    _tic = 0;
    if (!_visible)
        return;
    if (--_segundos <= 0) {
        responder(kSinRespuesta);
        return;
    }
    avisar();
    _tic = _reloj.despues(1s, this, [this] { contar(); });
}

void AvisoApagado::responder(int respuesta)
{
    if (!_visible)
        return;
    _reloj.cancelar(_tic);
    _tic = 0;
    // Hidden before the signal, so a handler that asks again opens a new warning.
    _visible = false;
    avisar();
    Q_EMIT respondido(respuesta);
}
