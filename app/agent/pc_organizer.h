#pragma once

#include "agent/org_movimiento.h"
#include "agent/pc_organizer_disco.h"
#include "agent/pc_organizer_reglas.h"
#include "link/pc_resultado.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <utility>

// Tidies one folder on the robot's request: its loose files go into kind subfolders
// ("Documentos", "Imágenes", ...), a manifest in the folder records the moves, and the
// sort can be undone. Downloads and Desktop are sorted at once; any other folder, found
// by name, waits for the user's permission in the panel.
class PcOrganizer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(QString carpeta READ carpeta NOTIFY carpetaChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY ocupadoChanged)
    Q_PROPERTY(int cuantos READ cuantos NOTIFY cuantosChanged)

public:
    explicit PcOrganizer(Reloj &reloj = Reloj::real(), QObject *parent = nullptr);

    // The user's home folder; empty when unknown.
    std::function<QString()> carpetaPersonal = organizador::carpetaPersonalDelEntorno;
    // Folders under `raiz` whose names contain `nombre`, one path per item, from the
    // system's search index (Windows); unset where there is none. A throw means none.
    std::function<QCoro::Task<QStringList>(QString raiz, QString nombre)> buscarCarpetas;
    // How one file is renamed; it must never replace anything.
    organizador::Mover mover = organizador::moverSinPisar;

    // The "ordenar" command: "descargas" and "escritorio" are sorted at once, any other
    // name is looked up and waits for `ordenarConfirmado`.
    [[nodiscard]] QCoro::Task<PcResultado> ordenar(QString carpeta);
    // The user accepted in the panel: sorts the folder in hand; the number of files moved.
    [[nodiscard]] QCoro::Task<int> ordenarConfirmado();
    // Puts the last sort's files back (from memory, else from the folder's manifest);
    // the number of files put back.
    [[nodiscard]] QCoro::Task<int> deshacer();
    // The folder whose subfolders are searched for a spoken name, or empty.
    [[nodiscard]] QCoro::Task<QString> buscarCarpeta(QString nombre);

    [[nodiscard]] QList<OrgMovimiento> movimientos() const { return _movimientos; }
    [[nodiscard]] QString carpeta() const { return _carpeta; }
    [[nodiscard]] bool ocupado() const { return _ocupado; }
    [[nodiscard]] int cuantos() const { return int(_movimientos.size()); }
    // Moves per kind subfolder, in the order the subfolders first occur.
    [[nodiscard]] QList<std::pair<QString, int>> resumen() const;

Q_SIGNALS:
    // The finished sort is ready to be shown (in the panel).
    void ordenListo();
    // The user must say (in the panel) whether to sort `carpeta`.
    void permisoPedido();
    void movimientosChanged();
    void carpetaChanged();
    void ocupadoChanged();
    void cuantosChanged();

private:
    // Notifies what changed since the last notice.
    void avisar();
    PcResultado ordenarAhora(const QString &ruta);
    [[nodiscard]] static QString buscarEnBases(const QStringList &bases, const QString &clave);

    Reloj &_reloj;
    QList<OrgMovimiento> _movimientos;
    QString _carpeta;
    bool _ocupado = false;
    Avisos _avisos{this};
    QList<OrgMovimiento> _movimientosAvisados;
};
