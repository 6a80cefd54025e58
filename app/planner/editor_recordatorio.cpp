/*
 * Holds the draft of a new reminder for the QML sheet and turns it into a NuevoRecordatorio for
 * the agenda service. The setters of the draft normalise their input, ignore an unchanged value,
 * then emit and call rehacer, which rebuilds the row models from the private fields; setLeadTexto
 * skips that step because no row shows the lead. guardar validates the draft, converts it to epoch
 * seconds or routine fields and saves it in a coroutine. It does nothing until setServicio has
 * supplied a service, and _guardando blocks a second save until the first fails or reiniciar runs.
 */
#include "planner/editor_recordatorio.h"

#include "planner/agenda_service.h"
#include "planner/reminder.h"
#include "robot/moxel_controller.h"
#include "utils/tarea.h"

#include <QColor>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A preset routine. Its times are minutes after midnight, the same unit as _horas, so 12 * 60 + 30
// = 750 means 12:30.
struct Molde
{
    QString chip;
    QString titulo;
    QString cat;
    QList<int> horas;
};

// The position in this list is the index aplicarMolde receives, and rehacer fills the preset rows
// in the same order.
const QList<Molde> &kMoldes()
{
    static const QList<Molde> lista{
        {u"Despertar"_s, u"Despertar"_s, u"despertar"_s, {7 * 60}},
        {u"Medicina"_s, u"Tomar la medicina"_s, u"medicina"_s, {8 * 60, 14 * 60, 20 * 60}},
        {u"Comida"_s, u"Almorzar"_s, u"comida"_s, {12 * 60 + 30}},
        {u"Ejercicio"_s, u"Ejercicio"_s, u"ejercicio"_s, {18 * 60}},
    };
    return lista;
}

// Indexed by _modo, so the order must follow the enum: UnaVez, Rutina, Evento.
const QString kTipos[] = {u"recordatorio"_s, u"alarma"_s, u"suceso"_s};

// Writes the form fechas::listaHoras reads back: {480, 840} becomes "08:00,14:00".
QString horasCsv(const QList<int> &horas)
{
    QStringList r;
    for (const int m : horas)
        r << fechas::reloj(m);
    return r.join(u',');
}

} // namespace

EditorRecordatorio::EditorRecordatorio(QObject *parent)
    : EditorRecordatorio(Reloj::real(), fechas::zonaDelSistema(), parent)
{}

// The clock is kept by reference, so it must outlive the editor.
EditorRecordatorio::EditorRecordatorio(Reloj &reloj, const QTimeZone &zona, QObject *parent)
    : QObject(parent)
    , _reloj(reloj)
    , _zona(zona)
{
    _avisos.tomar();
    reiniciar();
}

void EditorRecordatorio::reiniciar()
{
    const QDateTime ahora = _reloj.ahora().toTimeZone(_zona);
    _modo = UnaVez;
    _titulo.clear();
    _cat = u"general"_s;
    // Date and hour both move on to the next full hour and have to agree: at 23:20 the date
    // becomes tomorrow and the hour (23 + 1) % 24 = 0, giving 00:00 tomorrow.
    _fecha = ahora.addSecs(3600).date();
    _hora = ((ahora.time().hour() + 1) % 24) * 60;
    _horas = {7 * 60};
    _todosLosDias = true;
    _dias.clear();
    // Cleared before the fetch below, so that a changed value arriving later through
    // avisoMinChanged can still replace the lead.
    _leadEditado = false;
    _lead = QString::number(_controller ? _controller->avisoMin() : 10);
    _guardando = false;
    for (auto senal :
         {&EditorRecordatorio::modoChanged, &EditorRecordatorio::tituloChanged, &EditorRecordatorio::catChanged,
          &EditorRecordatorio::fechaChanged, &EditorRecordatorio::horaChanged, &EditorRecordatorio::todosLosDiasChanged,
          &EditorRecordatorio::leadTextoChanged})
        Q_EMIT(this->*senal)();
    if (_controller)
        tarea::lanzar(_controller->fetchAviso());
    rehacer();
}

void EditorRecordatorio::setController(MoxelController *c)
{
    if (_controller == c)
        return;
    _controller = c;
    if (c) {
        // A lead the user has typed wins over the controller's value, here and in the handler
        // below.
        if (!_leadEditado)
            _lead = QString::number(c->avisoMin());
        // The lead starts from the service's value, which may be newer than ours.
        connect(c, &MoxelController::avisoMinChanged, this, [this] {
            if (_leadEditado || !_controller)
                return;
            _lead = QString::number(_controller->avisoMin());
            Q_EMIT leadTextoChanged();
        });
        tarea::lanzar(c->fetchAviso());
    }
    Q_EMIT controllerChanged();
    Q_EMIT leadTextoChanged();
}

void EditorRecordatorio::setModo(int m)
{
    m = std::clamp(m, 0, 2);
    if (m == _modo)
        return;
    _modo = m;
    // Read after _modo has changed: the allowed categories depend on whether this is a routine,
    // and a category the new mode does not offer falls back to "general".
    const auto permitidas = RemCat::para(_modo == Rutina);
    if (std::none_of(permitidas.begin(), permitidas.end(), [&](const RemCat &c) { return c.clave == _cat; })) {
        _cat = u"general"_s;
        Q_EMIT catChanged();
    }
    Q_EMIT modoChanged();
    rehacer();
}

void EditorRecordatorio::setTitulo(const QString &t)
{
    if (t == _titulo)
        return;
    _titulo = t;
    Q_EMIT tituloChanged();
    rehacer();
}

void EditorRecordatorio::setCat(const QString &c)
{
    const QString clave = RemCat::de(c).clave;
    if (clave == _cat)
        return;
    _cat = clave;
    Q_EMIT catChanged();
    rehacer();
}

void EditorRecordatorio::setFecha(QDate f)
{
    if (!f.isValid() || f == _fecha)
        return;
    // A date out of range is moved to the nearest bound rather than refused; an invalid one was
    // already ignored above.
    _fecha = std::clamp(f, fechaMinima(), fechaMaxima());
    Q_EMIT fechaChanged();
    rehacer();
}

void EditorRecordatorio::setHora(int minutoDelDia)
{
    minutoDelDia = std::clamp(minutoDelDia, 0, 24 * 60 - 1);
    if (minutoDelDia == _hora)
        return;
    _hora = minutoDelDia;
    Q_EMIT horaChanged();
    rehacer();
}

void EditorRecordatorio::setTodosLosDias(bool t)
{
    if (t == _todosLosDias)
        return;
    _todosLosDias = t;
    Q_EMIT todosLosDiasChanged();
    rehacer();
}

void EditorRecordatorio::setLeadTexto(const QString &t)
{
    // Keeps ASCII digits only, five at most: "1h30" becomes "130". An empty result is allowed.
    QString digitos;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    digitos = digitos.left(5);
    // Set even when the digits turn out equal, because any edit stops the controller's value from
    // replacing the lead.
    _leadEditado = true;
    if (digitos == _lead) {
        if (digitos != t)
            Q_EMIT leadTextoChanged(); // the field shows what was kept
        return;
    }
    _lead = digitos;
    Q_EMIT leadTextoChanged();
}

QString EditorRecordatorio::explicacion() const
{
    switch (_modo) {
    case Rutina: return u"Se repite: despertarse, la medicina, el gimnasio."_s;
    case Evento: return u"Algo con fecha; Moxel avisa ANTES."_s;
    default: return u"Suena una vez, a la hora exacta."_s;
    }
}

QString EditorRecordatorio::fechaTexto() const
{
    return u"%1/%2/%3"_s.arg(_fecha.day()).arg(_fecha.month()).arg(_fecha.year());
}

// Yesterday in the editor's zone, worked out again on each call. The range therefore admits times
// already past, and guardar is what rejects them.
QDate EditorRecordatorio::fechaMinima() const { return _reloj.ahora().toTimeZone(_zona).date().addDays(-1); }

void EditorRecordatorio::aplicarMolde(int indice)
{
    if (indice < 0 || indice >= kMoldes().size())
        return;
    const Molde &m = kMoldes()[indice];
    setModo(Rutina);
    // Only a blank title is filled in; the preset replaces category, times and days regardless.
    if (_titulo.trimmed().isEmpty())
        setTitulo(m.titulo);
    setCat(m.cat);
    _horas = m.horas;
    _dias.clear();
    setTodosLosDias(true);
    // Needed although the setters refresh too: _horas and _dias are written directly, and
    // setTodosLosDias returns early when it was already true.
    rehacer();
}

void EditorRecordatorio::agregarHora(int hora, int minuto)
{
    if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59)
        return;
    // Times stay unique and ascending; quitarHora relies on a minute identifying one row.
    const int m = hora * 60 + minuto;
    if (_horas.contains(m))
        return;
    _horas << m;
    std::sort(_horas.begin(), _horas.end());
    rehacer();
}

void EditorRecordatorio::quitarHora(int minutoDelDia)
{
    if (_horas.size() < 2)
        return;
    _horas.removeAll(minutoDelDia);
    rehacer();
}

void EditorRecordatorio::alternarDia(int dia0)
{
    if (dia0 < 0 || dia0 > 6)
        return;
    // Toggles the day: with {1, 3}, passing 3 leaves {1}, and passing 0 then gives {0, 1}.
    if (!_dias.removeOne(dia0))
        _dias << dia0;
    std::sort(_dias.begin(), _dias.end());
    rehacer();
}

void EditorRecordatorio::guardar()
{
    const QString titulo = _titulo.trimmed();
    if (titulo.isEmpty() || _guardando || !_servicio)
        return;
    const bool rutina = _modo == Rutina;
    // A weekly routine without a chosen day would never fire, so it is not sent.
    if (rutina && (_horas.isEmpty() || (!_todosLosDias && _dias.isEmpty())))
        return;
    // Stays 0 for a routine, which is described by its days and times instead.
    qint64 at = 0;
    if (!rutina) {
        at = fechas::segundosEn(_fecha, QTime(_hora / 60, _hora % 60), _zona);
        // The draft has whole minutes while the clock has seconds: choosing 14:30 at 14:30:20
        // already counts as past.
        if (at < _reloj.ahora().toSecsSinceEpoch()) {
            Q_EMIT aviso(u"Esa fecha y hora ya pasaron. Elige una futura."_s, true);
            return;
        }
    }
    NuevoRecordatorio r;
    r.at_s = at;
    r.tipo = kTipos[_modo];
    r.titulo = titulo;
    r.recurrencia = rutina ? (_todosLosDias ? u"diaria"_s : u"semanal"_s) : QString();
    // Days are sent only for a weekly routine; a daily one leaves them empty even if some are
    // still selected.
    if (rutina && !_todosLosDias) {
        QStringList d;
        for (const int n : _dias)
            d << QString::number(n);
        r.dias = d.join(u',');
    }
    r.leads = _modo == Evento ? _lead.trimmed() : QString();
    r.cat = _cat;
    r.horas = rutina ? horasCsv(_horas) : QString();
    // Set before the coroutine starts, so a second call during the wait returns at the top of
    // guardar.
    _guardando = true;
    rehacer();
    QPointer<EditorRecordatorio> yo(this);
    // Everything is passed as a parameter and nothing captured: parameters are copied into the
    // coroutine's frame, whereas captures would die with the temporary lambda at the first
    // suspension.
    tarea::lanzar([](QPointer<EditorRecordatorio> yo, QPointer<AgendaService> c, NuevoRecordatorio r) -> QCoro::Task<> {
        const bool ok = c && co_await c->createReminder(r);
        // The editor may have been destroyed during the wait, so it is checked before any member
        // is touched.
        if (!yo)
            co_return;
        if (ok) {
            // _guardando stays true after a success, which keeps the saved draft from being sent
            // again; reiniciar clears it for the next one.
            Q_EMIT yo->guardado();
            co_return;
        }
        yo->_guardando = false;
        yo->rehacer();
        Q_EMIT yo->aviso(u"No se pudo guardar. ¿Moxel conectado al server?"_s, true);
    }(yo, _servicio, r));
}

// Rebuilds all five row models from the fields. The values in each row must follow the order of
// the role names given to that model in the header.
void EditorRecordatorio::rehacer()
{
    const QList<std::pair<QString, QString>> kModos{
        {u"Una vez"_s, u"notifications"_s}, {u"Rutina"_s, u"repeat"_s}, {u"Evento"_s, u"event"_s}};
    QList<QVariantList> modos;
    for (int i = 0; i < kModos.size(); ++i)
        modos << QVariantList{kModos[i].first, kModos[i].second, i == _modo};
    _modos.poner(modos);

    QList<QVariantList> cats;
    for (const RemCat &c : RemCat::para(_modo == Rutina))
        cats << QVariantList{c.clave, c.nombre, c.icono, QColor::fromRgba(c.color), c.clave == _cat};
    _categorias.poner(cats);

    QList<QVariantList> ms;
    for (const Molde &m : kMoldes()) {
        const RemCat &c = RemCat::de(m.cat);
        ms << QVariantList{m.chip, c.icono, QColor::fromRgba(c.color)};
    }
    _moldes.poner(ms);

    QList<QVariantList> hs;
    // The last value tells QML whether the time can be removed, and matches the limit in
    // quitarHora.
    for (const int m : std::as_const(_horas))
        hs << QVariantList{fechas::reloj(m), m, _horas.size() >= 2};
    _horasModelo.poner(hs);

    // Sunday first, so the position equals the weekday number stored in _dias.
    const QString letras[] = {u"D"_s, u"L"_s, u"M"_s, u"X"_s, u"J"_s, u"V"_s, u"S"_s};
    QList<QVariantList> ds;
    for (int i = 0; i < 7; ++i)
        ds << QVariantList{letras[i], i, _dias.contains(i)};
    _diasModelo.poner(ds);
    _avisos.revisar();
}

QDate EditorRecordatorio::mesMostrado() const
{
    if (_mesSelector.isValid())
        return _mesSelector;
    const QDate base = _fecha.isValid() ? _fecha : _reloj.ahora().toTimeZone(_zona).date();
    return {base.year(), base.month(), 1};
}

void EditorRecordatorio::abrirSelector()
{
    // Cleared first because mesMostrado prefers a valid _mesSelector; otherwise the picker would
    // reopen on the month last browsed.
    _mesSelector = {};
    _mesSelector = mesMostrado();
    Q_EMIT anioSelectorChanged();
    Q_EMIT mesSelectorChanged();
    Q_EMIT mesSelectorTextoChanged();
}

void EditorRecordatorio::moverSelector(int meses)
{
    // mesMostrado gives the first of a month, so adding months never has to shorten the day, as it
    // would from the 31st.
    _mesSelector = mesMostrado().addMonths(meses);
    Q_EMIT anioSelectorChanged();
    Q_EMIT mesSelectorChanged();
    Q_EMIT mesSelectorTextoChanged();
}

QString EditorRecordatorio::inicialDia(int dia)
{
    static const QStringList iniciales{u"D"_s, u"L"_s, u"M"_s, u"X"_s, u"J"_s, u"V"_s, u"S"_s};
    // The double remainder also brings negatives into 0 … 6: 7 gives 0 (Sunday) and -1 gives 6
    // (Saturday).
    return iniciales.at(((dia % 7) + 7) % 7);
}
