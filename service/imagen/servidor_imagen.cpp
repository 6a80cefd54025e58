// "/ai/image/health" and "/ai/image": open like the real service's, which the app calls
// without its link token.
#include "http/servidor.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>

namespace {

void escribir(QHttpServerResponder &responder, const ImagenIa::Resultado &r)
{
    responder.write(r.cuerpo, {{"Content-Type", r.tipo}}, static_cast<QHttpServerResponder::StatusCode>(r.estado));
}

} // namespace

void Servidor::rutasImagen()
{
    // Refused with 413 before the body is read, like every other over-long request.
    m_limites.cuerpoPorRuta.insert(QByteArrayLiteral("/ai/image"), ImagenIa::kCuerpoMaximo);
    m_http.route("/ai/image/health", QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest &, QHttpServerResponder &&responder) {
                     escribir(responder, m_imagen.salud());
                 });
    m_http.route("/ai/image", QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest &req, QHttpServerResponder &&responder) {
                     // The drawing may end long after this handler returns.
                     auto pendiente = std::make_shared<QHttpServerResponder>(std::move(responder));
                     const QPointer<QTcpSocket> cliente = m_leyendo;
                     const quint64 turno =
                         m_imagen.generar(req.body(), [pendiente, cliente](const ImagenIa::Resultado &r) {
                             if (cliente && cliente->state() == QAbstractSocket::ConnectedState)
                                 escribir(*pendiente, r);
                         });
                     // Nobody waits for a drawing whose client hung up; the next one may start.
                     if (turno != 0 && cliente)
                         QObject::connect(cliente, &QTcpSocket::disconnected, cliente,
                                          [this, turno] { m_imagen.cancelar(turno); });
                 });
}
