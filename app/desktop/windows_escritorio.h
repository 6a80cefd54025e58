#pragma once

#include "platform/comando.h"
#include "platform/process_runner.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <functional>
#include <memory>

// Shows a window that may be hidden in the tray or minimised, above the others (without
// taking the focus).
void mostrarVentana(QWindow *ventana);

// The notification-area icon; an interface so that tests need no desktop.
class Bandeja : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Whether the desktop offers a tray at all; asked before the window exists.
    [[nodiscard]] virtual bool disponible() const = 0;
    // Shows the icon with its tooltip and the menu "Abrir Moxel" / "Salir de Moxel";
    // the error text, or empty when it worked.
    virtual QString mostrar() = 0;
    virtual void quitar() = 0;

Q_SIGNALS:
    void clicIzquierdo();
    void abrir();
    void salir();
};

// Makes the app a resident program: closing the window hides it, the tray icon brings it
// back or ends the program, and it starts with the session, hidden.
class WindowsEscritorio : public QObject
{
    Q_OBJECT

public:
    WindowsEscritorio(std::unique_ptr<Bandeja> bandeja, ProcessRunner &runner,
                      Plataforma plataforma = plataformaActual(), QObject *parent = nullptr);
    ~WindowsEscritorio() override;

    // Whether the main window is made hidden: only when asked to start minimised and a
    // tray icon can bring it back, or the program would run with no window and no icon.
    [[nodiscard]] static bool empezarOculta(const QStringList &args, bool hayBandeja);
    [[nodiscard]] bool empezarOculta(const QStringList &args) const;

    void iniciar(const QStringList &args, QWindow *ventana);
    [[nodiscard]] bool sinBandeja() const { return _sinBandeja; }

    void onWindowClose();
    void _mostrar();
    void salir();

    // "reg add" of the Run value: the quoted program path and "--minimizado".
    [[nodiscard]] static Comando registroArranque(const QString &programa);
    // The XDG autostart entry with the same meaning.
    [[nodiscard]] static QString entradaArranque(const QString &programa);
    // Where that entry lives ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart).
    [[nodiscard]] static QString rutaEntradaArranque();
    std::function<QString()> programa = [] { return QCoreApplication::applicationFilePath(); };

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void _registrarArranque();

    std::unique_ptr<Bandeja> _bandeja;
    ProcessRunner &_runner;
    Plataforma _plataforma;
    QPointer<QWindow> _ventana;
    bool _sinBandeja = false;
};
