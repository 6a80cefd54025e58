/*
 * Keeps the link token of each robot paired with this PC, gets new ones from the link service and
 * stores them sealed in the settings. For saved tokens to be read, usarAlmacen has to come before
 * cargar, which fills the token list and then releases the coroutines waiting in cuandoListo.
 * Entering, claiming and resetting go through conToken, which stores the token a successful answer
 * brings; the other requests use _post directly and leave the list alone.
 */
#include "link/vinculo.h"

#include "link/moxel_http.h"
#include "platform/proteccion_tokens.h"
#include "utils/json_plano.h"
#include "utils/registro.h"

#include <QHash>
#include <QHostInfo>
#include <QJsonDocument>
#include <QNetworkRequest>

#include <qcorosignal.h>

using namespace Qt::Literals::StringLiterals;

using namespace std::chrono_literals;

namespace {

const QString kClaveTokens = u"vinculo_tokens"_s;
const QString kClaveVieja = u"vinculo_ble"_s;
constexpr auto kPlazoVinculo = 15s;
// Far more robots than anyone links; beyond it the oldest links are forgotten.
constexpr qsizetype kMaxRobots = 1000;

// Not owned. usar sets it, and the destructor clears it only if it still points at the dying
// object, after which i() returns its static default.
Vinculo *g_instancia = nullptr;

// Built outside the coroutines: g++ 12 cannot hold a braced list across co_await.
QList<std::pair<QString, QString>> soloDevice(const QString &id) { return {{u"device"_s, id}}; }

bool esJsonPlano(const QString &guardado) { return guardado.trimmed().startsWith(u'{'); }

} // namespace

Vinculo::Vinculo(QObject *parent) : QObject(parent) {}
Vinculo::~Vinculo()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

Vinculo &Vinculo::i()
{
    if (g_instancia)
        return *g_instancia;
    static Vinculo porDefecto;
    return porDefecto;
}

void Vinculo::usar(Vinculo *v) { g_instancia = v; }

// Takes ownership of the protection but only borrows the settings, which must outlive their use
// here.
void Vinculo::usarAlmacen(QSettings *prefs, std::unique_ptr<ProteccionTokens> proteccion)
{
    _prefs = prefs;
    _proteccion = std::move(proteccion);
}

void Vinculo::cargar()
{
    bool reescribir = false;
    if (_prefs && _prefs->contains(kClaveTokens)) {
        const QString guardado = _prefs->value(kClaveTokens).toString();
        std::optional<QByteArray> json;
        if (esJsonPlano(guardado)) {
            json = guardado.toUtf8();
            reescribir = true; // an older version left it in the clear
        } else if (_proteccion) {
            // When unsealing fails, json stays empty and the loop below reads no tokens, yet
            // loading still finishes so that nobody waits forever.
            json = _proteccion->desproteger(guardado);
            if (!json)
                qCWarning(lcLink) << "vinculo: los tokens guardados no se pudieron abrir";
        }
        // A store of any size loads in one pass: a repeated id keeps its first place and
        // its last token.
        QHash<QString, qsizetype> posicion;
        // Index by id into _tokens: reading A=1, B=2, A=3 leaves A=3, B=2 without searching the
        // list for each entry.
        for (const auto &[id, token] : json_plano::leer(json.value_or(QByteArray{}))) {
            const auto it = posicion.constFind(id);
            if (it != posicion.cend()) {
                _tokens[*it].second = token;
            } else {
                posicion.insert(id, _tokens.size());
                _tokens.append({id, token});
            }
        }
        if (_tokens.size() > kMaxRobots) {
            const qsizetype sobran = _tokens.size() - kMaxRobots;
            qCWarning(lcLink).noquote()
                << u"vinculo: %1 robots guardados; descarto los %2 más antiguos"_s.arg(_tokens.size()).arg(sobran);
            // New links are appended, so the oldest stand at the front: with 1003 robots the first
            // 3 go.
            _tokens.remove(0, sobran);
            reescribir = true;
        }
    }
    const bool antes = _cargado;
    // Set before the signals, because falta answers false until loading is done and listeners may
    // ask it at once.
    _cargado = true;
    if (reescribir)
        guardar();
    if (!antes)
        Q_EMIT cargadoChanged();
    Q_EMIT llavesChanged();
    // Comes last, so that whoever was waiting finds the tokens already in place.
    liberar();
}

void Vinculo::esperarCarga()
{
    if (_esperando)
        return;
    _esperando = true;
    Q_EMIT listoChanged();
}

void Vinculo::liberar()
{
    if (!_esperando)
        return;
    _esperando = false;
    Q_EMIT listoChanged();
}

QCoro::Task<> Vinculo::cuandoListo()
{
    QPointer<Vinculo> yo(this);
    // listoChanged is also emitted when a wait begins, so one signal proves nothing and the
    // condition is tested again. The guarded pointer covers this object being destroyed during the
    // wait.
    while (yo && !yo->listo())
        co_await qCoro(yo.data(), &Vinculo::listoChanged);
}

// Joins the distinct non-empty tokens in list order: tokens x, y, x give "x,y".
QString Vinculo::cabecera() const
{
    QStringList distintos;
    QSet<QString> vistos;
    for (const auto &par : _tokens) {
        if (!par.second.isEmpty() && !vistos.contains(par.second)) {
            vistos.insert(par.second);
            distintos.append(par.second);
        }
    }
    return distintos.join(u',');
}

std::optional<QString> Vinculo::llaveDe(const QString &id) const
{
    for (const auto &[clave, token] : _tokens) {
        if (clave == id)
            return token;
    }
    return std::nullopt;
}

// A robot lacks its token only once loading is done; before that, an absent token may just not
// have been read yet. Skipped ids don't count, and skips are not written to the settings.
bool Vinculo::falta(const QString &id) const { return _cargado && !id.isEmpty() && !tiene(id) && !saltado(id); }

void Vinculo::saltar(const QString &id)
{
    if (_saltados.contains(id))
        return;
    _saltados.insert(id);
    Q_EMIT llavesChanged();
}

void Vinculo::guardar()
{
    if (!_prefs)
        return;
    // Never fall back to the clear text: without sealing the tokens stay in memory only.
    const auto sellado = _proteccion ? _proteccion->proteger(json_plano::escribir(_tokens)) : std::nullopt;
    if (!sellado) {
        qCWarning(lcLink) << "vinculo: no pude proteger los tokens; no se guardan";
        return;
    }
    _prefs->setValue(kClaveTokens, *sellado);
    // The old key goes only after the sealed value has been set; a failed sealing returns earlier
    // and leaves the store as it was.
    _prefs->remove(kClaveVieja);
    _prefs->sync();
}

QString Vinculo::nombreDeEstePc(const QString &hostName)
{
    const QString nombre = hostName.trimmed();
    if (nombre.isEmpty() || nombre.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return u"windows"_s;
    return nombre;
}

QCoro::Task<VincRes> Vinculo::_post(QString operacion, QList<std::pair<QString, QString>> cuerpo)
{
    QNetworkRequest pedido(QUrl(moxel_http::servicioBase() + u"/vinculo/"_s + operacion));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    const QByteArray verbo("POST");
    const auto r = co_await moxel_http::enviar(pedido, verbo, json_plano::escribir(cuerpo), kPlazoVinculo);
    // The default result has status 0, which VincRes::mensaje reports as no connection. An answer
    // whose body is not a JSON object keeps its status with an empty body.
    if (r.fallo())
        co_return VincRes{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.cuerpo);
    co_return VincRes{r.status, doc.isObject() ? doc.object() : QJsonObject{}};
}

QCoro::Task<VincRes> Vinculo::conToken(QString id, QString operacion, QList<std::pair<QString, QString>> cuerpo)
{
    // The object may be destroyed while the request is under way; the answer is then still
    // returned, but no member is touched.
    QPointer<Vinculo> yo(this);
    cuerpo.append(std::pair(u"telefono"_s, nombreDeEstePc(QHostInfo::localHostName())));
    VincRes r = co_await _post(operacion, cuerpo);
    const QJsonValue token = r.json.value(u"token"_s);
    if (yo && r.status == 200 && token.isString() && !token.toString().isEmpty()) {
        // A robot linked again keeps its place and gets the new token; a new one goes to the end,
        // which keeps the oldest-first order that cargar trims by.
        auto it = std::find_if(_tokens.begin(), _tokens.end(), [&](const auto &p) { return p.first == id; });
        if (it != _tokens.end())
            it->second = token.toString();
        else
            _tokens.append({id, token.toString()});
        // Saved before the signal. If sealing fails, the token still works from memory for this
        // session.
        guardar();
        Q_EMIT llavesChanged();
    }
    co_return r;
}

QCoro::Task<VincRes> Vinculo::entrar(QString id, QString pin)
{
    return conToken(id, u"entrar"_s, {{u"device"_s, id}, {u"pin"_s, pin}});
}

QCoro::Task<VincRes> Vinculo::reclamar(QString id, QString pin, QString email)
{
    return conToken(id, u"reclamar"_s, {{u"device"_s, id}, {u"pin"_s, pin}, {u"email"_s, email}});
}

QCoro::Task<VincRes> Vinculo::restablecer(QString id, QString codigo, QString pin)
{
    return conToken(id, u"restablecer"_s, {{u"device"_s, id}, {u"codigo"_s, codigo}, {u"pin"_s, pin}});
}

QCoro::Task<VincRes> Vinculo::recuperar(QString id) { return _post(u"recuperar"_s, soloDevice(id)); }

QCoro::Task<EstadoDueno> Vinculo::estado(QString id)
{
    const VincRes r = co_await _post(u"estado"_s, soloDevice(id));
    // Both the status and the code are required, so a 404 with another body counts as no usable
    // answer, with the owner left absent.
    if (r.status == 404 && r.error() == u"no_existe")
        co_return EstadoDueno{std::nullopt, {}, true};
    if (r.status != 200)
        co_return EstadoDueno{};
    const QJsonValue email = r.json.value(u"email"_s);
    // Only a JSON true means there is an owner; a missing or differently typed field reads as
    // false.
    co_return EstadoDueno{r.json.value(u"dueno"_s) == QJsonValue(true),
                          email.isString() ? email.toString() : QString()};
}

// Asks the service for its own spelling of the id, and returns the given id unchanged when the
// request fails or names no device.
QCoro::Task<QString> Vinculo::canon(QString id)
{
    const VincRes r = co_await _post(u"estado"_s, soloDevice(id));
    const QJsonValue device = r.json.value(u"device"_s);
    if (r.status == 200 && device.isString() && !device.toString().isEmpty())
        co_return device.toString();
    co_return id;
}
