#pragma once

#include <QObject>
#include <QPointer>

#include <qcorotask.h>

#include <functional>

class MusicaService;

// Plays on this PC the song the user asked the robot for: at start and on every return
// to the foreground it asks the service whether a request waits, and opens its address.
class MusicaPendiente : public QObject
{
    Q_OBJECT

public:
    using IdRobot = std::function<QString()>;

    MusicaPendiente(MusicaService *musica, IdRobot idRobot, QObject *parent = nullptr);

    void iniciar();
    void revisarYa();
    QCoro::Task<> revisar();
    [[nodiscard]] bool revisando() const { return _revisando; }

private:
    QPointer<MusicaService> _musica;
    IdRobot _idRobot;
    bool _revisando = false;
};
