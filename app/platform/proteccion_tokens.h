#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Seals the link tokens before they reach the preferences file, so that copying the
// file to another account or machine does not hand over access to the robot.
class ProteccionTokens
{
public:
    virtual ~ProteccionTokens() = default;
    // The text to store, or nothing when sealing is impossible (then nothing is stored).
    [[nodiscard]] virtual std::optional<QString> proteger(const QByteArray &claro) = 0;
    // The original bytes, or nothing when the text is not ours or was tampered with.
    [[nodiscard]] virtual std::optional<QByteArray> desproteger(const QString &guardado) = 0;
};

// Linux and other Unix desktops: XChaCha20-Poly1305 with a per-user key, kept in the
// user's keyring or else in a 0600 file beside the preferences.
class ProteccionConLlave final : public ProteccionTokens
{
public:
    static constexpr qsizetype kLargoLlave = 32;

    // The key lives in the file at `rutaLlave`, created when tokens are first sealed.
    explicit ProteccionConLlave(QString rutaLlave);
    // The key came from the keyring. `archivoViejo` is a key file left beside it whose
    // key may still have sealed the stored tokens: it opens them until they are sealed
    // again under `llave`, and then goes.
    ProteccionConLlave(QByteArray llave, QString archivoViejo);
    std::optional<QString> proteger(const QByteArray &claro) override;
    std::optional<QByteArray> desproteger(const QString &guardado) override;

    // A valid key read from `ruta`, or nothing.
    [[nodiscard]] static std::optional<QByteArray> leerLlave(const QString &ruta);
    [[nodiscard]] static QByteArray llaveNueva();

private:
    std::optional<QByteArray> llave(bool crear);
    QString _rutaLlave;
    QByteArray _llave;
    QString _archivoViejo;
};

#ifdef Q_OS_WIN
// Windows: the data-protection API, bound to the current user.
class ProteccionDpapi final : public ProteccionTokens
{
public:
    std::optional<QString> proteger(const QByteArray &claro) override;
    std::optional<QByteArray> desproteger(const QString &guardado) override;
};
#endif

// Where the key file lives: "Moxel/llave-vinculo" in the user's config folder.
[[nodiscard]] QString rutaLlaveDelVinculo();

// The protection this platform uses for the stored tokens, without a keyring.
[[nodiscard]] std::unique_ptr<ProteccionTokens> proteccionDelSistema();
