/*
 * Sorts paths into kinds by their extension alone, without opening a file, and puts listings in
 * order of modification. WsFile derives its name, extension and kind from its path on every call,
 * so they cannot drift from it. The chain runs from nombreDe to extensionDe to kindPorExtension,
 * and the kind then selects a name or an icon.
 */
#include "workspace/ws_file.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace ws {

QString nombre(WsKind kind)
{
    // There is no default label, so a compiler with switch warnings can point out a kind added
    // without a name. Otro and values outside the enum reach the final return.
    switch (kind) {
    case WsKind::Carpeta: return u"carpeta"_s;
    case WsKind::Documento: return u"documento"_s;
    case WsKind::Hoja: return u"hoja"_s;
    case WsKind::Presentacion: return u"presentacion"_s;
    case WsKind::Pdf: return u"pdf"_s;
    case WsKind::Imagen: return u"imagen"_s;
    case WsKind::Audio: return u"audio"_s;
    case WsKind::Video: return u"video"_s;
    case WsKind::Nota: return u"nota"_s;
    case WsKind::Codigo: return u"codigo"_s;
    case WsKind::Otro: break;
    }
    return u"otro"_s;
}

QString icono(WsKind kind)
{
    switch (kind) {
    case WsKind::Carpeta: return u"folder"_s;
    case WsKind::Documento: return u"description"_s;
    case WsKind::Hoja: return u"table_chart"_s;
    case WsKind::Presentacion: return u"slideshow"_s;
    case WsKind::Pdf: return u"picture_as_pdf"_s;
    case WsKind::Imagen: return u"image"_s;
    case WsKind::Audio: return u"audiotrack"_s;
    case WsKind::Video: return u"movie"_s;
    case WsKind::Nota: return u"sticky_note_2"_s;
    case WsKind::Codigo: return u"code"_s;
    case WsKind::Otro: break;
    }
    return u"insert_drive_file"_s;
}

QString nombreDe(const QString &ruta)
{
    const qsizetype corte = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.mid(corte + 1);
}

QString extensionDe(const QString &ruta)
{
    const QString n = nombreDe(ruta);
    const qsizetype punto = n.lastIndexOf(u'.');
    // "Informe.PDF" gives "pdf"; ".env", "LEEME" and "nota." give an empty string. The dot is left
    // out, unlike the extension from ws_rutas::partirNombre.
    return punto > 0 ? n.mid(punto + 1).toLower() : QString();
}

// Expects the form extensionDe returns, in lower case and without the dot: "PDF" or ".pdf" would
// end up as Otro, as an empty extension does.
WsKind kindPorExtension(const QString &ext)
{
    // Tested in this order, so an extension listed twice takes the first kind.
    static const QList<std::pair<WsKind, QSet<QString>>> tabla = {
        {WsKind::Documento, {u"doc"_s, u"docx"_s, u"rtf"_s, u"pages"_s, u"odt"_s}},
        {WsKind::Hoja, {u"xls"_s, u"xlsx"_s, u"csv"_s, u"numbers"_s, u"ods"_s}},
        {WsKind::Presentacion, {u"ppt"_s, u"pptx"_s, u"key"_s, u"odp"_s}},
        {WsKind::Pdf, {u"pdf"_s}},
        {WsKind::Imagen,
         {u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"heic"_s, u"webp"_s, u"svg"_s, u"tiff"_s, u"bmp"_s}},
        {WsKind::Audio, {u"mp3"_s, u"wav"_s, u"m4a"_s, u"aac"_s, u"flac"_s, u"ogg"_s}},
        {WsKind::Video, {u"mp4"_s, u"mov"_s, u"avi"_s, u"mkv"_s, u"m4v"_s}},
        {WsKind::Nota, {u"md"_s, u"txt"_s, u"markdown"_s}},
        {WsKind::Codigo,
         {u"dart"_s, u"py"_s, u"js"_s, u"ts"_s, u"go"_s, u"c"_s, u"h"_s, u"cpp"_s, u"sh"_s, u"json"_s, u"html"_s,
          u"css"_s}},
    };
    for (const auto &[kind, extensiones] : tabla) {
        if (extensiones.contains(ext))
            return kind;
    }
    return WsKind::Otro;
}

} // namespace ws

QString WsFile::name() const { return ws::nombreDe(path); }

QString WsFile::ext() const { return ws::extensionDe(path); }

// The folder flag is checked first, so a folder called "fotos.png" is not taken for an image.
WsKind WsFile::kind() const { return isDir ? WsKind::Carpeta : ws::kindPorExtension(ext()); }

bool WsFile::editableEnLaApp() const
{
    // A list of its own, since the kind is too broad: "json" and "py" are both Codigo, but only
    // "json" is editable here.
    static const QSet<QString> editables = {u"md"_s, u"txt"_s, u"csv"_s, u"markdown"_s, u"json"_s};
    return !isDir && editables.contains(ext());
}

void ordenarRecientesPrimero(QList<WsFile> &lista)
{
    // Comparing local-time QDateTimes converts both sides on every comparison: the
    // instants are taken once and the entries moved once.
    struct Clave
    {
        qint64 ms;
        // Position in the unsorted list, used to fetch the entry after the keys are sorted.
        qsizetype i;
    };
    std::vector<Clave> claves;
    claves.reserve(size_t(lista.size()));
    // An entry without a valid date gets the smallest possible instant and so sorts last.
    for (qsizetype i = 0; i < lista.size(); ++i)
        claves.push_back(
            {lista[i].modified.isValid() ? lista[i].modified.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
             i});
    // Stable, so entries with equal times keep their incoming order: times 100, 300, 300 yield the
    // positions 1, 2, 0.
    std::stable_sort(claves.begin(), claves.end(), [](const Clave &a, const Clave &b) { return a.ms > b.ms; });
    QList<WsFile> ordenada;
    ordenada.reserve(lista.size());
    // Each position occurs in exactly one key, so no entry is moved from twice. The emptied
    // entries left in lista are discarded by the assignment below.
    for (const Clave &c : claves)
        ordenada.append(std::move(lista[c.i]));
    lista = std::move(ordenada);
}
