// Opening a section whose list is long: the music card in "Multimedia", the mail
// notices and the mail arrivals in "Correo", the day's movements in "Finanzas". The real
// app (its start-up, shell and screens) runs offscreen against the real moxel_service,
// whose data gets N entries; once the shell is up and quiet, the section is opened and
// the GUI thread's CPU time is counted until the list shows its rows and the window
// stops drawing.
//
//   bench_listas VISTA N     VISTA: multimedia | avisos | llegados | movimientos
//
// Prints one line of figures; bench/listas.sh runs each view with 0 and 5000 entries and
// compares them.
#include "core/arranque.h"
#include "ui/desktop_nav.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kRobot = u"moxel-00c0de"_s;

struct Vista
{
    QString nombre;
    QString seccion;
    QString lista; // the list's objectName
};

const QList<Vista> kVistas{
    {u"multimedia"_s, u"Multimedia"_s, u"listaPistas"_s},
    {u"avisos"_s, u"Correo"_s, u"listaActivos"_s},
    {u"llegados"_s, u"Correo"_s, u"listaLlegados"_s},
    {u"movimientos"_s, u"Finanzas"_s, u"listaMovimientos"_s},
};

double cpuHiloMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// "VmRSS" or "VmHWM" of this process, in KiB.
qint64 memoria(const QByteArray &campo)
{
    QFile estado(u"/proc/self/status"_s);
    if (!estado.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : estado.readAll().split('\n')) {
        if (linea.startsWith(campo + ':'))
            return linea.mid(campo.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void esperar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

QString arrancarServicio(QProcess &p, const QString &datos)
{
    p.start(QStringLiteral(MOXEL_SERVICE_BIN), {u"--puerto"_s, u"0"_s, u"--demo"_s, u"--datos"_s, datos});
    QString salida;
    static const QRegularExpression listo(u"escuchando en (http://[^\\s]+)"_s);
    while (p.waitForReadyRead(10000)) {
        salida += QString::fromUtf8(p.readAllStandardOutput());
        if (const auto m = listo.match(salida); m.hasMatch())
            return m.captured(1);
    }
    return {};
}

QString token(const QString &base)
{
    QNetworkAccessManager red;
    QNetworkRequest pedido(QUrl(base + u"/vinculo/entrar"_s));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *r = red.post(pedido, R"({"device":"moxel-00c0de","pin":"481516","telefono":"bench"})");
    QEventLoop bucle;
    QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();
    r->deleteLater();
    return QJsonDocument::fromJson(r->readAll()).object().value(u"token"_s).toString();
}

bool sembrar(const QString &vista, int n, const QString &datos)
{
    if (n == 0)
        return true;
    if (vista == u"multimedia"_s) {
        // A card of N songs in 50 folders, as the card benchmark has it.
        const QString tarjeta = datos + u"/musica/"_s + kRobot + u"/tarjeta"_s;
        for (int i = 0; i < n; ++i) {
            const QString carpeta = tarjeta + u"/Carpeta %1"_s.arg(i % 50, 2, 10, QLatin1Char('0'));
            QDir().mkpath(carpeta);
            QFile f(carpeta + u"/Canción número %1 del disco.mp3"_s.arg(i));
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
        return true;
    }
    auto db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"semilla"_s);
    db.setDatabaseName(datos + u"/moxel.db"_s);
    if (!db.open())
        return false;
    QSqlQuery q(db);
    const qint64 ahora = QDateTime::currentSecsSinceEpoch();
    db.transaction();
    bool ok = true;
    if (vista == u"avisos"_s) {
        q.prepare(
            u"INSERT INTO correo_avisos(robot, tipo, valor, modo, vence, creado) VALUES(?, 'remitente', ?, 'uno', NULL, ?)"_s);
        for (int i = 0; i < n && ok; ++i) {
            q.bindValue(0, kRobot);
            q.bindValue(1, u"persona%1@example.com"_s.arg(i));
            q.bindValue(2, ahora - i);
            ok = q.exec();
        }
    } else if (vista == u"llegados"_s) {
        ok = q.exec(
            u"INSERT INTO correo_avisos(robot, tipo, valor, modo, vence, creado) VALUES('%1', 'cualquiera', '', 'siempre', NULL, %2)"_s
                .arg(kRobot)
                .arg(ahora - n - 60));
        const qint64 aviso = q.lastInsertId().toLongLong();
        q.prepare(
            u"INSERT INTO correo_llegados(aviso, robot, de, asunto, url, llego, visto, anunciado) VALUES(?, ?, ?, ?, '', ?, 1, 1)"_s);
        for (int i = 0; i < n && ok; ++i) {
            q.bindValue(0, aviso);
            q.bindValue(1, kRobot);
            q.bindValue(2, u"Remitente %1"_s.arg(i));
            q.bindValue(3, u"Asunto del correo número %1"_s.arg(i));
            q.bindValue(4, ahora - n + i);
            ok = q.exec();
        }
    } else if (vista == u"movimientos"_s) {
        // All of today: the screen opens on the current month in one-day mode, which
        // lists every movement of the day.
        const qint64 medianoche = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
        q.prepare(
            u"INSERT INTO fin_movs(robot, tipo, monto, categoria, descripcion, ts, fuente) VALUES(?, 'gasto', ?, 'comida', ?, ?, 'app')"_s);
        for (int i = 0; i < n && ok; ++i) {
            q.bindValue(0, kRobot);
            q.bindValue(1, 1000 + (i * 7919) % 90000);
            q.bindValue(2, u"Movimiento %1"_s.arg(i));
            q.bindValue(3, medianoche + (ahora - medianoche) * i / n);
            ok = q.exec();
        }
    }
    if (!ok)
        std::fprintf(stderr, "semilla: %s\n", qPrintable(q.lastError().text()));
    db.commit();
    db.close();
    return ok;
}

// Delegates the list has built: its content item's children that are rows.
int filasCreadas(QQuickItem *lista)
{
    auto *contenido = lista->property("contentItem").value<QQuickItem *>();
    if (!contenido)
        return -1;
    int n = 0;
    const auto hijos = contenido->childItems();
    for (QQuickItem *h : hijos)
        n += h->isVisible() ? 1 : 0;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    if (!casa.isValid())
        return 2;
    qputenv("HOME", casa.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (casa.path() + u"/config"_s).toUtf8());
    qputenv("XDG_STATE_HOME", (casa.path() + u"/state"_s).toUtf8());
    qputenv("XDG_CACHE_HOME", (casa.path() + u"/cache"_s).toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no keyring: the tokens stay in the preferences
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString nombre = args.value(1);
    const int n = args.value(2).toInt();
    const auto vista =
        std::find_if(kVistas.cbegin(), kVistas.cend(), [&](const Vista &v) { return v.nombre == nombre; });
    if (vista == kVistas.cend()) {
        std::fprintf(stderr, "uso: bench_listas multimedia|avisos|llegados|movimientos N\n");
        return 2;
    }

    QProcess servicio;
    const QString datos = casa.path() + u"/datos"_s;
    const QString base = arrancarServicio(servicio, datos);
    if (base.isEmpty() || !sembrar(nombre, n, datos)) {
        std::fprintf(stderr, "moxel_service no arrancó o no se pudo sembrar\n");
        return 1;
    }
    {
        QSettings prefs(casa.path() + u"/config/Moxel/preferencias.ini"_s, QSettings::IniFormat);
        prefs.setValue("robotDeviceId", kRobot);
        prefs.setValue(
            "vinculo_tokens",
            QString::fromUtf8(QJsonDocument(QJsonObject{{kRobot, token(base)}}).toJson(QJsonDocument::Compact)));
    }
    qputenv("MOXEL_SERVICIO_BASE", base.toUtf8());

    int resultado = 1;
    {
        arranque::Armado armado;
        QQmlApplicationEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        if (!arranque::iniciar(armado, engine, {u"moxel_app"_s}))
            return 1;
        auto *ventana = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!ventana)
            return 1;
        ventana->resize(1366, 800);
        ventana->show();
        QElapsedTimer ultimoCuadro;
        ultimoCuadro.start();
        double cpuUltimoCuadro = 0;
        qint64 paredUltimoCuadro = 0;
        QElapsedTimer reloj;
        QObject::connect(ventana, &QQuickWindow::frameSwapped, ventana, [&] {
            ultimoCuadro.restart();
            cpuUltimoCuadro = cpuHiloMs();
            paredUltimoCuadro = reloj.isValid() ? reloj.elapsed() : 0;
        });
        // The shell up, its first requests answered and nothing drawing any more.
        const auto quieta = [&](int ms, int limite) {
            QElapsedTimer espera;
            espera.start();
            while (ultimoCuadro.elapsed() < ms && espera.elapsed() < limite)
                esperar(20);
        };
        quieta(1500, 20000);

        const qint64 rssAntes = memoria("VmRSS");
        const double cpuAntes = cpuHiloMs();
        reloj.start();
        DesktopNav::instancia().abrir(vista->seccion);
        QQuickItem *lista = nullptr;
        QElapsedTimer limite;
        limite.start();
        // The rows in sight, then nothing more to draw for a while. A view may show only
        // the first rows of a long list (with "Ver más"): its count then stops below N.
        int filas = -1;
        QElapsedTimer estable;
        estable.start();
        while (limite.elapsed() < 60000) {
            esperar(10);
            if (!lista)
                // Items declared in the window are its QObject children, not its content item's.
                lista = ventana->findChild<QQuickItem *>(vista->lista);
            const int ahora = lista ? lista->property("count").toInt() : -1;
            if (ahora != filas) {
                filas = ahora;
                estable.restart();
            }
            if (lista && (filas >= n || (filas > 0 && estable.elapsed() > 1000)) && (n == 0 || filasCreadas(lista) > 0))
                break;
            // An empty section may show its empty state instead of a list: done once drawn.
            if (n == 0 && !lista && reloj.elapsed() > 200 && ultimoCuadro.elapsed() > 300)
                break;
        }
        if (n > 0 && filas <= 0) {
            std::fprintf(stderr, "la lista no mostró filas (%d)\n", filas);
            return 1;
        }
        quieta(1000, 10000);
        const double cpu = cpuUltimoCuadro - cpuAntes;
        std::printf("vista=%s n=%d filas=%d creadas=%d cpu_ms=%.1f pared_ms=%lld rss_antes_kb=%lld pico_kb=%lld\n",
                    qPrintable(nombre), n, lista ? lista->property("count").toInt() : 0,
                    lista ? filasCreadas(lista) : 0, cpu, static_cast<long long>(paredUltimoCuadro),
                    static_cast<long long>(rssAntes), static_cast<long long>(memoria("VmHWM")));
        std::fflush(stdout);
        resultado = 0;
    }
    servicio.terminate();
    servicio.waitForFinished(3000);
    return resultado;
}
