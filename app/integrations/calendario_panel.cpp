/*
 * Lists the calendar accounts linked for the controller's robot, and links or unlinks them through
 * GCalLinkService. Connecting opens a start page, remembers the addresses listed at that moment
 * and then polls with a single delayed call, armed again after an answer without a new address.
 * The waiting flag governs that loop: it blocks a second start, and while it is down an answer
 * still on its way is ignored. A finished linking or unlinking emits cuentasCambiaron, which makes
 * the agenda fetch its events again.
 */
#include "integrations/calendario_panel.h"

#include "integrations/gcal_link_service.h"
#include "link/vinculo.h"
#include "utils/tarea.h"

#include <QDesktopServices>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
constexpr auto kCadaRevision = 3s;
}

CalendarioPanel::CalendarioPanel(QObject *parent)
    : QObject(parent)
    , _abridor([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    // A linked or unlinked account changes what the planner shows.
    connect(this, &CalendarioPanel::cuentasCambiaron, this, [this] {
        if (_agenda)
            tarea::lanzar(_agenda->fetchGCalEvents());
    });
}

// A check still scheduled would run on a destroyed panel. The clock given to usarReloj must
// outlive the panel, since it is used here.
CalendarioPanel::~CalendarioPanel() { _reloj->cancelar(_revision); }

void CalendarioPanel::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c)
        connect(c, &MoxelController::robotIdChanged, this, [this] {
            Q_EMIT sinRobotChanged();
            Q_EMIT textoBotonChanged();
        });
    Q_EMIT controllerChanged();
    Q_EMIT sinRobotChanged();
}

void CalendarioPanel::setProv(const QString &prov)
{
    // Values other than "google" and "ms" are ignored, which lets the getters below treat whatever
    // is not "ms" as Google.
    if (prov == _prov || (prov != u"google"_s && prov != u"ms"_s))
        return;
    _prov = prov;
    Q_EMIT provChanged();
    Q_EMIT textoBotonChanged();
}

QString CalendarioPanel::proveedor() const { return _prov == u"ms"_s ? u"Outlook"_s : u"Google"_s; }

QString CalendarioPanel::rutaInicio() const { return _prov == u"ms"_s ? u"/ms/start"_s : u"/gcal/start"_s; }

QString CalendarioPanel::intro() const
{
    if (_prov == u"ms"_s)
        return u"Moxel lee tu calendario de Outlook y te avisa antes de cada reunión, igual que con Google. "
               u"Se pueden tener los dos a la vez."_s;
    return u"Moxel consulta tus reuniones para recordártelas con antelación y anunciarte tu agenda del día."_s;
}

QString CalendarioPanel::textoBoton() const
{
    return _esperando ? u"Esperando autorización…"_s : u"Conectar cuenta de "_s + proveedor();
}

void CalendarioPanel::mostrar(const QStringList &cuentas)
{
    // Setting an equal list would still reset the model and make its views rebuild.
    if (cuentas != _cuentas.stringList())
        _cuentas.setStringList(cuentas);
    // An empty list counts as loaded too, and the flag is not lowered again afterwards.
    if (!_cargado) {
        _cargado = true;
        Q_EMIT cargadoChanged();
    }
}

void CalendarioPanel::setEsperando(bool esperando)
{
    if (esperando == _esperando)
        return;
    _esperando = esperando;
    Q_EMIT esperandoChanged();
    Q_EMIT textoBotonChanged();
}

void CalendarioPanel::abrir()
{
    // Without a robot id there is nobody to ask for, so the panel shows an empty list at once and
    // does not stay in its loading state.
    if (robotId().isEmpty()) {
        mostrar({});
        return;
    }
    tarea::lanzar(cargar());
}

QCoro::Task<> CalendarioPanel::cargar()
{
    QPointer<CalendarioPanel> yo(this);
    const QStringList cuentas = co_await GCalLinkService::accounts(robotId(), _prov);
    if (yo)
        mostrar(cuentas);
}

void CalendarioPanel::_conectar()
{
    const QString id = robotId();
    if (id.isEmpty() || _esperando)
        return;
    // This is the base that revisar compares with: if one address is listed now, an answer with
    // that one and a second ends the wait, while an answer with the first alone does not.
    const QStringList listadas = _cuentas.stringList();
    // A browser that did not open leaves the panel as it was.
    if (!_abridor || !_abridor(GCalLinkService::urlInicio(rutaInicio(), id, Vinculo::i().llaveDe(id))))
        return;
    _alEmpezar = listadas;
    setEsperando(true);
    programarRevision();
}

void CalendarioPanel::programarRevision()
{
    // Cancelling first keeps at most one check scheduled.
    _reloj->cancelar(_revision);
    _revision = _reloj->despues(kCadaRevision, this, [this] {
        // The id is spent once the call fires, so it must not be cancelled later.
        _revision = 0;
        tarea::lanzar(revisar());
    });
}

QCoro::Task<> CalendarioPanel::revisar()
{
    QPointer<CalendarioPanel> yo(this);
    const QStringList cuentas = co_await GCalLinkService::accounts(robotId(), _prov);
    if (!yo || !_esperando)
        co_return;
    // A new address, not a larger count: one account removed elsewhere while another is
    // added would otherwise leave the panel waiting for ever.
    const bool nueva =
        std::any_of(cuentas.cbegin(), cuentas.cend(), [this](const QString &c) { return !_alEmpezar.contains(c); });
    // A failed request also arrives as an empty list, so it counts as "nothing new" and the
    // waiting goes on.
    if (!nueva) {
        programarRevision();
        co_return;
    }
    mostrar(cuentas);
    setEsperando(false);
    Q_EMIT cuentasCambiaron();
}

void CalendarioPanel::_quitar(const QString &email) { tarea::lanzar(quitar(email)); }

QCoro::Task<> CalendarioPanel::quitar(QString email)
{
    QPointer<CalendarioPanel> yo(this);
    // The id is read once, so the unlinking and the list read after it concern the same robot even
    // if the controller changes in between.
    const QString id = robotId();
    if (id.isEmpty())
        co_return;
    // The outcome is not shown: the list read next tells.
    (void)co_await GCalLinkService::unlinkAccount(id, email);
    if (!yo)
        co_return;
    const QStringList cuentas = co_await GCalLinkService::accounts(id, _prov);
    if (!yo)
        co_return;
    mostrar(cuentas);
    Q_EMIT cuentasCambiaron();
}

void CalendarioPanel::cerrar()
{
    // Cancelling stops only a check that has not begun; for a request already sent, lowering the
    // waiting flag makes revisar drop the answer.
    _reloj->cancelar(_revision);
    _revision = 0;
    setEsperando(false);
}
