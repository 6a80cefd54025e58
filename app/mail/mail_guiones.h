#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One Outlook account.
struct CuentaCorreo
{
    QString nombre; // display name
    QString direccion; // SMTP address

    friend bool operator==(const CuentaCorreo &, const CuentaCorreo &) = default;
};

// The Outlook automation scripts of MailService and the reading of what they print.
// Every piece of user text enters a script only as a PowerShell literal.
namespace mail_guiones {

// Put before every script: stop at the first error, print UTF-8, reach Outlook as $o.
[[nodiscard]] QString prefijo();

// One "DisplayName<TAB>SmtpAddress" line per account, in Outlook's order.
[[nodiscard]] QString cuentas();
// The first e-mail address of a contact whose full name contains `nombre`.
[[nodiscard]] QString buscarContacto(const QString &nombre);
// A new mail with recipients, account and attachments, sent now or shown to the user.
[[nodiscard]] QString redactar(const QStringList &adjuntos, const QString &asunto, const QString &cuerpo,
                               const QString &desde, bool enviar, const QStringList &para);

// Accounts from the output of `cuentas()`: lines with fewer than two tab-separated
// parts or a blank address are skipped.
[[nodiscard]] QList<CuentaCorreo> leerCuentas(const QString &salida);
// The first output line that holds "@" after trimming, trimmed; else empty.
[[nodiscard]] QString leerContacto(const QString &salida);
// The first address of khard's "address<TAB>name<TAB>type" lines; else empty.
[[nodiscard]] QString leerContactoKhard(const QString &salida);

// A process's output as text: UTF-8 without the byte-order mark PowerShell may put first.
[[nodiscard]] QString texto(const QByteArray &salida);

} // namespace mail_guiones
