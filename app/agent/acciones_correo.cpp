/*
 * Opens a filled-in mail for the user to check. A para with "@" is taken as the address itself;
 * any other name goes through buscarContacto.
 */
#include "agent/acciones_correo.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

QCoro::Task<PcResultado> AccionesCorreo::correoA(QString para, QString asunto, QString cuerpo) const
{
    QString direccion;
    if (para.contains(u'@')) {
        direccion = para;
    } else if (!para.isEmpty() && buscarContacto) {
        const std::optional<QString> hallada = co_await buscarContacto(para);
        // No value means the lookup failed and raises an exception; an empty address means no
        // match, and the mail opens without a recipient.
        if (!hallada)
            throw std::runtime_error("la búsqueda del contacto falló");
        direccion = *hallada;
    }
    const QStringList destinatarios = direccion.isEmpty() ? QStringList() : QStringList{direccion};
    bool abierto = false;
    if (abrirCorreo)
        abierto = co_await abrirCorreo(asunto, cuerpo, destinatarios);
    if (!abierto)
        co_return PcResultado::noPude();
    co_return PcResultado::listo(u"Listo. Revisa, por favor."_s, {u"listo"_s, u"revisa_por_favor"_s});
}
