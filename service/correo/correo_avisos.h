#pragma once

#include "vinculo/acceso_robot.h"

#include <QJsonObject>

// The mails the robot was asked to watch for, and those that arrived for them. Only
// sender and subject are ever kept.
class CorreoAvisos
{
public:
    static constexpr int kMaxValor = 200;
    static constexpr int kMaxCampo = 500; // sender, subject and address of an arrival
    static constexpr qint64 kSemana = 7 * 24 * 3600;

    explicit CorreoAvisos(AccesoRobot &acceso);

    // Active notices, then those finished in the last 7 days, each with its arrivals.
    [[nodiscard]] Respuesta listar(const QString &device, const Cabeceras &cabeceras) const;
    // `id` one arrival, or every arrival when `todos` is "1".
    [[nodiscard]] Respuesta visto(const QString &device, const QString &id, const QString &todos,
                                  const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta cancelar(const QString &device, const QString &id, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta editar(const QString &device, const QString &id, const QByteArray &cuerpo,
                                   const Cabeceras &cabeceras);
    // Unseen arrivals not announced yet; each is handed out once.
    [[nodiscard]] Respuesta popup(const QString &device, const Cabeceras &cabeceras);

    // Admin: {"tipo", "valor", "modo"?, "vence"?} becomes a notice, answered whole.
    [[nodiscard]] Respuesta crearAviso(const QString &robot, const QJsonObject &args);
    // Admin: {"de", "asunto", "url"?} arrives; {"llegados": [{"aviso", "id"}]}, 404
    // "sin_aviso" when no active notice waits for it.
    [[nodiscard]] Respuesta llega(const QString &robot, const QJsonObject &args);
    // Marks an arrival as already seen and announced (demo data).
    bool marcarLeido(qint64 llegado);

private:
    [[nodiscard]] QJsonObject avisoJson(qint64 id) const;
    [[nodiscard]] QJsonArray llegadosDe(qint64 aviso) const;
    // The robot's notice `id` (text from the query) when it exists.
    [[nodiscard]] std::optional<qint64> suyo(const QString &robot, const QString &id) const;

    AccesoRobot &m_acceso;
};
