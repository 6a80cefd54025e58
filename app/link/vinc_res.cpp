/*
 * Turns a link-service answer into the sentence shown to the user. mensaje checks first for a
 * missing answer, then compares the error code in the body with the known ones, and falls back to
 * the bare HTTP status. The counts inside a sentence come from the same body.
 */
#include "link/vinc_res.h"

#include "utils/json_valor.h"

namespace {

std::optional<int> entero(const QJsonObject &json, const QString &clave)
{
    return json_valor::entero(json.value(clave));
}

QString bloqueado(const QJsonObject &json)
{
    // A missing, non-integer or negative wait counts as 0.
    const qint64 segundos = std::max<qint64>(0, entero(json, QStringLiteral("segundos")).value_or(0));
    // Both divisions round up, so the wait is never understated: 61 s gives 2 min, 3541 s gives 60
    // min and so 1 h, and 3601 s gives 61 min and so 2 h.
    const qint64 minutos = (segundos + 59) / 60;
    if (minutos < 60)
        return QStringLiteral("Demasiados intentos. Prueba de nuevo en %1 min.").arg(minutos);
    return QStringLiteral("Demasiados intentos. Prueba de nuevo en %1 h.").arg((minutos + 59) / 60);
}

} // namespace

QString VincRes::error() const { return json_valor::texto(json.value(QStringLiteral("error"))); }

QString VincRes::mensaje() const
{
    // Without an answer the body is empty, so this must come before the error codes.
    if (status == 0)
        return QStringLiteral("Sin conexión con el servidor. Intenta de nuevo.");
    const QString e = error();
    const auto quedan = entero(json, QStringLiteral("quedan"));
    if (e == u"pin") {
        // The count is shown only while attempts remain.
        if (quedan && *quedan > 0)
            return QStringLiteral("PIN incorrecto. Te quedan %1 intentos.").arg(*quedan);
        return QStringLiteral("PIN incorrecto.");
    }
    if (e == u"bloqueado")
        return bloqueado(json);
    if (e == u"pin_debil")
        return QStringLiteral("Usa 6 números que no sean todos iguales ni seguidos (como 123456).");
    if (e == u"email")
        return QStringLiteral("Ese correo no parece válido.");
    if (e == u"tiene_dueno")
        return QStringLiteral("Este Moxel ya tiene dueño. Pide el PIN.");
    if (e == u"codigo") {
        if (quedan)
            return QStringLiteral("Código incorrecto. Te quedan %1 intentos.").arg(*quedan);
        return QStringLiteral("Código incorrecto.");
    }
    if (e == u"codigo_vencido")
        return QStringLiteral("El código venció. Pide otro.");
    if (e == u"falta_prueba")
        return QStringLiteral("Acerca el teléfono a Moxel para vincularlo.");
    if (e == u"no_existe")
        return QStringLiteral("No encontramos ese Moxel. Revisa el ID.");
    if (e == u"sin_dueno")
        return QStringLiteral("Este Moxel no tiene dueño todavía.");
    return QStringLiteral("No se pudo (error %1).").arg(status);
}
