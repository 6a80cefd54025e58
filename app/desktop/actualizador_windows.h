#pragma once

#include "platform/comando.h"
#include "platform/process_runner.h"
#include "utils/reloj.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QJsonObject;

// Keeps the installed program current: reads the manifest the service publishes, fetches
// a newer build, checks its SHA-256, starts it silently and ends the program so that it
// can be replaced. Checks run on their own every six hours and on the user's request.
class ActualizadorWindows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(QString versionActual READ versionActual CONSTANT)

public:
    ActualizadorWindows(QSettings *prefs, ProcessRunner &runner, Reloj &reloj,
                        Plataforma plataforma = plataformaActual(), QObject *parent = nullptr);
    ~ActualizadorWindows() override;

    // First automatic check 30 s later, then one every 21600 s; later calls do nothing.
    void iniciar();
    // The one-line answer for the user, or none (silent automatic check, or installing).
    [[nodiscard]] QCoro::Task<std::optional<QString>> revisar(bool manual);
    // The dashboard's button: a manual check whose text comes back through `respuesta`.
    Q_INVOKABLE void buscarActualizacion();
    // A check is under way (a further one would answer "Ya se está revisando.").
    [[nodiscard]] bool revisando() const { return _revisando; }

    [[nodiscard]] static QString versionActual();
    // The published version is newer than this program's.
    [[nodiscard]] static bool _esMayor(const QString &version);
    [[nodiscard]] static bool esMayorQue(const QString &publicada, const QString &actual);

    // "/descargas/workspace-windows.json", or the Linux build's manifest.
    [[nodiscard]] QString rutaManifiesto() const;
    [[nodiscard]] QString archivoInstalador(const QString &version) const;
    // The silent install of a verified file: the installer itself on Windows, the package
    // manager through the desktop's authorisation prompt on Linux.
    [[nodiscard]] static Comando comandoInstalar(Plataforma plataforma, const QString &archivo);

    // Where installers are downloaded: the temporary folder on Windows; on Linux a folder
    // only this user can write, because the file is later installed as root.
    std::function<QString()> carpeta;
    std::function<void(int codigo)> salir = [](int codigo) { QCoreApplication::exit(codigo); };

Q_SIGNALS:
    void respuesta(const QString &texto);

private:
    QCoro::Task<std::optional<QString>> _revisar(bool manual);
    QCoro::Task<std::optional<QString>> _instalar(QString version, QString ruta);
    QCoro::Task<> _automatica();
    QCoro::Task<> _manual();
    void _programarPeriodo();
    [[nodiscard]] QString _claveIntentos(const QString &version) const;
    // Signed by the configured key ("actualizador_llave", by default the build's), or no
    // key is configured.
    [[nodiscard]] bool _firmaAceptada(const QJsonObject &manifiesto) const;

    QPointer<QSettings> _prefs;
    ProcessRunner &_runner;
    Reloj &_reloj;
    Plataforma _plataforma;
    bool _iniciado = false;
    bool _revisando = false;
    Reloj::Id _primera = 0;
    Reloj::Id _periodo = 0;
};
