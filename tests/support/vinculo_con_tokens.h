#pragma once

#include "link/vinculo.h"

#include "entorno_prueba.h"

#include <QSettings>

// Vinculo with tokens put in directly, as if linked earlier ("vinculo_tokens" JSON).
class VinculoConTokens : public Vinculo
{
public:
    explicit VinculoConTokens(const QString &json)
    {
        _prefs.setValue(QStringLiteral("vinculo_tokens"), json);
        usarAlmacen(&_prefs, nullptr);
        cargar();
    }

private:
    EntornoPrueba _entorno;
    QSettings _prefs{_entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat};
};
