#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <initializer_list>
#include <utility>

namespace doc_xml {

// Namespaces of the Office Open XML packages (ECMA-376, transitional).
inline constexpr auto kCT = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr auto kPR = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr auto kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr auto kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr auto kS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr auto kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr auto kP = "http://schemas.openxmlformats.org/presentationml/2006/main";

// `texto` without the characters XML 1.0 cannot hold (C0 controls other than tab, line
// feed and carriage return, U+FFFE, U+FFFF, unpaired surrogates): a part holding one is
// rejected by every reader, so a pasted control character would make the file unopenable.
[[nodiscard]] QString sinProhibidos(const QString &texto);

using Atributos = std::initializer_list<std::pair<const char *, QString>>;

// One XML part written with QXmlStreamWriter: the fixed declaration, one line feed, then
// the root element with no white space between elements. Text and attribute values are
// cleaned of forbidden characters and escaped by the writer.
class ParteXml
{
public:
    ParteXml();
    ParteXml(const ParteXml &) = delete;
    ParteXml &operator=(const ParteXml &) = delete;

    void abrir(const char *nombre, Atributos atributos = {});
    void vacio(const char *nombre, Atributos atributos = {});
    void texto(const QString &texto);
    void cerrar();
    // A start tag, the text and the end tag.
    void elemento(const char *nombre, const QString &texto, Atributos atributos = {});

    // The whole part; closes whatever is still open.
    [[nodiscard]] QByteArray bytes();

private:
    void atributos(Atributos atributos);

    QByteArray m_cuerpo;
    QXmlStreamWriter m_w;
    int m_abiertos = 0;
    bool m_sinContenido = false;
};

} // namespace doc_xml
