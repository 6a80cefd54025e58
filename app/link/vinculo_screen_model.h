/*
 * Offers the link flow to QML as readable state, editable text fields and invokable actions. The
 * actions start coroutines that change the private state and then call `avisar`, which notifies
 * whatever differs. The text fields and the robot id are announced directly instead. The flow
 * leaves the screen through `cancelado` or `saltado`; a successful link has no signal here, since
 * it shows in the link object's tokens.
 */
#pragma once

#include "utils/avisos.h"

#include "link/vinc_res.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class Vinculo;

// The link screen's state machine: asks whether the robot has an owner, then leads
// through claiming it, entering the owner's PIN, or resetting a forgotten PIN.
class VinculoScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString robotId READ robotId WRITE setRobotId NOTIFY robotIdChanged)
    Q_PROPERTY(QString nombreCorto READ nombreCorto NOTIFY robotIdChanged)
    Q_PROPERTY(Modo modo READ modo NOTIFY modoChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY ocupadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(QString texto READ texto NOTIFY textoChanged)
    Q_PROPERTY(QString botonPrincipal READ botonPrincipal NOTIFY botonPrincipalChanged)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY camposChanged)
    Q_PROPERTY(QString pin2 READ pin2 WRITE setPin2 NOTIFY camposChanged)
    Q_PROPERTY(QString correo READ correo WRITE setCorreo NOTIFY camposChanged)
    Q_PROPERTY(QString codigo READ codigo WRITE setCodigo NOTIFY camposChanged)

public:
    // `Cargando` leads to `SinRed`, `NoExiste`, `Crear` or `Entrar`, depending on the owner query.
    // `Crear` falls to `Entrar` if the robot turns out to be owned, and `Entrar` and `Codigo` lead
    // to each other through `olvidePin` and `volver`.
    enum class Modo { Cargando, SinRed, NoExiste, Crear, Entrar, Codigo };
    Q_ENUM(Modo)

    explicit VinculoScreenModel(QObject *parent = nullptr);
    // Tests hand in their own link; screens use the process-wide one.
    void usarVinculo(Vinculo *vinculo);

    [[nodiscard]] QString robotId() const { return _robotId; }
    void setRobotId(const QString &id);
    [[nodiscard]] QString nombreCorto() const;
    [[nodiscard]] Modo modo() const { return _modo; }
    [[nodiscard]] bool ocupado() const { return _ocupado; }
    [[nodiscard]] QString error() const { return _error; }
    // The owner's address as the service reports it, not the one typed into `correo`.
    [[nodiscard]] QString email() const { return _email; }
    [[nodiscard]] QString titulo() const;
    [[nodiscard]] QString texto() const;
    [[nodiscard]] QString botonPrincipal() const;

    [[nodiscard]] QString pin() const { return _pin; }
    [[nodiscard]] QString pin2() const { return _pin2; }
    [[nodiscard]] QString correo() const { return _correo; }
    [[nodiscard]] QString codigo() const { return _codigo; }
    // PIN-type fields keep only up to 6 digits; anything else leaves them as they were.
    void setPin(const QString &v);
    void setPin2(const QString &v);
    void setCodigo(const QString &v);
    // Takes any text; surrounding spaces are removed only when it is sent.
    void setCorreo(const QString &v);

    // Setting the first robot id does not ask for its owner, so the screen starts the flow with
    // this call. Later id changes call it themselves.
    Q_INVOKABLE void consultar();
    // The main button of the current step.
    Q_INVOKABLE void principal();
    Q_INVOKABLE void olvidePin();
    Q_INVOKABLE void volver();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void ahoraNo();

    // The awaitable bodies of the actions above. Called directly, they skip the busy and mode
    // checks that the invokables make.
    QCoro::Task<> _consultar();
    QCoro::Task<> _guardarPin();
    QCoro::Task<> _vincular();
    QCoro::Task<> _olvidePin();
    QCoro::Task<> _cambiarPin();

Q_SIGNALS:
    void robotIdChanged();
    void modoChanged();
    void ocupadoChanged();
    void errorChanged();
    void emailChanged();
    void tituloChanged();
    void textoChanged();
    void botonPrincipalChanged();
    void camposChanged();
    void cancelado();
    void saltado();

private:
    // Notifies the properties whose value changed since the last notice.
    void avisar() { _avisos.revisar(); }
    Vinculo &vinculo() const;
    bool revisarPin();
    void ponerError(const QString &e);
    void limpiarCampos();
    QCoro::Task<> correr(QCoro::Task<VincRes> pedido);
    static bool soloDigitos(const QString &v);
    void fijarCampo(QString &campo, const QString &v, bool digitos);

    QPointer<Vinculo> _vinculo;
    QString _robotId;
    Modo _modo = Modo::Cargando;
    // True while a claim, login, reset or recovery request runs. The owner query uses
    // `Modo::Cargando` instead.
    bool _ocupado = false;
    QString _error;
    QString _email;
    // Kept as text because leading zeros count: "004217" must stay six characters long.
    QString _pin, _pin2, _correo, _codigo;
    Avisos _avisos{this};
};
