// The toolkit's floor for the whole-process benchmarks: a Qt Quick window with one Basic
// button, the size of Moxel's window. MOXEL_MEDIR_ARRANQUE=1 ends it at its first frame
// and prints the resident memory then, as moxel_app does; --oculta starts it hidden, as
// moxel_app --minimizado starts in the tray.
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("visible"), !app.arguments().contains(QStringLiteral("--oculta"))}});
    engine.loadData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                    "Window { width: 1280; height: 720; title: \"Ventana vacía\"\n"
                    "    Button { anchors.centerIn: parent; text: \"Aceptar\" } }");
    auto *ventana = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (ventana && qEnvironmentVariableIntValue("MOXEL_MEDIR_ARRANQUE") == 1) {
        QObject::connect(ventana, &QQuickWindow::frameSwapped, &app, [] {
            QFile estado(QStringLiteral("/proc/self/status"));
            QByteArray rss = "?";
            if (estado.open(QIODevice::ReadOnly)) {
                for (const QByteArray &linea : estado.readAll().split('\n')) {
                    if (linea.startsWith("VmRSS:"))
                        rss = linea.mid(6).trimmed();
                }
            }
            std::fprintf(stderr, "primer cuadro; memoria residente %s\n", rss.constData());
            QGuiApplication::exit(0);
        });
    }
    return QGuiApplication::exec();
}
