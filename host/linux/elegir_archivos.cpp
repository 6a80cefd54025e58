/*
 * Shows a file dialog, suspends until it finishes and returns the chosen paths; cancelling, having
 * no widgets application and losing the dialog meanwhile all give an empty list.
 */
#include "elegir_archivos.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <qcorosignal.h>

using namespace Qt::Literals::StringLiterals;

namespace elegir_archivos {

QCoro::Task<QStringList> elegir(bool multiple)
{
    // Without a widgets application there is no dialog to show (a headless run).
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        co_return QStringList();
    // The dialog may have the active window as its parent, which deletes it along with itself.
    // QPointer turns null in that case, so the code after the wait can tell.
    QPointer<QFileDialog> dialogo =
        new QFileDialog(QApplication::activeWindow(), u"Elige los archivos que quieres traer al workspace de Moxel"_s);
    dialogo->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    dialogo->setLabelText(QFileDialog::Accept, u"Traer"_s);
    dialogo->setSupportedSchemes({u"file"_s});
    dialogo->setWindowModality(Qt::NonModal);
    dialogo->show();
    const int resultado = co_await qCoro(dialogo.data(), &QDialog::finished);
    // Gone only when the program is ending.
    if (!dialogo)
        co_return QStringList();
    // Deletion is deferred to the event loop, so selectedFiles below can still be read, and the
    // early return for a cancelled dialog leaks nothing.
    dialogo->deleteLater();
    if (resultado != QDialog::Accepted)
        co_return QStringList();
    QStringList rutas;
    const QStringList elegidos = dialogo->selectedFiles();
    for (const QString &r : elegidos) {
        if (!r.isEmpty())
            rutas << r;
    }
    co_return rutas;
}

} // namespace elegir_archivos
