/*
 * Backs two mail settings panels. The first translates between a position in a list of options and
 * the provider held by a `CorreoWeb`, and relays that object's change signal. The second stays
 * without rows until `cargar()` finishes, then holds Outlook's accounts on Windows or just a note
 * about the mail program on other platforms.
 */
#include "mail/paneles_correo.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

void PanelCorreoWebModel::setCorreo(CorreoWeb *c)
{
    if (c == m_correo)
        return;
    // Without this, the previous object would go on triggering `elegidoChanged` here after being
    // replaced.
    if (m_correo)
        disconnect(m_correo, nullptr, this, nullptr);
    m_correo = c;
    if (m_correo)
        connect(m_correo, &CorreoWeb::proveedorChanged, this, &PanelCorreoWebModel::elegidoChanged);
    Q_EMIT correoChanged();
    // A new source can bring another provider, and both `elegido` and `nota` are read again on
    // this signal.
    Q_EMIT elegidoChanged();
}

QStringList PanelCorreoWebModel::opciones()
{
    QStringList t;
    // The position in this list is cast straight to the enum in `setElegido`, so the order here
    // must match the enum's values.
    for (auto p : {ProveedorCorreo::Sistema, ProveedorCorreo::Gmail, ProveedorCorreo::Outlook, ProveedorCorreo::Yahoo})
        t.append(correo_web::nombreVisible(p));
    return t;
}

int PanelCorreoWebModel::elegido() const { return m_correo ? int(m_correo->proveedor()) : 0; }

void PanelCorreoWebModel::setElegido(int i)
{
    // With four options, 0 to 3 are accepted and -1 or 4 is ignored. No signal is emitted here,
    // since it comes back through `proveedorChanged`.
    if (m_correo && i >= 0 && i < opciones().size())
        m_correo->elegir(ProveedorCorreo(i));
}

QString PanelCorreoWebModel::nota() const
{
    const bool sistema = elegido() == int(ProveedorCorreo::Sistema);
    return (sistema ? u"Abre el programa que ya usas"_s : u"Abre la ventana de redactar en el navegador"_s)
        + u". Moxel nunca envía correos sin tu confirmación."_s;
}

QString CuentasCorreoModel::texto(Plataforma p)
{
    if (p == Plataforma::Windows)
        return u"Moxel se integra con Outlook (el clásico) para enviar archivos y adjuntos sin pedirte contraseñas."_s;
    return u"Moxel prepara el correo con el archivo adjunto en el programa de correo de tu escritorio (Thunderbird, "
           u"Evolution o KMail); tú lo revisas y lo envías desde ahí."_s;
}

CuentasCorreoModel::CuentasCorreoModel(MailService &mail, QObject *parent) : QAbstractListModel(parent), m_mail(mail)
{
    // Replaces the default note, which speaks of Outlook accounts.
    if (m_mail.plataforma() != Plataforma::Windows)
        m_nota = u"Buscando el programa de correo…"_s;
}

QCoro::Task<> CuentasCorreoModel::cargar()
{
    // The model can be destroyed while the process runs, so `yo` is checked after each await,
    // before any member is touched.
    QPointer<CuentasCorreoModel> yo(this);
    if (m_mail.plataforma() != Plataforma::Windows) {
        auto programa = m_mail.programaDeCorreo();
        const ResultadoMail<QString> r = co_await programa;
        if (!yo)
            co_return;
        const QString nota = r.ok() ? u"Tu programa de correo: "_s + r.valor + u'.' : r.fallo->mensaje;
        if (nota != m_nota) {
            m_nota = nota;
            Q_EMIT notaChanged();
        }
        co_return;
    }
    auto consulta = m_mail.cuentas();
    const ResultadoMail<QList<CuentaCorreo>> r = co_await consulta;
    if (!yo)
        co_return;
    // The rows are replaced as a whole inside a reset, and a failed query also clears accounts
    // loaded earlier.
    beginResetModel();
    m_cuentas = r.ok() ? r.valor : QList<CuentaCorreo>();
    endResetModel();
    // Set on success even when accounts were found, because the note is meant for an empty list.
    const QString nota = r.ok() ? u"No se detectaron cuentas en Outlook."_s : r.fallo->mensaje;
    if (nota != m_nota) {
        m_nota = nota;
        Q_EMIT notaChanged();
    }
}

int CuentasCorreoModel::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : int(m_cuentas.size()); }

QVariant CuentasCorreoModel::data(const QModelIndex &indice, int rol) const
{
    // Rejects rows out of range as well, which keeps the `at()` below within bounds.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CuentaCorreo &c = m_cuentas.at(indice.row());
    return rol == Direccion ? QVariant(c.direccion) : rol == Nombre ? QVariant(c.nombre) : QVariant();
}

QHash<int, QByteArray> CuentasCorreoModel::roleNames() const { return {{Direccion, "direccion"}, {Nombre, "nombre"}}; }
