#pragma once

#include "planner/fechas.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// One reminder as the service lists it. Read leniently: every member has a default, and
// numbers never reach an integer by a bare cast.
struct Reminder
{
    QString id;
    QString tipo = QStringLiteral("recordatorio");
    QString titulo;
    qint64 at_s = 0;
    QString recurrencia;
    QString dias;
    QString leads;
    QString cat = QStringLiteral("general");
    QString horas;
    bool dia_completo = false;
    bool enabled = true;
    qint64 next_s = 0;

    [[nodiscard]] static Reminder fromJson(const QJsonObject &o);

    [[nodiscard]] QDateTime at(const QTimeZone &zona = fechas::zonaDelSistema()) const;
    // The service computes routines' next firing; the app never does.
    [[nodiscard]] qint64 proximoSegundos() const { return next_s != 0 ? next_s : at_s; }
    [[nodiscard]] QDateTime proximo(const QTimeZone &zona = fechas::zonaDelSistema()) const;
    [[nodiscard]] bool esRutina() const { return !recurrencia.isEmpty(); }
    [[nodiscard]] QList<int> listaDias() const { return fechas::listaDias(dias); }
    // Minutes of the day; the time of `at` when "horas" holds none.
    [[nodiscard]] QList<int> listaHoras(const QTimeZone &zona = fechas::zonaDelSistema()) const;

    friend bool operator==(const Reminder &, const Reminder &) = default;
};

// The fixed reminder categories, in display order.
struct RemCat
{
    QString clave;
    QString nombre;
    QString icono; // Material icon name
    quint32 color; // ARGB
    bool soloUnaVez;

    [[nodiscard]] static const QList<RemCat> &todas();
    // "general" when no key matches.
    [[nodiscard]] static const RemCat &de(const QString &clave);
    // Routines cannot take the categories meant for one day only.
    [[nodiscard]] static QList<RemCat> para(bool esRutina);
};
