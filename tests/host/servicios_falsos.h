#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// What the fake desktop services were asked, written from the services' thread.
class Registro
{
public:
    void anotar(const QString &s)
    {
        QMutexLocker l(&_m);
        _lista << s;
    }
    // Hands over the lines and leaves the log empty under one lock, so no line is lost or seen
    // twice and the next call returns only what came later.
    QStringList tomar()
    {
        QMutexLocker l(&_m);
        return std::exchange(_lista, {});
    }

private:
    QMutex _m;
    QStringList _lista;
};

// An MPRIS player: its state and title, and the orders it receives.
class ReproductorFalso : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)

public:
    // `nombre` prefixes each logged order, which tells several players apart in one log.
    ReproductorFalso(QString nombre, QString estado, QString titulo, Registro &registro)
        : _nombre(std::move(nombre))
        , _estado(std::move(estado))
        , _titulo(std::move(titulo))
        , _registro(registro)
    {}
    QString playbackStatus() const { return _estado; }
    QVariantMap metadata() const
    {
        // The length is cast to a 64-bit integer so that it travels over D-Bus with that type.
        return {{QStringLiteral("xesam:title"), _titulo}, {QStringLiteral("mpris:length"), qlonglong(1000)}};
    }

public Q_SLOTS:
    void PlayPause() { _registro.anotar(_nombre + QStringLiteral(" PlayPause")); }
    void Next() { _registro.anotar(_nombre + QStringLiteral(" Next")); }
    void Previous() { _registro.anotar(_nombre + QStringLiteral(" Previous")); }

private:
    QString _nombre, _estado, _titulo;
    Registro &_registro;
};

// logind's manager and session, each able to refuse as logind does without permission.
class LogindManagerFalso
    : public QObject
    , protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    LogindManagerFalso(Registro &registro, bool niega) : _registro(registro), _niega(niega) {}

public Q_SLOTS:
    void Suspend(bool interactivo)
    {
        // The flag is part of the line, as in "Suspend true", so a test can check how the call was
        // made.
        responder(QStringLiteral("Suspend ") + (interactivo ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void LockSessions() { responder(QStringLiteral("LockSessions")); }

private:
    // Logs before refusing, so a denied call is recorded too. The error reply relies on
    // QDBusContext and works only while a D-Bus call is being handled, as it is when the slots
    // above call this.
    void responder(const QString &que)
    {
        _registro.anotar(que);
        if (_niega)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
    }
    Registro &_registro;
    bool _niega;
};

class LogindSesionFalsa
    : public QObject
    , protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")

public:
    LogindSesionFalsa(Registro &registro, bool niega) : _registro(registro), _niega(niega) {}

public Q_SLOTS:
    void Lock()
    {
        _registro.anotar(QStringLiteral("Session.Lock"));
        // Refuses with a general failure, where the manager answers AccessDenied, so callers meet
        // two different errors.
        if (_niega)
            sendErrorReply(QDBusError::Failed, QStringLiteral("No session"));
    }

private:
    Registro &_registro;
    bool _niega;
};

// The file manager's interface.
class GestorArchivosFalso : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit GestorArchivosFalso(Registro &registro) : _registro(registro) {}

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &arranque)
    {
        // The URIs are joined by spaces and the last argument goes in brackets: two URIs a and b
        // with x give "ShowItems a b [x]". Empty brackets mean that it was empty.
        _registro.anotar(QStringLiteral("ShowItems ") + uris.join(u' ') + QStringLiteral(" [") + arranque + u']');
    }

private:
    Registro &_registro;
};
