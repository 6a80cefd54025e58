#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the finance screen's cards show, as named fields (the screen model builds them).

// The period's summary card and the navigator's label.
struct FinResumenVista
{
    Q_GADGET
    QML_VALUE_TYPE(finResumenVista)
    Q_PROPERTY(QString etiqueta MEMBER etiqueta)
    Q_PROPERTY(QString gastado MEMBER gastado)
    Q_PROPERTY(QString ingresos MEMBER ingresos)
    Q_PROPERTY(QString balance MEMBER balance)
    Q_PROPERTY(bool balanceNegativo MEMBER balanceNegativo)
    Q_PROPERTY(QString promedioDia MEMBER promedioDia)
    Q_PROPERTY(QString movimientos MEMBER movimientos)
    Q_PROPERTY(QString comparacion MEMBER comparacion)
    Q_PROPERTY(int comparacionTono MEMBER comparacionTono)
    Q_PROPERTY(QString proyeccion MEMBER proyeccion)
    Q_PROPERTY(QString mayor MEMBER mayor)
    Q_PROPERTY(bool conPresupuesto MEMBER conPresupuesto)
    Q_PROPERTY(bool hayPresupuesto MEMBER hayPresupuesto)
    Q_PROPERTY(QString presupuesto MEMBER presupuesto)
    Q_PROPERTY(QString presupuestoCampo MEMBER presupuestoCampo)
    Q_PROPERTY(QString presupuestoLinea MEMBER presupuestoLinea)
    Q_PROPERTY(double presupuestoLlenado MEMBER presupuestoLlenado)
    Q_PROPERTY(QColor presupuestoColor MEMBER presupuestoColor)
public:
    QString etiqueta;
    QString gastado;
    QString ingresos;
    QString balance;
    bool balanceNegativo = false;
    QString promedioDia;
    QString movimientos;
    QString comparacion;
    int comparacionTono = 0; // 0 none, 1 more spent (warning), 2 less (success)
    QString proyeccion;
    QString mayor;
    bool conPresupuesto = false; // this month: the budget line or its invitation shows
    bool hayPresupuesto = false;
    QString presupuesto;
    QString presupuestoCampo; // the budget dialog's field, empty without a budget
    QString presupuestoLinea;
    double presupuestoLlenado = 0;
    QColor presupuestoColor;
};

// The chart card: hidden for a day or without points; the tapped point's figures.
struct FinGraficaVista
{
    Q_GADGET
    QML_VALUE_TYPE(finGraficaVista)
    Q_PROPERTY(bool mostrar MEMBER mostrar)
    Q_PROPERTY(QString titulo MEMBER titulo)
    Q_PROPERTY(bool conPunto MEMBER conPunto)
    Q_PROPERTY(QString punto MEMBER punto)
    Q_PROPERTY(QString puntoGasto MEMBER puntoGasto)
    Q_PROPERTY(QString puntoIngreso MEMBER puntoIngreso)
public:
    bool mostrar = false;
    QString titulo;
    bool conPunto = false;
    QString punto;
    QString puntoGasto;
    QString puntoIngreso;
};

// The categories card, and the chosen category's chip above the movements.
struct FinCatsVista
{
    Q_GADGET
    QML_VALUE_TYPE(finCatsVista)
    Q_PROPERTY(bool mostrar MEMBER mostrar)
    Q_PROPERTY(QString titulo MEMBER titulo)
    Q_PROPERTY(QString vacio MEMBER vacio)
    Q_PROPERTY(QString catSelEtiqueta MEMBER catSelEtiqueta)
    Q_PROPERTY(QString catSelIcono MEMBER catSelIcono)
public:
    bool mostrar = false;
    QString titulo;
    QString vacio; // the empty list's line, empty when there are categories
    QString catSelEtiqueta;
    QString catSelIcono;
};

// The movements card's texts around its list.
struct FinMovsVista
{
    Q_GADGET
    QML_VALUE_TYPE(finMovsVista)
    Q_PROPERTY(QString subtitulo MEMBER subtitulo)
    Q_PROPERTY(QString vacio MEMBER vacio)
    Q_PROPERTY(QString enlaceMas MEMBER enlaceMas)
    Q_PROPERTY(QString enlaceSoloDia MEMBER enlaceSoloDia)
public:
    QString subtitulo;
    QString vacio;
    QString enlaceMas;
    QString enlaceSoloDia;
};
