/*
 * Carries a folder-tidying request from the spoken name to the sort and its undo. `ordenar` sorts
 * Downloads or Desktop at once; for another name it finds a folder, keeps it in `_carpeta` and
 * asks for permission, and `ordenarConfirmado` later sorts that kept folder. The file work itself
 * is left to functions of the `organizador` namespace. `_ocupado`, `_carpeta` and `_movimientos`
 * are shared by these steps, and `avisar` has to follow a change to them so that listeners hear of
 * it.
 */
#include "agent/pc_organizer.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The answers are built here, outside the coroutines (g++ 12 and braced lists).
PcResultado yaEstoyEnEso() { return PcResultado::fallo(u"Ya estoy en eso."_s, {u"tranquilo"_s}); }
PcResultado noEncontre() { return PcResultado::noEncontreNada(false); }
PcResultado todoEnOrden() { return PcResultado::listo(u"Todo en orden."_s, {u"todo_en_orden"_s}); }

// The sentence is the same either way; the flag tells a folder now waiting for permission (true)
// from a known folder that is not on disk (false).
PcResultado revisa(bool ok)
{
    const QString voz = u"Revisa, por favor."_s;
    const QStringList clips{u"revisa_por_favor"_s};
    return ok ? PcResultado::listo(voz, clips) : PcResultado::fallo(voz, clips);
}

// The text carries the number at any size, only the clips differ: 100 gives "listo", "#100",
// "archivos", while 101 gives "listo" alone.
PcResultado listoCon(int n)
{
    // Past a hundred the robot does not read the number out.
    const QStringList clips =
        n > 100 ? QStringList{u"listo"_s} : QStringList{u"listo"_s, u"#"_s + QString::number(n), u"archivos"_s};
    return PcResultado::listo(u"Listo. "_s + QString::number(n) + u" archivos."_s, clips);
}

// Making the path absolute keeps ".." parts, so it is cleaned as well: /a/b/../c becomes /a/c.
// Links are not resolved.
QString rutaAbsoluta(const QString &ruta) { return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()); }

// Trailing separators go first, or "/a/b/" would give an empty name instead of "b".
QString ultimoNombre(const QString &ruta)
{
    QString r = QDir::fromNativeSeparators(ruta);
    while (r.endsWith(u'/'))
        r.chop(1);
    return r.mid(r.lastIndexOf(u'/') + 1);
}

// Downloads and Desktop are the user's own: sorted without asking.
QString carpetaDirecta(const QString &home, const QString &nombre)
{
    if (home.isEmpty())
        return {};
    if (nombre == u"descargas")
        return organizador::carpetasConocidas(home).descargas;
    if (nombre == u"escritorio")
        return organizador::carpetasConocidas(home).escritorio;
    return {};
}

// The order is a priority: `buscarEnBases` stops at the first match, so a folder right under home
// wins over a namesake in Documents.
QStringList basesDeBusqueda(const QString &home)
{
    const auto conocidas = organizador::carpetasConocidas(home);
    return {home, conocidas.documentos, conocidas.escritorio, conocidas.descargas};
}

// The first index hit that names an existing folder; the index may be out of date.
QString primeraDelIndice(const QStringList &lineas, const QString &clave)
{
    for (const QString &bruta : lineas) {
        const QString linea = bruta.trimmed();
        if (linea.isEmpty() || linea.contains(u"\\AppData\\"_s))
            continue;
        // The index matches names that contain the query, but here the flattened name must start
        // with it, as in `buscarEnBases`: "fotos" takes "fotos viejas" and not "mis fotos". The
        // disk is asked last, only for names that fit.
        if (organizador::formaPlana(ultimoNombre(linea)).startsWith(clave) && QFileInfo(linea).isDir())
            return rutaAbsoluta(linea);
    }
    return {};
}

} // namespace

PcOrganizer::PcOrganizer(Reloj &reloj, QObject *parent) : QObject(parent), _reloj(reloj) { _avisos.tomar(); }

void PcOrganizer::avisar()
{
    _avisos.revisar();
    if (_movimientos == _movimientosAvisados)
        return;
    // Recorded before the signal, so a listener that leads back into `avisar` does not set it off
    // again for the same list.
    _movimientosAvisados = _movimientos;
    Q_EMIT movimientosChanged();
}

QCoro::Task<PcResultado> PcOrganizer::ordenar(QString carpeta)
{
    if (_ocupado)
        co_return yaEstoyEnEso();
    const QString home = carpetaPersonal ? carpetaPersonal() : QString();
    if (const QString directa = carpetaDirecta(home, carpeta); !directa.isEmpty()) {
        if (!QFileInfo(directa).isDir())
            co_return revisa(false);
        co_return ordenarAhora(directa);
    }
    // The object may be destroyed while the lookup is suspended, so no member may be touched after
    // the await until `vivo` has been checked.
    QPointer<PcOrganizer> vivo(this);
    const QString hallada = co_await buscarCarpeta(carpeta);
    if (!vivo)
        co_return PcResultado::noPude();
    if (hallada.isEmpty())
        co_return noEncontre();
    // A sort that began while the index was asked keeps its folder.
    if (_ocupado)
        co_return yaEstoyEnEso();
    // The old moves are cleared along with the change of folder; otherwise `cuantos` would count,
    // and `deshacer` would try to reverse, moves made in another folder.
    _carpeta = hallada;
    _movimientos.clear();
    avisar();
    Q_EMIT permisoPedido();
    co_return revisa(true);
}

QCoro::Task<int> PcOrganizer::ordenarConfirmado()
{
    if (_carpeta.isEmpty() || _ocupado)
        co_return 0;
    const QString ruta = _carpeta;
    // The spoken result is dropped here. A failed sort leaves `_movimientos` empty, so the count
    // below is then 0.
    ordenarAhora(ruta);
    co_return cuantos();
}

QCoro::Task<int> PcOrganizer::deshacer()
{
    // During a sort the manifest lists moves not made yet.
    if (_carpeta.isEmpty() || _ocupado)
        co_return 0;
    QList<OrgMovimiento> lista = _movimientos;
    // Memory is empty when a folder has only been proposed, or when the last sort failed or threw;
    // the manifest on disk is then the only record.
    if (lista.isEmpty()) {
        const auto leidos = organizador::leerManifiesto(_carpeta);
        if (!leidos)
            co_return 0;
        lista = *leidos;
    }
    const int puestos = organizador::devolver(_carpeta, lista, mover);
    _movimientos.clear();
    avisar();
    co_return puestos;
}

QCoro::Task<QString> PcOrganizer::buscarCarpeta(QString nombre)
{
    nombre = nombre.trimmed();
    const QString home = carpetaPersonal ? carpetaPersonal() : QString();
    if (nombre.isEmpty() || home.isEmpty())
        co_return QString();
    const QString clave = organizador::formaPlana(nombre);
    // The folders next to home are looked at first; the slower index is asked only when none of
    // them fits.
    if (QString cerca = buscarEnBases(basesDeBusqueda(home), clave); !cerca.isEmpty())
        co_return cerca;
    if (!buscarCarpetas)
        co_return QString();
    QStringList lineas;
    try {
        lineas = co_await buscarCarpetas(home, nombre);
    } catch (...) {
        co_return QString();
    }
    // Only locals are used after the await, which fits the check on `vivo` that `ordenar` makes
    // once this returns.
    co_return primeraDelIndice(lineas, clave);
}

// A linear search keeps the piles in order of first appearance, which a hash would lose: moves to
// A, B, A give (A, 2), (B, 1).
QList<std::pair<QString, int>> PcOrganizer::resumen() const
{
    QList<std::pair<QString, int>> r;
    for (const OrgMovimiento &m : _movimientos) {
        auto it = std::find_if(r.begin(), r.end(), [&m](const auto &par) { return par.first == m.monton; });
        if (it == r.end())
            r.append({m.monton, 1});
        else
            ++it->second;
    }
    return r;
}

// Runs to its end without suspending. `_ocupado` is raised before the first notice, so a listener
// that calls back into a sort or an undo is turned away.
PcResultado PcOrganizer::ordenarAhora(const QString &ruta)
{
    _ocupado = true;
    _carpeta = rutaAbsoluta(ruta);
    _movimientos.clear();
    avisar();
    const QString carpeta = _carpeta;
    std::optional<QList<OrgMovimiento>> hechos;
    try {
        hechos = organizador::repartir(carpeta, _reloj.ahora(), mover);
    } catch (...) {
        // The manifest already lists every planned move, so an undo still finds them.
        _ocupado = false;
        avisar();
        throw;
    }
    if (hechos)
        _movimientos = *hechos;
    _ocupado = false;
    avisar();
    if (!hechos)
        return PcResultado::noPude();
    // An empty list means nothing needed moving, whereas the absent value handled above means the
    // sort failed.
    if (_movimientos.isEmpty())
        return todoEnOrden();
    Q_EMIT ordenListo();
    return listoCon(cuantos());
}

// Looks one level deep and in name order, so the first fitting name of the first fitting base is
// taken.
QString PcOrganizer::buscarEnBases(const QStringList &bases, const QString &clave)
{
    for (const QString &base : bases) {
        // A base that cannot be listed simply yields nothing.
        const auto subcarpetas = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &sub : subcarpetas) {
            if (organizador::formaPlana(sub.fileName()).startsWith(clave))
                return rutaAbsoluta(sub.absoluteFilePath());
        }
    }
    return {};
}
