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

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// "gio set" talks to the metadata daemon, which answers in milliseconds when it is there.
constexpr std::chrono::milliseconds kLimiteGio{5000};

QVariant falso() { return false; }

QVariant listaDeTextos(const QStringList &l)
{
    QVariantList r;
    for (const QString &s : l)
        r << s;
    return r;
}

} // namespace

CanalLinux::CanalLinux(Piezas piezas)
    : _p(std::move(piezas))
    , _audio(_p.servidorSonido, _p.pantallaX11, _p.sesion, _p.raizProc)
{}

CanalLinux::CanalLinux(ProcessRunner &runner, std::function<QString()> icono)
    : CanalLinux(Piezas{.runner = &runner, .elegirArchivos = elegir_archivos::elegir, .icono = std::move(icono)})
{}

bool CanalLinux::abrirCon(const QString &objetivo)
{
    const auto c = comandos_linux::abrir(objetivo, _p.entorno);
    return c && _p.runner && _p.runner->iniciarSuelto(c->programa, c->args);
}

bool CanalLinux::ponerIcono(const canal::Argumentos &a)
{
    const QString carpeta = QString::fromStdString(a.path);
    if (!_p.runner || carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        return false;
    const auto c = icono_carpeta::comando(carpeta, _p.icono ? _p.icono() : QString(), _p.entorno);
    // The channel answers synchronously, as on Windows; gio is quick.
    return c && QCoro::waitFor(correrComando(*_p.runner, *c, kLimiteGio)).ok();
}

QString CanalLinux::fijarEnBarra(const canal::Argumentos &a)
{
    const QString archivo = _p.marcadores.isEmpty() ? marcadores::archivo() : _p.marcadores;
    return marcadores::agregar(archivo, QString::fromStdString(a.path)) ? u"ok"_s : u"error"_s;
}

bool CanalLinux::revelar(const canal::Argumentos &a)
{
    const QFileInfo info(QString::fromStdString(a.path));
    if (a.path.empty() || !info.exists())
        return false;
    // Without a file manager interface, the folder that holds it is opened.
    return gestor_archivos::mostrarElemento(_p.sesion, info.absoluteFilePath()) || abrirCon(info.absolutePath());
}

bool CanalLinux::pulsarTecla(const canal::Argumentos &a)
{
    const teclas_media::Accion accion = teclas_media::deTecla(a.key);
    switch (accion.tipo) {
    case teclas_media::Tipo::Reproductor: {
        const auto r = mpris::activo(mpris::reproductores(_p.sesion));
        return r && mpris::ordenar(_p.sesion, r->servicio, accion.orden);
    }
    case teclas_media::Tipo::Volumen: return _audio.pulse().cambiarVolumen(accion.puntos);
    case teclas_media::Tipo::Silencio: return _audio.pulse().alternarSilencio();
    case teclas_media::Tipo::Ninguna: break;
    }
    return false;
}

bool CanalLinux::sistema(const canal::Argumentos &a)
{
    if (a.que == "bloquear")
        return logind::bloquear(_p.sistema);
    if (a.que == "suspender")
        return logind::suspender(_p.sistema);
    return false;
}

std::optional<QVariant> CanalLinux::invocar(const QString &metodo, const QVariantMap &args)
{
    struct Metodo
    {
        QLatin1StringView nombre;
        QVariant (*correr)(CanalLinux &, const canal::Argumentos &);
        // What a failure answers, so that nothing escapes as an exception.
        QVariant (*negativo)();
    };
    // The order of the product's own lookup; names are exact and case-sensitive.
    static const std::array<Metodo, 14> kMetodos{{
        {"setFolderIcon"_L1, [](CanalLinux &c, const canal::Argumentos &a) { return QVariant(c.ponerIcono(a)); },
         falso},
        {"addToSidebar"_L1, [](CanalLinux &c, const canal::Argumentos &a) { return QVariant(c.fijarEnBarra(a)); },
         [] { return QVariant(u"error"_s); }},
        {"reveal"_L1, [](CanalLinux &c, const canal::Argumentos &a) { return QVariant(c.revelar(a)); }, falso},
        {"openPath"_L1,
         [](CanalLinux &c, const canal::Argumentos &a) {
             const QString ruta = QString::fromStdString(a.path);
             return QVariant(!ruta.isEmpty() && QFileInfo::exists(ruta) && c.abrirCon(ruta));
         },
         falso},
        {"openUrl"_L1,
         [](CanalLinux &c, const canal::Argumentos &a) {
             return QVariant(!a.url.empty() && c.abrirCon(QString::fromStdString(a.url)));
         },
         falso},
        {"trash"_L1,
         [](CanalLinux &, const canal::Argumentos &a) {
             return QVariant(papelera::mover(QString::fromStdString(a.path)));
         },
         falso},
        {"pickFiles"_L1,
         [](CanalLinux &c, const canal::Argumentos &a) {
             return listaDeTextos(c._p.elegirArchivos ? c._p.elegirArchivos(a.multiple) : QStringList());
         },
         [] { return QVariant(QVariantList()); }},
        {"mediaKey"_L1, [](CanalLinux &c, const canal::Argumentos &a) { return QVariant(c.pulsarTecla(a)); }, falso},
        {"sistema"_L1, [](CanalLinux &c, const canal::Argumentos &a) { return QVariant(c.sistema(a)); }, falso},
        {"accesibilidad"_L1, [](CanalLinux &, const canal::Argumentos &) { return QVariant(true); },
         [] { return QVariant(true); }},
        {"automatizacionEstado"_L1, [](CanalLinux &, const canal::Argumentos &) { return QVariant(0); },
         [] { return QVariant(0); }},
        {"appCorriendo"_L1,
         [](CanalLinux &c, const canal::Argumentos &a) {
             return QVariant(procesos_linux::appCorriendo(c._p.raizProc, a.bundle));
         },
         falso},
        {"audioSonando"_L1,
         [](CanalLinux &c, const canal::Argumentos &) { return QVariant(c._audio.estado().sonando); }, falso},
        {"audioEstado"_L1,
         [](CanalLinux &c, const canal::Argumentos &) {
             return CanalNucleo::aVariant(audio::aMapa(c._audio.estado()));
         },
         [] { return CanalNucleo::aVariant(audio::aMapa({})); }},
    }};
    for (const Metodo &m : kMetodos) {
        if (metodo != m.nombre)
            continue;
        try {
            return m.correr(*this, canal::leerArgumentos(CanalNucleo::aValor(args)));
        } catch (...) {
            return m.negativo();
        }
    }
    return std::nullopt;
}
