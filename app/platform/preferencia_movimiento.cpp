/*
 * Keeps one flag, whether motion should be reduced, and signals when it changes. releer picks the
 * answer: a source set through usarFuente if there is one, else the portal's last word, else the
 * platform's own setting, else false. The constructor reads once and, in a graphical application,
 * reads again on each activation and starts listening to the portal. Portal replies arrive later
 * through the event loop, are kept in _portal and lead back to releer.
 */
#include "platform/preferencia_movimiento.h"

#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
#ifdef Q_OS_LINUX
constexpr auto kServicio = "org.freedesktop.portal.Desktop";
constexpr auto kRuta = "/org/freedesktop/portal/desktop";
constexpr auto kInterfaz = "org.freedesktop.portal.Settings";
constexpr auto kEspacio = "org.gnome.desktop.interface";
constexpr auto kClave = "enable-animations";

// The portal wraps the value in one variant, older versions in two.
QVariant desenvolver(QVariant v)
{
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}
#endif
} // namespace

PreferenciaMovimiento &PreferenciaMovimiento::instancia()
{
    // Owned by the application, so that it goes (and leaves the session bus) before the
    // toolkit's own globals do.
    static auto *movimiento = new PreferenciaMovimiento();
    // The first call needs the application object to exist already, since it becomes the parent;
    // the reference is valid only as long as that object lives.
    return *movimiento;
}

PreferenciaMovimiento::PreferenciaMovimiento() : QObject(QCoreApplication::instance())
{
    releer();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // A setting changed while the app sat in the background shows when it returns.
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
            if (estado == Qt::ApplicationActive)
                releer();
        });
        escucharPortal();
    }
}

void PreferenciaMovimiento::usarFuente(Fuente fuente)
{
    _fuente = std::move(fuente);
    // An empty function converts to false, which is how the desktop's answer comes back into use.
    _propia = bool(_fuente);
    releer();
}

void PreferenciaMovimiento::releer()
{
    if (_propia) {
        // A source that answers nothing counts as false; it does not fall through to the portal or
        // the desktop.
        poner(_fuente().value_or(false));
        return;
    }
    poner(_portal.value_or(delEscritorio().value_or(false)));
}

void PreferenciaMovimiento::poner(bool reducido)
{
    // Repeated reads with the same result stay silent, so reducidoChanged marks real changes only.
    if (reducido == _reducido)
        return;
    _reducido = reducido;
    Q_EMIT reducidoChanged();
}

std::optional<bool> PreferenciaMovimiento::delEscritorio()
{
#ifdef Q_OS_WIN
    BOOL animar = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animar, 0))
        return std::nullopt;
    // Windows tells whether animations are on, the flag whether to reduce them, hence the
    // inversion.
    return !animar;
#elif defined(Q_OS_LINUX)
    // GTK 4 first, as GTK itself does when both exist.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const auto *version : {"gtk-4.0", "gtk-3.0"}) {
        const QString archivo = config + u'/' + QLatin1String(version) + u"/settings.ini"_s;
        QSettings ini(archivo, QSettings::IniFormat);
        const QVariant valor = ini.value(u"Settings/gtk-enable-animations"_s);
        if (!valor.isValid())
            continue;
        const QString texto = valor.toString().trimmed().toLower();
        // The first file that holds the key decides: "0" in gtk-4.0 means reduce, and gtk-3.0 is
        // not looked at. Any text other than these three counts as animations on.
        return texto == u"0"_s || texto == u"false"_s || texto == u"no"_s;
    }
    return std::nullopt;
#else
    return std::nullopt;
#endif
}

void PreferenciaMovimiento::escucharPortal()
{
#ifdef Q_OS_LINUX
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // leerPortal takes no arguments, so the signal's contents are dropped and a change to any
    // portal setting causes a fresh read of this one.
    bus.connect(QLatin1String(kServicio), QLatin1String(kRuta), QLatin1String(kInterfaz), u"SettingChanged"_s, this,
                SLOT(leerPortal()));
    leerPortal();
#endif
}

void PreferenciaMovimiento::leerPortal()
{
#ifdef Q_OS_LINUX
    // Asynchronous: a desktop without the portal must not hold up the first frame.
    QDBusMessage pedido = QDBusMessage::createMethodCall(QLatin1String(kServicio), QLatin1String(kRuta),
                                                         QLatin1String(kInterfaz), u"Read"_s);
    pedido << QLatin1String(kEspacio) << QLatin1String(kClave);
    // The watcher is a child of this object, so a reply cannot arrive after it is gone. The call
    // gives up after 5000 ms.
    auto *espera = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(pedido, 5000), this);
    connect(espera, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QVariant> respuesta = *w;
        // On an error _portal keeps its earlier value; if it never had one, the settings files go
        // on deciding.
        if (respuesta.isError())
            return;
        const QVariant valor = desenvolver(respuesta.value());
        if (valor.typeId() != QMetaType::Bool)
            return;
        // The portal reports enable-animations, so true there is stored as false here.
        _portal = !valor.toBool();
        releer();
    });
#endif
}
