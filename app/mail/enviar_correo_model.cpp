/*
 * Holds the state of the dialog that mails one file and hands it to the mail service. cargar first
 * finds out what can send, the Outlook accounts on Windows or the desktop's mail program
 * elsewhere, and puedeEnviar depends on that result. enviar then starts _enviar, which ends with
 * terminado or with an error text and the dialog usable again. After each wait the code checks
 * that the model still exists before touching it.
 */
#include "mail/enviar_correo_model.h"

#include "utils/tarea.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

// nombre feeds both the subject and the message, so it is copied and not moved. For "plan.pdf" the
// message starts as "Te comparto plan.pdf." and a line break.
EnviarCorreoModel::EnviarCorreoModel(MailService &mail, QString ruta, QString nombre, QString linea, QObject *parent)
    : QObject(parent)
    , m_mail(mail)
    , m_ruta(std::move(ruta))
    , m_linea(std::move(linea))
    , m_asunto(nombre)
    , m_mensaje(u"Te comparto "_s + nombre + u".\n"_s)
{}

QCoro::Task<> EnviarCorreoModel::cargar()
{
    QPointer<EnviarCorreoModel> yo(this);
    m_cargando = true;
    Q_EMIT cargandoChanged();
    if (soloBorrador()) {
        auto programa = m_mail.programaDeCorreo();
        const ResultadoMail<QString> r = co_await programa;
        if (!yo)
            co_return;
        m_cargando = false;
        Q_EMIT cargandoChanged();
        m_programa = r.valor;
        // desde is announced by this signal too and reads m_programa, so the name has to be set
        // before.
        Q_EMIT cuentasChanged();
        if (!r.ok())
            ponerError(r.fallo->mensaje);
        Q_EMIT puedeEnviarChanged();
        co_return;
    }
    auto consulta = m_mail.cuentas();
    const ResultadoMail<QList<CuentaCorreo>> r = co_await consulta;
    if (!yo)
        co_return;
    m_cargando = false;
    Q_EMIT cargandoChanged();
    m_cuentas = r.ok() ? r.valor : QList<CuentaCorreo>();
    Q_EMIT cuentasChanged();
    // Must come after m_cuentas is filled, since setElegida checks the index against its size. The
    // first account is preselected; -1 means none.
    setElegida(m_cuentas.isEmpty() ? -1 : 0);
    if (!r.ok())
        ponerError(r.fallo->mensaje);
    else if (m_cuentas.isEmpty())
        ponerError(u"Outlook no tiene cuentas configuradas."_s);
    Q_EMIT puedeEnviarChanged();
}

QStringList EnviarCorreoModel::destinatarios(const QString &para)
{
    static const QRegularExpression separador(u"[,;]"_s);
    return para.split(separador);
}

void EnviarCorreoModel::enviar(bool ahora)
{
    if (puedeEnviar())
        tarea::lanzar(_enviar(ahora));
}

QCoro::Task<> EnviarCorreoModel::_enviar(bool ahora)
{
    // Tested here as well because _enviar can be called directly. With accounts it also ensures
    // that m_elegida is not -1 when at() uses it below.
    if (!puedeEnviar())
        co_return;
    QPointer<EnviarCorreoModel> yo(this);
    // The desktop's mail program never sends by itself: the user does, from its window.
    if (soloBorrador())
        ahora = false;
    // Copied before the wait, so the closing message names the account that was used even if the
    // selection changes meanwhile.
    const QString direccion = soloBorrador() ? QString() : m_cuentas.at(m_elegida).direccion;
    ponerTrabajando(true);
    // Outlook and the mail programs take the path as the system writes it.
    auto redaccion = m_mail.redactar({QDir::toNativeSeparators(m_ruta)}, m_asunto, m_mensaje, direccion, ahora,
                                     destinatarios(m_para));
    const std::optional<MailNoDisponible> fallo = co_await redaccion;
    if (!yo)
        co_return;
    if (fallo) {
        ponerTrabajando(false);
        ponerError(fallo->mensaje);
        co_return;
    }
    // On success the working flag stays on, so puedeEnviar remains false and this dialog cannot
    // send the mail twice.
    if (soloBorrador())
        Q_EMIT terminado(u"Borrador abierto en "_s + m_programa + u'.');
    else
        Q_EMIT terminado(ahora ? u"Enviado desde "_s + direccion + u'.' : u"Borrador abierto en Outlook."_s);
}

QStringList EnviarCorreoModel::cuentas() const
{
    QStringList t;
    for (const CuentaCorreo &c : m_cuentas)
        t.append(c.nombre + u" · "_s + c.direccion);
    return t;
}

void EnviarCorreoModel::setElegida(int i)
{
    // Accepts -1 up to the last index: with two accounts 1 is taken and 2 is ignored.
    if (i == m_elegida || i >= m_cuentas.size() || i < -1)
        return;
    m_elegida = i;
    Q_EMIT elegidaChanged();
    Q_EMIT puedeEnviarChanged();
}

QString EnviarCorreoModel::desde() const
{
    if (soloBorrador())
        return m_programa.isEmpty() ? QString()
                                    : u"Se abre en "_s + m_programa + u" para que lo revises y lo envíes."_s;
    return m_cuentas.size() == 1 ? u"Desde "_s + m_cuentas.first().direccion : QString();
}

bool EnviarCorreoModel::puedeEnviar() const
{
    if (soloBorrador())
        return !m_programa.isEmpty() && !m_trabajando;
    return m_elegida >= 0 && !m_trabajando;
}

void EnviarCorreoModel::ponerError(const QString &e)
{
    if (e == m_error)
        return;
    m_error = e;
    Q_EMIT errorChanged();
}

void EnviarCorreoModel::ponerTrabajando(bool t)
{
    // puedeEnviar is computed from this flag but has its own signal; without it the bindings would
    // keep the old answer.
    m_trabajando = t;
    Q_EMIT trabajandoChanged();
    Q_EMIT puedeEnviarChanged();
}

void EnviarCorreoModel::setPara(const QString &t)
{
    // An unchanged text sends no signal, so a field bound in both directions does not echo back.
    if (t != m_para) {
        m_para = t;
        Q_EMIT paraChanged();
    }
}

void EnviarCorreoModel::setAsunto(const QString &t)
{
    if (t != m_asunto) {
        m_asunto = t;
        Q_EMIT asuntoChanged();
    }
}

void EnviarCorreoModel::setMensaje(const QString &t)
{
    if (t != m_mensaje) {
        m_mensaje = t;
        Q_EMIT mensajeChanged();
    }
}

void EnviarCorreoModel::setIcono(const QString &icono)
{
    // An empty name is ignored, which keeps the default or the last icon in place.
    if (icono.isEmpty() || icono == m_icono)
        return;
    m_icono = icono;
    Q_EMIT iconoChanged();
}
