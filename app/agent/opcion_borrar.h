#pragma once

#include <QJsonObject>
#include <QString>

// One item the service offers for deletion: a finance entry ("fin"), a mail notice
// ("correo") or, for any other domain, a reminder or event.
struct OpcionBorrar
{
    QString id;
    QString dom;
    QString label;
    QString cuando;

    // Every member read as text; missing or null is "".
    [[nodiscard]] static OpcionBorrar fromJson(const QJsonObject &json);
    friend bool operator==(const OpcionBorrar &, const OpcionBorrar &) = default;
};
