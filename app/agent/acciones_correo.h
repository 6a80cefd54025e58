#pragma once

#include "link/pc_resultado.h"

#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

// "correo": a new mail filled in for the user to check and send; a recipient named
// rather than written is looked up among the contacts.
struct AccionesCorreo
{
    std::function<QCoro::Task<bool>(QString asunto, QString cuerpo, QStringList para)> abrirCorreo;
    // An address, empty when nobody matched or Outlook is not there; none for other failures.
    std::function<QCoro::Task<std::optional<QString>>(QString nombre)> buscarContacto;

    QCoro::Task<PcResultado> correoA(QString para, QString asunto, QString cuerpo) const;
};
