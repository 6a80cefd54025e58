/*
 * Drives the finance screen in a window and compares what it draws with what a second client of
 * the same test service reads. Each test calls mostrar(), which builds controller, service, engine
 * and window in that order, and waits for the data to arrive before it looks at them; cleanup()
 * takes that set down again. `_ana` and the `_robot` client live for the whole run, so movements
 * and settings saved by one test are still there for the next, and expected figures are mostly
 * read through periodo() instead of being written down.
 */
#include "finance/categorias.h"
#include "finance/dinero.h"
#include "finance/finanzas_reglas.h"
#include "finance/finanzas_screen_model.h"
#include "finance/finanzas_service.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "robot/moxel_controller.h"

#include "ana_vinculada.h"
#include "texto_plano_qml.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

// The QML module is linked in statically, so its plugin has to be named here for `import Moxel` to
// find its types at run time.
Q_IMPORT_QML_PLUGIN(MoxelPlugin)

using namespace Qt::Literals::StringLiterals;

// The finance screen offscreen against the real service with Ana's three demo months: it
// shows what the service computes, saves what is typed in its sheet and budget dialog,
// reloads on a pull or F5, and pushes its settings pages with a way back.
class TestFinanzasQml : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnaVinculada> _ana;
    // Reads and changes the data behind the screen's back, as the robot would.
    std::unique_ptr<MoxelController> _robotCtl;
    // Declared after the controller it points at, so that it is destroyed first.
    std::unique_ptr<FinanzasService> _robot;

    // These four are declared in order of dependence. Members are destroyed in reverse, so the
    // window goes first, then the engine, and only then the objects its bindings refer to.
    std::unique_ptr<MoxelController> _controller;
    std::unique_ptr<FinanzasService> _finanzas;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QObject> _ventana;

    QQuickWindow *ventana() const { return qobject_cast<QQuickWindow *>(_ventana.get()); }
    // Null when nothing has that object name. The search follows QObject parents, so rows made by
    // a delegate are looked for with textos() or fila() instead.
    QObject *hallar(const char *nombre) const { return _ventana->findChild<QObject *>(QString::fromLatin1(nombre)); }
    // Found by type, not by name. The pointer is good only until the window is reset, so it is
    // asked for anew at each use.
    FinanzasScreenModel *modelo() const { return _ventana->findChild<FinanzasScreenModel *>(); }
    QQuickItem *pila() const { return _ventana->findChild<QQuickItem *>(u"pilaFinanzas"_s); }

    // The screen in a window of `ancho` px, for the robot in `prefs` (Ana's by default).
    void mostrar(int ancho = 1440, QSettings *prefs = nullptr)
    {
        // A window still open must go before the service it is bound to is replaced. After
        // cleanup() both are already null and these lines do nothing.
        _ventana.reset();
        _finanzas.reset();
        // Without `prefs` the screen starts from the same settings as `_robotCtl`, which is what
        // makes the two clients comparable.
        _controller = std::make_unique<MoxelController>(nullptr, prefs ? prefs : &_ana->prefs);
        _finanzas = std::make_unique<FinanzasService>(_controller.get());
        // A new engine for each window, so that no QML singleton carries its state from one test
        // to the next.
        _engine = std::make_unique<QQmlEngine>();
        _engine->addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent componente(_engine.get());
        componente.setData(R"(
            import QtQuick
            import Moxel
            Window {
                required property MoxelController ctrl
                required property FinanzasService fin
                required property int ancho
                width: ancho; height: 900; visible: true
                FinanzasScreen { anchors.fill: parent; controller: ctrl; finanzas: fin }
            })",
                           QUrl(u"qrc:/prueba/Finanzas.qml"_s));
        // The three properties are `required`, so they must be given at creation: setting them
        // afterwards would be too late and no window would be made.
        _ventana.reset(componente.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(_controller.get())},
                                                               {u"fin"_s, QVariant::fromValue(_finanzas.get())},
                                                               {u"ancho"_s, ancho}}));
        QVERIFY2(_ventana, qPrintable(componente.errorString()));
        // Key clicks and active focus need an active window; without this wait the focus checks
        // would depend on timing.
        ventana()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ventana()));
    }

    // Visible texts under `raiz`, delegates included (they have no QObject parent).
    static QStringList textos(QQuickItem *raiz)
    {
        QStringList t;
        // A hidden item hides its whole subtree, so its children are not visited. A null root
        // gives an empty list, which lets a QTRY check on a card not yet built simply try again.
        if (!raiz || !raiz->isVisible())
            return t;
        // `inherits` also accepts subclasses, so a Label counts as text too.
        if (raiz->inherits("QQuickText"))
            t << raiz->property("text").toString();
        const auto hijos = raiz->childItems();
        for (QQuickItem *i : hijos)
            t += textos(i);
        return t;
    }
    QStringList textos() const { return textos(ventana()->contentItem()); }
    QStringList textosDe(const char *nombre) const
    {
        return textos(_ventana->findChild<QQuickItem *>(QString::fromLatin1(nombre)));
    }
    static void pulsar(QObject *boton)
    {
        // A failed QVERIFY returns from this helper only: the failure is recorded and the calling
        // test runs on.
        QVERIFY(boton);
        // Emits the signal directly instead of clicking at a position, so the button may be
        // scrolled out of sight.
        QMetaObject::invokeMethod(boton, "clicked");
    }
    // A real click, for what only a TapHandler answers.
    void tocar(QQuickItem *item)
    {
        QVERIFY(item && item->isVisible());
        // Scene coordinates are the window's own, as mouseClick expects. An item of 40 by 20 at
        // (100, 50) is clicked at (120, 60), so that point has to lie inside the window.
        const QPoint centro = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(ventana(), Qt::LeftButton, {}, centro);
    }
    // During a transition both pages are visible and textos() would list the two together. Call
    // this before checking that a text is gone.
    void pilaQuieta() { QTRY_VERIFY(!pila()->property("busy").toBool()); }
    QString paginaActual() const
    {
        // With no current item the name is empty, so a QTRY_COMPARE on it keeps waiting instead of
        // reading through null.
        auto *actual = pila()->property("currentItem").value<QQuickItem *>();
        return actual ? actual->objectName() : QString();
    }

    FinPeriodo periodo(const char *p)
    {
        // Runs the event loop until the reply comes, so the screen goes on working meanwhile.
        const auto leido = QCoro::waitFor(_robot->fetchFinPeriodo(QString::fromLatin1(p), 0));
        // QVERIFY expands to a bare `return`, which a function with a result cannot hold; the
        // lambda gives it a void function to leave. The failure is recorded and the caller gets an
        // empty period.
        [&] { QVERIFY(leido); }();
        return leido.value_or(FinPeriodo{});
    }
    // A movement of today added from another device, behind the screen's back.
    void anotarDesdeOtroLado(const QString &descripcion)
    {
        // Waits for the answer, so the movement is stored before the test reloads the screen.
        QVERIFY(QCoro::waitFor(
            _robot->addMovimiento(u"comida"_s, descripcion, QDateTime::currentDateTime(), 4500, u"gasto"_s)));
    }
    // A movement of today said to the robot: `moxel_service anotar`, the real process.
    void anotarPorVoz(const QString &descripcion)
    {
        QProcess p;
        // Port and data folder are those of the service started for this run, so the process
        // writes where the screen reads.
        p.start(QStringLiteral(MOXEL_SERVICE_BIN),
                {u"anotar"_s, u"--puerto"_s, QString::number(_ana->servicio.puerto()), u"--datos"_s,
                 _ana->servicio.datos(), u"--robot"_s, u"moxel-00c0de"_s, u"gasto"_s, u"18000"_s, u"comida"_s,
                 descripcion});
        // False if the process did not start or takes over 20 seconds. The exit code means
        // something only after this has passed.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
    }
    // The visible texts of the movement row that reads `texto` (rows are delegates: found
    // through the visual tree, where they have their only parent).
    static QStringList fila(QQuickItem *raiz, const QString &texto)
    {
        if (!raiz || !raiz->isVisible())
            return {};
        // Day headings have `esDia` set and are passed over, so a heading with the same words is
        // not taken for a movement. Items without these properties read as false and empty, and
        // the search goes on into their children.
        if (!raiz->property("esDia").toBool() && raiz->property("texto").toString() == texto)
            return textos(raiz);
        const auto hijos = raiz->childItems();
        for (QQuickItem *h : hijos) {
            // The first row found ends the search. An empty list stands for "not here", both
            // between siblings and for the caller.
            if (QStringList t = fila(h, texto); !t.isEmpty())
                return t;
        }
        return {};
    }
    QStringList fila(const QString &texto) const { return fila(ventana()->contentItem(), texto); }

private Q_SLOTS:
    // If a check fails here, Qt Test runs none of the tests, so they can take a ready service for
    // granted.
    void initTestCase()
    {
        _ana = std::make_unique<AnaVinculada>();
        QVERIFY(_ana->listo());
        _robotCtl = std::make_unique<MoxelController>(nullptr, &_ana->prefs);
        _robot = std::make_unique<FinanzasService>(_robotCtl.get());
    }
    // Repeated before each test because Qt Test forgets these patterns when a test function ends.
    void init()
    {
        // The screen once set a property on a context QML owns; nothing may do that again.
        QTest::failOnWarning(QRegularExpression(u"QQmlContext"_s));
    }
    void cleanup()
    {
        // The reverse of the order in mostrar(): window and engine go while the objects they use
        // still exist. asistenteComoPagina() also calls this early; the second call then finds
        // only null pointers.
        _ventana.reset();
        _engine.reset();
        _finanzas.reset();
        _controller.reset();
    }
    void cleanupTestCase()
    {
        // The service goes before its controller, and `_ana` last, because the controller was
        // given a pointer to her settings.
        _robot.reset();
        _robotCtl.reset();
        _ana.reset();
    }

    void muestraLasCifrasDelServicio()
    {
        mostrar();
        // The twelve months of history are waited for on their own, since having the period's data
        // does not mean the history is there too.
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos() && modelo()->historico()->rowCount() == 12, 10000);
        QTRY_VERIFY(!modelo()->cargando());
        // Read once the screen has finished loading and with no write in between, so both sides
        // describe the same data.
        const FinPeriodo mes = periodo("mes");
        const FinPeriodo hoy = periodo("dia");
        // With no movement today the last loop of this test would have nothing to check and would
        // pass.
        QVERIFY(!hoy.movs.isEmpty());

        QCOMPARE(hallar("etiquetaPeriodo")->property("text").toString(), mes.etiqueta);
        const QStringList resumen = textosDe("resumenCard");
        // Each entry must be a whole text of the card, not part of one, so the format of the
        // amounts is checked along with the figures.
        for (const QString &t :
             {u"Gastado"_s, dinero::pesos(mes.totales.gastos), u"Ingresos"_s, dinero::pesos(mes.totales.ingresos),
              u"Presupuesto"_s, dinero::pesos(mes.presupuesto), QString::number(mes.totales.n)})
            QVERIFY2(resumen.contains(t), qPrintable(t + u" en "_s + resumen.join(u" | "_s)));
        // The expected line comes from the same rule the program uses: this checks that the screen
        // shows it, not how it is worked out.
        QCOMPARE(hallar("comparacion")->property("text").toString(), fin_reglas::comparacion(mes).texto);
        QCOMPARE(hallar("presupuestoLinea")->property("text").toString(),
                 fin_reglas::presupuesto(mes.totales.gastos, mes.presupuesto, mes.proyeccion).linea);
        // Two empty strings would also compare equal, so the line must have content.
        QVERIFY(!hallar("presupuestoLinea")->property("text").toString().isEmpty());

        QVERIFY(textosDe("grafica").contains(u"Por día"_s));
        QCOMPARE(modelo()->columnas()->rowCount(), mes.serie.size());

        const QStringList cats = textosDe("categorias");
        QVERIFY(cats.contains(u"En qué se va"_s));
        // The service's own list decides what is looked for, so the test holds for whatever
        // categories the month has.
        for (const FinCatN &c : mes.catsGasto) {
            QVERIFY2(cats.contains(catEtiqueta(c.categoria)), qPrintable(c.categoria));
            QVERIFY2(cats.contains(dinero::pesos(c.monto)), qPrintable(c.categoria));
        }

        const QStringList historico = textosDe("historico");
        QVERIFY(historico.contains(u"Últimos 12 meses · toca uno para verlo"_s));
        const QList<FinMesHist> meses = QCoro::waitFor(_robot->fetchFinHistorico());
        for (const FinMesHist &m : meses)
            QVERIFY2(historico.contains(m.etiqueta), qPrintable(m.etiqueta));

        // The current month opens on today's movements.
        const QStringList movs = textosDe("movimientos");
        QVERIFY(movs.contains(u"Hoy"_s));
        // A movement without a description is listed under the label of its category, so that is
        // the text to expect for it.
        for (const Movimiento &m : hoy.movs) {
            const QString linea = m.descripcion.isEmpty() ? catEtiqueta(m.categoria) : m.descripcion;
            QVERIFY2(movs.contains(linea), qPrintable(linea + u" en "_s + movs.join(u" | "_s)));
        }
        // The first page has nothing beneath it to go back to.
        QVERIFY(!hallar("atras")->property("visible").toBool());
    }

    void anotaYCambiaElPresupuesto()
    {
        mostrar(900); // one column
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos(), 10000);

        // The sheet's amount field takes the focus and groups what is typed.
        pulsar(hallar("anotar"));
        QObject *hoja = hallar("movSheet");
        QTRY_VERIFY(hoja->property("opened").toBool());
        QObject *monto = hallar("montoSheet");
        QTRY_VERIFY(monto->property("activeFocus").toBool());
        // The array behind the literal ends in a zero character, which the `if` skips: five keys
        // are sent, and the field must regroup them as 18.000.
        for (const char tecla : "18000")
            if (tecla)
                QTest::keyClick(ventana(), tecla);
        QCOMPARE(monto->property("text").toString(), u"18.000"_s);
        // Only the description is set. No category is chosen in this test, yet the movement saved
        // must come out as `comida`.
        modelo()->sheet()->setDescripcion(u"Almuerzo con Pedro"_s);
        pulsar(hallar("guardarSheet"));
        // The sheet stays visible while it fades, so this waits for the end of closing and not
        // just its start.
        QTRY_VERIFY(!hoja->property("visible").toBool());
        QTRY_VERIFY(textosDe("movimientos").contains(u"Almuerzo con Pedro"_s));
        bool guardado = false;
        // Other movements of today are allowed; one of them must match in all four fields. The
        // amount is the plain number 18000, so the dot of the field must not reach the service.
        for (const Movimiento &m : periodo("dia").movs)
            guardado = guardado
                || (m.descripcion == u"Almuerzo con Pedro"_s && m.monto == 18000 && m.categoria == u"comida"_s
                    && m.fuente == u"app"_s);
        QVERIFY(guardado);

        // "· cambiar" opens the dialog with the budget; an edited figure is saved and shown.
        const qint64 antes = periodo("mes").presupuesto;
        pulsar(hallar("cambiarPresupuesto"));
        QObject *dialogo = hallar("dialogoPresupuesto");
        QTRY_VERIFY(dialogo->property("opened").toBool());
        QCOMPARE(hallar("campoPresupuesto")->property("text").toString(), dinero::miles(antes));
        // The dots are typed as a user would see them: 1.234.000 must be saved as 1234000 and come
        // back to the card with its peso sign.
        hallar("campoPresupuesto")->setProperty("text", u"1.234.000"_s);
        pulsar(hallar("guardarPresupuesto"));
        QTRY_VERIFY(!dialogo->property("visible").toBool());
        QTRY_VERIFY(textosDe("resumenCard").contains(u"$1.234.000"_s));
        QCOMPARE(periodo("mes").presupuesto, 1234000);
    }

    // The amount takes the focus at every opening, new or edited; "Borrar" and its
    // confirmation are red with the trash icon; the chosen category's chip shows its icon.
    void hojaEnfocaYBorrarEsRojo()
    {
        mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos(), 10000);
        const FinPeriodo hoy = periodo("dia");
        QVERIFY(!hoy.movs.isEmpty());
        QObject *hoja = hallar("movSheet");
        auto *monto = _ventana->findChild<QQuickItem *>(u"montoSheet"_s);
        auto *lista = _ventana->findChild<QQuickItem *>(u"listaFinanzas"_s);
        // Rounds 0 and 1 open the sheet for a new movement, round 2 for an existing one.
        for (int vez = 0; vez < 3; ++vez) {
            // The focus is first taken elsewhere. Otherwise the amount could still hold it from
            // the round before, and the check would pass without the sheet having asked for it.
            lista->forceActiveFocus();
            QVERIFY(!monto->hasActiveFocus());
            if (vez < 2)
                pulsar(hallar("anotar"));
            else
                modelo()->abrirSheet(hoy.movs.first().id);
            QTRY_VERIFY(hoja->property("opened").toBool());
            QTRY_VERIFY2(monto->hasActiveFocus(), qPrintable(QString::number(vez)));
            // The last round leaves the sheet open on an existing movement, which the checks on
            // deleting need.
            if (vez < 2) {
                modelo()->sheet()->cerrar();
                QTRY_VERIFY(!hoja->property("visible").toBool());
            }
        }
        auto *borrar = _ventana->findChild<QQuickItem *>(u"borrarSheet"_s);
        QVERIFY(borrar && borrar->isVisible());
        QVERIFY(borrar->inherits("QQuickButton"));
        QCOMPARE(borrar->property("icono").toString(), u"delete"_s);
        pulsar(borrar);
        QObject *confirmar = hallar("confirmarBorrarMov");
        QTRY_VERIFY(confirmar->property("opened").toBool());
        QCOMPARE(confirmar->property("peligro").toBool(), true);
        // The title follows the type of today's first movement, which may be either, so the
        // expected one is chosen the same way.
        QCOMPARE(confirmar->property("title").toString(),
                 hoy.movs.first().tipo == u"ingreso"_s ? u"Borrar ingreso"_s : u"Borrar gasto"_s);
        auto *fondo = confirmar->property("background").value<QQuickItem *>();
        QCOMPARE(fondo->property("color").value<QColor>(), QColor(u"#14110C"_s));
        auto *si = _ventana->findChild<QQuickItem *>(u"confirmarBorrarSheet"_s);
        QVERIFY(si && si->property("relleno").toBool());
        // Closed without confirming, so the movement is still there for the tests that follow.
        QMetaObject::invokeMethod(confirmar, "close");
        modelo()->sheet()->cerrar();
        QTRY_VERIFY(!hoja->property("visible").toBool());

        // Choosing a category is what brings its chip on show.
        modelo()->elegirCategoria(u"comida"_s);
        auto *chip = _ventana->findChild<QQuickItem *>(u"chipCategoria"_s);
        QTRY_VERIFY(chip && chip->isVisible());
        QQuickItem *icono = nullptr;
        // Ends on the last icon of that name inside the chip, or on null if there is none.
        for (QQuickItem *i : chip->findChildren<QQuickItem *>(u"iconoPill"_s))
            icono = i;
        QVERIFY(icono && icono->isVisible());
        QCOMPARE(icono->property("nombre").toString(), modelo()->cats().catSelIcono);
        // Needed beside the comparison above, which two empty names would also pass.
        QVERIFY(!icono->property("nombre").toString().isEmpty());
        QCOMPARE(hallar("anotar")->property("icono").toString(), u"add"_s);
        QCOMPARE(hallar("anotar")->property("text").toString(), u"Anotar"_s);
    }

    // A description is shown as written: a tag in it is not markup, and an image it
    // names is never fetched.
    void descripcionConEtiquetas()
    {
        const QString descripcion = u"<img src=\"http://127.0.0.1:9/espia.png\">Almuerzo"_s;
        anotarDesdeOtroLado(descripcion);
        mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos(), 10000);
        QTRY_VERIFY2(textosDe("movimientos").contains(descripcion), qPrintable(textosDe("movimientos").join(u" | "_s)));
        // Gives how often the description is on show and how many of those are plain text. The
        // first must be above zero, or 0 = 0 would satisfy the comparison.
        const auto [veces, planas] =
            texto_plano_qml::mostrado(_ventana->findChild<QQuickItem *>(u"movimientos"_s), descripcion);
        QVERIFY(veces > 0);
        QCOMPARE(planas, veces);
    }

    // A description without spaces ends in "…" inside its card instead of running out of it.
    void descripcionSinEspaciosNoSeSale()
    {
        // 21 letters five times over: 105 characters with no place to break the line.
        const QString descripcion = QString(u"Supercalifragilistico"_s).repeated(5);
        anotarDesdeOtroLado(descripcion);
        mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos(), 10000);
        auto *tarjeta = _ventana->findChild<QQuickItem *>(u"movimientos"_s);
        QVERIFY(tarjeta);
        QQuickItem *texto = nullptr;
        // Found again at each try, because the row may not exist yet, and kept only once the
        // layout has given it a width.
        QTRY_VERIFY((texto = texto_plano_qml::hallar(tarjeta, descripcion)) && texto->width() > 0);
        // The text's edges in the card's coordinates: one that starts at 60 and is 300 wide ends
        // at 360, and the card must be at least that wide.
        const QRectF caja = texto->mapRectToItem(tarjeta, QRectF(0, 0, texto->width(), texto->height()));
        QVERIFY2(caja.right() <= tarjeta->width(), qPrintable(u"%1 > %2"_s.arg(caja.right()).arg(tarjeta->width())));
        // Staying inside is not enough, since a wrapped text would too; it must have been cut
        // short.
        QVERIFY(texto->property("truncated").toBool());
    }

    // Today can be picked in any zone (the test also runs east of Greenwich), and the day
    // picked reaches the sheet.
    void fechaConElCalendario()
    {
        mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos(), 10000);
        pulsar(hallar("anotar"));
        QTRY_VERIFY(hallar("movSheet")->property("opened").toBool());
        // `diaElegido` counts days back from today. Yesterday is picked first so that going back
        // to 0 later proves the calendar did it.
        tocar(_ventana->findChild<QQuickItem *>(u"ayer"_s));
        QTRY_COMPARE(modelo()->sheet()->diaElegido(), 1);

        tocar(_ventana->findChild<QQuickItem *>(u"otraFecha"_s));
        QQuickItem *grilla = nullptr;
        const auto items = _ventana->findChildren<QQuickItem *>();
        // The grid is told apart by its class; the loop keeps the last one found.
        for (QQuickItem *i : items)
            grilla = i->inherits("QQuickMonthGrid") ? i : grilla;
        QVERIFY(grilla);
        QTRY_VERIFY(grilla->isVisible() && grilla->width() > 0);
        // The cell of a date, or null if the grid does not draw it. Months in the QML model count
        // from 0 and in QDate from 1, so 5 March is month 2 there and 3 here.
        const auto celda = [&](QDate d) -> QQuickItem * {
            const auto celdas = grilla->property("contentItem").value<QQuickItem *>()->childItems();
            for (QQuickItem *c : celdas) {
                const auto *m = c->property("model").value<QObject *>();
                if (m && m->property("year").toInt() == d.year() && m->property("month").toInt() == d.month() - 1
                    && m->property("day").toInt() == d.day())
                    return c;
            }
            return nullptr;
        };
        const QDate hoy = QDate::currentDate();
        // The grid covers six weeks, so tomorrow has a cell even on the last day of a month.
        QVERIFY(celda(hoy) && celda(hoy.addDays(1)));
        QVERIFY(celda(hoy)->property("valido").toBool());
        // Today is the last day that can be picked: a movement cannot be dated in the future.
        QVERIFY(!celda(hoy.addDays(1))->property("valido").toBool());
        // A user clicks what was drawn: the grid places its cells when it is first drawn.
        ventana()->grabWindow();
        tocar(celda(hoy));
        QTRY_COMPARE(modelo()->sheet()->diaElegido(), 0);
        QTRY_VERIFY(!grilla->isVisible());
    }

    void recargaAlTirarHaciaAbajoYConF5()
    {
        mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos(), 10000);
        QTRY_VERIFY(!modelo()->cargando());

        anotarPorVoz(u"Almuerzo del robot"_s);
        // The new movement must still be absent, or the reload below would prove nothing.
        QVERIFY(!textosDe("movimientos").contains(u"Almuerzo del robot"_s));
        QTest::keyClick(ventana(), Qt::Key_F5);
        QTRY_VERIFY(textosDe("movimientos").contains(u"Almuerzo del robot"_s));
        QVERIFY(fila(u"Almuerzo del robot"_s).contains(u"mic"_s)); // the microphone mark

        anotarDesdeOtroLado(u"Arepa de queso"_s);
        QVERIFY(!textosDe("movimientos").contains(u"Arepa de queso"_s));
        // A short drag stays below the threshold and reloads nothing.
        auto *lista = _ventana->findChild<QQuickItem *>(u"listaFinanzas"_s);
        // Presses at mid-width, 150 px down, and moves in steps of 10 px with pauses of 16 ms, so
        // that the list sees a drag and not a jump. `arrastrar(60)` makes six moves and lets go at
        // 210; `arrastrar(400)` lets go at 550, still inside the 900 px window.
        const auto arrastrar = [&](int hasta) {
            const QPoint desde(ventana()->width() / 2, 150);
            QTest::mousePress(ventana(), Qt::LeftButton, {}, desde);
            for (int y = 10; y <= hasta; y += 10)
                QTest::mouseMove(ventana(), desde + QPoint(0, y), 16);
            QTest::mouseRelease(ventana(), Qt::LeftButton, {}, desde + QPoint(0, hasta), 16);
            // The list springs back after the release. The checks that follow, and the next drag,
            // need it at rest.
            QTRY_VERIFY(!lista->property("moving").toBool());
        };
        arrastrar(60);
        QVERIFY(!modelo()->cargando());
        QVERIFY(!textosDe("movimientos").contains(u"Arepa de queso"_s));
        arrastrar(400);
        QTRY_VERIFY(textosDe("movimientos").contains(u"Arepa de queso"_s));
        QVERIFY(fila(u"Arepa de queso"_s).contains(u"edit_note"_s)); // typed, not said
    }

    void ajustesComoPagina()
    {
        mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(modelo()->hayDatos(), 10000);
        QCOMPARE(pila()->property("depth").toInt(), 1);

        // "Administrar" pushes the settings page; its back arrow returns to the period.
        pulsar(hallar("administrar"));
        QTRY_COMPARE(paginaActual(), u"finanzasAdmin"_s);
        pilaQuieta();
        QVERIFY(!textos().contains(u"Mis finanzas"_s));
        QVERIFY(textos().contains(u"Administrar finanzas"_s));
        auto *pagina = pila()->property("currentItem").value<QQuickItem *>();
        // Searched inside the page, because the period page below has an item of the same name.
        tocar(pagina->findChild<QQuickItem *>(u"atras"_s));
        QTRY_COMPARE(pila()->property("depth").toInt(), 1);
        pilaQuieta();
        QVERIFY(textos().contains(u"Mis finanzas"_s));

        // "Guardar" saves the draft and pops the page.
        pulsar(hallar("administrar"));
        QTRY_COMPARE(paginaActual(), u"finanzasAdmin"_s);
        // Set in the editor's draft; nothing is saved until the button is pressed.
        modelo()->editor()->setSueldo(u"2500000"_s);
        pulsar(hallar("guardarAdmin"));
        QTRY_COMPARE(pila()->property("depth").toInt(), 1);
        // Asked once and not retried, so the save must be complete by the time the page has gone.
        const auto config = QCoro::waitFor(_robot->fetchFinConfig());
        QVERIFY(config);
        QCOMPARE(config->sueldo, 2500000);
    }

    // A robot just claimed has no settings: the assistant is pushed once, and "Omitir"
    // marks the settings as configured.
    void asistenteComoPagina()
    {
        Vinculo vinculo;
        // Her own settings file, so Ana's link is left as it was.
        QSettings prefs(_ana->entorno.ruta(u"d9b4.ini"_s), QSettings::IniFormat);
        vinculo.usarAlmacen(&prefs, nullptr);
        vinculo.cargar();
        Vinculo::usar(&vinculo);
        // Declared after `vinculo` and `prefs`, so it runs before they are destroyed, also when a
        // check returns early. The screen goes first because it still uses both; then the shared
        // link points at Ana's again.
        const auto restaurar = qScopeGuard([this] {
            cleanup();
            Vinculo::usar(&_ana->vinculo);
        });
        QCOMPARE(QCoro::waitFor(vinculo.reclamar(u"moxel-00d9b4"_s, u"246813"_s, u"bea@example.com"_s)).status, 200);
        // Written before mostrar(), whose controller takes its robot from these settings.
        prefs.setValue("robotDeviceId", "moxel-00d9b4");

        mostrar(1440, &prefs);
        QTRY_COMPARE_WITH_TIMEOUT(paginaActual(), u"finanzasAsistente"_s, 10000);
        pilaQuieta();
        QVERIFY(textos().contains(u"¿Recibes sueldo?"_s));
        QVERIFY(!textos().contains(u"Mis finanzas"_s));
        pulsar(hallar("omitir"));
        QTRY_COMPARE(pila()->property("depth").toInt(), 1);
        pilaQuieta();
        QVERIFY(textos().contains(u"Mis finanzas"_s));
        // `_robot` speaks for Ana's robot, so this one needs a client of its own to read what was
        // saved.
        MoxelController bea(nullptr, &prefs);
        FinanzasService finanzasDeBea(&bea);
        const auto config = QCoro::waitFor(finanzasDeBea.fetchFinConfig());
        QVERIFY(config && config->configurado);
    }
};

QTEST_MAIN(TestFinanzasQml)
#include "test_finanzas_qml.moc"
