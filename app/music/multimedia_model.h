#pragma once

#include "music/musica_sd_service.h"
#include "ui/filas_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class MoxelController;

// The "Multimedia" section: the app's music card library as the view shows it, the
// folder chips, the tracks with their status, the drag overlay and the overall upload
// progress. The library is not the view's: leaving the section stops no upload.
class MultimediaModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(MusicaSdService *biblioteca READ biblioteca WRITE setBiblioteca NOTIFY bibliotecaChanged)
    Q_PROPERTY(bool sinRobot READ sinRobot NOTIFY estadoChanged)
    Q_PROPERTY(QString carpeta READ carpeta NOTIFY estadoChanged)
    Q_PROPERTY(bool arrastrando READ arrastrando NOTIFY estadoChanged)
    Q_PROPERTY(QString textoSoltar READ textoSoltar NOTIFY estadoChanged)
    Q_PROPERTY(bool vacia READ vacia NOTIFY estadoChanged)
    Q_PROPERTY(double progreso READ progreso NOTIFY progresoChanged)
    Q_PROPERTY(bool subiendo READ subiendo NOTIFY progresoChanged)
    Q_PROPERTY(int enEspera READ enEspera NOTIFY progresoChanged)
    Q_PROPERTY(FilasModel *carpetas READ carpetas CONSTANT)
    Q_PROPERTY(FilasModel *pistas READ pistas CONSTANT)

public:
    enum Rol { Id = Qt::UserRole + 1, Nombre, Carpeta, Etiqueta, Color, Progreso };
    Q_ENUM(Rol)

    explicit MultimediaModel(QObject *parent = nullptr);

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] MusicaSdService *biblioteca() const { return _biblioteca; }
    void setBiblioteca(MusicaSdService *biblioteca);
    [[nodiscard]] bool sinRobot() const;
    [[nodiscard]] QString carpeta() const { return _carpeta; }
    [[nodiscard]] bool arrastrando() const { return _arrastrando; }
    [[nodiscard]] QString textoSoltar() const;
    [[nodiscard]] bool vacia() const { return _pistas.cuantos() == 0; }
    [[nodiscard]] double progreso() const;
    [[nodiscard]] bool subiendo() const;
    [[nodiscard]] int enEspera() const { return _biblioteca ? _biblioteca->enEspera() : 0; }
    [[nodiscard]] FilasModel *carpetas() { return &_carpetas; }
    [[nodiscard]] FilasModel *pistas() { return &_pistas; }

    // "Subiendo…", "En cola", ... and their colours.
    [[nodiscard]] static QString etiqueta(const PistaSd &p);
    [[nodiscard]] static QColor color(const QString &estado);

    Q_INVOKABLE void seleccionar(const QString &carpeta);
    Q_INVOKABLE void arrastre(bool dentro);
    // Dropped or picked addresses: local files and folders only.
    Q_INVOKABLE void soltar(const QList<QUrl> &urls);
    // "" when the folder was made (and selected), else why not.
    Q_INVOKABLE QString nuevaCarpeta(const QString &nombre);
    Q_INVOKABLE void borrarCarpeta();
    Q_INVOKABLE void borrar(const QString &id);
    Q_INVOKABLE void cancelarTodo();
    // For review captures, once per run: MOXEL_ABRIR=Multimedia with MOXEL_ABRIR_ARGS
    // {"subir": [paths], "arrastre": true, "dialogo": "carpeta"}. Sends the paths once the
    // robot is known, shows the drop overlay; whether the folder dialog was asked for.
    Q_INVOKABLE bool pedidoDelEntorno();

Q_SIGNALS:
    void controllerChanged();
    void bibliotecaChanged();
    void estadoChanged();
    void progresoChanged();

private:
    void releer();
    void seguirRobot();

    QPointer<MoxelController> _controller;
    QPointer<MusicaSdService> _biblioteca;
    QString _carpeta;
    bool _arrastrando = false;
    QStringList _subirAlConocerRobot;
    FilasModel _carpetas{{"nombre"}};
    FilasModel _pistas{{"id", "nombre", "carpeta", "etiqueta", "color", "progreso", "subiendo"}};
};
