#include "elegir_archivos.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// The file dialog of "pickFiles": shown without a modal loop of its own, driven by the
// test while the program's event loop goes on, and its answer awaited.
class TestElegirArchivos : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString _titulo, _boton;
    QFileDialog::FileMode _modo = QFileDialog::AnyFile;

    static QFileDialog *dialogoAbierto()
    {
        const QWidgetList ventanas = QApplication::topLevelWidgets();
        for (QWidget *w : ventanas) {
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                return d;
        }
        return nullptr;
    }

    // Opens the dialog, notes how it looks, fills it in with `preparar`, lets the event
    // loop run a while with it open, then `terminar`s it and answers what the dialog gave.
    QStringList elegir(bool multiple, const std::function<void(QFileDialog &)> &preparar,
                       const std::function<void(QFileDialog &)> &terminar)
    {
        auto tarea = elegir_archivos::elegir(multiple);
        QFileDialog *d = dialogoAbierto();
        if (!d)
            return {u"<sin diálogo>"_s};
        _titulo = d->windowTitle();
        _boton = d->labelText(QFileDialog::Accept);
        _modo = d->fileMode();
        preparar(*d);
        // Nothing waits for the dialog: no modal loop, and timers keep firing.
        if (QApplication::activeModalWidget() || d->windowModality() != Qt::NonModal)
            return {u"<modal>"_s};
        int tics = 0;
        QTimer reloj;
        connect(&reloj, &QTimer::timeout, this, [&tics] { ++tics; });
        reloj.start(0);
        if (!QTest::qWaitFor([&tics] { return tics >= 3; }))
            return {u"<sin eventos>"_s};
        if (tarea.isReady())
            return {u"<respondió antes>"_s};
        terminar(*d);
        return QCoro::waitFor(tarea);
    }

    static void aceptar(QFileDialog &d) { QMetaObject::invokeMethod(&d, "accept"); }

private Q_SLOTS:
    void initTestCase()
    {
        for (const QString &n : {u"uno.txt"_s, u"dos ñ.pdf"_s}) {
            QFile f(_dir.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void variosArchivos()
    {
        const QStringList elegidos = elegir(
            true,
            [this](QFileDialog &d) {
                d.setDirectory(_dir.path());
                d.selectFile(u"\"uno.txt\" \"dos ñ.pdf\""_s);
            },
            aceptar);
        QCOMPARE(_titulo, u"Elige los archivos que quieres traer al workspace de Moxel"_s);
        QCOMPARE(_boton, u"Traer"_s);
        QCOMPARE(_modo, QFileDialog::ExistingFiles);
        // In the order the dialog lists them once it has read the folder.
        QStringList ordenados = elegidos;
        ordenados.sort();
        QCOMPARE(ordenados, (QStringList{_dir.filePath(u"dos ñ.pdf"_s), _dir.filePath(u"uno.txt"_s)}));
        QVERIFY(!dialogoAbierto());
    }

    void unoSolo()
    {
        const QStringList elegidos = elegir(
            false, [this](QFileDialog &d) { d.selectFile(_dir.filePath(u"uno.txt"_s)); }, aceptar);
        QCOMPARE(elegidos, QStringList{_dir.filePath(u"uno.txt"_s)});
        QCOMPARE(_modo, QFileDialog::ExistingFile);
    }

    void cancelado()
    {
        QCOMPARE(elegir(
                     true, [](QFileDialog &) {}, [](QFileDialog &d) { d.reject(); }),
                 QStringList());
    }
};

QTEST_MAIN(TestElegirArchivos)
#include "test_elegir_archivos.moc"
