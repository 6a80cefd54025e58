#include "core/recientes_model.h"

#include "utils/seguir.h"

using namespace Qt::Literals::StringLiterals;

RecientesModel::RecientesModel(QObject *parent) : QObject(parent) {}

void RecientesModel::setWorkspace(WorkspaceService *ws)
{
    if (!seguir(_workspace, ws, this, &WorkspaceService::cambiado, &RecientesModel::cambiado))
        return;
    Q_EMIT cambiado();
}

QString RecientesModel::cuando(const QDateTime &modificado, const QDateTime &ahora)
{
    const qint64 dias = modificado.date().daysTo(ahora.date());
    const QString hora = modificado.time().toString(u"HH:mm"_s);
    if (dias == 0)
        return u"Hoy "_s + hora;
    if (dias == 1)
        return u"Ayer "_s + hora;
    return modificado.date().toString(u"dd/MM/yyyy"_s);
}

QString RecientesModel::icono(WsKind kind)
{
    switch (kind) {
    case WsKind::Carpeta: return u"folder"_s;
    case WsKind::Documento: return u"description"_s;
    case WsKind::Hoja: return u"table_chart"_s;
    case WsKind::Presentacion: return u"slideshow"_s;
    case WsKind::Pdf: return u"picture_as_pdf"_s;
    case WsKind::Imagen: return u"image"_s;
    case WsKind::Audio: return u"audiotrack"_s;
    case WsKind::Video: return u"movie"_s;
    case WsKind::Nota: return u"sticky_note_2"_s;
    case WsKind::Codigo: return u"code"_s;
    case WsKind::Otro: break;
    }
    return u"insert_drive_file"_s;
}

QVariantList RecientesModel::archivos() const
{
    QVariantList r;
    if (!_workspace)
        return r;
    const QDateTime ahora = _reloj->ahora();
    for (const WsFile &f : _workspace->recientes())
        r.append(QVariantMap{{u"nombre"_s, f.name()},
                             {u"icono"_s, icono(f.kind())},
                             {u"cuando"_s, cuando(f.modified, ahora)},
                             {u"ruta"_s, f.path}});
    return r;
}

QString RecientesModel::vacio() const
{
    if (!_workspace || !_workspace->listo())
        return u"Cargando tu carpeta…"_s;
    if (!_workspace->error().isEmpty())
        return _workspace->error();
    return u"Todavía no hay archivos en tu carpeta de Moxel."_s;
}

void RecientesModel::abrir(const QString &ruta) const
{
    if (_workspace)
        _workspace->abrir(ruta);
}
