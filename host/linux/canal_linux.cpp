#include "canal_linux.h"

#include "platform/process_runner.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

CanalLinux::CanalLinux(ProcessRunner &runner)
    : _runner(runner)
    , _entorno(comandos_linux::EntornoLinux::actual())
{
}

bool CanalLinux::abrirCon(const QString &objetivo)
{
    const auto c = comandos_linux::abrir(objetivo, _entorno);
    return c && _runner.iniciarSuelto(c->programa, c->args);
}

std::optional<QVariant> CanalLinux::invocar(const QString &metodo, const QVariantMap &args)
{
    // Arguments of another type read as empty, so they end in the negative answer.
    const auto texto = [&args](const QString &clave) {
        const QVariant v = args.value(clave);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    if (metodo == u"openPath") {
        const QString ruta = texto(u"path"_s);
        return !ruta.isEmpty() && QFileInfo::exists(ruta) && abrirCon(ruta);
    }
    if (metodo == u"openUrl") {
        const QString url = texto(u"url"_s);
        return !url.isEmpty() && abrirCon(url);
    }
    if (metodo == u"reveal") {
        // Without a file manager interface, the folder that holds it is opened.
        const QFileInfo info(texto(u"path"_s));
        return info.exists() && abrirCon(info.absolutePath());
    }
    return std::nullopt;
}
