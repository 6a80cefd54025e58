#include "elegir_archivos.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// The file dialog of "pickFiles", driven from inside its own modal loop.
class TestElegirArchivos : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString _titulo, _boton;
    QFileDialog::FileMode _modo = QFileDialog::AnyFile;

    // Runs `accion` on the dialog once it is shown, after noting how it looks.
    void alAbrirse(std::function<void(QFileDialog &)> accion)
    {
        QTimer::singleShot(0, this, [this, accion = std::move(accion)] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            _titulo = d->windowTitle();
            _boton = d->labelText(QFileDialog::Accept);
            _modo = d->fileMode();
            accion(*d);
        });
    }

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
        alAbrirse([this](QFileDialog &d) {
            d.setDirectory(_dir.path());
            d.selectFile(u"\"uno.txt\" \"dos ñ.pdf\""_s);
            QMetaObject::invokeMethod(&d, "accept");
        });
        const QStringList elegidos = elegir_archivos::elegir(true);
        QCOMPARE(_titulo, u"Elige los archivos que quieres traer al workspace de Moxel"_s);
        QCOMPARE(_boton, u"Traer"_s);
        QCOMPARE(_modo, QFileDialog::ExistingFiles);
        QCOMPARE(elegidos, (QStringList{_dir.filePath(u"uno.txt"_s), _dir.filePath(u"dos ñ.pdf"_s)}));
    }

    void unoSolo()
    {
        alAbrirse([this](QFileDialog &d) {
            d.selectFile(_dir.filePath(u"uno.txt"_s));
            QMetaObject::invokeMethod(&d, "accept");
        });
        QCOMPARE(elegir_archivos::elegir(false), QStringList{_dir.filePath(u"uno.txt"_s)});
        QCOMPARE(_modo, QFileDialog::ExistingFile);
    }

    void cancelado()
    {
        alAbrirse([](QFileDialog &d) { d.reject(); });
        QCOMPARE(elegir_archivos::elegir(true), QStringList());
    }
};

QTEST_MAIN(TestElegirArchivos)
#include "test_elegir_archivos.moc"
