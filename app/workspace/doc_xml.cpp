/*
 * Writes XML text into a byte buffer, dropping characters XML 1.0 forbids and escaping the ones
 * with a meaning in markup. ParteXml puts tags around that text and keeps a stack of open element
 * names, so each end tag matches the latest start tag still open. Text and attribute values both
 * go through `anexarEscapado`, whereas element and attribute names are written as given.
 */
#include "workspace/doc_xml.h"

#include <cstring>

namespace doc_xml {

namespace {

bool permitido(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Copies without the terminating zero and returns the position after the last byte, which is where
// the next write continues.
char *copiar(char *o, const char *literal)
{
    const size_t n = std::strlen(literal);
    std::memcpy(o, literal, n);
    return o + n;
}

// One ASCII character, escaped as XML wants it.
char *ascii(char *o, char c, bool atributo)
{
    // The apostrophe needs no case, because `etiqueta` puts attribute values between double
    // quotes.
    switch (c) {
    case '&': return copiar(o, "&amp;");
    case '<': return copiar(o, "&lt;");
    case '>': return copiar(o, "&gt;");
    case '"': return copiar(o, "&quot;");
    case '\t':
    case '\n':
    case '\r':
        if (atributo)
            return copiar(o, c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;");
        break;
    default: break;
    }
    *o = c;
    return o + 1;
}

// One code point beyond ASCII as UTF-8.
char *utf8(char *o, char32_t c)
{
    // Each branch writes the leading bytes, and the shared line at the end writes the last six
    // bits. U+00E9 gives C3 and then A9.
    if (c < 0x800) {
        *o++ = char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        *o++ = char(0xE0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
    } else {
        *o++ = char(0xF0 | (c >> 18));
        *o++ = char(0x80 | ((c >> 12) & 0x3F));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = char(0x80 | (c & 0x3F));
    return o;
}

// The longest text one UTF-16 unit can become: "&quot;".
constexpr qsizetype kPeorPorUnidad = 6;

} // namespace

QString sinProhibidos(QStringView texto)
{
    QString limpio;
    limpio.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A valid pair always decodes to U+10000 through U+10FFFF, all of it permitted, so both
        // halves are kept without a further check.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            limpio.append(c);
            limpio.append(texto.at(++i));
        } else if (!c.isSurrogate() && permitido(c.unicode())) {
            limpio.append(c);
        }
    }
    return limpio;
}

void anexarEscapado(QByteArray &destino, QStringView texto, bool atributo)
{
    // Room for the worst case first, then one pass writing bytes through a pointer: a
    // sheet calls this for every cell.
    const qsizetype antes = destino.size();
    // The writers do no bounds check and rely on this size. "a<b" reserves 18 bytes and uses 6
    // ("a&lt;b"); the last resize cuts off the rest.
    destino.resize(antes + texto.size() * kPeorPorUnidad);
    char *o = destino.data() + antes;
    const char16_t *p = texto.utf16();
    const char16_t *const fin = p + texto.size();
    while (p < fin) {
        char32_t c = *p++;
        // D83D followed by DE00 becomes U+1F600, four bytes for two units. A lone half is dropped
        // and the loop goes on.
        if (QChar::isHighSurrogate(c) && p < fin && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        else if (QChar::isSurrogate(c) || !permitido(c))
            continue;
        o = c < 0x80 ? ascii(o, char(c), atributo) : utf8(o, c);
    }
    destino.resize(o - destino.constData());
}

ParteXml::ParteXml(qsizetype reserva)
{
    m_xml.reserve(reserva);
    m_xml.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

// Leaves the tag unfinished: `abrir` adds ">" and `vacio` adds "/>".
void ParteXml::etiqueta(const char *nombre, Atributos atributos)
{
    m_xml.append('<').append(nombre);
    for (const auto &[clave, valor] : atributos) {
        m_xml.append(' ').append(clave).append("=\"");
        anexarEscapado(m_xml, valor, true);
        m_xml.append('"');
    }
}

void ParteXml::abrir(const char *nombre, Atributos atributos)
{
    etiqueta(nombre, atributos);
    m_xml.append('>');
    // Only the pointer is stored, so the name must outlive the element; a string literal does.
    m_abiertos.append(nombre);
}

void ParteXml::vacio(const char *nombre, Atributos atributos)
{
    etiqueta(nombre, atributos);
    m_xml.append("/>");
}

void ParteXml::texto(QStringView texto) { anexarEscapado(m_xml, texto, false); }

// Needs an open element, since the stack must not be empty here.
void ParteXml::cerrar()
{
    m_xml.append("</").append(m_abiertos.last()).append('>');
    m_abiertos.removeLast();
}

void ParteXml::elemento(const char *nombre, QStringView texto, Atributos atributos)
{
    abrir(nombre, atributos);
    // `this->` is required because the parameter hides the method of the same name.
    this->texto(texto);
    cerrar();
}

QByteArray ParteXml::bytes()
{
    while (!m_abiertos.isEmpty())
        cerrar();
    return m_xml;
}

} // namespace doc_xml
