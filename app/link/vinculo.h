#pragma once

#include "link/vinc_res.h"
#include "platform/proteccion_tokens.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

// The PC's link to the user's robots: one access token per robot id, obtained with the
// owner's PIN and kept sealed in the preferences. One instance per process (`i()`).
class Vinculo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Hay un solo vínculo por proceso")
    Q_PROPERTY(bool cargado READ cargado NOTIFY cargadoChanged)

public:
    explicit Vinculo(QObject *parent = nullptr);
    ~Vinculo() override;

    [[nodiscard]] static Vinculo &i();
    // Makes `v` the process-wide instance (start-up and tests); null restores the default.
    static void usar(Vinculo *v);

    // The store the tokens live in and how they are sealed there; set before `cargar`.
    void usarAlmacen(QSettings *prefs, std::unique_ptr<ProteccionTokens> proteccion);

    void cargar();
    [[nodiscard]] bool cargado() const { return _cargado; }

    // Start-up reads the stored tokens while the UI comes up (a keyring may answer late).
    // From `esperarCarga()` until `cargar()` or `liberar()`, whatever would carry a token
    // waits in `cuandoListo()`: a request sent earlier goes out without it and is refused.
    void esperarCarga();
    void liberar();
    [[nodiscard]] bool listo() const { return !_esperando; }
    [[nodiscard]] QCoro::Task<> cuandoListo();
    [[nodiscard]] QString cabecera() const;
    [[nodiscard]] std::optional<QString> llaveDe(const QString &id) const;
    [[nodiscard]] Q_INVOKABLE bool tiene(const QString &id) const { return llaveDe(id).has_value(); }
    [[nodiscard]] Q_INVOKABLE bool saltado(const QString &id) const { return _saltados.contains(id); }
    [[nodiscard]] Q_INVOKABLE bool falta(const QString &id) const;
    Q_INVOKABLE void saltar(const QString &id);

    [[nodiscard]] QCoro::Task<VincRes> entrar(QString id, QString pin);
    [[nodiscard]] QCoro::Task<VincRes> reclamar(QString id, QString pin, QString email);
    [[nodiscard]] QCoro::Task<VincRes> restablecer(QString id, QString codigo, QString pin);
    [[nodiscard]] QCoro::Task<VincRes> recuperar(QString id);
    [[nodiscard]] QCoro::Task<EstadoDueno> estado(QString id);
    [[nodiscard]] QCoro::Task<QString> canon(QString id);

    // "telefono": the host name, or "windows" when it says nothing useful.
    [[nodiscard]] static QString nombreDeEstePc(const QString &hostName);

Q_SIGNALS:
    void cargadoChanged();
    void listoChanged();
    // A robot's token was stored or its link skipped: `falta` may say otherwise now.
    void llavesChanged();

private:
    QCoro::Task<VincRes> _post(QString operacion, QList<std::pair<QString, QString>> cuerpo);
    QCoro::Task<VincRes> conToken(QString id, QString operacion, QList<std::pair<QString, QString>> cuerpo);
    void guardar();

    QList<std::pair<QString, QString>> _tokens; // in the order the robots were linked
    QSet<QString> _saltados;
    bool _cargado = false;
    bool _esperando = false;
    QPointer<QSettings> _prefs;
    std::unique_ptr<ProteccionTokens> _proteccion;
};
