#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

class QFontMetricsF;

// One slide of a presentation: its title and its lines, one paragraph each.
struct PptSlide
{
    QString titulo;
    QStringList puntos;
};

// How a newly created document is edited: in the app's own text editor or with the
// system's default application.
enum class EdicionDoc { enLaApp, appDelSistema };

// Turns a title and plain content into the bytes of a new file of a common office
// format, without any office software. Pure functions; the caller names and writes the
// file. The Office packages are empty when the zip writer fails.
class DocBuilder
{
public:
    [[nodiscard]] static QByteArray docx(const QString &titulo, const QStringList &parrafos);
    // The title becomes the sheet name.
    [[nodiscard]] static QByteArray xlsx(const QString &titulo, const QList<QStringList> &filas);
    [[nodiscard]] static QByteArray pptx(const QList<PptSlide> &slides);
    // Laid out on the thread pool: fonts and pages take long enough to stall a window.
    [[nodiscard]] static QFuture<QByteArray> pdf(const QString &titulo, const QStringList &parrafos);
    [[nodiscard]] static QByteArray texto(const QString &texto);
    [[nodiscard]] static QByteArray csv(const QList<QStringList> &filas);

    // The pieces the builders share, open for the tests.
    [[nodiscard]] static QString _esc(const QString &texto);
    [[nodiscard]] static QString _nombreHoja(const QString &titulo);
    [[nodiscard]] static QString _columna(int j);
    // A cell is a number only when its whole text is a finite decimal number: anything
    // else written as a number ("NaN", "1e999", " 12") makes a sheet readers refuse.
    [[nodiscard]] static bool _esNumero(QStringView celda);
    [[nodiscard]] static QString _celdaCsv(const QString &celda);
    [[nodiscard]] static QByteArray _relsRaiz(const QString &destino);
    [[nodiscard]] static QByteArray _pdfSincrono(const QString &titulo, const QStringList &parrafos);
    // Ends a line (U+2028) inside each word wider than `ancho`, after as many whole
    // characters as fit: Qt breaks such a word too, but looks over the rest of it for every
    // line, so a long unbroken text took time growing with its square. Words that fit are
    // left as they are.
    [[nodiscard]] static QString _partirPalabrasLargas(const QString &texto, const QFontMetricsF &medida, double ancho);
};
