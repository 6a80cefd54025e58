/*
 * Decides whether a mail matches a rule by reducing both sides to lower case without accents and
 * then comparing them. coincide chooses the comparison from the rule's type: partir splits the
 * sender, an address is compared through distancia, and names and subjects go through palabras and
 * todasEn. Nothing here keeps state between calls.
 */
#include "correo_reglas.h"

#include <QList>

#include <algorithm>

namespace correo_reglas {

namespace {

struct Remitente
{
    QString nombre;
    QString direccion;
};

// "Juan Perez <juan@example.com>", "juan@example.com" or just "Juan Perez".
Remitente partir(const QString &de)
{
    const qsizetype abre = de.lastIndexOf(QLatin1Char('<'));
    const qsizetype cierra = de.lastIndexOf(QLatin1Char('>'));
    if (abre >= 0 && cierra > abre)
        return {de.left(abre).trimmed().remove(QLatin1Char('"')), de.mid(abre + 1, cierra - abre - 1).trimmed()};
    if (de.contains(QLatin1Char('@')))
        return {{}, de.trimmed()};
    return {de.trimmed(), {}};
}

// An empty `buscadas` gives false, where all_of alone would give true, so a rule text without
// letters or digits matches no mail.
bool todasEn(const QStringList &buscadas, const QStringList &en)
{
    return !buscadas.isEmpty()
        && std::all_of(buscadas.begin(), buscadas.end(), [&en](const QString &p) { return en.contains(p); });
}

} // namespace

QString normalizar(const QString &texto)
{
    QString r;
    // Form D splits "é" into "e" and a combining accent, which the loop drops: "Pérez" gives
    // "perez".
    const QString separado = texto.normalized(QString::NormalizationForm_D);
    r.reserve(separado.size());
    for (const QChar c : separado) {
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c.toLower());
    }
    return r;
}

QStringList palabras(const QString &texto)
{
    QStringList r;
    QString actual;
    for (const QChar c : normalizar(texto)) {
        if (c.isLetterOrNumber()) {
            actual.append(c);
        } else if (!actual.isEmpty()) {
            r << actual;
            actual.clear();
        }
    }
    if (!actual.isEmpty())
        r << actual;
    return r;
}

int distancia(const QString &a, const QString &b, int tope)
{
    if (std::abs(a.size() - b.size()) > tope)
        return tope + 1;
    // Only two rows of the edit table are kept: previa for i - 1 letters of `a`, fila for i.
    QList<int> previa(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previa[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        QList<int> fila(b.size() + 1);
        fila[0] = static_cast<int>(i);
        int menor = fila[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cambio = previa[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            fila[j] = std::min({previa[j] + 1, fila[j - 1] + 1, cambio});
            menor = std::min(menor, fila[j]);
        }
        // Later rows never go below this row's smallest value, so the result is already past
        // `tope`.
        if (menor > tope)
            return tope + 1;
        previa = fila;
    }
    return previa.last();
}

bool coincide(const QString &tipo, const QString &valor, const QString &de, const QString &asunto)
{
    if (tipo == QLatin1String("remitente")) {
        const Remitente r = partir(de);
        if (valor.contains(QLatin1Char('@')))
            return !r.direccion.isEmpty() && distancia(normalizar(valor.trimmed()), normalizar(r.direccion), 2) <= 2;
        return todasEn(palabras(valor), palabras(r.nombre) + palabras(r.direccion));
    }
    if (tipo == QLatin1String("asunto"))
        return todasEn(palabras(valor), palabras(asunto));
    return true;
}

} // namespace correo_reglas
