#pragma once

#include "almacen_agenda.h"
#include "http/respuesta.h"

#include <QTimeZone>

#include <functional>

class Almacen;
class Dispositivo;

// The robot's agenda as a linked PC sees it: reminders ("/reminders", "/reminders/delete",
// "/reminders/toggle"), recommendations ("/agenda/recomendaciones"), calendar events
// ("/gcal/agenda") and the weather ("/clima"). Every call passes Dispositivo::admitir
// first; ids are looked up only among the asking robot's own.
class Agenda
{
public:
    using Reloj = std::function<qint64()>; // seconds since the epoch

    static constexpr int kMaxTitulo = 200;
    static constexpr int kMaxLead = 7 * 24 * 60;

    Agenda(Almacen &almacen, const Dispositivo &dispositivo, Reloj reloj, QTimeZone zona = QTimeZone::systemTimeZone());

    [[nodiscard]] Respuesta listar(const QString &device, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta crear(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta borrar(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta alternar(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta recomendaciones(const QString &device, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta calendario(const QString &device, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta clima(const QString &device, const Cabeceras &cabeceras) const;

    // For whoever runs the service: {"robot", "evento": {"title", "startMs", "endMs"?,
    // "allDay"?, "prov"?}} stores one event and answers it with its "id".
    [[nodiscard]] Respuesta guardarEvento(const QJsonObject &cuerpo, const std::optional<QString> &robot);

    // The events of the calendar accounts linked to a robot, kept by the integrations;
    // "/gcal/agenda" lists them after the robot's own.
    std::function<QJsonArray(const QString &robot)> eventosDeCuentas;

    // A believable week for a demo robot that has nothing in its agenda yet.
    static bool sembrarDemo(Almacen &almacen, const QString &robot, qint64 ahora,
                            const QTimeZone &zona = QTimeZone::systemTimeZone());

    // A reminder body as stored, or the name of the first bad field.
    [[nodiscard]] static std::variant<AlmacenAgenda::Recordatorio, const char *> leer(const QJsonObject &cuerpo);
    // An event of the admin command, or the name of the first bad field.
    [[nodiscard]] static std::variant<AlmacenAgenda::Evento, const char *> leerEvento(const QJsonObject &evento);

private:
    [[nodiscard]] QJsonObject aJson(const AlmacenAgenda::Recordatorio &r) const;

    Almacen &m_almacen;
    AlmacenAgenda m_agenda;
    const Dispositivo &m_dispositivo;
    Reloj m_reloj;
    QTimeZone m_zona;
};
