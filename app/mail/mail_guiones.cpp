/*
 * Builds the PowerShell text that automates Outlook and parses what it prints, without running
 * anything itself. The builders return fragments that rely on the `$o` set up by `prefijo()`, so
 * that text has to come first in the final script. The readers expect text already decoded by
 * `texto()` and skip lines that do not fit instead of reporting an error.
 */
#include "mail/mail_guiones.h"

#include "platform/powershell.h"

using namespace Qt::Literals::StringLiterals;

namespace mail_guiones {

namespace {

QStringList lineas(const QString &salida) { return salida.split(u'\n'); }

QString destinatarios(const QStringList &para)
{
    // Blank entries are dropped and the rest trimmed: {" a ", "", "b"} gives "a; b".
    QStringList r;
    for (const QString &p : para)
        if (!p.trimmed().isEmpty())
            r << p.trimmed();
    return r.join(u"; "_s);
}

} // namespace

QString prefijo()
{
    return u"$ErrorActionPreference = \"Stop\"\n"
           u"[Console]::OutputEncoding = [Text.Encoding]::UTF8\n"
           u"$o = New-Object -ComObject Outlook.Application\n"_s;
}

QString cuentas() { return u"foreach ($a in $o.Session.Accounts) { \"$($a.DisplayName)`t$($a.SmtpAddress)\" }"_s; }

QString buscarContacto(const QString &nombre)
{
    // The name is stored in `$n` first, so the double-quoted pattern expands a variable and never
    // has the raw name spliced into it.
    return u"$n = "_s + literalPs(nombre)
        + u"\nforeach ($c in $o.Session.GetDefaultFolder(10).Items) { if ($c.FullName -like \"*$n*\" -and "
          u"$c.Email1Address) { $c.Email1Address; break } }"_s;
}

QString redactar(const QStringList &adjuntos, const QString &asunto, const QString &cuerpo, const QString &desde,
                 bool enviar, const QStringList &para)
{
    QStringList l{
        u"$m = $o.CreateItem(0)"_s,
        u"$m.Subject = "_s + literalPs(asunto),
        u"$m.Body = "_s + literalPs(cuerpo),
        u"$m.To = "_s + literalPs(destinatarios(para)),
        u"foreach ($a in $o.Session.Accounts) { if ($a.SmtpAddress -eq "_s + literalPs(desde)
            + u") { $m.SendUsingAccount = $a } }"_s,
    };
    // Attachments must be added before the last line, since a sent item can no longer be changed.
    // `Out-Null` keeps the returned attachment object out of the output.
    for (const QString &ruta : adjuntos)
        l << u"$m.Attachments.Add("_s + literalPs(ruta) + u") | Out-Null"_s;
    l << (enviar ? u"$m.Send()"_s : u"$m.Display()"_s);
    return l.join(u'\n');
}

QList<CuentaCorreo> leerCuentas(const QString &salida)
{
    QList<CuentaCorreo> r;
    for (const QString &linea : lineas(salida)) {
        const QStringList partes = linea.split(u'\t');
        if (partes.size() < 2 || partes.at(1).trimmed().isEmpty())
            continue;
        // Trimming also removes the carriage return that splitting on the newline leaves at the
        // end of a Windows line.
        r.append({partes.at(0).trimmed(), partes.at(1).trimmed()});
    }
    return r;
}

QString leerContacto(const QString &salida)
{
    for (const QString &linea : lineas(salida))
        if (linea.trimmed().contains(u'@'))
            return linea.trimmed();
    return {};
}

QString leerContactoKhard(const QString &salida)
{
    for (const QString &linea : lineas(salida))
        if (const QString direccion = linea.section(u'\t', 0, 0).trimmed(); direccion.contains(u'@'))
            return direccion;
    return {};
}

QString texto(const QByteArray &salida)
{
    QString t = QString::fromUtf8(salida);
    // `trimmed()` does not treat U+FEFF as a space, so a mark left here would stick to the first
    // account's name.
    if (t.startsWith(u'\uFEFF'))
        t.remove(0, 1);
    return t;
}

} // namespace mail_guiones
