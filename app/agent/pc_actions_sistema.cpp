// "sistema", "musica" and "correo": power, media keys and a filled-in new mail.
#include "agent/pc_actions.h"

#include "platform/comandos_windows.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimiteTecla = 10s;
// Bounds the power command alone; on Windows the warning shown before it has its own limit,
// `kLimiteAviso`.
constexpr auto kLimiteApagado = 10s;

PcResultado noPude() { return PcResultado::noPudeCorto(); }
PcResultado noEntendi() { return PcResultado::noEntendi(); }
PcResultado listo() { return PcResultado::listo(); }

// "play" and "pausa" share one key code, so only the word itself can tell them apart; `musica`
// tests the word for that reason.
const QHash<QString, int> &teclas()
{
    static const QHash<QString, int> t{{u"play"_s, 179}, {u"pausa"_s, 179}, {u"next"_s, 176}, {u"prev"_s, 177},
                                       {u"vol+"_s, 175}, {u"vol-"_s, 174},  {u"mute"_s, 173}};
    return t;
}

QVariantMap argumentoQue(const QString &que) { return {{u"que"_s, que}}; }
QVariantMap argumentoTecla(int vk) { return {{u"key"_s, vk}}; }

} // namespace

QCoro::Task<PcResultado> PcActions::sistema(QString que)
{
    if (que == u"bloquear" || que == u"suspender") {
        std::optional<QVariant> r;
        if (_p.canal)
            r = co_await _p.canal(u"sistema"_s, argumentoQue(que));
        // Only a boolean true counts as done. A missing channel, an absent answer or a value of
        // another type, such as the integer 1, all end in `noPude`.
        co_return r && r->typeId() == QMetaType::Bool && r->toBool() ? listo() : noPude();
    }
    if (que == u"apagar" || que == u"reiniciar")
        co_return co_await apagar(que == u"reiniciar");
    co_return noEntendi();
}

// Asks first and acts second: each path that cannot put the question to the user returns before
// the power command is built.
QCoro::Task<PcResultado> PcActions::apagar(bool reiniciar)
{
    // The user at the PC gets twelve seconds to say no; nobody answering means go on.
    if (_p.plataforma == Plataforma::Windows) {
        if (!_p.runner)
            co_return noPude();
        const ResultadoProceso aviso = co_await correrComando(*_p.runner, comandos_windows::avisoApagado(reiniciar),
                                                              comandos_windows::kLimiteAviso);
        // A warning that never started or ran out of time says nothing about the user's wish, so
        // this comes before its output is read.
        if (!aviso.iniciado || aviso.vencido)
            co_return noPude();
        if (!comandos_windows::avisoDejaSeguir(aviso.salida))
            co_return PcResultado::listo(u"Claro."_s, {u"claro"_s});
    } else {
        // Without a way to ask, the PC stays on.
        int respuesta = 2;
        if (_p.confirmarApagado)
            respuesta = co_await _p.confirmarApagado(reiniciar);
        // Any answer but 1 or -1 is a no, the preset 2 included. A refusal is reported as `listo`,
        // not as a failure.
        if (respuesta != 1 && respuesta != -1)
            co_return PcResultado::listo(u"Claro."_s, {u"claro"_s});
    }
    const Comando c =
        _p.plataforma == Plataforma::Windows ? comandos_windows::apagar(reiniciar) : comandos_linux::apagar(reiniciar);
    if (!co_await correr(c, kLimiteApagado))
        co_return noPude();
    co_return reiniciar ? listo() : PcResultado::listo(u"Chao."_s, {u"chao"_s});
}

// Tries the native channel first and a system command second; an unknown word is turned away
// before either.
QCoro::Task<PcResultado> PcActions::musica(QString que)
{
    const auto it = teclas().find(que);
    if (it == teclas().end())
        co_return noEntendi();
    const int vk = *it;
    // Only "play" is checked, and only until a player key has gone through the channel: after
    // that, silence may just mean paused. If the audio state cannot be read the key is sent
    // anyway, but a state without a true "sonando" counts as nothing playing.
    if (que == u"play" && !teclaMediaEnviada && _p.canal) {
        const auto estado = co_await _p.canal(u"audioEstado"_s, QVariantMap());
        if (estado) {
            const QVariant sonando = estado->toMap().value(u"sonando"_s);
            if (!(sonando.typeId() == QMetaType::Bool && sonando.toBool()))
                co_return PcResultado::fallo(u"No hay nada sonando."_s, {u"nada_sonando"_s});
        }
    }
    std::optional<QVariant> r;
    if (_p.canal)
        r = co_await _p.canal(u"mediaKey"_s, argumentoTecla(vk));
    if (r && r->typeId() == QMetaType::Bool && r->toBool()) {
        // Volume and mute keys tell nothing about a player, so they leave the check on "play" in
        // force.
        if (que != u"vol+" && que != u"vol-" && que != u"mute")
            teclaMediaEnviada = true;
        co_return listo();
    }
    // Reached when the channel is missing or did not answer true. The Windows command is wrapped
    // so that both branches yield an optional.
    const std::optional<Comando> respaldo = _p.plataforma == Plataforma::Windows
        ? std::optional(comandos_windows::teclaMedia(vk))
        : comandos_linux::teclaMedia(vk, _p.entornoLinux);
    const bool enviada = co_await correr(respaldo, kLimiteTecla);
    co_return enviada ? listo() : noPude();
}

// Text with an "@" is used as the address, any other text is looked up as a name, and an empty
// `para` skips both.
QCoro::Task<PcResultado> PcActions::correoA(QString para, QString asunto, QString cuerpo)
{
    QString direccion;
    if (para.contains(u'@')) {
        direccion = para;
    } else if (!para.isEmpty() && _p.buscarContacto) {
        // There are two kinds of miss: an empty string means no address, and the mail opens
        // without a recipient; an absent value means the lookup failed, and that throws.
        const std::optional<QString> hallada = co_await _p.buscarContacto(para);
        if (!hallada)
            throw std::runtime_error("la búsqueda del contacto falló");
        direccion = *hallada;
    }
    // No address must become an empty list; a list holding one empty string would pass on a blank
    // recipient.
    const QStringList destinatarios = direccion.isEmpty() ? QStringList() : QStringList{direccion};
    bool abierto = false;
    if (_p.abrirCorreo)
        abierto = co_await _p.abrirCorreo(asunto, cuerpo, destinatarios);
    if (!abierto)
        co_return PcResultado::noPude();
    co_return PcResultado::listo(u"Listo. Revisa, por favor."_s, {u"listo"_s, u"revisa_por_favor"_s});
}
