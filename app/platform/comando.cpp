/*
 * Runs a described command through a `ProcessRunner`, either waiting for its result or starting it
 * detached.
 */
#include "comando.h"

QCoro::Task<ResultadoProceso> correrComando(ProcessRunner &runner, Comando c, std::chrono::milliseconds limite)
{
    if (c.suelto) {
        const bool iniciado = runner.iniciarSuelto(c.programa, c.args);
        // `limite` plays no part here; -1 marks a start that failed.
        co_return ResultadoProceso{iniciado, false, iniciado ? 0 : -1, {}, {}};
    }
    co_return co_await runner.correr(c.programa, c.args, limite);
}

QCoro::Task<bool> correrSiHay(ProcessRunner *runner, std::optional<Comando> c, std::chrono::milliseconds limite)
{
    if (!c || !runner)
        co_return false;
    const ResultadoProceso r = co_await correrComando(*runner, *c, limite);
    co_return r.ok();
}
