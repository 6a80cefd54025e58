#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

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
[[nodiscard]] QString sinProhibidos(QStringView texto);

// Appends `texto` as UTF-8 with "&", "<", ">" and the double quote escaped and the
// characters XML 1.0 forbids left out. In an attribute tab, line feed and carriage return
// become character references too, since a reader turns them into blanks otherwise.
void anexarEscapado(QByteArray &destino, QStringView texto, bool atributo);

using Atributos = std::initializer_list<std::pair<const char *, QStringView>>;

// One XML part written straight into one buffer: the fixed declaration, one line feed,
// then the root element with no white space between elements. Names are the caller's
// literals; text and attribute values are cleaned and escaped. Large parts (a sheet of
// thousands of rows) are written without a string per element.
class ParteXml
{
public:
    // `reserva`: the bytes the part is expected to take, so that a big one grows once.
    explicit ParteXml(qsizetype reserva = 512);
    ParteXml(const ParteXml &) = delete;
    ParteXml &operator=(const ParteXml &) = delete;

    void abrir(const char *nombre, Atributos atributos = {});
    void vacio(const char *nombre, Atributos atributos = {});
    void texto(QStringView texto);
    // Always the end tag ("<row r=\"2\"></row>"): only `vacio` writes the short form.
    void cerrar();
    // A start tag, the text and the end tag.
    void elemento(const char *nombre, QStringView texto, Atributos atributos = {});

    // The whole part; closes whatever is still open.
    [[nodiscard]] QByteArray bytes();

private:
    void etiqueta(const char *nombre, Atributos atributos);

    QByteArray m_xml;
    QVarLengthArray<const char *, 16> m_abiertos;
};

} // namespace doc_xml
