/*
 * Turns the service's mail notices into three row lists and the texts around them, and passes the
 * user's actions on to the service. The actions don't touch the rows: when the service signals a
 * changed list, releer rebuilds rows, subtitles and flags together and announces them with a
 * single textosChanged. Once iniciar has run, a timer that re-arms itself repeats the fetch.
 */
#include "mail/correo_model.h"

#include "mail/avisos_correo_service.h"
#include "platform/abrir_web.h"
#include "ui/desktop_nav.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

CorreoModel::CorreoModel(QObject *parent) : QObject(parent), abridor(abrir_web::delSistema())
{
    // The lists are members that also have a parent. They are destroyed before the QObject base
    // and leave its child list by then, so it does not delete them again.
    _activos.setParent(this);
    _terminados.setParent(this);
    _llegados.setParent(this);
}

void CorreoModel::setServicio(AvisosCorreoService *c)
{
    if (c == _servicio)
        return;
    // Without this the previous service would still trigger releer after the swap.
    if (_servicio)
        disconnect(_servicio, nullptr, this, nullptr);
    _servicio = c;
    if (c)
        connect(c, &AvisosCorreoService::correoAvisosChanged, this, &CorreoModel::releer);
    // Reads at once: a null service empties the lists, and a new one shows what it already holds.
    releer();
    Q_EMIT servicioChanged();
}

void CorreoModel::releer()
{
    const QList<CorreoAviso> avisos = _servicio ? _servicio->correoAvisos() : QList<CorreoAviso>{};
    const QDate hoy = _reloj->ahora().date();
    QList<QVariantList> activos;
    QList<QVariantList> terminados;
    for (const CorreoAviso &a : avisos) {
        // The values must keep the order of the column names given to _activos and _terminados in
        // the header.
        const QVariantList fila{
            a.id, correo_avisos::asuntoAviso(a), correo_avisos::detallesAviso(a, hoy), a.activo, a.tipo, a.valor};
        (a.activo ? activos : terminados).append(fila);
    }
    QList<QVariantList> llegados;
    int nuevos = 0;
    for (const LlegadoDeAviso &l : correo_avisos::llegadosOrdenados(avisos)) {
        // Counts the unseen ones: with three arrivals, one of them seen, nuevos ends at 2 and the
        // subtitle gets 2 and 3.
        nuevos += l.llegado.visto ? 0 : 1;
        llegados.append({l.llegado.id, l.llegado.asunto, correo_avisos::detallesLlegado(l, hoy), l.aviso.activo,
                         l.aviso.tipo, l.aviso.valor, l.llegado.visto,
                         l.llegado.de.isEmpty() ? u"(sin remitente)"_s : l.llegado.de, l.llegado.url});
    }
    _activos.poner(activos);
    _terminados.poner(terminados);
    _llegados.poner(llegados);
    _subEsperando = correo_avisos::subtituloEsperando(static_cast<int>(activos.size()));
    _subLlegaron = correo_avisos::subtituloLlegaron(nuevos, static_cast<int>(llegados.size()));
    _hayNuevos = nuevos > 0;
    // A failed read shows as an error only while there are no notices to show; with some in hand
    // the flag stays false.
    _errorLectura = _servicio && _servicio->avisosErr() && avisos.isEmpty();
    _cargando = _servicio && _servicio->loadingAvisos();
    Q_EMIT textosChanged();
}

void CorreoModel::iniciar()
{
    // A second pass would start a second chain of timers beside the first.
    if (_iniciado)
        return;
    _iniciado = true;
    // After the screen's first frame, not while it is being built.
    QMetaObject::invokeMethod(this, &CorreoModel::actualizar, Qt::QueuedConnection);
    programar();
}

void CorreoModel::programar()
{
    // Tied to this model: when the screen goes away, so does the next refresh.
    _reloj->despues(kRefresco, this, [this] {
        // The next round is booked without waiting for this fetch to end.
        actualizar();
        programar();
    });
}

void CorreoModel::actualizar()
{
    if (_servicio)
        tarea::lanzar(_servicio->fetchCorreoAvisos());
}

// The id travels as a coroutine parameter, because parameters are copied into the coroutine's
// frame, while a capture would die with the temporary lambda.
void CorreoModel::dejarDeEsperar(int id)
{
    // A failed cancel says nothing: the notice stays in the list.
    if (_servicio)
        tarea::lanzar([](QPointer<AvisosCorreoService> c, int i) -> QCoro::Task<> {
            if (c)
                co_await c->cancelarCorreoAviso(i);
        }(_servicio, id));
}

void CorreoModel::marcarTodoLeido()
{
    if (_servicio)
        tarea::lanzar(_servicio->marcarCorreoVisto(0));
}

void CorreoModel::tocarLlegado(int id, const QString &url, bool visto)
{
    // Id 0 is what marcarTodoLeido sends to mark everything, so a single row must not pass it on.
    if (!visto && _servicio && id != 0)
        tarea::lanzar(_servicio->marcarCorreoVisto(id));
    if (!url.isEmpty())
        (void)abrir_web::abrir(url, abridor);
}

bool CorreoModel::pidieronEditar() { return DesktopNav::instancia().tomarVista(u"Correo"_s) == u"editar"_s; }

QString CorreoModel::tipoInicial(const QString &tipo)
{
    return tipo == QLatin1String("asunto") || tipo == QLatin1String("remitente") ? tipo : u"cualquiera"_s;
}

QString CorreoModel::pista(const QString &tipo)
{
    if (tipo == QLatin1String("asunto"))
        return u"Palabras del asunto"_s;
    if (tipo == QLatin1String("remitente"))
        return u"Nombre o correo (juan.perez@gmail.com)"_s;
    return {};
}

bool CorreoModel::sePuedeGuardar(const QString &tipo, const QString &texto)
{
    // ("asunto", "  ") gives false and ("cualquiera", "") gives true, as that kind needs no text.
    return !llevaValor(tipo) || !texto.trimmed().isEmpty();
}

bool CorreoModel::llevaValor(const QString &tipo) { return tipo != QLatin1String("cualquiera"); }

bool CorreoModel::avisaParecidos(const QString &tipo) { return tipo == QLatin1String("remitente"); }

QCoro::Task<bool> CorreoModel::_guardarAviso(int id, QString tipo, QString texto)
{
    // The model may be destroyed during the wait below, so members and signals are used afterwards
    // only if yo is still set.
    QPointer<CorreoModel> yo(this);
    if (!sePuedeGuardar(tipo, texto))
        co_return false;
    // With no service this stays false, and the user sees the same message as after a failed edit.
    bool ok = false;
    if (_servicio)
        ok = co_await _servicio->editarCorreoAviso(id, tipo, texto);
    if (yo && !ok)
        Q_EMIT aviso(u"No se pudo guardar."_s, true);
    co_return ok;
}

void CorreoModel::guardarAviso(int id, const QString &tipo, const QString &texto)
{
    tarea::lanzar([](QPointer<CorreoModel> yo, int i, QString t, QString x) -> QCoro::Task<> {
        if (yo)
            co_await yo->_guardarAviso(i, t, x);
    }(this, id, tipo, texto));
}
