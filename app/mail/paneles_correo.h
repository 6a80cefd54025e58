#pragma once

#include "mail/correo_web.h"
#include "mail/mail_service.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The "correo_web" settings content: which mail service a new mail opens in.
class PanelCorreoWebModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CorreoWeb *correo READ correo WRITE setCorreo NOTIFY correoChanged)
    Q_PROPERTY(QStringList opciones READ opciones CONSTANT)
    Q_PROPERTY(int elegido READ elegido WRITE setElegido NOTIFY elegidoChanged)
    Q_PROPERTY(QString nota READ nota NOTIFY elegidoChanged)

public:
    using QObject::QObject;

    static inline const QString kTexto = QStringLiteral(
        "Cuando le pides a Moxel \"escribe un correo a...\", prepara el texto y lo abre en tu cliente web "
        "favorito listo para enviar.");
    static inline const QString kEtiqueta = QStringLiteral("Proveedor preferido:");

    [[nodiscard]] CorreoWeb *correo() const { return m_correo; }
    void setCorreo(CorreoWeb *c);
    // The display names, in the enum's order.
    [[nodiscard]] static QStringList opciones();
    [[nodiscard]] int elegido() const;
    void setElegido(int i);
    [[nodiscard]] QString nota() const;

Q_SIGNALS:
    void correoChanged();
    void elegidoChanged();

private:
    QPointer<CorreoWeb> m_correo;
};

// The "apple_mail" settings content: the desktop mail program, Outlook's accounts on
// Windows and the desktop's own mail program on Linux.
class CuentasCorreoModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea quien tiene el MailService")
    Q_PROPERTY(QString texto READ texto CONSTANT)
    Q_PROPERTY(QString nota READ nota NOTIFY notaChanged)

public:
    enum Rol { Direccion = Qt::UserRole + 1, Nombre };
    Q_ENUM(Rol)

    // The sentence above the content, naming the platform's mail program.
    [[nodiscard]] static QString texto(Plataforma p);

    explicit CuentasCorreoModel(MailService &mail, QObject *parent = nullptr);
    [[nodiscard]] QString texto() const { return texto(m_mail.plataforma()); }
    QCoro::Task<> cargar();
    // Shown when there is no account (also while loading).
    [[nodiscard]] QString nota() const { return m_nota; }

    [[nodiscard]] int rowCount(const QModelIndex &padre = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &indice, int rol) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void notaChanged();

private:
    MailService &m_mail;
    QList<CuentaCorreo> m_cuentas;
    QString m_nota = QStringLiteral("No se detectaron cuentas en Outlook.");
};
