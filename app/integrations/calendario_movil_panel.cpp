/*
 * Asks the phone calendar service for permission and then for its calendars, and turns the outcome
 * into one state and a short list of names. Each check is a coroutine with its own number, so one
 * overtaken by a newer check drops its answer.
 */
#include "integrations/calendario_movil_panel.h"

#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

void CalendarioMovilPanel::setServicio(PhoneCalendarService *s)
{
    if (s == _servicio)
        return;
    _servicio = s;
    Q_EMIT servicioChanged();
}

void CalendarioMovilPanel::setEstado(Estado e)
{
    if (e == _estado)
        return;
    _estado = e;
    Q_EMIT estadoChanged();
}

void CalendarioMovilPanel::comprobar() { tarea::lanzar(revisar(++_vuelta)); }

QCoro::Task<> CalendarioMovilPanel::revisar(int vuelta)
{
    setEstado(Comprobando);
    QPointer<CalendarioMovilPanel> yo(this);
    // Both pointers are weak because the panel or the service may be destroyed while a call is
    // awaited.
    QPointer<PhoneCalendarService> servicio = _servicio;
    bool permiso = false;
    if (servicio)
        permiso = co_await servicio->ensurePermissions();
    QList<QVariantMap> lista;
    if (permiso && servicio && yo)
        lista = co_await servicio->listCalendars();
    if (!yo || vuelta != _vuelta)
        co_return;
    QStringList nombres;
    for (const QVariantMap &c : std::as_const(lista).first(std::min<qsizetype>(lista.size(), kMostrados))) {
        const QString nombre = c.value(u"name"_s).toString().trimmed();
        nombres << (nombre.isEmpty() ? u"Calendario"_s : nombre);
    }
    // The names go in before the state changes, so whoever reacts to ConCalendarios finds them
    // listed.
    if (nombres != _calendarios.stringList())
        _calendarios.setStringList(nombres);
    setEstado(!permiso ? SinPermiso : nombres.isEmpty() ? SinCalendarios : ConCalendarios);
}
