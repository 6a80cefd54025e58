#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A short list QML shows whose rows a view-model computes: one value per role, in the
// order of the role names it was built with (Qt::UserRole + 1 onwards, so the owner's
// roles enum starts there). Setting equal rows again announces nothing; a row that
// differs announces only the roles that changed.
class FilasModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea su modelo de vista")
    Q_PROPERTY(int cuantos READ cuantos NOTIFY cuantosChanged)

public:
    explicit FilasModel(QList<QByteArray> roles, QObject *parent = nullptr);

    void poner(const QList<QVariantList> &filas);
    [[nodiscard]] int cuantos() const { return int(_filas.size()); }
    [[nodiscard]] QVariant valor(int fila, int rol) const;

    [[nodiscard]] int rowCount(const QModelIndex &padre = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &indice, int rol) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void cuantosChanged();

private:
    QList<QByteArray> _roles;
    QList<QVariantList> _filas;
};
