// The machine-wide search on Windows: the Windows Search index through ADODB, run by
// PowerShell.
#include "workspace/indice_windows.h"

#include "platform/powershell.h"

using namespace Qt::Literals::StringLiterals;

namespace ws_indice {
namespace {

// No Windows file name holds control characters, and the script must stay one line.
QString sinControles(QString texto)
{
    for (QChar &c : texto) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return texto;
}

} // namespace

QString literalSql(const QString &texto) { return u'\'' + QString(texto).replace(u"'"_s, u"''"_s) + u'\''; }

QString consulta(const QString &raiz, const QString &texto, bool soloCarpetas)
{
    const QString alcance = u"file:"_s + sinControles(raiz).replace(u'\\', u'/');
    QString sql = u"SELECT System.ItemPathDisplay FROM SystemIndex WHERE System.FileName LIKE "_s
        + literalSql(u'%' + sinControles(texto) + u'%');
    if (soloCarpetas)
        sql += u" AND System.ItemType = 'Directory'"_s;
    return sql + u" AND SCOPE = "_s + literalSql(alcance);
}

QString script(const QString &raiz, const QString &texto, bool soloCarpetas)
{
    // Bytes go straight to standard output as UTF-8, whatever the console's code page,
    // so accented names come back intact.
    return u"$o = [Console]::OpenStandardOutput(); $u = New-Object System.Text.UTF8Encoding $false; "
           u"$c = New-Object -ComObject ADODB.Connection; $c.Open("_s
        + powershell::literal(u"Provider=Search.CollatorDSO;Extended Properties='Application=Windows';"_s)
        + u"); $r = New-Object -ComObject ADODB.Recordset; $r.Open("_s
        + powershell::literal(consulta(raiz, texto, soloCarpetas)) + u", $c); $n = 0; while (-not $r.EOF -and $n -lt "_s
        + QString::number(kFilas)
        + u") { $b = $u.GetBytes([string]$r.Fields.Item(0).Value + [char]10); $o.Write($b, 0, $b.Length); "
          u"$r.MoveNext(); $n++ }; $o.Flush(); $r.Close(); $c.Close()"_s;
}

QStringList argumentos(const QString &raiz, const QString &texto, bool soloCarpetas)
{
    return {u"-NoProfile"_s, u"-Command"_s, script(raiz, texto, soloCarpetas)};
}

} // namespace ws_indice
