#pragma once

#include "music/pista_sd.h"
#include "utils/reloj.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <memory>

// The PC's view of one robot's music card: the songs uploaded from here with the state
// of each job, the songs already on the card, and the user's folders. Persisted per
// robot; jobs polled every 4 s while one is pending; the card's real contents read at
// start. One instance lives as long as the app: its uploads go on while the user is in
// another section, and the "Multimedia" view only shows it.
class MusicaSdService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")

public:
    static constexpr qint64 kTamanoMaximo = 512LL * 1024 * 1024;
    static constexpr std::chrono::seconds kSondeo{4};

    MusicaSdService(QSettings *prefs, Reloj &reloj, QObject *parent = nullptr);
    // Says in the log what was still going up or waiting its turn.
    ~MusicaSdService() override;

    [[nodiscard]] QString device() const { return _device; }
    [[nodiscard]] const QList<PistaSd> &pistas() const { return _pistas; }
    [[nodiscard]] const QSet<QString> &carpetasCreadas() const { return _carpetasCreadas; }
    // The folders the user made plus those holding a track.
    [[nodiscard]] QSet<QString> carpetas() const;
    // Bytes sent and total of a running upload, by track id.
    [[nodiscard]] std::pair<qint64, qint64> progreso(const QString &id) const { return _progreso.value(id); }
    // Songs collected from drops that wait for their turn to go up.
    [[nodiscard]] int enEspera() const;

    // Shows robot `id`'s library; another id than before loads that robot's index.
    void iniciar(const QString &id);
    QCoro::Task<> refrescar();
    QCoro::Task<> _traerLista();
    // Brings the tracks in line with a card-contents answer; false when it is unreadable.
    bool aplicarLista(const QByteArray &cuerpo);
    // Uploads the audio files among `rutas`, folders walked whole (each real folder
    // once); a folder's songs go under its own name, loose files under `carpeta`.
    QCoro::Task<> agregar(QStringList rutas, QString carpeta);
    void borrar(const PistaSd &pista);
    // Stops the running uploads and those still waiting their turn.
    void cancelarSubidas();
    void borrarCarpeta(const QString &carpeta);
    // False when the name cannot be a folder on the card.
    bool nuevaCarpeta(const QString &nombre);
    void dispose();

    // Why a file cannot be uploaded, in the user's words; empty when it can.
    [[nodiscard]] static QString rechazo(const QString &ruta);
    [[nodiscard]] static bool _esAudio(const QString &ruta);
    // "/", "\", control characters and over 64 characters are refused.
    [[nodiscard]] static QString carpetaInvalida(const QString &nombre);

Q_SIGNALS:
    void bibliotecaCambiada();
    void progresoChanged();
    void enEsperaChanged();

private:
    struct Trabajo
    {
        QString ruta;
        QString carpeta;
        QString motivo; // why it cannot be sent, found while collecting
    };
    // Runs on the thread pool: it reads the disk.
    [[nodiscard]] static QList<Trabajo> recoger(const QStringList &rutas, const QString &carpeta);
    void anotarRechazo(const Trabajo &t);
    void publicarRechazos();
    QCoro::Task<> _subir(QString ruta, QString carpeta);
    // Names of the songs waiting or going up, for the log.
    [[nodiscard]] QStringList sinSubir() const;
    void _guardar();
    void _cargar();
    void programarSondeo();
    [[nodiscard]] QString idLocal();
    [[nodiscard]] qsizetype indice(const QString &id) const;
    void terminar(const QString &idLocal, const PistaSd &nueva);

    QPointer<QSettings> _prefs;
    Reloj &_reloj;
    QString _device;
    QString _cargadoDe; // the robot whose stored index `pistas` holds
    QList<PistaSd> _pistas;
    QSet<QString> _carpetasCreadas;
    Reloj::Id _sondeo = 0;
    bool _activo = true;
    qint64 _ultimoLocal = 0;
    quint64 _tanda = 0; // bumped by cancelarSubidas: older queues stop
    bool _rechazosSinPublicar = false;
    QHash<QString, std::function<void()>> _cancelar;
    QHash<QString, std::pair<qint64, qint64>> _progreso;
    // One queue per drop, each sent one song after another; shared with its running
    // `agregar`, which takes from the front.
    QList<std::shared_ptr<QList<Trabajo>>> _colas;
};
