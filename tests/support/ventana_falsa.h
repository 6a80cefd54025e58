#pragma once

#include "agent/ventana_panel.h"

#include <QStringList>

#include <stdexcept>

// A window that only remembers: its bounds and visibility as the calls leave them, and
// the calls in order. `fallar` names a call that throws, as a refusing window would.
class VentanaFalsa final : public VentanaPanel
{
public:
    std::optional<QRect> marco() const override { return rect; }
    bool visible() const override { return esVisible; }
    void setRedimensionable(bool si) override { anotar(si ? "redimensionable" : "fija"); }
    void setSinMarco(bool si) override { anotar(si ? "sinMarco" : "conMarco"); }
    void setTamano(QSize t) override
    {
        anotar("tamano");
        rect.setSize(t);
    }
    void colocarArribaAlCentro() override
    {
        anotar("arribaAlCentro");
        rect.moveTopLeft(QPoint((1920 - rect.width()) / 2, 0));
    }
    void setSiempreEncima(bool si) override { anotar(si ? "encima" : "noEncima"); }
    void mostrar() override
    {
        anotar("mostrar");
        esVisible = true;
    }
    void ocultar() override
    {
        anotar("ocultar");
        esVisible = false;
    }
    void enfocar() override { anotar("enfocar"); }
    void setMarco(QRect r) override
    {
        anotar("marco");
        rect = r;
    }

    QRect rect{100, 80, 1280, 720};
    bool esVisible = true;
    QString fallar;
    QStringList llamadas;

private:
    void anotar(const char *que)
    {
        llamadas << QString::fromLatin1(que);
        if (fallar == QLatin1String(que))
            throw std::runtime_error("la ventana no quiso");
    }
};
