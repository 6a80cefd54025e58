#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Opens music (and other service-given) addresses in the system's default application.
// Only web addresses: what the service hands over must never open a local file or
// start a program through some other scheme.
class MusicaService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el registro de servicios")

public:
    using Abridor = std::function<bool(const QUrl &)>;

    explicit MusicaService(QSettings *prefs, QObject *parent = nullptr);

    // Forgets the obsolete preference "musica_proveedor".
    void init();
    // True when `url` is an http(s) address and the system opened it.
    Q_INVOKABLE bool abrirUrl(const QString &url);
    // The YouTube Music web app.
    Q_INVOKABLE bool abrirApp();

    // The platform's rule (platform/abrir_web.h) with the given opener.
    [[nodiscard]] static bool abrirWeb(const QString &url, const Abridor &abridor);

    Abridor abridor; // the default browser; tests record instead
    // The preferences store, for the music card's per-robot index.
    [[nodiscard]] QSettings *prefs() const { return _prefs; }

private:
    QPointer<QSettings> _prefs;
};
