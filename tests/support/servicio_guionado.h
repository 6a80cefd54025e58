#pragma once

#include "link/moxel_http.h"

#include "servidor_falso.h"

#include <QUrlQuery>

#include <memory>

// The scripted stand-in for the online service that the unit tests share: a
// ServidorFalso answering from the table `_guion`, the app's REST client pointed at it,
// and the helpers to read back what was asked. A test class inherits it and calls
// armarServicio() in its init().
class ConServicioGuionado
{
protected:
    // How `_guion` is keyed: the path without its query ("/notas"), or the method, a
    // blank and that path ("POST /reminders").
    enum class Clave { Ruta, MetodoYRuta };

    std::unique_ptr<ServidorFalso> _servidor;
    QMap<QByteArray, ServidorFalso::Guion> _guion;

    // A fresh server and an empty table; a request the table does not name gets `otro`.
    void armarServicio(Clave clave = Clave::Ruta, ServidorFalso::Guion otro = {404, "{}"})
    {
        _servidor = std::make_unique<ServidorFalso>();
        _guion.clear();
        _servidor->responder = [this, clave, otro](const ServidorFalso::Pedido &p) {
            const QByteArray ruta = sinConsulta(p);
            return _guion.value(clave == Clave::Ruta ? ruta : p.metodo + ' ' + ruta, otro);
        };
        moxel_http::configurar({_servidor->base(), {}});
    }

    [[nodiscard]] static QByteArray sinConsulta(const ServidorFalso::Pedido &p) { return p.ruta.split('?').first(); }
    [[nodiscard]] static QUrlQuery consulta(const ServidorFalso::Pedido &p)
    {
        return QUrlQuery(QString::fromLatin1(p.ruta.mid(p.ruta.indexOf('?') + 1)));
    }

    // The requests to `ruta` (query left out), oldest first.
    [[nodiscard]] QList<ServidorFalso::Pedido> pedidosA(const QByteArray &ruta) const
    {
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : _servidor->pedidos)
            if (sinConsulta(p) == ruta)
                r << p;
        return r;
    }
    [[nodiscard]] QList<ServidorFalso::Pedido> pedidosA(const QByteArray &metodo, const QByteArray &ruta) const
    {
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : pedidosA(ruta))
            if (p.metodo == metodo)
                r << p;
        return r;
    }
};
