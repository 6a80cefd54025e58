#pragma once

#include "workspace/workspace_service.h"

#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"

#include <QObject>
#include <QSettings>

#include <memory>

// What the workspace tests share: a temporary home with its own preferences, fake
// channel, runner and clock, and the service under test built over them. A test class
// derives from it and calls `preparar`/`limpiar` from its init/cleanup.
class WorkspacePrueba : public QObject
{
protected:
    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    CanalFalso _canal;
    RunnerFalso _runner;
    RelojFalso _reloj;
    std::unique_ptr<WorkspaceService> _ws;

    void preparar()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        qunsetenv("USERPROFILE");
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        _canal = CanalFalso();
        _runner.llamadas.clear();
    }
    void limpiar()
    {
        _ws.reset();
        _prefs.reset();
        _entorno.reset();
    }
    [[nodiscard]] std::unique_ptr<WorkspaceService> nuevo(Plataforma p = Plataforma::Linux)
    {
        auto ws = std::make_unique<WorkspaceService>(_prefs.get(), _canal, _runner, _reloj);
        ws->setPlataforma(p);
        return ws;
    }
    [[nodiscard]] QString root() const { return _ws->root(); }
};
