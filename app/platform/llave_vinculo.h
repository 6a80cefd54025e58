#pragma once

#include "platform/almacen_llave.h"
#include "platform/proteccion_tokens.h"

#include <memory>

// The protection for the stored tokens once the key has been looked for: the key in the
// user's keyring when one answers (an older key file is moved into it), else the 0600
// key file beside the preferences.
[[nodiscard]] QCoro::Task<std::unique_ptr<ProteccionTokens>> proteccionConLlavero(AlmacenLlave &llavero,
                                                                                  QString rutaArchivo);

// The keyring this build can reach, or none (Windows, or built without QtKeychain).
[[nodiscard]] std::unique_ptr<AlmacenLlave> llaveroDelSistema();

// What start-up gives the tokens: `proteccionDelSistema()` refined by `llavero` when there is one.
[[nodiscard]] QCoro::Task<std::unique_ptr<ProteccionTokens>> proteccionDelSistema(AlmacenLlave *llavero);
