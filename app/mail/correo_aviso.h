#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One mail that arrived for a notice: sender and subject only, never the body.
struct CorreoLlegado
{
    int id = 0;
    bool visto = true;
    QString de;
    QString asunto;
    QString url; // opens the mail in the browser
    std::optional<QDateTime> llego; // local time

    // None when a member has the wrong JSON type: such an answer is not ours to guess at.
    [[nodiscard]] static std::optional<CorreoLlegado> fromJson(const QJsonObject &o);
    bool operator==(const CorreoLlegado &) const = default;
};

// One mail the robot was asked to watch for.
struct CorreoAviso
{
    int id = 0;
    QString tipo; // "remitente", "asunto", anything else: any new mail
    QString valor;
    QString modo = QStringLiteral("uno"); // "todos": every match; else the first one
    std::optional<QDateTime> vence;
    std::optional<QDateTime> creado;
    bool activo = false;
    QList<CorreoLlegado> llegados;

    [[nodiscard]] static std::optional<CorreoAviso> fromJson(const QJsonObject &o);
    [[nodiscard]] bool conCadaUno() const { return modo == QLatin1String("todos"); }
    bool operator==(const CorreoAviso &) const = default;
};

// An arrival beside the notice it came for, as the "Llegaron" list shows it.
struct LlegadoDeAviso
{
    CorreoLlegado llegado;
    CorreoAviso aviso;
};

// The texts the mail screen and its rows show, kept here so that they are tested.
namespace correo_avisos {

// The "avisos" of an answer (a missing list is empty); none when the answer is unreadable.
[[nodiscard]] std::optional<QList<CorreoAviso>> leerAvisos(const QJsonObject &respuesta);
// Arrival objects of a list (other members skipped); none when one is unreadable.
[[nodiscard]] std::optional<QList<CorreoLlegado>> leerLlegados(const QJsonArray &lista);

// "De Juan Perez", "Asunto «factura»", "Cualquier correo nuevo".
[[nodiscard]] QString asuntoAviso(const CorreoAviso &aviso);
// "hoy 9:05 p. m.", "mañana …", "ayer …", else "3 mar 9:05 p. m.".
[[nodiscard]] QString horaCorta(const QDateTime &t, const QDate &hoy);
// "Ningún aviso puesto", "1 aviso activo", "N avisos activos".
[[nodiscard]] QString subtituloEsperando(int activos);
// "k nuevo(s) de n", "n correo(s), todos leídos", "Todavía no llega ninguno".
[[nodiscard]] QString subtituloLlegaron(int nuevos, int total);
// The details line of a notice row.
[[nodiscard]] QString detallesAviso(const CorreoAviso &aviso, const QDate &hoy);
// The details line of an arrival row.
[[nodiscard]] QString detallesLlegado(const LlegadoDeAviso &l, const QDate &hoy);
// Every arrival with its notice, newest first, those without a time last.
[[nodiscard]] QList<LlegadoDeAviso> llegadosOrdenados(const QList<CorreoAviso> &avisos);
// The notices with every arrival (or the one with `id`, when not 0) marked seen.
[[nodiscard]] QList<CorreoAviso> marcarVistos(QList<CorreoAviso> avisos, int id);

} // namespace correo_avisos
