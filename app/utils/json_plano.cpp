/*
 * Reads and writes a one-level JSON object of strings as a list of pairs, which also keeps
 * repeated keys. A small cursor walks the structure byte by byte, while QJsonDocument handles the
 * escapes in both directions through a one-element array.
 */
#include "json_plano.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace json_plano {
namespace {

// Moves past a token only when it matches; otherwise just the blanks before it are consumed. It
// holds a reference, so the text must outlive it.
class Lector
{
public:
    explicit Lector(const QByteArray &texto) : _t(texto) {}

    void blancos()
    {
        while (_i < _t.size() && (_t[_i] == ' ' || _t[_i] == '\n' || _t[_i] == '\r' || _t[_i] == '\t'))
            ++_i;
    }
    bool signo(char c)
    {
        blancos();
        if (_i < _t.size() && _t[_i] == c) {
            ++_i;
            return true;
        }
        return false;
    }
    // One JSON string; QJsonDocument decodes its escapes.
    std::optional<QString> cadena()
    {
        blancos();
        if (_i >= _t.size() || _t[_i] != '"')
            return std::nullopt;
        qsizetype fin = _i + 1;
        // A backslash also skips the byte after it, so an escaped quote does not end the string. A
        // backslash at the very end can push fin beyond the size, which the next check catches.
        while (fin < _t.size() && _t[fin] != '"')
            fin += _t[fin] == '\\' ? 2 : 1;
        if (fin >= _t.size())
            return std::nullopt;
        // The document parser wants an array or object at the top, so "a" is parsed as ["a"].
        const QByteArray envuelto = '[' + _t.mid(_i, fin - _i + 1) + ']';
        const QJsonDocument doc = QJsonDocument::fromJson(envuelto);
        if (!doc.isArray() || !doc.array().at(0).isString())
            return std::nullopt;
        _i = fin + 1;
        return doc.array().at(0).toString();
    }

private:
    const QByteArray &_t;
    qsizetype _i = 0;
};

QByteArray literal(const QString &s)
{
    const QByteArray envuelto = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // Drops the brackets, leaving the quoted and escaped string.
    return envuelto.mid(1, envuelto.size() - 2);
}

} // namespace

Pares leer(const QByteArray &texto)
{
    Pares pares;
    Lector l(texto);
    // Text without an opening brace and an empty object both give an empty list.
    if (!l.signo('{') || l.signo('}'))
        return pares;
    do {
        const auto clave = l.cadena();
        if (!clave || !l.signo(':'))
            break;
        const auto valor = l.cadena();
        if (!valor)
            break;
        pares.append({*clave, *valor});
    } while (l.signo(','));
    return pares;
}

QByteArray escribir(const Pares &pares)
{
    QByteArray salida = "{";
    for (const auto &[clave, valor] : pares) {
        // More than the opening brace means that a pair is already there.
        if (salida.size() > 1)
            salida += ',';
        salida += literal(clave) + ':' + literal(valor);
    }
    return salida + '}';
}

} // namespace json_plano
