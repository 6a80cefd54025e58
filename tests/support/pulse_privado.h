#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// A PulseAudio server of the caller's own: one null sink, a private socket, no user
// configuration and no D-Bus; and programs that play or record on it (pacat, under the
// process name the caller picks). For the tests and the benchmarks of the sound-server
// side; `listo()` is false when pulseaudio or pacat is not installed.
class PulsePrivado
{
public:
    PulsePrivado()
    {
        _pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        _pacat = QStandardPaths::findExecutable(QStringLiteral("pacat"));
        _pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        if (_pulseaudio.isEmpty() || _pacat.isEmpty() || _pactl.isEmpty())
            return;
        QDir().mkpath(ruta(QStringLiteral("run")));
        QFile::setPermissions(ruta(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        _entorno = QProcessEnvironment::systemEnvironment();
        _entorno.insert(QStringLiteral("HOME"), _dir.path());
        _entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), ruta(QStringLiteral("run")));
        _entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), ruta(QStringLiteral("config")));
        _entorno.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        _entorno.insert(QStringLiteral("PULSE_SERVER"), servidor());
        iniciar();
    }

    ~PulsePrivado() { detener(); }

    [[nodiscard]] bool listo() const { return _listo; }
    [[nodiscard]] QString servidor() const { return QStringLiteral("unix:") + ruta(QStringLiteral("pulse")); }
    [[nodiscard]] qint64 pidServidor() const { return _servidor ? _servidor->processId() : 0; }

    // Starts the server (again); true when it answers.
    bool iniciar()
    {
        _servidor = std::make_unique<QProcess>();
        _servidor->setProcessEnvironment(_entorno);
        _servidor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _servidor->start(_pulseaudio,
                         {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"),
                          QStringLiteral("--high-priority=no"), QStringLiteral("--log-level=error"),
                          QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=")
                              + ruta(QStringLiteral("pulse")),
                          QStringLiteral("--load=module-null-sink sink_name=moxel_prueba")});
        _listo = _servidor->waitForStarted()
            && QTest::qWaitFor([this] { return pactl({QStringLiteral("info")}).ok; }, 10000);
        return _listo;
    }

    // Stops the server; its programs end with it.
    void detener()
    {
        quitarTodos();
        if (!_servidor)
            return;
        terminar(*_servidor);
        _servidor.reset();
        _listo = false;
    }

    // A program called `binario` playing silence, or recording; it runs until `quitar`.
    QProcess *reproducir(const QString &binario) { return pacat(binario, QStringLiteral("--playback")); }
    QProcess *grabar(const QString &binario) { return pacat(binario, QStringLiteral("--record")); }

    void quitar(QProcess *p)
    {
        terminar(*p);
        std::erase_if(_flujos, [p](const std::unique_ptr<QProcess> &f) { return f.get() == p; });
    }

    void quitarTodos()
    {
        for (const auto &f : _flujos)
            terminar(*f);
        _flujos.clear();
    }

    // Waits until the server holds exactly these many playing and recording streams. A
    // pacat that many others started with at once may find the server's queue of new
    // connections full and give up: it is started again.
    bool esperarFlujos(int reproduccion, int grabacion)
    {
        return QTest::qWaitFor(
            [&] {
                for (const auto &f : _flujos) {
                    if (f->state() == QProcess::NotRunning)
                        f->start();
                }
                return contar(QStringLiteral("sink-inputs")) == reproduccion
                    && contar(QStringLiteral("source-outputs")) == grabacion;
            },
            10000);
    }

    struct Salida
    {
        bool ok = false;
        QString texto;
    };
    Salida pactl(const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(_entorno);
        p.start(_pactl, args);
        const bool ok = p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return {ok, QString::fromUtf8(p.readAllStandardOutput())};
    }

private:
    static void terminar(QProcess &p)
    {
        p.kill();
        p.waitForFinished();
    }

    QString ruta(const QString &r) const { return _dir.filePath(r); }

    QProcess *pacat(const QString &binario, const QString &modo)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(_entorno);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        QStringList args{modo, QStringLiteral("--property=application.process.binary=") + binario};
        if (modo == QStringLiteral("--playback"))
            args << QStringLiteral("/dev/zero");
        p->setProgram(_pacat);
        p->setArguments(args);
        p->start();
        p->waitForStarted();
        _flujos.push_back(std::move(p));
        return _flujos.back().get();
    }

    int contar(const QString &que) const
    {
        const Salida s = pactl({QStringLiteral("list"), QStringLiteral("short"), que});
        return s.ok ? int(s.texto.split(u'\n', Qt::SkipEmptyParts).size()) : -1;
    }

    QTemporaryDir _dir;
    QString _pulseaudio, _pacat, _pactl;
    QProcessEnvironment _entorno;
    std::unique_ptr<QProcess> _servidor;
    bool _listo = false;
    // Destroyed (killed) before the server.
    std::vector<std::unique_ptr<QProcess>> _flujos;
};
