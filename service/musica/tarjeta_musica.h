#pragma once

#include "http/receptor_cuerpo.h"
#include "vinculo/acceso_robot.h"

#include <QDir>
#include <QHash>
#include <QJsonObject>

// Each robot's SD card as the service simulates it: songs uploaded from the PC wait as
// jobs ("en_cola", "procesando", "listo") that move one state every `paso` seconds,
// until the robot "downloads" them onto its card, a folder tree under the data folder.
// A song that does not fit the card's capacity fails instead.
class TarjetaMusica
{
public:
    static constexpr qint64 kMaximo = 512LL * 1024 * 1024;
    static constexpr int kMaxNombre = 100;

    struct Opciones
    {
        QString carpeta; // holds one folder per robot
        qint64 paso = 2; // seconds a job stays in each state
        qint64 capacidad = 4096LL * 1024 * 1024; // bytes on each robot's card
    };

    TarjetaMusica(Almacen &almacen, const Vinculacion &vinculacion, Opciones opciones);

    // {"pistas":[{"c"?,"n","f"}]}: the card's songs by folder, then name.
    [[nodiscard]] Respuesta lista(const QString &device, const Cabeceras &cabeceras) const;
    // {"trabajos":[{"id","estado","msg"?,"c","n"}]}: jobs not yet on the card, failed ones included.
    [[nodiscard]] Respuesta estado(const QString &device, const Cabeceras &cabeceras) const;
    // Removes the song with that folder and name (any case) from the card and its jobs.
    [[nodiscard]] Respuesta borrar(const QString &device, const QString &carpeta, const QString &nombre,
                                   const Cabeceras &cabeceras);
    // The reader of one "/musica/sd/subir" request.
    [[nodiscard]] std::unique_ptr<ReceptorCuerpo> receptor();

    void avanzar(qint64 segundos);
    // Gives `robot` a card with a few short songs, once.
    bool sembrarDemo(const QString &robot);

    enum class Nombre {
        Carpeta, // may be empty: the card's top level
        Cancion, // gets its extension on the card
    };
    // A card's file system takes names of at most 255 bytes, a song's with its extension.
    static constexpr int kMaxBytesNombre = 255;
    // The longest extension a song can get (".flac").
    static constexpr int kMaxBytesExtension = 5;
    // Why a folder or song name cannot be used on the card; empty when it can.
    [[nodiscard]] static QString nombreInvalido(const QString &nombre, Nombre clase);
    // The extension matching an audio file's first bytes; empty when they are no audio.
    [[nodiscard]] static QString tipoAudio(const QByteArray &cabeza);
    // A short mono WAV tone.
    [[nodiscard]] static QByteArray wav(double hz, double segundos);

    [[nodiscard]] AccesoRobot &acceso() { return m_acceso; }
    [[nodiscard]] QDir cola(const QString &robot) const;
    [[nodiscard]] QDir tarjeta(const QString &robot) const;
    // Records a finished upload already moved to cola(robot)/archivo; its job id.
    [[nodiscard]] std::optional<qint64> encolar(const QString &robot, const QString &carpeta, const QString &nombre,
                                                const QString &archivo, qint64 bytes);
    bool fijarArchivo(qint64 trabajo, const QString &archivo);
    // What the card can still take for a song of that folder and name: its capacity less
    // the songs on it, the jobs on their way and the uploads still arriving, plus the song
    // of that key it would replace.
    [[nodiscard]] qint64 libre(const QString &robot, const QString &carpeta, const QString &nombre) const;
    // Counts an upload still arriving against the robot's card; a negative size gives it back.
    void reservar(const QString &robot, qint64 bytes);
    bool olvidar(qint64 trabajo);

private:
    struct Trabajo
    {
        qint64 id = 0;
        QString robot;
        QString carpeta;
        QString nombre;
        QString archivo;
        qint64 bytes = 0;
        QString estado;
        qint64 segundos = 0;
    };
    void guardarEnTarjeta(const Trabajo &t);
    bool guardarEstado(const Trabajo &t, const QString &msg);

    mutable AccesoRobot m_acceso;
    Opciones m_opciones;
    QHash<QString, qint64> m_llegando; // bytes of accepted uploads still arriving, by robot
};
