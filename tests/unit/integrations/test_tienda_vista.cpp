/*
 * Checks the store's catalogue, the rules that mark an entry installed or ready, the search
 * filter, and how removals survive a restart. The readiness rules are tested on a plain Contexto
 * with no view or file. The later tests join a TiendaVista to a Plugins object, which keeps the
 * removed ids under store.quitados in an INI file, so an empty file means everything is installed.
 * The view needs setPlugins() before abrir(), while tests without a view call cargar() themselves.
 * A removal is also posted to the fake server.
 */
#include "integrations/tienda_vista.h"
#include "link/moxel_http.h"
#include "platform/comando.h"

#include "entorno_prueba.h"
#include "servidor_falso.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Collects names in row order, so comparing the result checks the order of the rows as well as
// which ones are shown.
QStringList nombres(const QAbstractItemModel &m)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, 0).data(TiendaModel::Nombre).toString();
    return r;
}

// Finds the row by id on each call, so no index is kept across a model update. The const_cast only
// lets callers pass a const view; nothing is changed through it.
QVariant datoDe(const TiendaVista &v, const QString &id, int rol)
{
    auto *m = const_cast<TiendaVista &>(v).modelo();
    return m->index(m->fila(id)).data(rol);
}

} // namespace

// The store's catalogue, its readiness rules, the search and the installed set.
class TestTiendaVista : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<ServidorFalso> _servidor;

    [[nodiscard]] QString ini() const { return _entorno->ruta(u"prefs.ini"_s); }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _servidor = std::make_unique<ServidorFalso>();
        moxel_http::configurar({_servidor->base(), {}});
    }

    void catalogo()
    {
        const auto &c = tienda::catalogo();
        QCOMPARE(c.size(), 11);
        QCOMPARE(c.first().id, u"google_calendar"_s);
        QCOMPARE(c.last().id, u"musica_streaming"_s);
        // "Todas" comes first and is not a category of any entry: it is the chip that lets
        // everything through and the value the filter returns to on closing.
        QCOMPARE(tienda::categorias(),
                 (QStringList{u"Todas"_s, u"Productividad"_s, u"Comunicación"_s, u"Sistema & Móvil"_s, u"Finanzas"_s}));
    }

    // The mail entry keeps its id and names the platform's own program.
    void correoDelEquipo_data()
    {
        // The platform is passed as a flag, so both variants are tested whatever system runs the
        // test.
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("nombra");
        QTest::newRow("windows") << true << u"Correo de Outlook"_s << u"Outlook"_s;
        QTest::newRow("linux") << false << u"Programa de correo"_s << u"Thunderbird"_s;
    }
    void correoDelEquipo()
    {
        QFETCH(bool, windows);
        QFETCH(QString, nombre);
        QFETCH(QString, nombra);
        const tienda::TextosCorreoDelEquipo t = tienda::correoDelEquipo(windows);
        QCOMPARE(t.nombre, nombre);
        QVERIFY(t.descripcion.contains(nombra));
        // Search words are checked along with the visible texts. The match is by substring and
        // ignores case, so a word such as "farmacia" would also fail, because it contains "mac".
        for (const QString &texto : QStringList{t.nombre, t.descripcion} + t.palabras) {
            QVERIFY2(!texto.contains(u"Mac"_s, Qt::CaseInsensitive) && !texto.contains(u"Apple"_s, Qt::CaseInsensitive),
                     qPrintable(texto));
        }
        const auto &c = tienda::catalogo();
        // The id stays apple_mail on each platform; stored removals refer to entries by id, so
        // renaming it would lose them.
        const auto entrada = std::find_if(c.cbegin(), c.cend(), [](const auto &d) { return d.id == u"apple_mail"; });
        QVERIFY(entrada != c.cend());
        QCOMPARE(entrada->nombre, tienda::correoDelEquipo(plataformaActual() == Plataforma::Windows).nombre);
    }

    // Each row lists just the facts it needs, and a missing key means the default. The last column
    // is the expected conectado.
    void preparada_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QVariantMap>("estado");
        QTest::addColumn<bool>("conectado");
        QTest::newRow("google siempre") << u"google_calendar"_s << QVariantMap{} << true;
        // Removal wins over readiness: this entry is ready with no setup at all, yet counts as not
        // connected once it is removed.
        QTest::newRow("quitado nunca conectado") << u"google_calendar"_s << QVariantMap{{u"quitado"_s, true}} << false;
        // The three workspace rows cover three states: no answer yet, ready, and failed. The first
        // and the last both count as not connected.
        QTest::newRow("workspace sin servicio") << u"workspace"_s << QVariantMap{} << false;
        QTest::newRow("workspace listo") << u"workspace"_s << QVariantMap{{u"ws"_s, true}} << true;
        QTest::newRow("workspace con error") << u"workspace"_s << QVariantMap{{u"ws"_s, false}} << false;
        QTest::newRow("ancs apagado") << u"notificaciones_celular"_s << QVariantMap{} << false;
        QTest::newRow("ancs listo") << u"notificaciones_celular"_s << QVariantMap{{u"ancs"_s, true}} << true;
        // This entry stays unconnected even with ancs on, which is enough for
        // notificaciones_celular above.
        QTest::newRow("calendario móvil nunca") << u"calendario_movil"_s << QVariantMap{{u"ancs"_s, true}} << false;
        // Two spaces are not a city: blank text counts the same as no text.
        QTest::newRow("clima sin ciudad") << u"clima_local"_s << QVariantMap{{u"city"_s, u"  "_s}} << false;
        QTest::newRow("clima con ciudad") << u"clima_local"_s << QVariantMap{{u"city"_s, u"Pereira"_s}} << true;
        QTest::newRow("noticias sin país") << u"noticias_actualidad"_s << QVariantMap{} << false;
        QTest::newRow("noticias con país")
            << u"noticias_actualidad"_s << QVariantMap{{u"country"_s, u"chile"_s}} << true;
        QTest::newRow("finanzas sin robot") << u"finanzas"_s << QVariantMap{} << false;
        QTest::newRow("finanzas con robot") << u"finanzas"_s << QVariantMap{{u"robot"_s, u"moxel-a1b2c3"_s}} << true;
    }
    void preparada()
    {
        QFETCH(QString, id);
        QFETCH(QVariantMap, estado);
        tienda::Contexto c;
        if (estado.value(u"quitado"_s).toBool())
            c.quitados.insert(id);
        // The key is tested first so that a missing "ws" leaves workspaceListo at its initial
        // value. Assigning unconditionally would turn "not known" into an explicit false.
        if (estado.contains(u"ws"_s))
            c.workspaceListo = estado.value(u"ws"_s).toBool();
        c.ancsReady = estado.value(u"ancs"_s).toBool();
        c.city = estado.value(u"city"_s).toString();
        c.country = estado.value(u"country"_s).toString();
        c.robotId = estado.value(u"robot"_s).toString();
        // Removed entries stay in the returned list with their flags lowered, which is why the
        // search below must succeed for the "quitado" row too.
        const auto lista = tienda::_getIntegraciones(c);
        const auto it = std::find_if(lista.cbegin(), lista.cend(), [&id](const auto &d) { return d.id == id; });
        QVERIFY(it != lista.cend());
        QTEST(it->conectado, "conectado");
        // Installed depends on removal alone. "workspace sin servicio" is installed but not
        // connected, and mixing the two flags would break that case.
        QCOMPARE(it->instalado, !estado.value(u"quitado"_s).toBool());
    }

    // The expected names are in row order. Each row sets a query, a chip, or both.
    void filtro_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QStringList>("vistos");
        // Blanks around the query and its case are ignored. One hit comes from the entry's name,
        // the other from text outside the name.
        QTest::newRow("outlook: nombre y palabra")
            << u"  OutLook "_s << u"Todas"_s << QStringList{u"Outlook"_s, u"Redactar Correo"_s};
        QTest::newRow("categoría Finanzas") << QString() << u"Finanzas"_s << QStringList{u"Finanzas"_s};
        QTest::newRow("por descripción") << u"llover"_s << u"Todas"_s << QStringList{u"Clima y Pronóstico"_s};
        // Query and chip must both match: "outlook" alone gives two entries, and the chip leaves
        // one.
        QTest::newRow("consulta y categoría") << u"outlook"_s << u"Comunicación"_s << QStringList{u"Redactar Correo"_s};
        QTest::newRow("nada") << u"zzz"_s << u"Todas"_s << QStringList{};
    }
    void filtro()
    {
        QFETCH(QString, consulta);
        QFETCH(QString, categoria);
        TiendaVista vista;
        QAbstractItemModelTester t1(vista.modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(vista.filtro(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        TiendaFiltro &f = *vista.filtro();
        // With no Plugins attached the view still lists the full catalogue.
        QCOMPARE(f.rowCount(), 11);
        // The search is opened first so that closing it below is a real change of state, which is
        // what triggers the reset.
        f.setBusquedaAbierta(true);
        f.setConsulta(consulta);
        f.setCategoria(categoria);
        QTEST(nombres(f), "vistos");
        // The flag for the empty state has to agree with the rows shown, both when something
        // matches and for "zzz", which matches nothing.
        QCOMPARE(f.vacio(), nombres(f).isEmpty());

        // Closing the search resets both the query and the chip.
        QSignalSpy vacio(&f, &TiendaFiltro::vacioChanged);
        f.setBusquedaAbierta(false);
        QCOMPARE(f.consulta(), QString());
        QCOMPARE(f.categoria(), u"Todas"_s);
        QCOMPARE(f.rowCount(), 11);
        QCOMPARE(f.vacio(), false);
    }

    // The limit belongs to the wider layout: just under 1000 gives two columns, exactly 1000 gives
    // three.
    void columnas()
    {
        QCOMPARE(TiendaFiltro::columnas(999.5), 2);
        QCOMPARE(TiendaFiltro::columnas(1000), 3);
    }

    // Removes an entry, restarts, installs it again and restarts once more, all on the same INI
    // file. Each block destroys its objects, so the next one has just the stored values to go by.
    void instalarYQuitarEnArchivoReal()
    {
        _servidor->responder = [](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{404, "{}"}; };
        {
            QSettings prefs(ini(), QSettings::IniFormat);
            Plugins plugins(&prefs);
            // Needed for the request checked below, which carries this id as "device".
            plugins.setRobotId(u"moxel-a1b2c3"_s);
            TiendaVista vista;
            QAbstractItemModelTester t(vista.modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            vista.setPlugins(&plugins);
            vista.abrir();
            for (const auto &d : vista.modelo()->lista())
                QVERIFY2(d.instalado, qPrintable(d.id));
            // No city has been set, so the weather entry is installed but waiting for setup, while
            // the calendar entry needs none and shows where it works.
            QCOMPARE(datoDe(vista, u"clima_local"_s, TiendaModel::Estado).toString(), u"Por configurar"_s);
            QCOMPARE(datoDe(vista, u"google_calendar"_s, TiendaModel::Estado).toString(), u"PC y móvil"_s);

            QSignalSpy cerrar(&vista, &TiendaVista::cerrarPanel);
            vista.desinstalar(u"clima_local"_s);
            QCOMPARE(cerrar.size(), 1);
            QCOMPARE(datoDe(vista, u"clima_local"_s, TiendaModel::Instalado).toBool(), false);
            // A removed entry must not ask for setup, although it still has no city. Its state
            // text therefore changes from "Por configurar" to the plain platform text.
            QCOMPARE(datoDe(vista, u"clima_local"_s, TiendaModel::PorConfigurar).toBool(), false);
            QCOMPARE(datoDe(vista, u"clima_local"_s, TiendaModel::Estado).toString(), u"PC y móvil"_s);
            // The service without these endpoints answers 404: only the log hears of it.
            QTRY_COMPARE(_servidor->pedidos.size(), 1);
            const auto &p = _servidor->pedidos.first();
            QCOMPARE(p.metodo, QByteArray("POST"));
            QCOMPARE(p.ruta, QByteArray("/store/quitar"));
            const QJsonObject cuerpo = QJsonDocument::fromJson(p.cuerpo).object();
            QCOMPARE(cuerpo.value(u"device"_s).toString(), u"moxel-a1b2c3"_s);
            QCOMPARE(cuerpo.value(u"id"_s).toString(), u"clima_local"_s);
        }
        {
            // A restart reads it back; installing from the card opens the panel at once.
            QSettings prefs(ini(), QSettings::IniFormat);
            // No robot id is set here: reading the removed ids back and installing again work
            // without one.
            Plugins plugins(&prefs);
            TiendaVista vista;
            vista.setPlugins(&plugins);
            vista.abrir();
            QCOMPARE(datoDe(vista, u"clima_local"_s, TiendaModel::Instalado).toBool(), false);
            QSignalSpy abrir(&vista, &TiendaVista::abrirPanel);
            // One press does two things: it installs the entry and asks for its panel, passing the
            // id. The signal is counted straight after the call, so it must be emitted
            // synchronously.
            vista.botonInstalar(u"clima_local"_s);
            QCOMPARE(abrir.size(), 1);
            QCOMPARE(abrir.first().first().toString(), u"clima_local"_s);
            QCOMPARE(datoDe(vista, u"clima_local"_s, TiendaModel::Instalado).toBool(), true);
        }
        QSettings prefs(ini(), QSettings::IniFormat);
        Plugins plugins(&prefs);
        // There is no view in this part to trigger the loading, so it is done by hand. An empty
        // result shows that the installation reached the settings and not just the earlier
        // object's memory.
        plugins.cargar();
        QVERIFY(plugins.quitados().isEmpty());
    }

    // Values that may be found under store.quitados and the ids that must result. Anything
    // unusable gives an empty set, which leaves all entries installed.
    void valorRoto_data()
    {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QStringList>("quitados");
        // The INI format does not tell a list of one string from a plain string, so a single
        // removed id comes back as a string and must still be accepted.
        QTest::newRow("uno solo (INI)") << QVariant(u"clima_local"_s) << QStringList{u"clima_local"_s};
        // Empty and blank ids are dropped one by one: three items go in, one comes out.
        QTest::newRow("lista") << QVariant(QStringList{u"finanzas"_s, u""_s, u"  "_s}) << QStringList{u"finanzas"_s};
        QTest::newRow("número") << QVariant(42) << QStringList{};
        QTest::newRow("mapa") << QVariant(QVariantMap{{u"a"_s, 1}}) << QStringList{};
        // Unlike a blank id, an item of the wrong type spoils the whole list: "finanzas" is valid
        // by itself but is discarded together with the 3.
        QTest::newRow("lista mezclada") << QVariant(QVariantList{u"finanzas"_s, 3}) << QStringList{};
    }
    void valorRoto()
    {
        QFETCH(QVariant, guardado);
        {
            QSettings prefs(ini(), QSettings::IniFormat);
            prefs.setValue(u"store.quitados"_s, guardado);
        }
        QSettings prefs(ini(), QSettings::IniFormat);
        Plugins plugins(&prefs);
        plugins.cargar();
        QStringList vistos(plugins.quitados().cbegin(), plugins.quitados().cend());
        QTEST(vistos, "quitados");
    }
};

QTEST_GUILESS_MAIN(TestTiendaVista)
#include "test_tienda_vista.moc"
