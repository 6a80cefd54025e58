/*
 * Locks, suspends, shuts down or restarts the PC and sends the media keys. Locking and suspending
 * depend on canal alone, while shutting down runs a command once the user has had the chance to
 * cancel. A media key goes to canal first and falls back to a platform command when that does not
 * answer true. teclaMediaEnviada is the state that musica keeps between calls.
 */
#include "agent/acciones_sistema.h"

#include "platform/comandos_windows.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimiteTecla = 10s;
constexpr auto kLimiteApagado = 10s;

PcResultado noPude() { return PcResultado::noPudeCorto(); }
PcResultado noEntendi() { return PcResultado::noEntendi(); }
PcResultado listo() { return PcResultado::listo(); }

const QHash<QString, int> &teclas()
{
    // "play" and "pausa" share one key, so what is sent does not depend on which of the two was
    // asked for.
    static const QHash<QString, int> t{{u"play"_s, 179}, {u"pausa"_s, 179}, {u"next"_s, 176}, {u"prev"_s, 177},
                                       {u"vol+"_s, 175}, {u"vol-"_s, 174},  {u"mute"_s, 173}};
    return t;
}

QVariantMap argumentoQue(const QString &que) { return {{u"que"_s, que}}; }
QVariantMap argumentoTecla(int vk) { return {{u"key"_s, vk}}; }

} // namespace

QCoro::Task<PcResultado> AccionesSistema::sistema(QString que)
{
    if (que == u"bloquear" || que == u"suspender") {
        std::optional<QVariant> r;
        if (canal)
            r = co_await canal(u"sistema"_s, argumentoQue(que));
        // The type is tested as well because toBool() alone would also accept a nonzero number or
        // a text such as "ok".
        co_return r && r->typeId() == QMetaType::Bool && r->toBool() ? listo() : noPude();
    }
    if (que == u"apagar" || que == u"reiniciar")
        co_return co_await apagar(que == u"reiniciar");
    co_return noEntendi();
}

QCoro::Task<PcResultado> AccionesSistema::apagar(bool reiniciar)
{
    // The user at the PC gets twelve seconds to say no; nobody answering means go on.
    if (plataforma == Plataforma::Windows) {
        if (!runner)
            co_return noPude();
        const ResultadoProceso aviso =
            co_await correrComando(*runner, comandos_windows::avisoApagado(reiniciar), comandos_windows::kLimiteAviso);
        // A warning that did not start or ran past its limit proves no consent, so the PC stays
        // on.
        if (!aviso.iniciado || aviso.vencido)
            co_return noPude();
        if (!comandos_windows::avisoDejaSeguir(aviso.salida))
            co_return PcResultado::listo(u"Claro."_s, {u"claro"_s});
    } else {
        // Without a way to ask, the PC stays on.
        int respuesta = 2;
        if (confirmarApagado)
            respuesta = co_await confirmarApagado(reiniciar);
        // 1 is acceptance and -1 is a countdown nobody answered. The initial 2, or any other
        // value, leaves the PC on and counts as a normal outcome, not as a failure.
        if (respuesta != 1 && respuesta != -1)
            co_return PcResultado::listo(u"Claro."_s, {u"claro"_s});
    }
    const Comando c =
        plataforma == Plataforma::Windows ? comandos_windows::apagar(reiniciar) : comandos_linux::apagar(reiniciar);
    if (!co_await correrSiHay(runner, c, kLimiteApagado))
        co_return noPude();
    co_return reiniciar ? listo() : PcResultado::listo(u"Chao."_s, {u"chao"_s});
}

QCoro::Task<PcResultado> AccionesSistema::musica(QString que)
{
    const auto it = teclas().find(que);
    if (it == teclas().end())
        co_return noEntendi();
    const int vk = *it;
    // Asked only until a play or skip key has gone out. After that, silence may just be our own
    // pause, and "play" has to get through to end it.
    if (que == u"play" && !teclaMediaEnviada && canal) {
        const auto estado = co_await canal(u"audioEstado"_s, QVariantMap());
        // No answer at all lets the key go out; an answer without a true "sonando" stops it.
        if (estado) {
            const QVariant sonando = estado->toMap().value(u"sonando"_s);
            if (!(sonando.typeId() == QMetaType::Bool && sonando.toBool()))
                co_return PcResultado::fallo(u"No hay nada sonando."_s, {u"nada_sonando"_s});
        }
    }
    std::optional<QVariant> r;
    if (canal)
        r = co_await canal(u"mediaKey"_s, argumentoTecla(vk));
    if (r && r->typeId() == QMetaType::Bool && r->toBool()) {
        // Volume and mute do not pause playback, so they leave the question before "play" in
        // force.
        if (que != u"vol+" && que != u"vol-" && que != u"mute")
            teclaMediaEnviada = true;
        co_return listo();
    }
    const std::optional<Comando> respaldo = plataforma == Plataforma::Windows
        ? std::optional(comandos_windows::teclaMedia(vk))
        : comandos_linux::teclaMedia(vk, entornoLinux);
    const bool enviada = co_await correrSiHay(runner, respaldo, kLimiteTecla);
    co_return enviada ? listo() : noPude();
}
