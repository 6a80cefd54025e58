#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QSettings;

namespace correo_web {
Q_NAMESPACE
QML_NAMED_ELEMENT(ProveedorCorreo)

// The mail services a new mail can open in, in the order the settings show them.
enum class ProveedorCorreo { Sistema, Gmail, Outlook, Yahoo };
Q_ENUM_NS(ProveedorCorreo)

// The name stored under "correo_proveedor": "sistema", "gmail", "outlook", "yahoo".
[[nodiscard]] QString nombre(ProveedorCorreo p);
[[nodiscard]] std::optional<ProveedorCorreo> desdeNombre(const QString &nombre);
// "App de correo del sistema", "Gmail", "Outlook / Hotmail", "Yahoo".
[[nodiscard]] QString nombreVisible(ProveedorCorreo p);

// The address that opens a filled-in new mail in `p`: "mailto:" for the system's mail
// program, else the service's web compose page. Blank recipients are dropped.
[[nodiscard]] QString componer(ProveedorCorreo p, const QString &asunto, const QString &cuerpo,
                               const QStringList &para);

} // namespace correo_web

using ProveedorCorreo = correo_web::ProveedorCorreo;

// Opens a filled-in new mail in the mail service the user prefers; never sends. The
// preference lives under "correo_proveedor".
class CorreoWeb : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(correo_web::ProveedorCorreo proveedor READ proveedor NOTIFY proveedorChanged)

public:
    // Hands an address to the default program for it (browser, mail program); true when
    // it was taken.
    using AbrirUrl = std::function<bool(const QUrl &)>;

    CorreoWeb(QSettings *preferencias, AbrirUrl abrirUrl, QObject *parent = nullptr);

    // QDesktopServices::openUrl.
    [[nodiscard]] static AbrirUrl abrirUrlReal();

    // Reads the stored preference; a missing or unknown name means the system's program.
    void init();
    Q_INVOKABLE void elegir(correo_web::ProveedorCorreo p);
    [[nodiscard]] ProveedorCorreo proveedor() const { return _proveedor; }

    [[nodiscard]] QString componer(const QString &asunto, const QString &cuerpo, const QStringList &para) const;
    // False when the address cannot be opened or the opener fails.
    [[nodiscard]] QCoro::Task<bool> abrir(QString asunto, QString cuerpo, QStringList para);

Q_SIGNALS:
    void proveedorChanged();

private:
    QSettings *_preferencias;
    AbrirUrl _abrirUrl;
    ProveedorCorreo _proveedor = ProveedorCorreo::Sistema;
};
