#pragma once

#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "platform/proteccion_tokens.h"

#include "entorno_prueba.h"
#include "servicio_local.h"

#include <QSettings>

// Ana's demo robot linked to this PC: a throw-away home, a real moxel_service of its own
// with the demo data, preferences naming the robot, and the link tokens in use. Check
// `listo()` before using it.
class AnaVinculada
{
public:
    enum class Tokens {
        EnClaro, // the preferences file, as where no keyring is
        ConLlave, // sealed with a key file, as the app keeps them
    };

    static constexpr const char *kRobot = "moxel-00c0de";

    explicit AnaVinculada(Tokens tokens = Tokens::EnClaro)
    {
        if (!servicio.listo())
            return;
        moxel_http::configurar({servicio.base(), {}});
        vinculo.usarAlmacen(&prefs,
                            tokens == Tokens::ConLlave
                                ? std::make_unique<ProteccionConLlave>(entorno.ruta(QStringLiteral("llave")))
                                : nullptr);
        vinculo.cargar();
        Vinculo::usar(&vinculo);
        _listo = QCoro::waitFor(vinculo.entrar(QString::fromLatin1(kRobot), QStringLiteral("481516"))).status == 200;
        prefs.setValue("robotDeviceId", QString::fromLatin1(kRobot));
    }
    ~AnaVinculada() { Vinculo::usar(nullptr); }
    AnaVinculada(const AnaVinculada &) = delete;
    AnaVinculada &operator=(const AnaVinculada &) = delete;

    [[nodiscard]] bool listo() const { return _listo; }

    EntornoPrueba entorno;
    ServicioLocal servicio;
    QSettings prefs{entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat};
    Vinculo vinculo;

private:
    bool _listo = false;
};
