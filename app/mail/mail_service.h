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
    // Linux: the desktop has no mail program set (or xdg-utils is missing).
    [[nodiscard]] static MailNoDisponible sinProgramaDeCorreo();
    // Linux: the mail program was found but did not take the draft.
    [[nodiscard]] static MailNoDisponible borradorNoAbierto();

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
// one PowerShell process. On Linux there is no Outlook: a new mail with attachments
// opens in the desktop's mail program through xdg-email (shown, never sent), and a
// contact is looked up in the desktop address book when one is installed.
class MailService
{
public:
    explicit MailService(ProcessRunner &runner, Plataforma plataforma = plataformaActual(),
                         comandos_linux::EntornoLinux entorno = comandos_linux::EntornoLinux::actual());

    [[nodiscard]] QCoro::Task<ResultadoMail<QList<CuentaCorreo>>> cuentas();
    // The address found, or empty text.
    [[nodiscard]] QCoro::Task<ResultadoMail<QString>> buscarContacto(QString nombre);
    // None once Outlook has the mail. On Linux `desde` and `enviar` do not apply: the mail
    // program shows the draft with the account it chooses.
    [[nodiscard]] QCoro::Task<std::optional<MailNoDisponible>>
    redactar(QStringList adjuntos, QString asunto, QString cuerpo, QString desde, bool enviar, QStringList para);
    // Linux: the name of the desktop's mail program, or why there is none.
    [[nodiscard]] QCoro::Task<ResultadoMail<QString>> programaDeCorreo();

    // Whose mail program this drives: Outlook on Windows, the desktop's on Linux.
    [[nodiscard]] Plataforma plataforma() const { return _plataforma; }

    // prefix + script, as one encoded PowerShell command.
    [[nodiscard]] static Comando comandoOutlook(const QString &guion);
    // How a finished Outlook script went: none when it succeeded.
    [[nodiscard]] static std::optional<MailNoDisponible> fallo(const ResultadoProceso &r);

    static constexpr std::chrono::milliseconds kLimite{25000};
    // xdg-email waits for some mail programs (Thunderbird when it was not running) until
    // they close: past this the draft is on screen, and the wait ends without stopping it.
    static constexpr std::chrono::milliseconds kLimiteBorrador{8000};

private:
    QCoro::Task<ResultadoMail<QString>> correrOutlook(QString guion);
    QCoro::Task<ResultadoMail<QString>> buscarEnLinux(QString nombre);
    QCoro::Task<std::optional<MailNoDisponible>> redactarEnLinux(QStringList adjuntos, QString asunto, QString cuerpo,
                                                                 QStringList para);

    ProcessRunner &_runner;
    Plataforma _plataforma;
    comandos_linux::EntornoLinux _linux;
};
