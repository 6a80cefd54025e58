/*
 * Answers the finance requests of a robot's PC and the movements noted by voice. The handlers that
 * receive headers start with admitir, which turns the device into a robot id, and new or edited
 * movements pass through validar before reaching m_almacen. The reports take their date ranges
 * from fin_periodo, read the movements once and leave the sums to fin_calculo. anotarPorVoz and
 * opcionesParaBorrar receive the robot's id directly and check no token, so their caller must
 * already know which robot it is serving.
 */
#include "finanzas.h"

#include "vinculo/vinculacion.h"

#include <limits>

using namespace fin_periodo;

namespace {

QString t(const char *s) { return QString::fromUtf8(s); }

const Respuesta kHecho{200, QJsonObject{{QStringLiteral("ok"), true}}};

// A whole JSON number (12 or 12.0, not 12.5, "12" or 1e20) in 64 bits.
std::optional<qint64> enteroExacto(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    // An integer is taken straight from the variant, because a double cannot hold every whole
    // number above 2^53.
    const QVariant exacto = v.toVariant();
    if (exacto.typeId() == QMetaType::LongLong)
        return exacto.toLongLong();
    const double d = v.toDouble();
    // The range is tested first because casting a double outside 64 bits is undefined; 9.2e18 lies
    // just under the limit of about 9.223e18. The negated form also rejects NaN. 12.5 casts to 12,
    // differs from itself and is refused.
    if (!(d >= -9.2e18 && d <= 9.2e18) || d != static_cast<double>(static_cast<qint64>(d)))
        return std::nullopt;
    return static_cast<qint64>(d);
}

// Line breaks and tabs count as control characters, so the text stays on one line. An empty text
// passes.
bool sinControl(const QString &s)
{
    return std::none_of(s.begin(), s.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A whole query number within [min, max]; `defecto` when the member is absent.
std::optional<int> numeroConsulta(const QString &texto, int defecto, int min, int max)
{
    // An empty value such as "off=" counts as absent.
    if (texto.isEmpty())
        return defecto;
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok && n >= min && n <= max ? std::optional<int>(n) : std::nullopt;
}

} // namespace

Finanzas::Finanzas(Almacen &almacen, const Vinculacion &vinculacion, Opciones opciones)
    : m_almacen(almacen)
    , m_vinculacion(vinculacion)
    , m_opciones(std::move(opciones))
{}

QDateTime Finanzas::ahora() const
{
    // The conversion decides which day is today: at 04:30 UTC it is still 23:30 of the day before
    // in a zone five hours behind.
    const QDateTime ya = m_opciones.ahora ? m_opciones.ahora() : QDateTime::currentDateTimeUtc();
    return ya.toTimeZone(m_opciones.zona);
}

// The order fixes which error wins: an unknown robot gives 404 whatever tokens come with it. `id`
// is set only when nothing is returned.
std::optional<Respuesta> Finanzas::admitir(const QString &device, const Cabeceras &cabeceras, QString &id) const
{
    if (device.trimmed().isEmpty())
        return fallo(400, "device");
    const auto encontrado = m_vinculacion.buscarRobot(device);
    if (!encontrado)
        return fallo(404, "no_existe");
    if (!m_vinculacion.autorizado(cabeceras, *encontrado))
        return fallo(401, "token");
    id = *encontrado;
    return std::nullopt;
}

QList<MovFin> Finanzas::desde(const QString &robot, const QDate &dia) const
{
    // There is no upper limit because validar accepts times up to the end of tomorrow, and those
    // must be read too.
    return m_almacen.movimientos(robot, inicio(dia, m_opciones.zona), std::numeric_limits<qint64>::max());
}

qint64 Finanzas::presupuestoDe(const QString &robot) const
{
    // Without settings, or with a value that is not a whole number, this is 0.
    return m_almacen.config(robot).value(t("presupuesto")).toInteger();
}

// Fills `m` as it goes, so after an error it is half written and must be dropped. It leaves id and
// fuente alone; those are the caller's to set. The first wrong member gives its name to the error.
std::optional<Respuesta> Finanzas::validar(const QJsonObject &cuerpo, MovFin &m) const
{
    const QJsonValue tipo = cuerpo.value(t("tipo"));
    if (tipo != QJsonValue(t("gasto")) && tipo != QJsonValue(t("ingreso")))
        return fallo(400, "tipo");
    m.tipo = tipo.toString();
    const auto monto = enteroExacto(cuerpo.value(t("monto")));
    if (!monto || *monto < 1 || *monto > kMontoMaximo)
        return fallo(400, "monto");
    m.monto = *monto;
    const QJsonValue categoria = cuerpo.value(t("categoria"));
    const QString cat = categoria.toString().trimmed();
    // The length is measured after trimming, and a category of blanks counts as empty.
    if (!categoria.isString() || cat.isEmpty() || cat.size() > kMaxCategoria || !sinControl(cat))
        return fallo(400, "categoria");
    m.categoria = cat;
    const QJsonValue descripcion = cuerpo.value(t("descripcion"));
    // The description may be missing or null and is then stored empty. Its length is measured
    // before trimming, unlike the category's.
    if (!descripcion.isUndefined() && !descripcion.isNull()
        && (!descripcion.isString() || descripcion.toString().size() > kMaxDescripcion
            || !sinControl(descripcion.toString())))
        return fallo(400, "descripcion");
    m.descripcion = descripcion.toString().trimmed();
    // From 1 January 2020 to the end of tomorrow, in the owner's zone.
    const QDate hoy = ahora().date();
    const auto ts = enteroExacto(cuerpo.value(t("ts")));
    // The upper limit is the first instant of the day after tomorrow and is itself excluded: on 10
    // May, a time just before 12 May 00:00 passes.
    if (!ts || *ts < inicio(QDate(2020, 1, 1), m_opciones.zona) || *ts >= inicio(hoy.addDays(2), m_opciones.zona))
        return fallo(400, "ts");
    m.ts = *ts;
    return std::nullopt;
}

Respuesta Finanzas::lista(const Consulta &consulta, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(consulta("device"), cabeceras, id))
        return *r;
    QJsonArray movs;
    for (const MovFin &m : m_almacen.ultimos(id, kUltimosGet))
        movs.append(m.json());
    return {200, QJsonObject{{t("movs"), movs}}};
}

Respuesta Finanzas::resumen(const Consulta &consulta, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(consulta("device"), cabeceras, id))
        return *r;
    const QDateTime ya = ahora();
    const QDate hoy = ya.date();
    // The summary needs the previous month and the current week, so one read starts at whichever
    // begins earlier.
    const QDate primero =
        std::min(fin_periodo::periodo(t("mes"), -1, hoy).desde, fin_periodo::periodo(t("semana"), 0, hoy).desde);
    return {200, fin_calculo::resumen(desde(id, primero), ya, presupuestoDe(id))};
}

Respuesta Finanzas::periodo(const Consulta &consulta, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(consulta("device"), cabeceras, id))
        return *r;
    const QString p = consulta("p").isEmpty() ? t("mes") : consulta("p");
    if (!tipoValido(p))
        return fallo(400, "p");
    // The upper limit of 0 keeps requests to the current period or earlier ones.
    const auto off = numeroConsulta(consulta("off"), 0, -kMaxOffset, 0);
    if (!off)
        return fallo(400, "off");
    const QDateTime ya = ahora();
    const Periodo per = fin_periodo::periodo(p, *off, ya.date());
    const Periodo prev = anterior(per, ya.date());
    // One query runs from the start of the previous period to the end of the requested one, so the
    // calculation has both to compare. per.hasta works as an excluded end, as movimientos expects.
    const auto movs =
        m_almacen.movimientos(id, inicio(prev.desde, m_opciones.zona), inicio(per.hasta, m_opciones.zona));
    return {200, fin_calculo::periodo(movs, per, ya, presupuestoDe(id))};
}

Respuesta Finanzas::historico(const Consulta &consulta, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(consulta("device"), cabeceras, id))
        return *r;
    const auto meses = numeroConsulta(consulta("meses"), 12, 1, kMaxMeses);
    if (!meses)
        return fallo(400, "meses");
    const QDateTime ya = ahora();
    // The current month is one of those counted: 12 gives an offset of -11, and 1 gives 0, the
    // current month alone.
    const QDate primero = fin_periodo::periodo(t("mes"), 1 - *meses, ya.date()).desde;
    return {200, QJsonObject{{t("meses"), fin_calculo::historico(desde(id, primero), *meses, ya)}}};
}

Respuesta Finanzas::agregar(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    // A device that is missing or not a string becomes an empty text here, which admitir answers
    // with 400.
    if (auto r = admitir(cuerpo.value(t("device")).toString(), cabeceras, id))
        return *r;
    MovFin m;
    if (auto r = validar(cuerpo, m))
        return *r;
    // Whatever the body says, a movement typed on a PC is the app's.
    m.fuente = t("app");
    const auto nuevo = m_almacen.agregar(id, m);
    if (!nuevo)
        return fallo(500, "interno");
    // The id travels as text, the form editar and borrar ask for.
    return {200, QJsonObject{{t("ok"), true}, {t("id"), QString::number(*nuevo)}}};
}

Respuesta Finanzas::editar(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = admitir(cuerpo.value(t("device")).toString(), cabeceras, id))
        return *r;
    const QJsonValue mov = cuerpo.value(t("id"));
    // A JSON number is refused even if it names a movement: "12" is accepted, 12 is not.
    if (!mov.isString() || mov.toString().isEmpty())
        return fallo(400, "id");
    MovFin m;
    if (auto r = validar(cuerpo, m))
        return *r;
    bool ok = false;
    m.id = mov.toString().toLongLong(&ok);
    // Once editar has run, an empty error means it found no such movement of this robot, which is
    // 404; a text means the database failed, which is 500.
    if (!ok || !m_almacen.editar(id, m))
        return m_almacen.ultimoError().isEmpty() ? fallo(404, "no_existe") : fallo(500, "interno");
    return kHecho;
}

Respuesta Finanzas::borrar(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = admitir(cuerpo.value(t("device")).toString(), cabeceras, id))
        return *r;
    const QJsonValue mov = cuerpo.value(t("id"));
    if (!mov.isString() || mov.toString().isEmpty())
        return fallo(400, "id");
    bool ok = false;
    const qint64 n = mov.toString().toLongLong(&ok);
    // borrar tells the two cases apart in the same way, so repeating a successful deletion gives
    // 404.
    if (!ok || !m_almacen.borrar(id, n))
        return m_almacen.ultimoError().isEmpty() ? fallo(404, "no_existe") : fallo(500, "interno");
    return kHecho;
}

Respuesta Finanzas::anotarPorVoz(const QString &robot, const QJsonObject &cuerpo)
{
    QJsonObject conFecha = cuerpo;
    // Only an absent ts is filled in with the present moment; one that is there but wrong still
    // fails validar.
    if (!conFecha.contains(t("ts")))
        conFecha.insert(t("ts"), ahora().toSecsSinceEpoch());
    MovFin m;
    if (auto r = validar(conFecha, m))
        return *r;
    m.fuente = t("voz");
    const auto nuevo = m_almacen.agregar(robot, m);
    if (!nuevo)
        return fallo(500, "interno");
    // The new id completes the movement, so the reply can return it whole and the caller need not
    // read it again.
    m.id = *nuevo;
    return {200, QJsonObject{{t("ok"), true}, {t("movimiento"), m.json()}}};
}

QJsonArray Finanzas::opcionesParaBorrar(const QString &robot) const
{
    QJsonArray r;
    const QDate hoy = ahora().date();
    // Only expenses are offered, the three with the latest ts.
    for (const MovFin &m : m_almacen.ultimos(robot, 3, true)) {
        const QDate dia = QDateTime::fromSecsSinceEpoch(m.ts, m_opciones.zona).date();
        // Calendar days are counted, not spans of 24 hours: an expense at 23:00 seen at 01:00 is
        // already "Ayer". One dated tomorrow gives -1 and shows its day and month.
        const qint64 hace = dia.daysTo(hoy);
        const QString cuando = hace == 0 ? t("Hoy")
            : hace == 1                  ? t("Ayer")
                                         : QStringLiteral("%1 %2").arg(dia.day()).arg(mesCorto(dia.month()));
        const QString que = m.descripcion.isEmpty() ? m.categoria : m.descripcion;
        QString monto = QString::number(m.monto);
        // Dots go in from the right, so the positions still to come do not shift: 1234567 becomes
        // 1234.567 at i = 4 and 1.234.567 at i = 1. With three digits i starts at 0 and no dot is
        // added.
        for (qsizetype i = monto.size() - 3; i > 0; i -= 3)
            monto.insert(i, QLatin1Char('.'));
        // The id has the "fin-" form that borrarMovimientosElegidos takes apart again when the
        // choice comes back.
        r.append(QJsonObject{{t("id"), idParaBorrar(m.id)},
                             {t("dom"), t("fin")},
                             {t("label"), que + t(" · $") + monto},
                             {t("cuando"), cuando}});
    }
    return r;
}
