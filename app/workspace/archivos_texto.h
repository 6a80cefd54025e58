#pragma once

#include "workspace/ws_file.h"

#include <QColor>
#include <QDateTime>
#include <QString>

// How the files view and the dashboard card word and paint an entry.

// The kind line of a workspace link that leads out of it.
inline const QString kTipoEnlaceFuera = QStringLiteral("Enlace fuera del workspace");
// "Nuevo" or "Traer" before the workspace is ready, or after preparing it failed.
inline const QString kNoPreparado = QStringLiteral("El workspace todavía no está listo.");
// What tapping such a link says instead of following it.
inline const QString kEnlaceNoSeSigue =
    QStringLiteral("Es un enlace que lleva fuera del workspace: Moxel no lo sigue.");

// "—", "512 B", "2 KB", "1.5 MB", "3.2 GB".
[[nodiscard]] QString tamanoLegible(qint64 bytes);
// "Hoy, 09:05", "Ayer, 18:30", "Hace 3 días", "7 mar" or "7 mar 2024". A time after
// today (a clock set wrong, a file from another machine) takes the date form.
[[nodiscard]] QString cuandoLegible(const QDateTime &cuando, const QDateTime &ahora);
// "Carpeta", "Documento", ...; for unknown kinds the extension in capitals, or "Archivo".
[[nodiscard]] QString tipoDe(const WsFile &f);
// A Material icon name.
[[nodiscard]] QString iconoDe(WsKind kind);
[[nodiscard]] QColor colorDe(WsKind kind);
// The folder shown under an entry outside the workspace: "…/" and its last two
// components when it is deeper than three, else as it is.
[[nodiscard]] QString carpetaCorta(const QString &ruta);
