#pragma once

#include <QStringList>

// `moxel_service catalogo [--datos DIR] ARCHIVO`: checks the phone-app catalogue in
// ARCHIVO and publishes it for "/api/v1/notifications/catalog". Exit 0 when published,
// 1 with the reason otherwise. `argumentos` is the command line without "catalogo".
[[nodiscard]] int ejecutarCatalogo(const QStringList &argumentos);
