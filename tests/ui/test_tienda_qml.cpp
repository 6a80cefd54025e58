/*
 * Drives the store and settings screens in real QML windows and judges them by the texts and
 * properties they show. One set of services is built at the start, published through Servicios and
 * shared by the tests, while each test loads its own window with cargar(). Objects are found by
 * name with buscar(), and visible labels are collected with textos(). The tests run in declaration
 * order and share the calendar channel and the moxel_http configuration, so a change to either can
 * reach the tests that follow.
 */
#include "core/servicios.h"
#include "integrations/notification_service.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "platform/proteccion_tokens.h"

#include "ana_vinculada.h"
#include "canal_falso.h"
#include "servidor_falso.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <functional>

// The Moxel QML module is linked statically; without this import the linker may drop its plugin
// and "import Moxel" would fail.
Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// Takes the addresses the app would hand to the browser.
class Navegador : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> abiertas;

public Q_SLOTS:
    void abrir(const QUrl &url) { abiertas << url; }
};

// The store, its sheet with every panel, the phone-app screen and the settings view,
// loaded offscreen over Ana's demo data.
class TestTiendaQml : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnaVinculada> _ana;
    std::unique_ptr<MoxelController> _controller;
    // Built from raw pointers to the services below. Plain member destruction would drop those
    // services before the registry, so cleanupTestCase() sets the order by hand.
    std::unique_ptr<Servicios> _registro;
    // The phone's calendar channel; unscripted, it answers nothing, as on a desktop.
    CanalFalso _canalCalendario;
    // Works over _canalCalendario, which is declared before it and so outlives it.
    std::unique_ptr<PhoneCalendarService> _calendarioMovil;
    std::unique_ptr<FinanzasService> _finanzas;
    std::unique_ptr<NotificationService> _notificaciones;

    // Returns the first object of that name that is not a hidden item, or null. A page that is
    // covered or gone therefore reads as null, which the tests use to check that it was left.
    // Objects that are not items, such as popups, are returned even when closed.
    static QObject *buscar(QObject *raiz, const QString &nombre)
    {
        const auto hallados = raiz->findChildren<QObject *>(nombre);
        for (QObject *o : hallados) {
            auto *item = qobject_cast<QQuickItem *>(o);
            if (!item || item->isVisible())
                return o;
        }
        return nullptr;
    }
    // Visible texts, walking the visual tree: what a Repeater makes has no QObject parent.
    static void juntar(QQuickItem *item, QStringList &t)
    {
        // isVisible() is already false when an ancestor is hidden, so stopping here loses no
        // visible text.
        if (!item || !item->isVisible())
            return;
        // Matches Text and the types derived from it, such as Label. What is typed in an input
        // field is not collected.
        if (item->inherits("QQuickText"))
            t << item->property("text").toString();
        const auto hijos = item->childItems();
        for (QQuickItem *h : hijos)
            juntar(h, t);
    }
    // Starts from the item itself or from a window's content item. Any other object, a popup
    // included, gives an empty list, which is why the tests pass the sheet's content item and not
    // the sheet.
    static QStringList textos(QObject *raiz)
    {
        QStringList t;
        if (auto *item = qobject_cast<QQuickItem *>(raiz))
            juntar(item, t);
        else if (auto *ventana = qobject_cast<QQuickWindow *>(raiz))
            juntar(ventana->contentItem(), t);
        return t;
    }
    // Wraps the named screen in a window of 1280 by 720 and hands it the controller as a required
    // property, which must be set before loadData(). The window belongs to the returned engine, so
    // pointers found inside it are good only while the caller keeps that engine. A load error
    // shows as an empty rootObjects().
    std::unique_ptr<QQmlApplicationEngine> cargar(const QByteArray &pantalla)
    {
        auto engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(u"qrc:/qt/qml"_s);
        engine->setInitialProperties({{u"ctl"_s, QVariant::fromValue(_controller.get())}});
        engine->loadData("import QtQuick\nimport Moxel\nWindow { width: 1280; height: 720; visible: true\n"
                         "required property MoxelController ctl\n"
                         + pantalla + " { anchors.fill: parent; controller: ctl } }");
        return engine;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _ana = std::make_unique<AnaVinculada>(AnaVinculada::Tokens::ConLlave);
        QVERIFY(_ana->listo());
        _controller = std::make_unique<MoxelController>(nullptr, &_ana->prefs);
        _notificaciones = std::make_unique<NotificationService>(&_ana->prefs);
        _notificaciones->seguir(_controller.get());
        // Blocks until the refresh ends, running the event loop meanwhile, so no screen is loaded
        // with this first read still under way.
        QCoro::waitFor(_notificaciones->refrescar());
        // The city comes with the demo data; waiting for it shows that the controller has received
        // its state before any test reads it.
        QTRY_COMPARE(_controller->proactivity().city, u"Pereira"_s);
        MoxelServicios servicios;
        servicios.controller = _controller.get();
        _calendarioMovil = std::make_unique<PhoneCalendarService>(_canalCalendario);
        servicios.calendarioMovil = _calendarioMovil.get();
        _finanzas = std::make_unique<FinanzasService>(_controller.get());
        servicios.finanzas = _finanzas.get();
        servicios.notificaciones = _notificaciones.get();
        // Comes after the pointers above are filled in, since the registry is built from them, and
        // before the first screen loads.
        _registro = std::make_unique<Servicios>(servicios, &_ana->prefs);
        Servicios::publicar(_registro.get());
    }
    void cleanupTestCase()
    {
        // Users go before what they use: the registry, then the services, then the controller they
        // were built on, and last _ana, which owns the preferences.
        _registro.reset();
        _calendarioMovil.reset();
        _finanzas.reset();
        _notificaciones.reset();
        _controller.reset();
        _ana.reset();
    }

    void tiendaYSusPaneles()
    {
        auto engine = cargar("TiendaScreen");
        QVERIFY(!engine->rootObjects().isEmpty());
        QObject *raiz = engine->rootObjects().first();
        QTRY_VERIFY(buscar(raiz, u"paginaTienda"_s));
        QObject *pagina = buscar(raiz, u"paginaTienda"_s);
        auto *vista = pagina->property("vista").value<QObject *>();
        auto *filtro = vista->property("filtro").value<QAbstractItemModel *>();
        // The whole catalogue, before any search text narrows it.
        QCOMPARE(filtro->rowCount(), 11);
        QStringList visibles = textos(pagina);
        QVERIFY(visibles.contains(u"Google Calendar"_s));
        QVERIFY(visibles.contains(u"Packs para Moxel"_s));
        QStringList porConfigurar;
        for (int i = 0; i < filtro->rowCount(); ++i) {
            // Roles are addressed by number: offset 11 gives the flag collected here and offset 1
            // the card's key. Reordering the model's roles would break this loop without a compile
            // error.
            if (filtro->index(i, 0).data(Qt::UserRole + 11).toBool())
                porConfigurar << filtro->index(i, 0).data(Qt::UserRole + 1).toString();
        }
        // No workspace service here; the robot's status reports the phone link by default.
        QCOMPARE(porConfigurar, (QStringList{u"workspace"_s, u"calendario_movil"_s}));
        // Agrees with the list above: two keys pending, so two cards carry the label.
        QCOMPARE(visibles.count(u"Por configurar"_s), 2);
        QVERIFY(visibles.contains(u"Próximamente"_s));

        // The search is opened first because buscar() skips hidden items and would return null for
        // a field that is not showing.
        vista->property("filtro").value<QObject *>()->setProperty("busquedaAbierta", true);
        buscar(pagina, u"buscadorTienda"_s)->setProperty("text", u"outlook"_s);
        // Read with no wait, so the filter must update as the text is set; here it goes from 11
        // rows to 2.
        QCOMPARE(filtro->rowCount(), 2);
        buscar(pagina, u"buscadorTienda"_s)->setProperty("text", u"zzz"_s);
        QTRY_VERIFY(textos(pagina).contains(u"No encontramos plugins con ese filtro"_s));
        vista->property("filtro").value<QObject *>()->setProperty("busquedaAbierta", false);

        QObject *hoja = pagina->findChild<QObject *>(u"hojaIntegracion"_s);
        QVERIFY(hoja);
        // Each pair is a card's key and a text its panel must show. The lookup compares whole
        // strings, so the text has to be a label's complete content, not a part of it.
        const QList<std::pair<QString, QString>> paneles{
            {u"outlook_calendar"_s, u"ana.trabajo@example.com"_s},
            {u"google_calendar"_s, u"ana@example.com"_s},
            {u"clima_local"_s, u"Guardar ciudad"_s},
            {u"noticias_actualidad"_s, u"Noticias configuradas para Colombia."_s},
            {u"notificaciones_celular"_s,
             u"Enlace Bluetooth ANCS activo: tu teléfono está transmitiendo alertas a Moxel."_s},
            {u"finanzas"_s, u"Prueba diciendo:"_s},
            {u"musica_streaming"_s,
             u"También puede pausar, seguir o saltar lo que ya esté sonando en el computador, sea Spotify, Música o una pestaña del navegador."_s},
            {u"calendario_movil"_s, u"Faltan permisos de acceso al calendario del sistema."_s},
            // No workspace service here: the panel explains where it would run.
            {u"workspace"_s,
             u"Disponible y sincronizado cuando ejecutas la app de escritorio de Moxel en tu ordenador."_s},
            {u"correo_web"_s,
             u"Cuando le pides a Moxel \"escribe un correo a...\", prepara el texto y lo abre en tu cliente web favorito listo para enviar."_s},
        };
        for (const auto &[clave, esperado] : paneles) {
            QMetaObject::invokeMethod(hoja, "abrirCon", Q_ARG(QString, clave));
            QTRY_VERIFY2(hoja->property("opened").toBool(), qPrintable(clave));
            auto *contenido = hoja->findChild<QQuickItem *>(u"contenidoHoja"_s);
            // Exactly one child means that the new panel is in place and nothing of the previous
            // one is left beside it.
            QTRY_VERIFY2(contenido && contenido->childItems().size() == 1, qPrintable(clave));
            QTRY_VERIFY2(textos(contenido).contains(esperado),
                         qPrintable(clave + u": "_s + textos(contenido).join(u" | "_s)));
            QMetaObject::invokeMethod(hoja, "close");
            // The sheet is reused, so it must be fully shut before the next turn; otherwise
            // "opened" could still be true from the panel before.
            QTRY_VERIFY(!hoja->property("visible").toBool());
        }

        // With the month's summary read, the finance panel shows its line, and "Abrir
        // Finanzas" pushes the finance screen as a page with the back arrow.
        QCoro::waitFor(_finanzas->fetchFinanzas());
        QMetaObject::invokeMethod(hoja, "abrirCon", Q_ARG(QString, u"finanzas"_s));
        auto *contenido = hoja->findChild<QQuickItem *>(u"contenidoHoja"_s);
        QTRY_VERIFY(contenido && contenido->childItems().size() == 1);
        // filter() matches part of a string, so the amounts stay out of the test: only the start
        // of the line, its ending and its being the only one are fixed.
        QTRY_VERIFY(textos(contenido).filter(u"Este mes: $"_s).size() == 1);
        QVERIFY(textos(contenido).filter(u"Este mes: $"_s).first().endsWith(u" de ingresos"_s));
        QMetaObject::invokeMethod(pagina, "abrirFinanzas");
        QTRY_VERIFY(buscar(raiz, u"finanzas"_s));
        QCOMPARE(buscar(raiz, u"finanzas"_s)->property("comoPagina").toBool(), true);
        QMetaObject::invokeMethod(hoja, "close");
        // Its back arrow returns to the store.
        auto *finanzas = qobject_cast<QQuickItem *>(buscar(raiz, u"finanzas"_s));
        auto *atras = finanzas->findChild<QQuickItem *>(u"atras"_s);
        // Waits until the store's texts are gone as well as for the arrow to show, so the click
        // does not land while one page is replacing the other.
        QTRY_VERIFY(atras->isVisible() && !textos(raiz).contains(u"Packs para Moxel"_s));
        // The click goes to the arrow's centre in window coordinates: an arrow 40 by 40 placed at
        // (10, 10) is pressed at (30, 30).
        QTest::mouseClick(qobject_cast<QQuickWindow *>(raiz), Qt::LeftButton, {},
                          atras->mapToScene(QPointF(atras->width() / 2, atras->height() / 2)).toPoint());
        QTRY_VERIFY(!buscar(raiz, u"finanzas"_s));
        QTRY_VERIFY(textos(raiz).contains(u"Packs para Moxel"_s));

        // "Elegir qué apps pueden notificar" closes the sheet and pushes the app list.
        QMetaObject::invokeMethod(hoja, "abrirCon", Q_ARG(QString, u"notificaciones_celular"_s));
        QMetaObject::invokeMethod(pagina, "abrirNotificaciones");
        QTRY_VERIFY(buscar(raiz, u"pantallaNotificaciones"_s));
        auto *lista = buscar(raiz, u"listaApps"_s);
        QTRY_COMPARE(lista->property("count").toInt(), 28); // the demo catalogue has one app more
    }

    // The phone calendar panel shows what its service finds; the music panel is there
    // only with a music service.
    void calendarioMovilYMusica()
    {
        auto engine = cargar("TiendaScreen");
        QObject *raiz = engine->rootObjects().first();
        QTRY_VERIFY(buscar(raiz, u"paginaTienda"_s));
        QObject *hoja = buscar(raiz, u"paginaTienda"_s)->findChild<QObject *>(u"hojaIntegracion"_s);
        // The first test expects the missing-permission text from this same channel while it is
        // unscripted, so it has to run before this one.
        _canalCalendario.responder(u"hasPermissions"_s, true);
        // The name carries tags and must reach the label unchanged; textos() reads the text
        // property, not what is drawn.
        _canalCalendario.responder(u"retrieveCalendars"_s, QVariantList{QVariantMap{{u"name"_s, u"<b>Casa</b>"_s}}});
        QMetaObject::invokeMethod(hoja, "abrirCon", Q_ARG(QString, u"calendario_movil"_s));
        auto *contenido = hoja->findChild<QQuickItem *>(u"contenidoHoja"_s);
        QTRY_VERIFY(contenido && contenido->childItems().size() == 1);
        QTRY_VERIFY(textos(contenido).contains(u"<b>Casa</b>"_s));
        QVERIFY(textos(contenido).contains(u"Calendarios locales detectados:"_s));
        QVERIFY(!textos(contenido).contains(u"Faltan permisos de acceso al calendario del sistema."_s));
        QMetaObject::invokeMethod(hoja, "close");

        // cargar() passes only the controller, so the panel gets a window of its own here, with
        // its key set and its music service null.
        QQmlApplicationEngine sinMusica;
        sinMusica.addImportPath(u"qrc:/qt/qml"_s);
        sinMusica.setInitialProperties({{u"ctl"_s, QVariant::fromValue(_controller.get())}});
        sinMusica.loadData("import QtQuick\nimport Moxel\nWindow { width: 560; height: 400; visible: true\n"
                           "required property MoxelController ctl\n"
                           "PanelMusica { controller: ctl; clave: \"musica_streaming\"; musica: null } }");
        QVERIFY(!sinMusica.rootObjects().isEmpty());
        // Found with findChild() because the panel is hidden at this point and buscar() would skip
        // it.
        auto *panel = sinMusica.rootObjects().first()->findChild<QQuickItem *>(u"panelMusica"_s);
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        panel->setProperty("musica", QVariant::fromValue(_registro->musica()));
        // No wait: the panel's visibility has to follow the property as soon as it is set.
        QVERIFY(panel->isVisible());
        QVERIFY(textos(panel).contains(u"Abrir YouTube Music"_s));
    }

    void ajustes()
    {
        auto engine = cargar("AjustesScreen");
        QObject *raiz = engine->rootObjects().first();
        QTRY_VERIFY(buscar(raiz, u"pantallaAjustes"_s));
        QObject *pantalla = buscar(raiz, u"pantallaAjustes"_s);
        QCOMPARE(buscar(pantalla, u"campoRobotId"_s)->property("text").toString(), u"moxel-00c0de"_s);
        const QStringList visibles = textos(pantalla);
        for (const QString &t :
             {u"Avisarme con anticipación"_s, u"10 min antes"_s, u"1 hora antes"_s, u"¿Dónde encuentro el ID?"_s,
              u"Moxel Workspace — panel de escritorio."_s, u"Estado y control por internet."_s})
            QVERIFY2(visibles.contains(t), qPrintable(t));
        // Nothing has been typed into the ID field, so there is no change to save.
        QVERIFY(!buscar(pantalla, u"botonGuardarId"_s)->property("disponible").toBool());
    }

    // "Instalar" sits on the card, which opens the same sheet when tapped: one press must
    // open it once, so the calendar panel reads its accounts once.
    void unaPulsacionUnPedido()
    {
        // A separate server, so that the requests counted below come from this test's screen
        // alone.
        ServidorFalso servidor;
        servidor.responder = [](const ServidorFalso::Pedido &p) {
            if (p.ruta.startsWith("/gcal/accounts"))
                return ServidorFalso::Guion{200, R"({"accounts":["ana@example.com"]})"};
            return ServidorFalso::Guion{404, "{}"};
        };
        // Set before the screen loads, so that its requests already go to this server.
        moxel_http::configurar({servidor.base(), {}});
        auto engine = cargar("TiendaScreen");
        QObject *raiz = engine->rootObjects().first();
        QTRY_VERIFY(buscar(raiz, u"paginaTienda"_s));
        auto *pagina = qobject_cast<QQuickItem *>(buscar(raiz, u"paginaTienda"_s));
        // The card's delegates have no QObject parent: walked through the visual tree.
        QQuickItem *boton = nullptr;
        // Walks the tree carrying a flag that turns true at the Google card and stays true for
        // what lies inside it. The flag is passed by value, so a sibling card starts again from
        // false and its own install button is not taken.
        const std::function<void(QQuickItem *, bool)> hallar = [&](QQuickItem *item, bool enGoogle) {
            enGoogle = enGoogle || item->property("clave").toString() == u"google_calendar"_s;
            if (enGoogle && item->objectName() == u"botonInstalar"_s)
                boton = item;
            const auto hijos = item->childItems();
            for (QQuickItem *h : hijos)
                hallar(h, enGoogle);
        };
        hallar(pagina, false);
        QVERIFY(boton);
        auto *desplazable = pagina->findChild<QQuickItem *>(u"desplazableTienda"_s);
        QVERIFY(desplazable);
        // Scrolled to once the grid is laid out: the button whole inside the window.
        auto *lienzo = desplazable->property("contentItem").value<QQuickItem *>();
        auto *ventana = qobject_cast<QQuickWindow *>(raiz);
        // Places the button 200 below the top of the scroll area: at 900 in the content, contentY
        // becomes 700. It then checks the button against the window, where one at y 250 and 36
        // high ends at 286, inside 720. QTRY_VERIFY repeats both steps, so a layout that is still
        // moving gets a fresh position.
        const auto aLaVista = [&] {
            desplazable->setProperty("contentY", boton->mapToItem(lienzo, QPointF()).y() - 200);
            const qreal y = boton->mapToScene(QPointF()).y();
            return y > 0 && y + boton->height() < ventana->height();
        };
        QTRY_VERIFY(aLaVista());
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        QTest::mouseClick(qobject_cast<QQuickWindow *>(raiz), Qt::LeftButton, {},
                          boton->mapToScene(QPointF(boton->width() / 2, boton->height() / 2)).toPoint());
        QObject *hoja = pagina->findChild<QObject *>(u"hojaIntegracion"_s);
        QTRY_VERIFY(hoja->property("opened").toBool());
        auto *contenido = hoja->findChild<QQuickItem *>(u"contenidoHoja"_s);
        QTRY_VERIFY(contenido && textos(contenido).contains(u"ana@example.com"_s));
        // Counts only the account reads, so other requests made by the screen do not matter.
        const auto cuentas = [&] {
            return std::count_if(servidor.pedidos.begin(), servidor.pedidos.end(),
                                 [](const ServidorFalso::Pedido &p) { return p.ruta.startsWith("/gcal/accounts"); });
        };
        QCOMPARE(cuentas(), 1);
        QMetaObject::invokeMethod(hoja, "close");
        QTRY_VERIFY(!hoja->property("visible").toBool());
        // Counted again once the sheet has closed, to catch a second read that started late.
        QCOMPARE(cuentas(), 1);
        // Later tests share this setting and must talk to Ana's service again, since the local
        // server ends with this test.
        moxel_http::configurar({_ana->servicio.base(), {}});
    }

    // Waiting for the browser, the connect button reads "Esperando autorización…" with
    // its spinner inside it.
    void esperandoEnElBoton()
    {
        Navegador navegador;
        QDesktopServices::setUrlHandler(u"http"_s, &navegador, "abrir");
        // Declared after navegador, so it runs first and the handler is removed before the object
        // it points to is destroyed.
        auto quitar = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"http"_s); });
        auto engine = cargar("TiendaScreen");
        QObject *raiz = engine->rootObjects().first();
        QTRY_VERIFY(buscar(raiz, u"paginaTienda"_s));
        QObject *hoja = buscar(raiz, u"paginaTienda"_s)->findChild<QObject *>(u"hojaIntegracion"_s);
        QMetaObject::invokeMethod(hoja, "abrirCon", Q_ARG(QString, u"google_calendar"_s));
        QTRY_VERIFY(hoja->property("opened").toBool());
        QQuickItem *boton = nullptr;
        QTRY_VERIFY((boton = qobject_cast<QQuickItem *>(buscar(hoja, u"botonConectar"_s))) && boton->isEnabled());
        QMetaObject::invokeMethod(boton, "clicked");
        // The address is handed over within the click itself, so it is already there without a
        // wait.
        QCOMPARE(navegador.abiertas.size(), 1);
        QTRY_COMPARE(boton->property("text").toString(), u"Esperando autorización…"_s);
        QVERIFY(boton->property("esperando").toBool());
        auto *giro = boton->findChild<QQuickItem *>(u"esperandoBoton"_s);
        QVERIFY(giro && giro->isVisible());
        // Puts the spinner's rectangle in the button's coordinates, so the two can be compared. In
        // a button 200 wide, a spinner 16 wide at x 8 ends at 24 and fits; at x 190 it would end
        // at 206 and fail.
        const QRectF dentro = giro->mapRectToItem(boton, QRectF(0, 0, giro->width(), giro->height()));
        QVERIFY2(QRectF(0, 0, boton->width(), boton->height()).contains(dentro), "el indicador sale del botón");
        QMetaObject::invokeMethod(hoja, "close");
        QTRY_VERIFY(!hoja->property("visible").toBool());
    }
};

QTEST_MAIN(TestTiendaQml)
#include "test_tienda_qml.moc"
