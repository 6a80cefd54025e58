/*
 * Turns the facts about an entry into what the view shows: size, date, kind, icon, color and short
 * folder. The functions stand alone and share no state, so a text depends on its arguments and,
 * for dates, on the local time zone. The kind switches name every `WsKind` without a `default`,
 * and kinds with no answer of their own break out to the fallback after the switch.
 */
#include "workspace/archivos_texto.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

QString tamanoLegible(qint64 bytes)
{
    constexpr double kKb = 1024.0;
    constexpr double kMb = kKb * 1024;
    constexpr double kGb = kMb * 1024;
    // Zero and negative sizes become a dash. Folders among the machine-wide hits carry size 0, so
    // they show it too.
    if (bytes < 1)
        return u"—"_s;
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    // The bound is compared in whole numbers and only the shown value is a fraction. 1536 bytes is
    // 1.5 and `llround` takes halves away from zero, so it reads "2 KB".
    if (bytes < qint64(kMb))
        return QString::number(std::llround(double(bytes) / kKb)) + u" KB"_s;
    if (bytes < qint64(kGb))
        return QString::number(double(bytes) / kMb, 'f', 1) + u" MB"_s;
    return QString::number(double(bytes) / kGb, 'f', 1) + u" GB"_s;
}

QString cuandoLegible(const QDateTime &cuando, const QDateTime &ahora)
{
    static const QStringList meses{u"ene"_s, u"feb"_s, u"mar"_s, u"abr"_s, u"may"_s, u"jun"_s,
                                   u"jul"_s, u"ago"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dic"_s};
    const QDateTime local = cuando.toLocalTime();
    const QDate dia = local.date();
    const QDate hoy = ahora.toLocalTime().date();
    // Counts calendar days, not spans of 24 hours: a file saved at 23:50 and looked at 20 minutes
    // later is already "Ayer". A date after today makes this negative.
    const qint64 d = dia.daysTo(hoy);
    const QString hhmm = u"%1:%2"_s.arg(local.time().hour(), 2, 10, QLatin1Char('0'))
                             .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    if (d == 0)
        return u"Hoy, "_s + hhmm;
    if (d == 1)
        return u"Ayer, "_s + hhmm;
    // The lower bound matters: a negative `d` must fail here as well, so that future dates reach
    // the day and month form below.
    if (d >= 2 && d <= 6)
        return u"Hace %1 días"_s.arg(d);
    QString texto = QString::number(dia.day()) + u' ' + meses.at(dia.month() - 1);
    if (dia.year() != hoy.year())
        texto += u' ' + QString::number(dia.year());
    return texto;
}

QString tipoDe(const WsFile &f)
{
    switch (f.kind()) {
    case WsKind::Carpeta: return u"Carpeta"_s;
    case WsKind::Documento: return u"Documento"_s;
    case WsKind::Hoja: return u"Hoja de cálculo"_s;
    case WsKind::Presentacion: return u"Presentación"_s;
    case WsKind::Pdf: return u"PDF"_s;
    case WsKind::Imagen: return u"Imagen"_s;
    case WsKind::Audio: return u"Audio"_s;
    case WsKind::Video: return u"Video"_s;
    case WsKind::Nota: return u"Nota"_s;
    case WsKind::Codigo: return u"Código"_s;
    case WsKind::Otro: break;
    }
    return f.ext().isEmpty() ? u"Archivo"_s : f.ext().toUpper();
}

QString iconoDe(WsKind kind)
{
    switch (kind) {
    case WsKind::Carpeta: return u"folder"_s;
    case WsKind::Documento: return u"description"_s;
    case WsKind::Hoja: return u"table_chart"_s;
    case WsKind::Presentacion: return u"slideshow"_s;
    case WsKind::Pdf: return u"picture_as_pdf"_s;
    case WsKind::Imagen: return u"image"_s;
    case WsKind::Audio: return u"mic"_s;
    case WsKind::Video: return u"movie"_s;
    case WsKind::Nota: return u"notes"_s;
    case WsKind::Codigo: return u"code"_s;
    case WsKind::Otro: break;
    }
    return u"insert_drive_file"_s;
}

QColor colorDe(WsKind kind)
{
    switch (kind) {
    case WsKind::Carpeta: return QColor(0xC6, 0xA1, 0x5B);
    case WsKind::Documento:
    case WsKind::Video: return QColor(0x4F, 0xC3, 0xF7);
    case WsKind::Hoja: return QColor(0x3D, 0xB8, 0x7A);
    case WsKind::Presentacion:
    case WsKind::Nota: return QColor(0xF5, 0xA6, 0x23);
    case WsKind::Pdf: return QColor(0xEF, 0x53, 0x50);
    case WsKind::Imagen:
    case WsKind::Audio: return QColor(0x9B, 0x7F, 0xE8);
    case WsKind::Codigo:
    case WsKind::Otro: break;
    }
    // White at 45 per cent opacity: 255 × 0.45 is 114.75, rounded to an alpha of 115.
    return QColor(255, 255, 255, qRound(255 * 0.45));
}

QString carpetaCorta(const QString &ruta)
{
    QString carpeta = ruta.left(std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\')));
    // Splits a copy with its separators made uniform, so a shallow folder is returned with the
    // separators it came with. "/a/b/c/d/x.txt" has four folder parts and gives "…/c/d";
    // "/a/b/c/x.txt" has three and gives "/a/b/c".
    const QStringList partes = QString(carpeta).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (partes.size() > 3)
        return u"…/"_s + partes.at(partes.size() - 2) + u'/' + partes.last();
    return carpeta;
}
