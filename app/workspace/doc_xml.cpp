#include "workspace/doc_xml.h"

namespace doc_xml {

namespace {

bool permitido(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString sinProhibidos(const QString &texto)
{
    QString limpio;
    limpio.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            limpio.append(c);
            limpio.append(texto.at(++i));
        } else if (!c.isSurrogate() && permitido(c.unicode())) {
            limpio.append(c);
        }
    }
    return limpio;
}

ParteXml::ParteXml() : m_w(&m_cuerpo) {}

void ParteXml::atributos(Atributos atributos)
{
    for (const auto &[nombre, valor] : atributos)
        m_w.writeAttribute(QString::fromLatin1(nombre), sinProhibidos(valor));
}

void ParteXml::abrir(const char *nombre, Atributos atributos)
{
    m_w.writeStartElement(QString::fromLatin1(nombre));
    ++m_abiertos;
    m_sinContenido = true;
    this->atributos(atributos);
}

void ParteXml::vacio(const char *nombre, Atributos atributos)
{
    m_w.writeEmptyElement(QString::fromLatin1(nombre));
    m_sinContenido = false;
    this->atributos(atributos);
}

void ParteXml::texto(const QString &texto)
{
    m_w.writeCharacters(sinProhibidos(texto));
    m_sinContenido = false;
}

void ParteXml::cerrar()
{
    // An element opened and closed keeps its end tag ("<row r=\"2\"></row>"); only
    // `vacio` writes the short form.
    if (m_sinContenido)
        m_w.writeCharacters(QString());
    m_sinContenido = false;
    m_w.writeEndElement();
    --m_abiertos;
}

void ParteXml::elemento(const char *nombre, const QString &texto, Atributos atributos)
{
    abrir(nombre, atributos);
    this->texto(texto);
    cerrar();
}

QByteArray ParteXml::bytes()
{
    // Not writeEndDocument(): it adds a line feed after the root element.
    while (m_abiertos > 0)
        cerrar();
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + m_cuerpo;
}

} // namespace doc_xml
