/*
 * Fills a robot's personal area with sample ideas and mail, going through the same Ideas and
 * CorreoAvisos calls that the HTTP routes use for mail orders. sembrarPersonalesDemo looks for a
 * mark in the `semillas` table, seeds ideas and then mail, and writes the mark last. Arrivals are
 * recorded as they come and then pushed back in time directly in the database. Each step reports
 * success as a bool, and the first failure skips what follows.
 */
#include "demo_personal.h"

#include "almacen/consulta.h"
#include "correo/correo_avisos.h"
#include "ideas/ideas.h"
#include "vinculo/acceso_robot.h"

#include <QJsonArray>

namespace {

constexpr qint64 kHora = 3600;
constexpr qint64 kDia = 24 * kHora;

// The texts hold accents and «», so they are read as UTF-8; Latin-1 would garble them.
QString t(const char *texto) { return QString::fromUtf8(texto); }

bool yaSembrado(AccesoRobot &acceso, const QString &robot)
{
    QSqlQuery q(acceso.base());
    QString error;
    // Created here on demand, so the lookup below and the later INSERT have a table to work on.
    // The key pairs robot with area, so one robot can carry separate marks for other areas.
    q.exec(t("CREATE TABLE IF NOT EXISTS semillas (robot TEXT NOT NULL, area TEXT NOT NULL,"
             " PRIMARY KEY(robot, area))"));
    return ejecutar(q, t("SELECT 1 FROM semillas WHERE robot = ? AND area = 'personales'"), {robot}, error) && q.next();
}

// The id of the arrival an admin "llega" recorded, 0 when none.
qint64 llegado(const Respuesta &r)
{
    // Each step of the chain yields an empty value when its part is missing, so an error answer
    // ends as 0 instead of needing its own check.
    return r.cuerpo.value(t("llegados")).toArray().first().toObject().value(t("id")).toInteger();
}

// Moves the arrival back from its recorded time: with 3600, one that came at 10:00 shows 9:00.
bool envejecer(AccesoRobot &acceso, qint64 llegadoId, qint64 segundos)
{
    QSqlQuery q(acceso.base());
    QString error;
    return ejecutar(q, t("UPDATE correo_llegados SET llego = llego - ? WHERE id = ?"), {segundos, llegadoId}, error);
}

bool sembrarIdeas(Ideas &ideas, const QString &robot)
{
    return ideas.anotar(robot, t("Regalarle a mamá un libro de cocina para su cumpleaños"), t("familia"), t("voz"),
                        2 * kHora)
        && ideas.anotar(robot, t("Probar la receta de arepas de queso el sábado"), t("cocina"), t("voz"), 5 * kHora)
        && ideas.anotar(robot, t("Llamar al mecánico por el ruido del freno"), {}, t("voz"), kDia + kHora)
        && ideas.anotar(robot, t("Un tablero con los gastos del mes para la casa"), t("proyectos"), t("pc"), 3 * kDia)
        && ideas.anotar(robot, t("Leer «Cien años de soledad» otra vez"), t("lecturas"), t("voz"), 9 * kDia);
}

bool sembrarCorreo(CorreoAvisos &correo, AccesoRobot &acceso, const QString &robot)
{
    // The finished one first, so that its arrival matches nothing else.
    const bool avisos =
        correo.crearAviso(robot, {{t("tipo"), t("asunto")}, {t("valor"), t("cita médica")}}).estado == 200;
    const qint64 cita = llegado(correo.llega(robot,
                                             {{t("de"), t("Clínica Norte <citas@clinica.example.com>")},
                                              {t("asunto"), t("Confirmación de tu cita médica")},
                                              {t("url"), t("https://mail.example.com/mail/u/0/#inbox/cita")}}));
    const bool mas =
        correo.crearAviso(robot, {{t("tipo"), t("remitente")}, {t("valor"), t("juan perez")}, {t("modo"), t("todos")}})
                .estado
            == 200
        && correo.crearAviso(robot, {{t("tipo"), t("asunto")}, {t("valor"), t("factura de la luz")}}).estado == 200;
    const qint64 visto = llegado(correo.llega(
        robot, {{t("de"), t("Juan Perez <juan.perez@example.com>")}, {t("asunto"), t("Re: almuerzo del domingo")}}));
    const qint64 nuevo = llegado(correo.llega(robot,
                                              {{t("de"), t("Juan Perez <juan.perez@example.com>")},
                                               {t("asunto"), t("Fotos del paseo")},
                                               {t("url"), t("https://mail.example.com/mail/u/0/#inbox/fotos")}}));
    // The ids are tested before use, since 0 means an arrival wasn't recorded. The appointment
    // ends up read and 48 hours old, the lunch mail read and 27 hours old (24 + 3), and the photos
    // unread and one hour old.
    return avisos && mas && cita && visto && nuevo && correo.marcarLeido(cita) && correo.marcarLeido(visto)
        && envejecer(acceso, cita, 2 * kDia) && envejecer(acceso, visto, kDia + 3 * kHora)
        && envejecer(acceso, nuevo, kHora);
}

} // namespace

bool sembrarPersonalesDemo(Almacen &almacen, const Vinculacion &vinculacion, const QString &robot)
{
    AccesoRobot acceso(almacen, vinculacion);
    Ideas ideas(acceso);
    CorreoAvisos correo(acceso);
    // Already seeded counts as success, so callers can run this at every start.
    if (yaSembrado(acceso, robot))
        return true;
    QSqlQuery q(acceso.base());
    QString error;
    // The mark goes in only after both parts succeed; written earlier, it would make a
    // half-finished seeding look complete.
    return sembrarIdeas(ideas, robot) && sembrarCorreo(correo, acceso, robot)
        && ejecutar(q, t("INSERT INTO semillas(robot, area) VALUES(?, 'personales')"), {robot}, error);
}
