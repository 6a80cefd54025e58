/*
 * Answers the app's JSON requests about integrations and serves the browser pages that link a
 * calendar account. JSON requests about a robot go through admitir() first, which yields either
 * the refusal to send or the robot's id, and then work on m_datos. Linking runs over three pages
 * tied by a one-use state: empezar() stores its digest and redirects, formulario() shows the form,
 * and autorizar() consumes the state and links the address. Clock values are in seconds, while
 * event times are in milliseconds.
 */
#include "integraciones.h"

#include "almacen/almacen.h"
#include "catalogo_notificaciones.h"
#include "vinculo/secretos.h"
#include "vinculo/vinculacion.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

// The ids ponerInstalado() accepts. Saved lists are returned unfiltered, so an id taken out of
// here can still appear in what instalados() answers.
const QStringList kIntegraciones{
    QStringLiteral("google_calendar"),  QStringLiteral("outlook_calendar"), QStringLiteral("correo_web"),
    QStringLiteral("apple_mail"),       QStringLiteral("workspace"),        QStringLiteral("notificaciones_celular"),
    QStringLiteral("calendario_movil"), QStringLiteral("clima_local"),      QStringLiteral("noticias_actualidad"),
    QStringLiteral("finanzas"),         QStringLiteral("musica_streaming")};

// The first Content-Type header decides. Only the start of the value is compared, so
// "application/x-www-form-urlencoded; charset=utf-8" passes too.
bool esForm(const Cabeceras &c)
{
    for (const auto &[nombre, valor] : c) {
        if (nombre.compare("content-type", Qt::CaseInsensitive) == 0)
            return valor.trimmed().toLower().startsWith("application/x-www-form-urlencoded");
    }
    return false;
}

QString nombreProveedor(const QString &prov)
{
    return prov == QLatin1String("ms") ? QStringLiteral("Outlook") : QStringLiteral("Google");
}

// The title is escaped here, but cuerpoHtml goes in as it is, so callers must escape whatever they
// put in it. Both are filled by a single arg() call, so a "%1" inside the inserted text is not
// replaced in turn.
QByteArray pagina(const QString &titulo, const QString &cuerpoHtml)
{
    return QStringLiteral("<!doctype html><html lang=\"es\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;background:#111;color:#eee;max-width:28em;"
                          "margin:4em auto;padding:0 1em}input,button{font-size:1em;padding:.5em;margin:.3em 0}"
                          "input[type=email]{width:100%;box-sizing:border-box}</style></head>"
                          "<body><h1>%1</h1>%2</body></html>")
        .arg(titulo.toHtmlEscaped(), cuerpoHtml)
        .toUtf8();
}

// A page with one line of plain text, escaped here; callers pass it raw, even when it quotes what
// the user typed.
Pagina mensaje(int estado, const QString &texto)
{
    return {estado,
            pagina(QStringLiteral("Moxel"), QStringLiteral("<p id=\"mensaje\">%1</p>").arg(texto.toHtmlEscaped())),
            {}};
}

// A state travels as 43 base64url characters; anything else is not worth a look-up.
bool formaDeEstado(const QString &s)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    return forma.match(s).hasMatch();
}

} // namespace

// The tables are created here, before any of the methods below query them.
Integraciones::Integraciones(Almacen &almacen, const Vinculacion &vinculacion, Reloj reloj, QString carpetaDatos)
    : m_almacen(almacen)
    , m_datos(almacen)
    , m_vinculacion(vinculacion)
    , m_reloj(std::move(reloj))
    , m_carpeta(std::move(carpetaDatos))
{
    (void)m_datos.preparar();
}

// Seconds since the epoch, from the clock given to the constructor or, without one, from the
// system. Both sources must use the same unit, as expiry times are computed from this.
qint64 Integraciones::ahora() const { return m_reloj ? m_reloj() : QDateTime::currentSecsSinceEpoch(); }

bool Integraciones::esIntegracion(const QString &id) { return kIntegraciones.contains(id); }

// The result reads the other way round: none means admitted, with `id` filled in, and a value is
// the refusal to send back. The robot has to be found before its authorisation can be checked,
// hence 400, 404 and 401 in that order. Callers then use `id`, not the device text they received.
std::optional<Respuesta> Integraciones::admitir(const QString &device, const Cabeceras &c, QString &id) const
{
    if (device.trimmed().isEmpty())
        return fallo(400, "device");
    const auto encontrado = m_vinculacion.buscarRobot(device);
    if (!encontrado)
        return fallo(404, "no_existe");
    if (!m_vinculacion.autorizado(c, *encontrado))
        return fallo(401, "token");
    id = *encontrado;
    return std::nullopt;
}

// Reads one field of a form body. Splitting comes before decoding, so an encoded "&" or "=" inside
// a value does not cut it. The first field of that name wins; an absent field and an empty one
// both give an empty string.
QString Integraciones::campo(const QByteArray &cuerpo, const QString &nombre)
{
    for (const QByteArray &par : cuerpo.split('&')) {
        const qsizetype igual = par.indexOf('=');
        QByteArray k = igual < 0 ? par : par.left(igual);
        // Plus signs become blanks before percent-decoding. In the other order "a%2Bb" would turn
        // into "a+b" and then into "a b", spoiling addresses that contain a plus.
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(k.replace('+', ' '))) != nombre)
            continue;
        QByteArray v = igual < 0 ? QByteArray() : par.mid(igual + 1);
        return QString::fromUtf8(QByteArray::fromPercentEncoding(v.replace('+', ' ')));
    }
    return {};
}

bool Integraciones::emailValido(const QString &email)
{
    // Letters, digits and the printable signs an address may hold ("+", "&", "=" among
    // them); no blanks, quotes or angle brackets, one "@", a dotted host.
    static const QRegularExpression forma(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]{1,64}@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return email.size() <= kMaxEmail && forma.match(email).hasMatch();
}

Respuesta Integraciones::cuentas(const QString &device, const QString &prov, const Cabeceras &c) const
{
    QString id;
    if (auto r = admitir(device, c, id))
        return *r;
    // Empty means every provider; an unknown one is refused instead of being answered with an
    // empty list.
    if (!prov.isEmpty() && prov != QLatin1String("google") && prov != QLatin1String("ms"))
        return fallo(400, "prov");
    return {200, QJsonObject{{clave("accounts"), QJsonArray::fromStringList(m_datos.cuentas(id, prov))}}};
}

Respuesta Integraciones::desvincular(const QByteArray &cuerpo, const Cabeceras &c)
{
    if (!esForm(c))
        return fallo(400, "form");
    QString id;
    if (auto r = admitir(campo(cuerpo, QStringLiteral("device")), c, id))
        return *r;
    // Trimmed as autorizar() does before saving, because the store compares addresses exactly. The
    // format is not checked: an address that was never linked simply ends in 404.
    const QString email = campo(cuerpo, QStringLiteral("email")).trimmed();
    if (email.isEmpty())
        return fallo(400, "email");
    // Two levels: no value means the store failed, while false inside it means there was nothing
    // to unlink.
    const auto estaba = m_datos.desvincular(id, email);
    if (!estaba)
        return fallo(500, "interno");
    if (!*estaba)
        return fallo(404, "no_vinculada");
    return {200, QJsonObject{{clave("ok"), true}}};
}

// The token comes as an argument, so it is wrapped in an Authorization header for autorizado(),
// the check the JSON requests use. An unknown robot and a bad token get the same page, which does
// not tell which of them was wrong.
Pagina Integraciones::empezar(const QString &prov, const QString &device, const QString &token)
{
    const auto robot = m_vinculacion.buscarRobot(device);
    const Cabeceras conToken{{QByteArrayLiteral("Authorization"), "Bearer " + token.toLatin1()}};
    if (!robot || token.isEmpty() || token.contains(QLatin1Char(',')) || !m_vinculacion.autorizado(conToken, *robot))
        return mensaje(401, QStringLiteral("Este enlace no es válido. Vuelve a Moxel y pulsa otra vez Conectar."));
    // Each new authorisation clears the expired ones, so abandoned attempts do not pile up.
    m_datos.olvidarVencidos(ahora());
    // Only the digest is stored; the state itself exists just in the redirect and in the form that
    // follows.
    const QByteArray state = nuevoToken();
    if (!m_datos.guardarEstado(hashToken(state), {*robot, prov, ahora() + kVidaEstado}))
        return mensaje(500, QStringLiteral("No pude empezar la autorización. Inténtalo de nuevo."));
    // 303 makes the browser fetch the form with GET.
    return {303, {}, "/gcal/autorizar?state=" + state};
}

// Looks at the state without consuming it, so the page can be reloaded until it expires.
Pagina Integraciones::formulario(const QString &state) const
{
    const auto e = formaDeEstado(state) ? m_datos.estado(hashToken(state.toLatin1())) : std::nullopt;
    if (!e || e->vence <= ahora())
        return mensaje(400,
                       QStringLiteral("Esta autorización ya no es válida. Vuelve a Moxel y pulsa otra vez Conectar."));
    const QString proveedor = nombreProveedor(e->prov);
    // The hidden field carries the state on to autorizar(), and "accion" tells the two buttons
    // apart. formnovalidate lets Cancelar through while the required address is still empty.
    const QString form =
        QStringLiteral("<p>Moxel quiere leer tu calendario de %1 para avisarte de tus reuniones.</p>"
                       "<form method=\"post\" action=\"/gcal/autorizar\">"
                       "<input type=\"hidden\" name=\"state\" value=\"%2\">"
                       "<label>Cuenta de %1<br><input type=\"email\" name=\"email\" id=\"email\" required "
                       "autocomplete=\"email\"></label><br>"
                       "<button type=\"submit\" name=\"accion\" value=\"permitir\" id=\"permitir\">Permitir</button> "
                       "<button type=\"submit\" name=\"accion\" value=\"cancelar\" id=\"cancelar\" formnovalidate>"
                       "Cancelar</button></form>")
            .arg(proveedor.toHtmlEscaped(), state.toHtmlEscaped());
    return {200, pagina(QStringLiteral("Conectar %1").arg(proveedor), form), {}};
}

// Handles the posted form. The state is first only read, and is taken out when the user cancels or
// when a valid address is about to be linked.
Pagina Integraciones::autorizar(const QByteArray &cuerpo, const Cabeceras &c)
{
    const QString invalida =
        QStringLiteral("Esta autorización ya no es válida. Vuelve a Moxel y pulsa otra vez Conectar.");
    if (!esForm(c))
        return mensaje(400, invalida);
    const QString state = campo(cuerpo, QStringLiteral("state"));
    if (!formaDeEstado(state))
        return mensaje(400, invalida);
    const QByteArray hash = hashToken(state.toLatin1());
    const auto e = m_datos.estado(hash);
    // Expiry has to be checked here, because tomarEstado() returns expired rows as well.
    if (!e || e->vence <= ahora())
        return mensaje(400, invalida);
    // Only "cancelar" cancels; any other value, or none, goes on to link the address.
    if (campo(cuerpo, QStringLiteral("accion")) == QLatin1String("cancelar")) {
        (void)m_datos.tomarEstado(hash);
        return mensaje(200, QStringLiteral("Autorización cancelada. Puedes cerrar esta ventana."));
    }
    // A mistyped address keeps the state, so the user can go back and correct it.
    const QString email = campo(cuerpo, QStringLiteral("email")).trimmed();
    if (!emailValido(email))
        return mensaje(400, QStringLiteral("«%1» no es una dirección de correo válida.").arg(email.left(kMaxEmail)));
    // If the form is posted twice at once, both may pass the checks above, but only the one that
    // deletes the row goes on to link.
    if (!m_datos.tomarEstado(hash))
        return mensaje(400, invalida);
    // Robot and provider come from the stored state and not from the form, so the post cannot
    // redirect the link to another robot. The clock is turned into milliseconds for the two sample
    // events that a new link gets.
    if (!m_datos.vincular(e->robot, e->prov, email, ahora() * 1000))
        return mensaje(500, QStringLiteral("No pude guardar la cuenta. Inténtalo de nuevo."));
    return mensaje(200, QStringLiteral("Cuenta conectada. Ya puedes volver a Moxel."));
}

// What is kept is the removed entries, so a robot with nothing saved answers an empty list:
// nothing removed.
Respuesta Integraciones::instalados(const QString &device, const Cabeceras &c) const
{
    QString id;
    if (auto r = admitir(device, c, id))
        return *r;
    return {200,
            QJsonObject{{clave("quitados"),
                         QJsonArray::fromStringList(
                             m_datos.lista(AlmacenIntegraciones::kQuitados, id).value_or(QStringList{}))}}};
}

Respuesta Integraciones::ponerInstalado(const QJsonObject &cuerpo, const Cabeceras &c, bool instalar)
{
    QString robot;
    if (auto r = admitir(cuerpo.value(clave("device")).toString(), c, robot))
        return *r;
    const QString id = cuerpo.value(clave("id")).toString();
    if (!esIntegracion(id))
        return fallo(400, "id");
    // Taking the id out before perhaps adding it back makes repeated calls harmless. From
    // [musica_streaming], removing "finanzas" twice gives [musica_streaming, finanzas] with no
    // duplicate, and installing it returns to [musica_streaming].
    QStringList quitados = m_datos.lista(AlmacenIntegraciones::kQuitados, robot).value_or(QStringList{});
    quitados.removeAll(id);
    if (!instalar)
        quitados << id;
    if (!m_datos.guardarLista(AlmacenIntegraciones::kQuitados, robot, quitados))
        return fallo(500, "interno");
    return {200, QJsonObject{{clave("ok"), true}}};
}

// A robot that never saved a choice and one that saved an empty list get the same answer.
Respuesta Integraciones::apps(const QString &device, const Cabeceras &c) const
{
    QString id;
    if (auto r = admitir(device, c, id))
        return *r;
    return {200,
            QJsonObject{
                {clave("apps"),
                 QJsonArray::fromStringList(m_datos.lista(AlmacenIntegraciones::kApps, id).value_or(QStringList{}))}}};
}

// The list sent replaces the saved one whole, and a single bad entry refuses it all, leaving the
// saved list as it was.
Respuesta Integraciones::guardarApps(const QJsonObject &cuerpo, const Cabeceras &c)
{
    QString robot;
    if (auto r = admitir(cuerpo.value(clave("device")).toString(), c, robot))
        return *r;
    const QJsonValue v = cuerpo.value(clave("apps"));
    const QJsonArray lista = v.toArray();
    // toArray() gives an empty array for other types, so without isArray() a missing "apps" would
    // wipe the saved list. The limit counts entries before duplicates are dropped.
    if (!v.isArray() || lista.size() > kMaxApps)
        return fallo(400, "apps");
    QStringList apps;
    for (const QJsonValue a : lista) {
        const QString id = a.toString();
        if (!a.isString() || id.trimmed().isEmpty() || id.size() > kMaxIdApp)
            return fallo(400, "apps");
        if (!apps.contains(id))
            apps << id;
    }
    if (!m_datos.guardarLista(AlmacenIntegraciones::kApps, robot, apps))
        return fallo(500, "interno");
    return {200, QJsonObject{{clave("ok"), true}}};
}

// None when there is no data folder or the file is missing, too big or unreadable. The contents
// are not parsed again here: publicar() checks them before writing.
std::optional<QByteArray> Integraciones::catalogo() const
{
    if (m_carpeta.isEmpty())
        return std::nullopt;
    QFile f(catalogo_notificaciones::archivo(m_carpeta));
    if (f.size() > kMaxCatalogo || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Fills in the demonstration robot, and counts as success when that robot does not exist. Each
// part is written only where nothing is present, so running it again keeps changes already made.
bool Integraciones::sembrarDemo()
{
    const QString ana = QStringLiteral("moxel-00c0de");
    if (!m_almacen.existeRobot(ana))
        return true;
    bool ok = true;
    if (m_datos.cuentas(ana, {}).isEmpty()) {
        constexpr qint64 kHora = 3'600'000;
        // Today's UTC midnight in milliseconds: 100,000 s / 86,400 gives 1, hence 86,400,000.
        // Offsets beyond 24 h fall on the next day, so +31 h is 07:00 UTC tomorrow.
        const qint64 hoy = ahora() / 86400 * 86400 * 1000;
        const QString google = QStringLiteral("google");
        const QString ms = QStringLiteral("ms");
        const QString personal = QStringLiteral("ana@example.com");
        const QString trabajo = QStringLiteral("ana.trabajo@example.com");
        // Her own days instead of the sample events a newly linked account gets.
        ok = m_datos.vincular(ana, google, personal, 0, false) && m_datos.vincular(ana, ms, trabajo, 0, false)
            && m_datos.agregarEvento(ana, google, personal, QStringLiteral("Cita con el dentista"), hoy + 16 * kHora,
                                     hoy + 17 * kHora)
            && m_datos.agregarEvento(ana, google, personal, QStringLiteral("Clase de yoga"), hoy + 31 * kHora,
                                     hoy + 32 * kHora)
            && m_datos.agregarEvento(ana, ms, trabajo, QStringLiteral("Llamada con clientes"), hoy + 15 * kHora,
                                     hoy + 15 * kHora + kHora / 2)
            && m_datos.agregarEvento(ana, ms, trabajo, QStringLiteral("Revisión del proyecto"), hoy + 34 * kHora,
                                     hoy + 35 * kHora)
            && ok;
    }
    // In this step and the next ones "&& ok" stands last, so each is attempted even after an
    // earlier failure, which the result still reports.
    if (m_almacen.config(ana).city.isEmpty())
        ok = m_almacen.guardarConfig(ana, m_almacen.config(ana).country, QStringLiteral("Pereira")) && ok;
    // Tests for none, not for empty: a robot that saved an empty choice keeps it.
    if (!m_datos.lista(AlmacenIntegraciones::kApps, ana))
        ok = m_datos.guardarLista(
                 AlmacenIntegraciones::kApps, ana,
                 {QStringLiteral("whatsapp"), QStringLiteral("phone"), QStringLiteral("sms"), QStringLiteral("gmail")})
            && ok;
    // A catalogue that is already published is never overwritten by the demonstration one.
    if (!m_carpeta.isEmpty() && !QFile::exists(catalogo_notificaciones::archivo(m_carpeta)))
        ok = catalogo_notificaciones::publicar(m_carpeta, catalogo_notificaciones::demo()).isEmpty() && ok;
    return ok;
}
