#pragma once

#include "utils/avisos.h"

#include "utils/reloj.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

// The twelve-second warning before the robot shuts down or restarts this PC, for
// desktops without a system pop-up of their own. Nobody answering means go on.
class AvisoApagado : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(QString texto READ texto NOTIFY textoChanged)
    Q_PROPERTY(int segundos READ segundos NOTIFY segundosChanged)

public:
    static constexpr int kSegundos = 12;
    // What `preguntar` answers, as the Windows pop-up does.
    static constexpr int kAceptado = 1;
    static constexpr int kCancelado = 2;
    static constexpr int kSinRespuesta = -1;

    explicit AvisoApagado(Reloj &reloj = Reloj::real(), QObject *parent = nullptr);
    ~AvisoApagado() override;

    [[nodiscard]] bool visible() const { return _visible; }
    [[nodiscard]] QString texto() const { return _texto; }
    [[nodiscard]] int segundos() const { return _segundos; }

    // Shows the warning and waits for the user or the end of the countdown. A second
    // request while one is open waits for the same answer.
    QCoro::Task<int> preguntar(bool reiniciar);
    Q_INVOKABLE void aceptar() { responder(kAceptado); }
    Q_INVOKABLE void cancelar() { responder(kCancelado); }

Q_SIGNALS:
    void visibleChanged();
    void textoChanged();
    void segundosChanged();
    void respondido(int respuesta);

private:
    // Notifies the properties whose value changed since the last notice.
    void avisar() { _avisos.revisar(); }
    void contar();
    void responder(int respuesta);

    Reloj &_reloj;
    Reloj::Id _tic = 0;
    bool _visible = false;
    QString _texto;
    int _segundos = 0;
    Avisos _avisos{this};
};
