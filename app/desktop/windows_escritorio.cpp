/*
 * Keeps the program resident by intercepting the window's close event, tying the tray signals to
 * showing or ending it, and registering a start with the session. iniciar() comes first: it stores
 * the window, installs the event filter and learns whether the icon appeared. That result, kept in
 * _sinBandeja, later decides whether closing hides or minimises. Ending for good goes through
 * salir(), which undoes the filter.
 */
#include "desktop/windows_escritorio.h"

#include "utils/registro.h"
#include "utils/tarea.h"

#include <QDir>
#include <QEvent>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

WindowsEscritorio::WindowsEscritorio(std::unique_ptr<Bandeja> bandeja, ProcessRunner &runner, Plataforma plataforma,
                                     QObject *parent)
    : QObject(parent)
    , _bandeja(std::move(bandeja))
    , _runner(runner)
    , _plataforma(plataforma)
{}

WindowsEscritorio::~WindowsEscritorio() = default;

bool WindowsEscritorio::empezarOculta(const QStringList &args, bool hayBandeja)
{
    return hayBandeja && args.contains(u"--minimizado"_s);
}

bool WindowsEscritorio::empezarOculta(const QStringList &args) const
{
    return empezarOculta(args, _bandeja && _bandeja->disponible());
}

void WindowsEscritorio::iniciar(const QStringList &args, QWindow *ventana)
{
    // Held in a QPointer, which turns null if the window is destroyed elsewhere; the methods below
    // test it for that reason.
    _ventana = ventana;
    if (_ventana)
        _ventana->installEventFilter(this);
    const QString error = _bandeja ? _bandeja->mostrar() : u"no hay bandeja"_s;
    if (error.isEmpty()) {
        connect(_bandeja.get(), &Bandeja::clicIzquierdo, this, &WindowsEscritorio::_mostrar);
        connect(_bandeja.get(), &Bandeja::abrir, this, &WindowsEscritorio::_mostrar);
        connect(_bandeja.get(), &Bandeja::salir, this, &WindowsEscritorio::salir);
    } else {
        qCWarning(lcDesktop).noquote() << u"bandeja: "_s + error;
        _sinBandeja = true;
    }
    // Decided once the icon is known to be there: a window hidden with no icon to bring
    // it back would leave the program running unseen.
    if (_ventana && args.contains(u"--minimizado"_s)) {
        // Uses what mostrar() has just reported instead of disponible(), so a tray that is offered
        // but fails to show its icon still leaves the window visible.
        if (empezarOculta(args, !_sinBandeja))
            _ventana->hide();
        else
            mostrarVentana(_ventana);
    }
    _registrarArranque();
}

bool WindowsEscritorio::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == _ventana && evento->type() == QEvent::Close) {
        // Both steps are needed: ignore() tells Qt that the close was refused, and returning true
        // keeps the event from reaching the window itself.
        evento->ignore();
        onWindowClose();
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}

void WindowsEscritorio::onWindowClose()
{
    if (!_ventana)
        return;
    // Without a tray icon a hidden window could not be brought back.
    if (_sinBandeja)
        _ventana->showMinimized();
    else
        _ventana->hide();
}

void mostrarVentana(QWindow *ventana)
{
    if (!ventana)
        return;
    ventana->show();
    if (ventana->windowStates() & Qt::WindowMinimized)
        ventana->showNormal();
    ventana->raise();
}

void WindowsEscritorio::_mostrar()
{
    if (!_ventana)
        return;
    mostrarVentana(_ventana);
    // Focus is taken only here, on the path of the tray signals; mostrarVentana() alone leaves it
    // where it was, as at startup.
    _ventana->requestActivate();
}

void WindowsEscritorio::salir()
{
    if (_bandeja)
        _bandeja->quitar();
    if (_ventana) {
        // The filter goes first. In Qt 6 quit() closes the windows and gives up when one refuses,
        // so a filter still in place would hide the window and cancel the exit.
        _ventana->removeEventFilter(this);
        _ventana->destroy();
    }
    QCoreApplication::quit();
}

Comando WindowsEscritorio::registroArranque(const QString &programa)
{
    // The quotes keep a path with blanks in one piece: C:/Mis cosas/m.exe is stored as "C:\Mis
    // cosas\m.exe" --minimizado. With /f an existing value is overwritten without a question that
    // nobody could answer.
    return {u"reg"_s,
            {u"add"_s, u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"_s, u"/v"_s, u"Moxel Workspace"_s,
             u"/t"_s, u"REG_SZ"_s, u"/d"_s, u'"' + QString(programa).replace(u'/', u'\\') + u"\" --minimizado"_s,
             u"/f"_s}};
}

QString WindowsEscritorio::entradaArranque(const QString &programa)
{
    // The Exec key's own quoting: the path in double quotes with \ " ` $ escaped.
    QString ruta = programa;
    // The backslash must be the first: a"b becomes a\"b, while escaping it after the quote would
    // double the new backslash and give a\\"b.
    for (const QChar c : {u'\\', u'"', u'`', u'$'})
        ruta.replace(c, QStringLiteral("\\") + c);
    return u"[Desktop Entry]\nType=Application\nName=Moxel Workspace\nExec=\""_s + ruta
        + u"\" --minimizado\nX-GNOME-Autostart-enabled=true\nTerminal=false\n"_s;
}

QString WindowsEscritorio::rutaEntradaArranque()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/autostart/moxel-workspace.desktop"_s;
}

void WindowsEscritorio::_registrarArranque()
{
    if (_plataforma == Plataforma::Windows) {
        // The runner is a parameter and not a capture, because a coroutine keeps its parameters
        // across co_await but not the captures of a lambda that has gone out of scope. The runner
        // itself must outlive the command.
        auto registrar = [](ProcessRunner &runner, Comando c) -> QCoro::Task<> {
            const ResultadoProceso r = co_await correrComando(runner, c, 10s);
            if (!r.ok())
                qCWarning(lcDesktop).noquote()
                    << u"arranque automático: reg terminó con "_s + QString::number(r.codigo);
        };
        tarea::lanzar(registrar(_runner, registroArranque(programa())));
        return;
    }
    const QString ruta = rutaEntradaArranque();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // QSaveFile writes to a temporary file and replaces the entry only in commit(), so a failed
    // write leaves the earlier one intact. It does not create directories, hence the mkpath()
    // before it.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(entradaArranque(programa()).toUtf8()) < 0
        || !archivo.commit())
        qCWarning(lcDesktop).noquote() << u"arranque automático: "_s + archivo.errorString();
}
