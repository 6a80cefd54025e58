#pragma once

#include "mail/mail_service.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The send-by-mail dialog for one workspace file: the Outlook accounts, the fields, and
// the draft or send through `MailService`. On Linux the desktop's mail program takes a
// draft only: no accounts, no "Enviar ahora". The working flag stops a second send
// while the first runs.
class EnviarCorreoModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la vista de archivos")
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool trabajando READ trabajando NOTIFY trabajandoChanged)
    // "nombre · direccion" for each account, for the "Enviar desde" drop-down.
    Q_PROPERTY(QStringList cuentas READ cuentas NOTIFY cuentasChanged)
    Q_PROPERTY(int elegida READ elegida WRITE setElegida NOTIFY elegidaChanged)
    // "Desde " and the address when there is exactly one account; empty otherwise.
    Q_PROPERTY(QString desde READ desde NOTIFY cuentasChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString para READ para WRITE setPara NOTIFY paraChanged)
    Q_PROPERTY(QString asunto READ asunto WRITE setAsunto NOTIFY asuntoChanged)
    Q_PROPERTY(QString mensaje READ mensaje WRITE setMensaje NOTIFY mensajeChanged)
    Q_PROPERTY(QString archivo READ archivo CONSTANT)
    // The Material icon of the file's kind, for the file line.
    Q_PROPERTY(QString icono READ icono NOTIFY iconoChanged)
    Q_PROPERTY(bool puedeEnviar READ puedeEnviar NOTIFY puedeEnviarChanged)
    // Only "Preparar borrador": the mail program (Linux) shows the mail, the user sends it.
    Q_PROPERTY(bool soloBorrador READ soloBorrador CONSTANT)

public:
    // `linea`: the file's name, " · " and its size.
    EnviarCorreoModel(MailService &mail, QString ruta, QString nombre, QString linea, QObject *parent = nullptr);

    // Loads the accounts; the dialog calls it when it opens.
    QCoro::Task<> cargar();
    // "Preparar borrador" (false) or "Enviar ahora" (true).
    Q_INVOKABLE void enviar(bool ahora);
    QCoro::Task<> _enviar(bool ahora);

    // The "Para" text split at every "," and ";".
    [[nodiscard]] static QStringList destinatarios(const QString &para);

    [[nodiscard]] bool cargando() const { return m_cargando; }
    [[nodiscard]] bool trabajando() const { return m_trabajando; }
    [[nodiscard]] QStringList cuentas() const;
    [[nodiscard]] int elegida() const { return m_elegida; }
    void setElegida(int i);
    [[nodiscard]] QString desde() const;
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QString para() const { return m_para; }
    void setPara(const QString &t);
    [[nodiscard]] QString asunto() const { return m_asunto; }
    void setAsunto(const QString &t);
    [[nodiscard]] QString mensaje() const { return m_mensaje; }
    void setMensaje(const QString &t);
    [[nodiscard]] QString archivo() const { return m_linea; }
    [[nodiscard]] QString icono() const { return m_icono; }
    void setIcono(const QString &icono);
    [[nodiscard]] bool puedeEnviar() const;
    [[nodiscard]] bool soloBorrador() const { return m_mail.plataforma() != Plataforma::Windows; }

Q_SIGNALS:
    void cargandoChanged();
    void trabajandoChanged();
    void cuentasChanged();
    void elegidaChanged();
    void errorChanged();
    void paraChanged();
    void asuntoChanged();
    void mensajeChanged();
    void puedeEnviarChanged();
    void iconoChanged();
    // The dialog closes, and the screen shows `aviso`.
    void terminado(const QString &aviso);

private:
    void ponerError(const QString &e);
    void ponerTrabajando(bool t);

    MailService &m_mail;
    QString m_ruta;
    QString m_linea;
    QString m_icono = QStringLiteral("attach_file");
    QList<CuentaCorreo> m_cuentas;
    // Linux: the desktop's mail program, empty until found.
    QString m_programa;
    int m_elegida = -1;
    bool m_cargando = false;
    bool m_trabajando = false;
    QString m_error;
    QString m_para;
    QString m_asunto;
    QString m_mensaje;
};
