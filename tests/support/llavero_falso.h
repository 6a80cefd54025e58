#pragma once

#include "platform/almacen_llave.h"

#include <QObject>

#include <qcorosignal.h>

#include <optional>

// A keyring that answers what the test says and remembers what it was given. With
// `tarde`, a read waits until the test calls `responder()`, as a keyring that is slow to
// start or waits for the user.
class LlaveroFalso final : public AlmacenLlave
{
public:
    LecturaLlave respuesta;
    QString errorAlGuardar;
    std::optional<QByteArray> guardada;
    bool tarde = false;

    QCoro::Task<LecturaLlave> leer() override
    {
        if (tarde && !_respondio)
            co_await qCoro(&_aviso, &QObject::objectNameChanged);
        co_return respuesta;
    }
    QCoro::Task<QString> guardar(QByteArray llave) override
    {
        if (errorAlGuardar.isEmpty())
            guardada = llave;
        co_return errorAlGuardar;
    }
    // A read that waits answers now.
    void responder()
    {
        _respondio = true;
        _aviso.setObjectName(QStringLiteral("respondió"));
    }

private:
    QObject _aviso; // its name changes when the keyring answers
    bool _respondio = false;
};
