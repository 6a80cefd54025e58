/*
 * Finds the user-dirs.dirs file and turns its text into a map from key to clean folder path.
 * Reading and parsing are separate: texto() gives empty text when the file can't be opened, and
 * leer() works on any text, line by line.
 */
#include "carpetas_usuario.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace carpetas_usuario {

QHash<QString, QString> leer(const QString &home, const QString &texto)
{
    QHash<QString, QString> r;
    const QString casa = QDir::cleanPath(home);
    for (const QString &linea : texto.split(u'\n')) {
        const QString t = linea.trimmed();
        const qsizetype igual = t.indexOf(u'=');
        if (t.startsWith(u'#') || igual <= 0)
            continue;
        QString valor = t.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
            valor = valor.mid(1, valor.size() - 2).replace(u"\\\""_s, u"\""_s);
        // The five characters of "$HOME" are swapped for the home folder: "$HOME/Docs" becomes
        // "/home/u/Docs". Asking for the slash keeps "$HOMEX" from matching.
        if (valor == u"$HOME" || valor.startsWith(u"$HOME/"))
            valor = home + valor.mid(5);
        else if (!QDir::isAbsolutePath(valor))
            continue;
        const QString limpia = QDir::cleanPath(valor);
        // When a key is repeated, the last accepted line wins.
        r.insert(t.left(igual).trimmed(), limpia == casa ? QString() : limpia);
    }
    return r;
}

QString texto(const QString &home)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative variable falls back to the default folder.
    if (!QDir::isAbsolutePath(config))
        config = home + u"/.config"_s;
    QFile archivo(config + u"/user-dirs.dirs"_s);
    return archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.read(qint64(64) * 1024)) : QString();
}

} // namespace carpetas_usuario
