/*
 * Normalises names for comparison and strips extensions.
 */
#include "texto_plano.h"

QString formaPlana(const QString &texto)
{
    QString r = texto.trimmed().toLower();
    static const QString con = QStringLiteral("áéíóúüñ");
    // Paired with `con` by position: "ó" at index 3 becomes "o". Lowering first lets "Ó" match
    // too.
    static const QString sin = QStringLiteral("aeiouun");
    for (QChar &c : r) {
        const auto i = con.indexOf(c);
        if (i >= 0)
            c = sin[i];
    }
    return r;
}

QString nombreSinExtension(const QString &nombre)
{
    const auto punto = nombre.lastIndexOf(u'.');
    return punto > 0 ? nombre.left(punto) : nombre;
}
