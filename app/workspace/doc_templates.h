#pragma once

#include "workspace/doc_builder.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>

// A generated document, or the reason there is none.
struct DocGenerado
{
    QByteArray bytes;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Makes a template's content from the title the user typed (trimmed) and the local time.
using GeneradorDoc = std::function<QCoro::Task<DocGenerado>(QString titulo, QDateTime cuando)>;

// One entry of the "Nuevo" menu: what the new file is called, where it goes, how it is
// edited and how its first content is made.
struct PlantillaDoc
{
    QString id;
    QString nombre;
    QString descripcion;
    QString icono; // a Material icon name
    QColor color;
    QString extension;
    QString carpeta;
    EdicionDoc edicion = EdicionDoc::enLaApp;
    // The content comes from the image model, not from `generar`.
    bool requiereModelo = false;
    GeneradorDoc generar;
};

namespace doc_templates {

// "5 de marzo de 2025".
[[nodiscard]] QString _fecha(const QDateTime &d);
// "09:07".
[[nodiscard]] QString _hora(const QDateTime &d);

[[nodiscard]] QString _idea(const QString &t, const QDateTime &d);
[[nodiscard]] QString _reunion(const QString &t, const QDateTime &d);
[[nodiscard]] QString _tareas(const QString &t, const QDateTime &d);
[[nodiscard]] QString _bitacora(const QString &t, const QDateTime &d);

// The "imagen" template's refusal: its content is never made by a generator.
inline const QString kSinGenerador = QStringLiteral("La imagen la genera el modelo, no una plantilla.");

} // namespace doc_templates

// The templates in menu order. The office templates' descriptions name the programs of
// the platform the app was built for (`descripcionEn`).
[[nodiscard]] const QList<PlantillaDoc> &kPlantillas();
// A template's description on Windows (`windows`) or Linux: the office documents name
// the programs that open them there ("Se abre en Word o LibreOffice Writer", …).
[[nodiscard]] QString descripcionEn(const PlantillaDoc &p, bool windows);
// The template with `id`, or null.
[[nodiscard]] const PlantillaDoc *plantillaPorId(const QString &id);
