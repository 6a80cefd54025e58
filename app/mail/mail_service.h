#pragma once

#include "mail/mail_guiones.h"
#include "platform/comando.h"
#include "platform/comandos_linux.h"

#include <optional>

// Outlook cannot be used; `mensaje` is what the user is shown.
struct MailNoDisponible
{
    QString mensaje;
    // Whether the system must first allow Moxel to automate the mail program; no
    // failure of this program needs that, so it stays false.
    bool faltaPermiso = false;

    [[nodiscard]] static MailNoDisponible noRespondio();
    [[nodiscard]] static MailNoDisponible sinOutlook();
    [[nodiscard]] static MailNoDisponible soloWindows();

    friend bool operator==(const MailNoDisponible &, const MailNoDisponible &) = default;
};

// A value, or the reason Outlook could not give it.
template<typename T>
struct ResultadoMail
{
    T valor{};
    std::optional<MailNoDisponible> fallo;

    [[nodiscard]] bool ok() const { return !fallo; }
};

// Drives the desktop Outlook through PowerShell: its accounts, a contact's address, and
// a new mail with attachments shown to the user or sent. Keeps no state: every call is
// one PowerShell process. On Linux there is no Outlook; a contact is looked up in the
// desktop address book when one is installed.
class MailService
{
public:
    explicit MailService(ProcessRunner &runner, Plataforma plataforma = plataformaActual(),
                         comandos_linux::EntornoLinux entorno = comandos_linux::EntornoLinux::actual());

    [[nodiscard]] QCoro::Task<ResultadoMail<QList<CuentaCorreo>>> cuentas();
    // The address found, or empty text.
    [[nodiscard]] QCoro::Task<ResultadoMail<QString>> buscarContacto(QString nombre);
    // None once Outlook has the mail.
    [[nodiscard]] QCoro::Task<std::optional<MailNoDisponible>>
    redactar(QStringList adjuntos, QString asunto, QString cuerpo, QString desde, bool enviar, QStringList para);

    // prefix + script, as one encoded PowerShell command.
    [[nodiscard]] static Comando comandoOutlook(const QString &guion);
    // How a finished Outlook script went: none when it succeeded.
    [[nodiscard]] static std::optional<MailNoDisponible> fallo(const ResultadoProceso &r);

    static constexpr std::chrono::milliseconds kLimite{25000};

private:
    QCoro::Task<ResultadoMail<QString>> correrOutlook(QString guion);
    QCoro::Task<ResultadoMail<QString>> buscarEnLinux(QString nombre);

    ProcessRunner &_runner;
    Plataforma _plataforma;
    comandos_linux::EntornoLinux _linux;
};
