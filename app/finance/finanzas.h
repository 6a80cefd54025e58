#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The finance records as the service sends them. Reading is lenient: a missing or null
// member takes its default and list members that are not objects are skipped, but a
// member of the wrong JSON type (or a number beyond 64 bits) fails the whole record.

struct FinTotales
{
    Q_GADGET
    Q_PROPERTY(qint64 gastos MEMBER gastos)
    Q_PROPERTY(qint64 ingresos MEMBER ingresos)
    Q_PROPERTY(qint64 n MEMBER n)
public:
    qint64 gastos = 0;
    qint64 ingresos = 0;
    qint64 n = 0;
    friend bool operator==(const FinTotales &, const FinTotales &) = default;
};

struct Movimiento
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString tipo MEMBER tipo)
    Q_PROPERTY(qint64 monto MEMBER monto)
    Q_PROPERTY(QString categoria MEMBER categoria)
    Q_PROPERTY(QString descripcion MEMBER descripcion)
    Q_PROPERTY(qint64 ts MEMBER ts)
    Q_PROPERTY(QString fuente MEMBER fuente)
public:
    QString id;
    QString tipo = QStringLiteral("gasto");
    qint64 monto = 0;
    QString categoria = QStringLiteral("otros");
    QString descripcion;
    qint64 ts = 0;
    QString fuente = QStringLiteral("voz");

    [[nodiscard]] bool esIngreso() const { return tipo == QLatin1String("ingreso"); }
    [[nodiscard]] QDateTime fecha(const QTimeZone &zona = QTimeZone::systemTimeZone()) const
    {
        return QDateTime::fromSecsSinceEpoch(ts, zona);
    }
    friend bool operator==(const Movimiento &, const Movimiento &) = default;
};

struct FinCatN
{
    QString categoria = QStringLiteral("otros");
    qint64 monto = 0;
    qint64 n = 0;
    friend bool operator==(const FinCatN &, const FinCatN &) = default;
};

struct FinPunto
{
    QString etiqueta;
    qint64 gastos = 0;
    qint64 ingresos = 0;
    bool futuro = false;
    friend bool operator==(const FinPunto &, const FinPunto &) = default;
};

struct FinPeriodo
{
    QString p = QStringLiteral("mes");
    qint64 off = 0;
    QString etiqueta;
    bool enCurso = false;
    FinTotales totales;
    FinTotales anterior;
    FinTotales anteriorALaFecha;
    QList<FinCatN> catsGasto;
    QList<FinCatN> catsIngreso;
    QList<FinPunto> serie;
    qint64 promedioDia = 0;
    qint64 dias = 0;
    qint64 presupuesto = 0;
    qint64 proyeccion = 0;
    std::optional<Movimiento> mayor;
    QList<Movimiento> movs;
};

struct FinMesHist
{
    qint64 off = 0;
    QString etiqueta;
    FinTotales totales;
    friend bool operator==(const FinMesHist &, const FinMesHist &) = default;
};

struct FinResumen
{
    Q_GADGET
    Q_PROPERTY(FinTotales mes MEMBER mes)
    Q_PROPERTY(QStringList catsMes MEMBER catsMes)
public:
    FinTotales mes;
    QStringList catsMes;
    friend bool operator==(const FinResumen &, const FinResumen &) = default;
};

struct FinConfig
{
    Q_GADGET
    Q_PROPERTY(bool configurado MEMBER configurado)
    Q_PROPERTY(qint64 sueldo MEMBER sueldo)
    Q_PROPERTY(qint64 presupuesto MEMBER presupuesto)
    Q_PROPERTY(qint64 topeDia MEMBER topeDia)
    Q_PROPERTY(QStringList catsGasto MEMBER catsGasto)
    Q_PROPERTY(QStringList catsIngreso MEMBER catsIngreso)
    Q_PROPERTY(qint64 gastadoMes MEMBER gastadoMes)
    Q_PROPERTY(qint64 gastadoHoy MEMBER gastadoHoy)
public:
    bool configurado = false;
    qint64 sueldo = 0;
    qint64 presupuesto = 0;
    qint64 topeDia = 0;
    QMap<QString, qint64> topesCat;
    QStringList catsGasto;
    QStringList catsIngreso;
    QMap<QString, qint64> gastadoCat;
    qint64 gastadoMes = 0;
    qint64 gastadoHoy = 0;

    // The seven members the service takes on save, in this order: "configurado",
    // "sueldo", "presupuesto", "tope_dia", "topes_cat", "cats_gasto", "cats_ingreso".
    [[nodiscard]] QByteArray toJson() const;
    friend bool operator==(const FinConfig &, const FinConfig &) = default;
};

namespace finanzas {

// Not an object: all zeros. An object with a member of the wrong type: none.
[[nodiscard]] std::optional<FinTotales> leerTotales(const QJsonValue &v);
[[nodiscard]] std::optional<Movimiento> leerMovimiento(const QJsonValue &v);
[[nodiscard]] std::optional<FinCatN> leerCatN(const QJsonValue &v);
[[nodiscard]] std::optional<FinPunto> leerPunto(const QJsonValue &v);
[[nodiscard]] std::optional<FinPeriodo> leerPeriodo(const QJsonValue &v);
// The history reply's "meses" (missing: empty).
[[nodiscard]] std::optional<QList<FinMesHist>> leerHistorico(const QJsonValue &respuesta);
[[nodiscard]] std::optional<FinResumen> leerResumen(const QJsonValue &v);
[[nodiscard]] std::optional<FinConfig> leerConfig(const QJsonValue &v);

// A JSON number as a whole 64-bit value, fraction dropped; none when it does not fit.
[[nodiscard]] std::optional<qint64> entero64(double d);

// An object written with its members in the given order (QJsonObject sorts them).
using Miembros = QList<std::pair<QString, QJsonValue>>;
[[nodiscard]] QByteArray objetoOrdenado(const Miembros &miembros);

} // namespace finanzas

Q_DECLARE_METATYPE(FinConfig)
