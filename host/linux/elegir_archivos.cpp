#include "elegir_archivos.h"

#include <QApplication>
#include <QFileDialog>

using namespace Qt::Literals::StringLiterals;

namespace elegir_archivos {

QStringList elegir(bool multiple)
{
    // Without a widgets application there is no dialog to show (a headless run).
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    QFileDialog dialogo(QApplication::activeWindow(), u"Elige los archivos que quieres traer al workspace de Moxel"_s);
    dialogo.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setLabelText(QFileDialog::Accept, u"Traer"_s);
    dialogo.setSupportedSchemes({u"file"_s});
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    QStringList rutas;
    const QStringList elegidos = dialogo.selectedFiles();
    for (const QString &r : elegidos) {
        if (!r.isEmpty())
            rutas << r;
    }
    return rutas;
}

} // namespace elegir_archivos
