/*
 * Answers channel calls by name: invocar finds the method in a static table, reads the arguments
 * into canal::Argumentos and awaits the entry's function, which calls a member here or a helper
 * namespace and wraps the result as a QVariant. An unknown name gives nullopt, while a known
 * method that fails gives a value of its own kind, such as false, "error" or an empty list. The
 * coroutines use _p and _audio through a bare this pointer, so the channel must outlive every
 * answer still pending.
 */
#include "canal_linux.h"

#include "canal_nucleo.h"
#include "elegir_archivos.h"
#include "gestor_archivos.h"
#include "icono_carpeta.h"
#include "logind.h"
#include "marcadores.h"
#include "mpris.h"
#include "papelera.h"
#include "platform/process_runner.h"
#include "procesos_linux.h"
#include "teclas_media.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

// "gio set" talks to the metadata daemon, which answers in milliseconds when it is there;
// the answer is awaited, so a slow daemon only delays the answer.
constexpr std::chrono::milliseconds kLimiteGio{5000};

// Shared by the table entries whose failure is a plain false.
QVariant falso() { return false; }

// Builds a QVariantList and not a QStringList, so that a real choice has the same type as the
// empty answer pickFiles gives without a dialog or after an exception.
QVariant listaDeTextos(const QStringList &l)
{
    QVariantList r;
    for (const QString &s : l)
        r << s;
    return r;
}

} // namespace

// _audio reads from _p because piezas has already been moved from. This relies on _p being
// declared before _audio in the class; swapping the two members would read an unbuilt _p.
CanalLinux::CanalLinux(Piezas piezas)
    : _p(std::move(piezas))
    , _audio(_p.servidorSonido, _p.pantallaX11, _p.sesion, _p.raizProc)
{}

// Only the address of runner is kept, so it must outlive the channel. Fields not named here take
// the defaults of Piezas.
CanalLinux::CanalLinux(ProcessRunner &runner, std::function<QString()> icono)
    : CanalLinux(Piezas{.runner = &runner, .elegirArchivos = elegir_archivos::elegir, .icono = std::move(icono)})
{}

// Serves openPath, openUrl and the fallback of revelar. False when no command can be built for the
// target or there is no runner; c is tested first because the last call dereferences it.
bool CanalLinux::abrirCon(const QString &objetivo)
{
    const auto c = comandos_linux::abrir(objetivo, _p.entorno);
    return c && _p.runner && _p.runner->iniciarSuelto(c->programa, c->args);
}

// The arguments come by value, as in the other coroutines: a reference could dangle once the
// caller goes on after the first suspension.
QCoro::Task<bool> CanalLinux::ponerIcono(canal::Argumentos a)
{
    const QString carpeta = QString::fromStdString(a.path);
    if (!_p.runner || carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        co_return false;
    // Without an icono function the path is empty, for which comando answers nullopt, so the
    // method ends in false and no program is started.
    const auto c = icono_carpeta::comando(carpeta, _p.icono ? _p.icono() : QString(), _p.entorno);
    if (!c)
        co_return false;
    const ResultadoProceso r = co_await correrComando(*_p.runner, *c, kLimiteGio);
    co_return r.ok();
}

// Answers a word instead of a bool. A folder that is already bookmarked also gives "ok", because
// agregar returns true for it.
QString CanalLinux::fijarEnBarra(const canal::Argumentos &a)
{
    const QString archivo = _p.marcadores.isEmpty() ? marcadores::archivo() : _p.marcadores;
    return marcadores::agregar(archivo, QString::fromStdString(a.path)) ? u"ok"_s : u"error"_s;
}

QCoro::Task<bool> CanalLinux::revelar(canal::Argumentos a)
{
    const QFileInfo info(QString::fromStdString(a.path));
    if (a.path.empty() || !info.exists())
        co_return false;
    // For /home/a/b.txt this asks for b.txt to be shown, while the fallback below opens /home/a.
    const bool mostrado = co_await gestor_archivos::mostrarElemento(_p.sesion, info.absoluteFilePath());
    // Without a file manager interface, the folder that holds it is opened.
    co_return mostrado || abrirCon(info.absolutePath());
}

QCoro::Task<bool> CanalLinux::pulsarTecla(canal::Argumentos a)
{
    const teclas_media::Accion accion = teclas_media::deTecla(a.key);
    switch (accion.tipo) {
    case teclas_media::Tipo::Reproductor: {
        // The players are listed again on each key press, so one that started or quit since the
        // last press is accounted for. With none active, no order is sent.
        const std::vector<mpris::Reproductor> lista = co_await mpris::reproductores(_p.sesion);
        const auto r = mpris::activo(lista);
        if (!r)
            co_return false;
        co_return co_await mpris::ordenar(_p.sesion, r->servicio, accion.orden);
    }
    case teclas_media::Tipo::Volumen: co_return co_await _audio.cambiarVolumen(accion.puntos);
    case teclas_media::Tipo::Silencio: co_return co_await _audio.alternarSilencio();
    case teclas_media::Tipo::Ninguna: break;
    }
    co_return false;
}

// The two words are matched exactly; other text answers false without touching the system bus.
QCoro::Task<bool> CanalLinux::sistema(canal::Argumentos a)
{
    if (a.que == "bloquear")
        co_return co_await logind::bloquear(_p.sistema);
    if (a.que == "suspender")
        co_return co_await logind::suspender(_p.sistema);
    co_return false;
}

namespace {

// The answer of `tarea`, as the channel's value.
template<typename T>
QCoro::Task<QVariant> convertir(QCoro::Task<T> tarea, std::type_identity_t<QVariant (*)(const T &)> como)
{
    // Held in this frame, so the reference given to como stays valid during the call.
    const T valor = co_await std::move(tarea);
    co_return como(valor);
}

QCoro::Task<QVariant> comoVariant(QCoro::Task<bool> tarea)
{
    // The lambda can turn into a function pointer because type_identity_t keeps como out of
    // deduction: T comes from the task alone, here bool.
    return convertir(std::move(tarea), [](const bool &b) { return QVariant(b); });
}

// An answer that was there at once.
QCoro::Task<QVariant> listo(QVariant valor) { co_return valor; }

} // namespace

// Both parameters are copies owned by the coroutine frame, since the caller's own may be gone when
// the answer arrives.
QCoro::Task<std::optional<QVariant>> CanalLinux::invocar(QString metodo, QVariantMap args)
{
    using A = canal::Argumentos;
    // One row of the table. The functions are plain pointers, so the lambdas below cannot capture;
    // the channel is passed in as a parameter, which lets one static table serve every instance.
    struct Metodo
    {
        QLatin1StringView nombre;
        QCoro::Task<QVariant> (*correr)(CanalLinux &, A);
        // What a failure answers, so that nothing escapes as an exception.
        QVariant (*negativo)();
    };
    // The order of the product's own lookup; names are exact and case-sensitive.
    static const std::array<Metodo, 14> kMetodos{{
        {"setFolderIcon"_L1, [](CanalLinux &c, A a) { return comoVariant(c.ponerIcono(std::move(a))); }, falso},
        {"addToSidebar"_L1, [](CanalLinux &c, A a) { return listo(c.fijarEnBarra(a)); },
         [] { return QVariant(u"error"_s); }},
        {"reveal"_L1, [](CanalLinux &c, A a) { return comoVariant(c.revelar(std::move(a))); }, falso},
        {"openPath"_L1,
         [](CanalLinux &c, A a) {
             const QString ruta = QString::fromStdString(a.path);
             return listo(!ruta.isEmpty() && QFileInfo::exists(ruta) && c.abrirCon(ruta));
         },
         falso},
        {"openUrl"_L1,
         [](CanalLinux &c, A a) { return listo(!a.url.empty() && c.abrirCon(QString::fromStdString(a.url))); }, falso},
        {"trash"_L1, [](CanalLinux &, A a) { return listo(papelera::mover(QString::fromStdString(a.path))); }, falso},
        {"pickFiles"_L1,
         [](CanalLinux &c, A a) {
             // Calling an empty std::function would throw, so a channel built without a dialog
             // answers an empty list directly.
             if (!c._p.elegirArchivos)
                 return listo(QVariantList());
             return convertir(c._p.elegirArchivos(a.multiple), listaDeTextos);
         },
         [] { return QVariant(QVariantList()); }},
        {"mediaKey"_L1, [](CanalLinux &c, A a) { return comoVariant(c.pulsarTecla(std::move(a))); }, falso},
        {"sistema"_L1, [](CanalLinux &c, A a) { return comoVariant(c.sistema(std::move(a))); }, falso},
        {"accesibilidad"_L1, [](CanalLinux &, A) { return listo(true); }, [] { return QVariant(true); }},
        {"automatizacionEstado"_L1, [](CanalLinux &, A) { return listo(0); }, [] { return QVariant(0); }},
        {"appCorriendo"_L1,
         [](CanalLinux &c, A a) { return listo(procesos_linux::appCorriendo(c._p.raizProc, a.bundle)); }, falso},
        {"audioSonando"_L1,
         [](CanalLinux &c, A) {
             // Uses the same state as audioEstado but keeps just its sonando flag.
             return convertir(c._audio.estado(), [](const audio::EstadoAudio &e) { return QVariant(e.sonando); });
         },
         falso},
        {"audioEstado"_L1,
         [](CanalLinux &c, A) {
             return convertir(c._audio.estado(),
                              [](const audio::EstadoAudio &e) { return CanalNucleo::aVariant(audio::aMapa(e)); });
         },
         [] { return CanalNucleo::aVariant(audio::aMapa({})); }},
    }};
    // The iterator points into the static array, so it stays valid across the co_await below.
    const auto m = std::find_if(kMetodos.begin(), kMetodos.end(), [&](const Metodo &x) { return metodo == x.nombre; });
    // Decided before the arguments are read, so bad arguments to an unknown method still give
    // nullopt.
    if (m == kMetodos.end())
        co_return std::nullopt;
    QVariant r;
    try {
        // A local, not a temporary inside the co_await: g++ 12 mishandles some of those.
        canal::Argumentos a = canal::leerArgumentos(CanalNucleo::aValor(args));
        // The try covers the reading of the arguments, the entry's own code and whatever the
        // awaited task rethrows.
        r = co_await m->correr(*this, std::move(a));
    } catch (...) {
        r = m->negativo();
    }
    co_return r;
}
