#pragma once

#include "ui/filas_model.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>

class AvisosCorreoService;

// The "Correo" screen: what the robot waits for, what arrived, and the edit dialog's
// rules. It refreshes every 60 s for as long as it exists (the shell keeps only the
// shown section alive).
class CorreoModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AvisosCorreoService *servicio READ servicio WRITE setServicio NOTIFY servicioChanged)
    Q_PROPERTY(FilasModel *activos READ activos CONSTANT)
    Q_PROPERTY(FilasModel *terminados READ terminados CONSTANT)
    Q_PROPERTY(FilasModel *llegados READ llegados CONSTANT)
    Q_PROPERTY(QString subtituloEsperando READ subtituloEsperando NOTIFY textosChanged)
    Q_PROPERTY(QString subtituloLlegaron READ subtituloLlegaron NOTIFY textosChanged)
    Q_PROPERTY(bool hayNuevos READ hayNuevos NOTIFY textosChanged)
    Q_PROPERTY(bool errorLectura READ errorLectura NOTIFY textosChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY textosChanged)

public:
    // Notice rows: Id, Asunto, Detalles, Activo, Tipo, Valor. Arrival rows: Id, Asunto
    // (the mail's subject), Detalles, Visto, De, Url.
    enum Rol { Id = Qt::UserRole + 1, Asunto, Detalles, Activo, Tipo, Valor, Visto, De, Url };
    Q_ENUM(Rol)
    static constexpr std::chrono::seconds kRefresco{60};

    explicit CorreoModel(QObject *parent = nullptr);
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }
    // Opens web addresses (the default browser); tests record them instead.
    std::function<bool(const QUrl &)> abridor;

    [[nodiscard]] AvisosCorreoService *servicio() const { return _servicio; }
    void setServicio(AvisosCorreoService *c);
    [[nodiscard]] FilasModel *activos() { return &_activos; }
    [[nodiscard]] FilasModel *terminados() { return &_terminados; }
    [[nodiscard]] FilasModel *llegados() { return &_llegados; }
    [[nodiscard]] QString subtituloEsperando() const { return _subEsperando; }
    [[nodiscard]] QString subtituloLlegaron() const { return _subLlegaron; }
    [[nodiscard]] bool hayNuevos() const { return _hayNuevos; }
    [[nodiscard]] bool errorLectura() const { return _errorLectura; }
    [[nodiscard]] bool cargando() const { return _cargando; }

    // Reads now and then every 60 s.
    Q_INVOKABLE void iniciar();
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void dejarDeEsperar(int id);
    Q_INVOKABLE void marcarTodoLeido();
    // An unseen arrival becomes seen; one with a web address opens it.
    Q_INVOKABLE void tocarLlegado(int id, const QString &url, bool visto);

    // The edit dialog: the chip it starts on, the field's hint, and whether "Guardar"
    // sends anything.
    // The section was asked for with the view "editar" (edit the first notice); answered once.
    Q_INVOKABLE [[nodiscard]] static bool pidieronEditar();
    Q_INVOKABLE [[nodiscard]] static QString tipoInicial(const QString &tipo);
    Q_INVOKABLE [[nodiscard]] static QString pista(const QString &tipo);
    Q_INVOKABLE [[nodiscard]] static bool sePuedeGuardar(const QString &tipo, const QString &texto);
    // A notice of this kind names something to watch for (every kind but "cualquiera").
    Q_INVOKABLE [[nodiscard]] static bool llevaValor(const QString &tipo);
    // A sender's address also catches near look-alikes; the dialog says so.
    Q_INVOKABLE [[nodiscard]] static bool avisaParecidos(const QString &tipo);
    Q_INVOKABLE void guardarAviso(int id, const QString &tipo, const QString &texto);
    QCoro::Task<bool> _guardarAviso(int id, QString tipo, QString texto);

Q_SIGNALS:
    void servicioChanged();
    void textosChanged();
    void aviso(const QString &texto, bool fallo);

private:
    void releer();
    void programar();

    QPointer<AvisosCorreoService> _servicio;
    Reloj *_reloj = &Reloj::real();
    FilasModel _activos{{"id", "asunto", "detalles", "activo", "tipo", "valor"}};
    FilasModel _terminados{{"id", "asunto", "detalles", "activo", "tipo", "valor"}};
    FilasModel _llegados{{"id", "asunto", "detalles", "activo", "tipo", "valor", "visto", "de", "url"}};
    QString _subEsperando;
    QString _subLlegaron;
    bool _hayNuevos = false;
    bool _errorLectura = false;
    bool _cargando = false;
    bool _iniciado = false;
};
