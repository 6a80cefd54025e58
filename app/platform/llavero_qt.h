#pragma once

#include "platform/almacen_llave.h"

// The user's keyring through QtKeychain (the Secret Service on Linux desktops).
class LlaveroQt final : public AlmacenLlave
{
public:
    QCoro::Task<LecturaLlave> leer() override;
    QCoro::Task<QString> guardar(QByteArray llave) override;
};
