/*
 * Runs each mail request as an external process and turns the outcome into a value or a message
 * for the user. On Windows, requests pass through `correrOutlook`, which adds the script prefix,
 * runs PowerShell and lets `fallo` classify the result. On other platforms, contact searches and
 * drafts take the Linux variants, whose commands are built from `_linux`, and listing accounts is
 * refused. The coroutines take their arguments by value because they still need them after
 * suspending.
 */
#include "mail/mail_service.h"

#include "platform/powershell.h"

using namespace Qt::Literals::StringLiterals;

// Also the general answer for a script error that `fallo` does not recognise.
MailNoDisponible MailNoDisponible::noRespondio() { return {u"Outlook no respondió."_s}; }

MailNoDisponible MailNoDisponible::sinOutlook()
{
    return {u"Para mandar correos desde Windows, Moxel usa Outlook (el clásico). Instálalo o ábrelo y vuelve a "
            u"intentar."_s};
}

MailNoDisponible MailNoDisponible::soloWindows()
{
    return {u"Para mandar correos con archivos, Moxel usa Outlook (el clásico), que solo funciona en Windows."_s};
}

MailNoDisponible MailNoDisponible::sinProgramaDeCorreo()
{
    return {u"No hay un programa de correo configurado en este escritorio. Instala o elige uno (Thunderbird, "
            u"Evolution o KMail) y vuelve a intentar."_s};
}

MailNoDisponible MailNoDisponible::borradorNoAbierto()
{
    return {u"El programa de correo no pudo abrir el borrador."_s};
}

// `runner` is kept by reference, so it must outlive the service and its pending tasks.
MailService::MailService(ProcessRunner &runner, Plataforma plataforma, comandos_linux::EntornoLinux entorno)
    : _runner(runner)
    , _plataforma(plataforma)
    , _linux(std::move(entorno))
{}

// The prefix is added here and nowhere else in the service, so callers pass the bare fragment.
Comando MailService::comandoOutlook(const QString &guion)
{
    return powershell::codificado(mail_guiones::prefijo() + guion);
}

std::optional<MailNoDisponible> MailService::fallo(const ResultadoProceso &r)
{
    // Tested before the exit code, which says nothing useful about a process that never started or
    // was cut off by the limit.
    if (!r.iniciado || r.vencido)
        return MailNoDisponible::noRespondio();
    if (r.codigo == 0)
        return std::nullopt;
    // The checks below look for an error number and a class name, which stay the same whatever
    // language Windows prints its messages in.
    const QString errores = mail_guiones::texto(r.errores);
    // Class not registered: Outlook is not installed, or not the classic one.
    if (errores.contains(u"80040154"_s) || errores.contains(u"Outlook.Application"_s))
        return MailNoDisponible::sinOutlook();
    return MailNoDisponible::noRespondio();
}

QCoro::Task<ResultadoMail<QString>> MailService::correrOutlook(QString guion)
{
    const Comando c = comandoOutlook(guion);
    const ResultadoProceso r = co_await _runner.correr(c.programa, c.args, kLimite);
    // On failure the value stays empty, so callers can parse it without checking first.
    if (auto f = fallo(r))
        co_return ResultadoMail<QString>{{}, f};
    co_return ResultadoMail<QString>{mail_guiones::texto(r.salida), std::nullopt};
}

QCoro::Task<ResultadoMail<QList<CuentaCorreo>>> MailService::cuentas()
{
    if (_plataforma != Plataforma::Windows)
        co_return ResultadoMail<QList<CuentaCorreo>>{{}, MailNoDisponible::soloWindows()};
    const ResultadoMail<QString> r = co_await correrOutlook(mail_guiones::cuentas());
    // No branch is needed for a failure: its empty text parses to an empty list, and the reason is
    // passed on unchanged.
    co_return ResultadoMail<QList<CuentaCorreo>>{mail_guiones::leerCuentas(r.valor), r.fallo};
}

QCoro::Task<ResultadoMail<QString>> MailService::buscarContacto(QString nombre)
{
    if (_plataforma != Plataforma::Windows)
        co_return co_await buscarEnLinux(nombre);
    const ResultadoMail<QString> r = co_await correrOutlook(mail_guiones::buscarContacto(nombre));
    // Success with empty text means that no contact matched, while a set `fallo` means that the
    // search itself did not work.
    co_return ResultadoMail<QString>{mail_guiones::leerContacto(r.valor), r.fallo};
}

QCoro::Task<ResultadoMail<QString>> MailService::buscarEnLinux(QString nombre)
{
    // Having no command to run, a process that does not start and a timeout all give the same
    // `soloWindows` answer, so the caller cannot tell them apart.
    const std::optional<Comando> c = comandos_linux::buscarContacto(nombre, _linux);
    if (!c)
        co_return ResultadoMail<QString>{{}, MailNoDisponible::soloWindows()};
    const ResultadoProceso r = co_await _runner.correr(c->programa, c->args, kLimite);
    // khard ends with an error code when nobody matches: that is an empty answer.
    if (!r.iniciado || r.vencido)
        co_return ResultadoMail<QString>{{}, MailNoDisponible::soloWindows()};
    co_return ResultadoMail<QString>{mail_guiones::leerContactoKhard(mail_guiones::texto(r.salida)), std::nullopt};
}

QCoro::Task<std::optional<MailNoDisponible>> MailService::redactar(QStringList adjuntos, QString asunto, QString cuerpo,
                                                                   QString desde, bool enviar, QStringList para)
{
    if (_plataforma != Plataforma::Windows)
        co_return co_await redactarEnLinux(adjuntos, asunto, cuerpo, para);
    const ResultadoMail<QString> r =
        co_await correrOutlook(mail_guiones::redactar(adjuntos, asunto, cuerpo, desde, enviar, para));
    // The script's output is ignored, because composing a mail only has to report whether it
    // failed.
    co_return r.fallo;
}

QCoro::Task<std::optional<MailNoDisponible>> MailService::redactarEnLinux(QStringList adjuntos, QString asunto,
                                                                          QString cuerpo, QStringList para)
{
    const std::optional<Comando> c = comandos_linux::redactarCorreo(adjuntos, asunto, cuerpo, para, _linux);
    if (!c)
        co_return MailNoDisponible::sinProgramaDeCorreo();
    // For example, exit code 0 or a timeout counts as success, 3 means there is no mail program,
    // and 1 means the draft was not opened.
    const ResultadoProceso r = co_await _runner.correr(c->programa, c->args, kLimiteBorrador);
    // This has to come before the `vencido` test, which counts as success: a process that never
    // started has opened no draft.
    if (!r.iniciado)
        co_return MailNoDisponible::sinProgramaDeCorreo();
    // Still waiting: the mail program was started and holds the draft.
    if (r.vencido || r.codigo == 0)
        co_return std::nullopt;
    // xdg-email's 3: "a required tool could not be found", no mail program to hand it to.
    if (r.codigo == 3)
        co_return MailNoDisponible::sinProgramaDeCorreo();
    co_return MailNoDisponible::borradorNoAbierto();
}

QCoro::Task<ResultadoMail<QString>> MailService::programaDeCorreo()
{
    const std::optional<Comando> c = comandos_linux::programaDeCorreo(_linux);
    // The empty arguments only probe whether a draft command can be built, and nothing is run.
    // Without this, a program could be named here although `redactarEnLinux` had no way to open a
    // draft.
    if (!c || comandos_linux::redactarCorreo({}, {}, {}, {}, _linux) == std::nullopt)
        co_return ResultadoMail<QString>{{}, MailNoDisponible::sinProgramaDeCorreo()};
    const ResultadoProceso r = co_await _runner.correr(c->programa, c->args, kLimite);
    const QString id = mail_guiones::texto(r.salida).trimmed();
    if (!r.ok() || id.isEmpty())
        co_return ResultadoMail<QString>{{}, MailNoDisponible::sinProgramaDeCorreo()};
    // Only the first line is looked up: the output "x.desktop\ny.desktop" passes "x.desktop".
    co_return ResultadoMail<QString>{comandos_linux::nombreDeEntrada(id.section(u'\n', 0, 0).trimmed(), _linux),
                                     std::nullopt};
}
