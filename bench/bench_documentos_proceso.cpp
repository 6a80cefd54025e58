// One document written by the app's own builders, as a whole process, for the
// comparisons in documentos.sh: `bench_documentos_proceso xlsx|docx|pdf N SALIDA`.
#include "workspace/doc_builder.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("uso: bench_documentos_proceso xlsx|docx|pdf N SALIDA\n", stderr);
        return 2;
    }
    const QString tipo = args.at(1);
    const int n = args.at(2).toInt();
    QByteArray bytes;
    if (tipo == u"xlsx") {
        QList<QStringList> filas;
        filas.reserve(n);
        for (int r = 0; r < n; ++r) {
            QStringList fila;
            for (int c = 0; c < 10; ++c)
                fila.append(c % 2 ? QString::number(r * 10 + c) + QStringLiteral(".5")
                                  : QStringLiteral("texto %1").arg(r));
            filas.append(fila);
        }
        bytes = DocBuilder::xlsx(QStringLiteral("Datos"), filas);
    } else {
        QStringList parrafos;
        for (int i = 0; i < n; ++i)
            parrafos.append(QStringLiteral("Párrafo %1: ").arg(i) + QStringLiteral("palabra ").repeated(40));
        if (tipo == u"docx")
            bytes = DocBuilder::docx(QStringLiteral("Informe"), parrafos);
        else
            bytes = DocBuilder::_pdfSincrono(QStringLiteral("Informe"), parrafos);
    }
    QFile f(args.at(3));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? 0 : 1;
}
