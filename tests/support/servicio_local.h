#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Runs the real moxel_service on a free loopback port with its own data folder, for
// end-to-end tests. Everything it logs is kept so tests can read it (recovery codes).
class ServicioLocal
{
public:
    // `datos` empty: a fresh folder of its own; `puerto` 0: a free port.
    explicit ServicioLocal(QStringList extra = {}, const QString &datos = {}, quint16 puerto = 0)
        : _carpeta(datos.isEmpty() ? _datos.path() : datos)
    {
        _proceso.setProgram(QStringLiteral(MOXEL_SERVICE_BIN));
        _proceso.setArguments(QStringList{QStringLiteral("--puerto"), QString::number(puerto), QStringLiteral("--demo"),
                                          QStringLiteral("--datos"), _carpeta}
                              + extra);
        QObject::connect(&_proceso, &QProcess::readyReadStandardError,
                         [this] { _registro += QString::fromUtf8(_proceso.readAllStandardError()); });
        _proceso.start();
        static const QRegularExpression listo(QStringLiteral("escuchando en (http://127\\.0\\.0\\.1:\\d+)"));
        QString salida;
        while (_base.isEmpty() && _proceso.waitForReadyRead(10000)) {
            salida += QString::fromUtf8(_proceso.readAllStandardOutput());
            const auto m = listo.match(salida);
            if (m.hasMatch())
                _base = m.captured(1);
        }
    }
    ~ServicioLocal()
    {
        _proceso.terminate();
        if (!_proceso.waitForFinished(3000))
            _proceso.kill();
    }

    [[nodiscard]] QString base() const { return _base; }
    [[nodiscard]] quint16 puerto() const { return quint16(QUrl(_base).port()); }
    [[nodiscard]] QString datos() const { return _carpeta; }
    [[nodiscard]] bool listo() const { return !_base.isEmpty(); }

    struct Orden
    {
        int salida = -1;
        QJsonObject respuesta;
    };
    // `moxel_service orden ACCION ARGS` against this service, waited for without blocking
    // the event loop (the PC under test answers on it).
    [[nodiscard]] Orden orden(const QString &accion, const QString &args) const
    {
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN),
                {QStringLiteral("orden"), QStringLiteral("--puerto"), QString::number(puerto()),
                 QStringLiteral("--datos"), datos(), accion, args});
        [&] { QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 40000); }();
        return {p.exitCode(), QJsonDocument::fromJson(p.readAllStandardOutput()).object()};
    }

    struct Salida
    {
        int codigo = -1; // -1: it crashed or did not end in time
        QByteArray out;
        QByteArray err;
    };
    // `moxel_service SUBCOMANDO --puerto P --datos D ARGS` against this service, waited
    // for without blocking the event loop.
    [[nodiscard]] Salida comando(const QString &subcomando, const QStringList &args) const
    {
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN),
                QStringList{subcomando, QStringLiteral("--puerto"), QString::number(puerto()),
                            QStringLiteral("--datos"), datos()}
                    + args);
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    // One JSON request to this service ("vinculo/entrar", "gcal/agenda?device=..."), with
    // the bearer token when one is given; {} when no answer came.
    [[nodiscard]] QJsonObject pedir(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {},
                                    const QByteArray &token = {}) const
    {
        QNetworkAccessManager red;
        red.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest pedido(QUrl(_base + u'/' + ruta));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty())
            pedido.setRawHeader("Authorization", "Bearer " + token);
        std::unique_ptr<QNetworkReply> r(red.sendCustomRequest(pedido, metodo, cuerpo));
        if (!QTest::qWaitFor([&] { return r->isFinished(); }, 10000))
            return {};
        return QJsonDocument::fromJson(r->readAll()).object();
    }

    // The last recovery code the service logged for `robot`.
    [[nodiscard]] QString ultimoCodigo(const QString &robot)
    {
        _registro += QString::fromUtf8(_proceso.readAllStandardError());
        const QRegularExpression patron(
            QStringLiteral("código de recuperación para %1: (\\d{6})").arg(QRegularExpression::escape(robot)));
        QString codigo;
        auto it = patron.globalMatch(_registro);
        while (it.hasNext())
            codigo = it.next().captured(1);
        return codigo;
    }

private:
    QTemporaryDir _datos;
    QString _carpeta;
    QProcess _proceso;
    QString _base;
    QString _registro;
};
