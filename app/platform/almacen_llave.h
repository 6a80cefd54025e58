#pragma once

#include <QByteArray>
#include <QString>

#include <qcorotask.h>

// What a keyring said when asked for the key that seals the link tokens.
struct LecturaLlave
{
    enum class Estado {
        Hallada, // `llave` holds whatever the entry held, valid or not
        Ausente, // the keyring answered and has no entry
        NoDisponible // no keyring, or it is locked or refused: `motivo` says why
    };
    Estado estado = Estado::NoDisponible;
    QByteArray llave;
    QString motivo;
};

// Where the tokens' key lives outside the preferences folder (the Secret Service on
// Linux). Asynchronous because a keyring may be slow to start or wait for the user.
class AlmacenLlave
{
public:
    virtual ~AlmacenLlave() = default;
    [[nodiscard]] virtual QCoro::Task<LecturaLlave> leer() = 0;
    // Empty when stored; else why not.
    [[nodiscard]] virtual QCoro::Task<QString> guardar(QByteArray llave) = 0;
};
