// One document written by the app's own builders, as a whole process, for the
// comparisons in documentos.sh: `bench_documentos_proceso xlsx|docx|pdf|pdf-palabra N SALIDA`
// (pdf-palabra: a PDF titled with N characters and no space).
// Built from the builders' sources with Qt Core, Qt Gui and libzip alone, as the programs
// it is compared with load only what they use. Also prints, on stderr, the time from the
// builder's call to the file written ("en proceso: … ms"), start-up left out.
#include "workspace/doc_builder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<QStringList> filas(int n)
{
    QList<QStringList> filas;
    filas.reserve(n);
    for (int r = 0; r < n; ++r) {
        QStringList fila;
        fila.reserve(10);
        for (int c = 0; c < 10; ++c)
            fila.append(c % 2 ? QString::number(r * 10 + c) + u".5"_s : u"texto "_s + QString::number(r));
        filas.append(fila);
    }
    return filas;
}

QStringList parrafos(int n)
{
    QStringList parrafos;
    parrafos.reserve(n);
    for (int i = 0; i < n; ++i)
        parrafos.append(u"Párrafo %1: "_s.arg(i) + u"palabra "_s.repeated(40));
    return parrafos;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("uso: bench_documentos_proceso xlsx|docx|pdf|pdf-palabra N SALIDA\n", stderr);
        return 2;
    }
    const QByteArray tipo = argv[1];
    const int n = QByteArray(argv[2]).toInt();
    // Fonts, and so the PDF, need the GUI application; the Office packages need none.
    std::unique_ptr<QCoreApplication> app;
    if (tipo.startsWith("pdf")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const QList<QStringList> hoja = tipo == "xlsx" ? filas(n) : QList<QStringList>();
    const bool palabra = tipo == "pdf-palabra";
    const QStringList texto = tipo == "xlsx" || palabra ? QStringList() : parrafos(n);
    const QString titulo = palabra ? u"abcdefghijklm"_s.repeated(n / 13 + 1).left(n) : u"Informe"_s;

    QElapsedTimer reloj;
    reloj.start();
    QByteArray bytes;
    if (tipo == "xlsx")
        bytes = DocBuilder::xlsx(u"Datos"_s, hoja);
    else if (tipo == "docx")
        bytes = DocBuilder::docx(u"Informe"_s, texto);
    else
        bytes = DocBuilder::_pdfSincrono(titulo, texto);
    QFile f(QString::fromLocal8Bit(argv[3]));
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    f.close();
    std::fprintf(stderr, "en proceso: %.1f ms\n", double(reloj.nsecsElapsed()) / 1e6);
    return ok ? 0 : 1;
}
