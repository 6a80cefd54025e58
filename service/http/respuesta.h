#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>

// What a request ends in, independent of HTTP plumbing: the status code the client
// sees and the JSON object it reads. Keeping it plain lets the logic be tested
// without a socket.
struct Respuesta
{
    int estado = 200;
    QJsonObject cuerpo;
};

// Header list as QHttpServerRequest::headers() hands it over.
using Cabeceras = QList<QPair<QByteArray, QByteArray>>;

[[nodiscard]] inline Respuesta fallo(int estado, const char *codigo, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("error"), QString::fromLatin1(codigo));
    return {estado, extra};
}
