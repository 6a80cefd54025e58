#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

// Keeps one running copy per user: the first copy holds a lock and listens; a later
// copy asks it to show its window and leaves.
class UnaInstancia : public QObject
{
    Q_OBJECT

public:
    explicit UnaInstancia(const QString &nombre, QObject *parent = nullptr);

    // True for the copy that holds the lock (and now listens for later copies).
    [[nodiscard]] bool primera() const { return _primera; }
    // From a later copy: asks the first one to show itself. Best effort.
    void pedirMostrar() const;

Q_SIGNALS:
    void mostrar();

private:
    QString _ruta;
    std::unique_ptr<QLockFile> _candado;
    QLocalServer _servidor;
    bool _primera = false;
};
