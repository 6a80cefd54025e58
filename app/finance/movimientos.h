#pragma once

#include "finance/entero128.h"
#include "finance/finanzas.h"

#include <QDate>
#include <QList>
#include <QTimeZone>

// Which of a period's movements the list shows, and how they are grouped by day.
namespace fin_movs {

struct Filtro
{
    QString periodo = QStringLiteral("mes");
    bool enCurso = true;
    QString tipo = QStringLiteral("todos"); // "todos", "gasto", "ingreso"
    QString categoria; // empty: every category
    int limite = 60;
    bool verTodo = false;
};

struct Dia
{
    QDate fecha;
    entero128::Suma neto;
    QList<Movimiento> movs;
};

enum class Enlace { Ninguno, VerTodos, VerMas, VerSoloHoy, VerSoloUltimo };

struct Vista
{
    int quedan = 0; // after the type and category filters
    entero128::Suma neto; // of those
    bool modoDia = false;
    QDate diaReferencia;
    bool referenciaEsHoy = false;
    QList<Dia> dias;
    int noMostrados = 0;
    Enlace mas = Enlace::Ninguno; // VerTodos or VerMas
    Enlace soloDia = Enlace::Ninguno; // VerSoloHoy or VerSoloUltimo
};

[[nodiscard]] Vista vista(const QList<Movimiento> &movs, const Filtro &filtro, const QDate &hoy,
                          const QTimeZone &zona = QTimeZone::systemTimeZone());

// Consecutive movements of one calendar day together, in the given order.
[[nodiscard]] QList<Dia> porDia(const QList<Movimiento> &movs, const QTimeZone &zona);

// "3 movimientos · neto +$1.500", or empty when nothing is left.
[[nodiscard]] QString subtitulo(const Vista &v);
// The links under the list: "Ver todos los movimientos (4 más)", "Ver más (12)",
// "Ver solo hoy", "Ver solo el último día"; empty for none.
[[nodiscard]] QString textoEnlace(Enlace enlace, int noMostrados);

} // namespace fin_movs
