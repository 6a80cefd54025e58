#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

// One place that prepares, binds and runs, so a call site cannot forget to bind.
[[nodiscard]] inline bool ejecutar(QSqlQuery &q, const QString &sql, std::initializer_list<QVariant> valores,
                                   QString &error)
{
    if (!q.prepare(sql)) {
        error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}
