/*
 * Runs the editing of the finance settings from opening to saving. abrir() loads the draft, the
 * setters reformat what is typed, refrescar() rebuilds the rows of the three models, and guardar()
 * passes the resulting configuration to the callback given in usar(). The derived texts depend on
 * _avisos.revisar() being called after a change of step, opening data or categories; a new method
 * that alters those must do so too.
 */
#include "finance/fin_config_editor.h"

#include "finance/categorias.h"
#include "finance/dinero.h"
#include "utils/tarea.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// The rows built in refrescar() list their values in the same order as these names, so both places
// must change together.
FinConfigEditor::FinConfigEditor(QObject *parent)
    : QObject(parent)
    , _propiasGasto({"clave", "etiqueta"})
    , _propiasIngreso({"clave", "etiqueta"})
    , _topes({"clave", "etiqueta", "icono", "tinte", "van", "campo"})
{
    _avisos.tomar();
}

void FinConfigEditor::abrir(const FinConfig &config, bool asistente)
{
    _abiertaCon = config;
    // Replaces the whole draft, so edits left by an earlier opening that was closed without saving
    // disappear.
    _b = Borrador::desde(config);
    _asistente = asistente;
    _paso = 0;
    _lado = u"gasto"_s;
    _abierto = true;
    Q_EMIT abiertoChanged();
    Q_EMIT pasoChanged();
    Q_EMIT camposChanged();
    // Comes last because the rows and derived texts read the draft, mode and step set above.
    refrescar();
}

QString FinConfigEditor::pregunta() const
{
    static const char16_t *const kPreguntas[] = {u"¿Recibes sueldo?", u"¿Quieres un tope al mes?",
                                                 u"¿Te falta alguna categoría?", u"¿Topes por categoría?"};
    return QString::fromUtf16(kPreguntas[std::clamp(_paso, 0, 3)]);
}

QString FinConfigEditor::notaTope() const
{
    if (_asistente || _abiertaCon.gastadoMes < 1)
        return u"Es lo máximo que quieres gastar al mes. Te aviso desde el 80 %."_s;
    return u"Este mes llevas "_s + dinero::pesos(_abiertaCon.gastadoMes) + u". Te aviso desde el 80 %."_s;
}

QString FinConfigEditor::notaTopeDia() const
{
    // Tests the saved limit, not today's spending: with a limit and nothing spent the note says
    // "Hoy llevas $0".
    if (_asistente || _abiertaCon.topeDia < 1)
        return u"Moxel te dice cuánto te queda hoy y para qué te alcanza: un tinto, un helado…"_s;
    return u"Hoy llevas "_s + dinero::pesos(_abiertaCon.gastadoHoy)
        + u". Moxel te dice cuánto te queda y para qué te alcanza."_s;
}

void FinConfigEditor::setTieneSueldo(bool v)
{
    _b.tieneSueldo = v;
    Q_EMIT camposChanged();
}

void FinConfigEditor::setSueldo(const QString &t)
{
    // The signal goes out even if the filtered text is the old one: "1.500x" is stored as "1.500",
    // and the view has to learn that the "x" was dropped.
    _b.sueldo = dinero::formatoMiles(t);
    Q_EMIT camposChanged();
}

void FinConfigEditor::setPresupuesto(const QString &t)
{
    _b.presupuesto = dinero::formatoMiles(t);
    Q_EMIT camposChanged();
}

void FinConfigEditor::setTopeDia(const QString &t)
{
    _b.topeDia = dinero::formatoMiles(t);
    Q_EMIT camposChanged();
}

void FinConfigEditor::setLado(const QString &l)
{
    _lado = l == u"ingreso"_s ? l : u"gasto"_s;
    Q_EMIT camposChanged();
}

void FinConfigEditor::agregar(const QString &tecleado)
{
    _b.agregar(_lado, tecleado);
    refrescar();
}

void FinConfigEditor::quitar(const QString &tipo, const QString &categoria)
{
    _b.quitar(tipo, categoria);
    refrescar();
}

void FinConfigEditor::setTope(const QString &categoria, const QString &tecleado)
{
    // An emptied field is stored as empty text, which aConfig() reads as 0 and leaves out; that is
    // how a limit is removed.
    _b.topesCat.insert(categoria, dinero::formatoMiles(tecleado));
    refrescar();
}

void FinConfigEditor::seguir()
{
    // Step 3 is the last. The step does not advance, so a failed save leaves the user on the same
    // question.
    if (_paso >= 3)
        return guardar();
    ++_paso;
    Q_EMIT pasoChanged();
    _avisos.revisar();
}

void FinConfigEditor::atras()
{
    if (_paso == 0)
        return;
    --_paso;
    Q_EMIT pasoChanged();
    _avisos.revisar();
}

void FinConfigEditor::guardar()
{
    if (!_ocupado)
        tarea::lanzar(_guardarTarea());
}

void FinConfigEditor::cerrar()
{
    if (_ocupado)
        return;
    _abierto = false;
    Q_EMIT abiertoChanged();
}

QCoro::Task<> FinConfigEditor::_guardarTarea()
{
    // The editor may be destroyed while the save is awaited, so no member may be touched after
    // co_await until `yo` has been tested.
    QPointer<FinConfigEditor> yo(this);
    _ocupado = true;
    Q_EMIT ocupadoChanged();
    bool ok = false;
    // Without a callback `ok` stays false and the save is reported as failed.
    if (_guardar)
        ok = co_await _guardar(_b.aConfig());
    if (!yo)
        co_return;
    _ocupado = false;
    Q_EMIT ocupadoChanged();
    // On failure the editor stays open with its draft intact, ready for another try.
    if (!ok) {
        Q_EMIT aviso(u"No se pudo guardar."_s);
        co_return;
    }
    _abierto = false;
    Q_EMIT abiertoChanged();
    Q_EMIT guardado();
}

void FinConfigEditor::refrescar()
{
    const auto chips = [](const QStringList &l) {
        QList<QVariantList> r;
        for (const QString &c : l)
            r.append({c, catEtiqueta(c)});
        return r;
    };
    _propiasGasto.poner(chips(_b.catsGasto));
    _propiasIngreso.poner(chips(_b.catsIngreso));
    QList<QVariantList> topes;
    for (const QString &c : _b.categoriasConTope()) {
        // A category with no spending yields 0 and an empty text; 12000 yields "Van $12.000".
        const qint64 van = _abiertaCon.gastadoCat.value(c);
        topes.append({c, catEtiqueta(c), categorias::icono(c), categorias::color(c),
                      van > 0 ? u"Van "_s + dinero::pesos(van) : QString(), _b.topesCat.value(c)});
    }
    _topes.poner(topes);
    _avisos.revisar();
}
