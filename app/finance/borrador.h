#pragma once

#include "finance/finanzas.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The editable draft of the finance settings that the setup assistant and the settings
// page share. Amount fields hold text as the money fields show it ("1.500.000").
struct Borrador
{
    bool tieneSueldo = false;
    QString sueldo;
    QString presupuesto;
    QString topeDia;
    QMap<QString, QString> topesCat;
    QStringList catsGasto;
    QStringList catsIngreso;

    [[nodiscard]] static Borrador desde(const FinConfig &config);
    // The configuration to save: always `configurado`; a limit kept only for a known
    // expense category and a value of at least 1.
    [[nodiscard]] FinConfig aConfig() const;
    // Adds an own category to the side `tipo` ("gasto" or "ingreso"): trimmed, lower
    // case, one blank between words; nothing when empty, repeated or built in. True
    // when added.
    bool agregar(const QString &tipo, const QString &tecleado);
    void quitar(const QString &tipo, const QString &categoria);
    // The expense categories with a limit row: built-in ones but "otros", the own ones,
    // then "otros".
    [[nodiscard]] QStringList categoriasConTope() const;
};
