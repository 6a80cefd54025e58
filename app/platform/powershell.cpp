/*
 * Quotes text for PowerShell scripts and builds the command lines that run them, with the script
 * either readable or Base64-encoded.
 */
#include "powershell.h"

using namespace Qt::Literals::StringLiterals;

namespace powershell {

namespace {

bool esComilla(QChar c) { return c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201B'; }

} // namespace

QString literal(const QString &texto)
{
    QString r;
    // Room for the two outer quotes; quotes inside the text add more, as in "it's", which becomes
    // 'it''s'.
    r.reserve(texto.size() + 2);
    r += u'\'';
    for (const QChar c : texto) {
        // Doubling each quote with itself keeps the exact character: PowerShell keeps the
        // second of a pair.
        if (esComilla(c))
            r += c;
        r += c;
    }
    r += u'\'';
    return r;
}

QString codificar(const QString &guion)
{
    QByteArray bytes;
    bytes.reserve(guion.size() * 2);
    for (const QChar c : guion) {
        // Low byte first: "A" (0x0041) gives 41 00. A character beyond 16 bits is already two
        // QChars, which go out in their order.
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return QString::fromLatin1(bytes.toBase64());
}

Comando comando(const QString &guion) { return {u"powershell"_s, {u"-NoProfile"_s, u"-Command"_s, guion}}; }

Comando codificado(const QString &guion)
{
    return {u"powershell"_s, {u"-NoProfile"_s, u"-NonInteractive"_s, u"-EncodedCommand"_s, codificar(guion)}};
}

} // namespace powershell
