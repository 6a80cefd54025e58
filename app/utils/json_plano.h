#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A flat JSON object of text members, read and written in member order. QJsonObject
// sorts its keys, which would lose the order in which robots were linked.
namespace json_plano {

using Pares = QList<std::pair<QString, QString>>;

// Members up to the first one that is not "key": "text" (or the first syntax error);
// what came before stays, as an older or damaged value should still yield its tokens.
[[nodiscard]] Pares leer(const QByteArray &texto);

[[nodiscard]] QByteArray escribir(const Pares &pares);

} // namespace json_plano
