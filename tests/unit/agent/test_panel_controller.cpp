/*
 * Tests the controller that turns the main window into a small panel at the top centre of the
 * screen and back. Opening saves the window's frame and visibility, reshapes the window and plays
 * a sound; closing undoes the shape and restores what was saved. Most tests use a fake window that
 * logs each step by name, so the order of the steps is checked as well as the result. The last
 * ones call the sound, the centring and the real window wrapper directly.
 */
#include "agent/panel_controller.h"

#include "runner_falso.h"
#include "ventana_falsa.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;
using Tipo = PanelController::PanelTipo;

namespace {

WsFile archivo(const QString &ruta, bool carpeta = false)
{
    WsFile f;
    f.path = ruta;
    f.isDir = carpeta;
    return f;
}

// The exact steps, in order, that opening sends to the window. Both lists also supply the rows of
// the failure test, so a step added to the controller has to be added here too.
const QStringList kAbrir{u"fija"_s,   u"sinMarco"_s, u"tamano"_s, u"arribaAlCentro"_s,
                         u"encima"_s, u"mostrar"_s,  u"enfocar"_s};
// The frame comes last: a fixed-size window has its minimum and maximum held at the panel's size,
// so it must be resizable again before it can take its old geometry.
const QStringList kCerrar{u"noEncima"_s, u"conMarco"_s, u"redimensionable"_s, u"marco"_s};

} // namespace

class TestPanelController : public QObject
{
    Q_OBJECT

    RunnerFalso _runner;
    std::unique_ptr<PanelController> _panel;
    // Borrowed from `_panel`, which owns the window; it is valid until init() replaces the panel.
    VentanaFalsa *_ventana = nullptr;

    void abrir(Tipo tipo)
    {
        switch (tipo) {
        case Tipo::Resultados: _panel->mostrarResultados({archivo(u"/casa/informe.docx"_s)}, u"informe"_s); break;
        case Tipo::Borrar:
            _panel->mostrarBorrar(u"¿Cuál borro?"_s, {OpcionBorrar{u"f1"_s, u"fin"_s, u"Café"_s, u"Ayer"_s}});
            break;
        case Tipo::Ordenar: _panel->mostrarOrden(); break;
        case Tipo::Confirmar: _panel->pedirPermiso(); break;
        case Tipo::Ninguno: break;
        }
    }
    // On Windows the sound goes out as a powershell call, so counting those calls counts the
    // sounds.
    [[nodiscard]] int sonidos() const
    {
        return int(std::count_if(_runner.llamadas.begin(), _runner.llamadas.end(),
                                 [](const RunnerFalso::Llamada &l) { return l.programa == u"powershell"; }));
    }

private Q_SLOTS:
    void init()
    {
        // The runner is shared by all the tests, so earlier calls would spoil the sound counts.
        _runner.llamadas.clear();
        _panel = std::make_unique<PanelController>(_runner, Plataforma::Windows);
        auto ventana = std::make_unique<VentanaFalsa>();
        // The pointer is taken before the move below empties `ventana`.
        _ventana = ventana.get();
        _panel->usarVentana(std::move(ventana));
    }

    void tamanos_data()
    {
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("resultados") << Tipo::Resultados << QSize(560, 430);
        QTest::newRow("ordenar") << Tipo::Ordenar << QSize(600, 460);
        QTest::newRow("confirmar") << Tipo::Confirmar << QSize(520, 330);
        QTest::newRow("borrar") << Tipo::Borrar << QSize(560, 460);
    }
    void tamanos()
    {
        QFETCH(Tipo, tipo);
        QFETCH(QSize, tamano);
        QSignalSpy cambios(_panel.get(), &PanelController::tipoChanged);
        abrir(tipo);
        QCOMPARE(_panel->tipo(), tipo);
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(_ventana->llamadas, kAbrir);
        // Centred on a 1920-wide screen: a 560-wide panel starts at x = (1920 − 560) / 2 = 680,
        // touching the top edge.
        QCOMPARE(_ventana->rect, QRect(QPoint((1920 - tamano.width()) / 2, 0), tamano));
        QCOMPARE(_panel->marcoPrevio(), QRect(100, 80, 1280, 720));
    }

    void cerrarDevuelveElLugar()
    {
        abrir(Tipo::Resultados);
        QCOMPARE(_panel->encontrados().size(), 1);
        // Drops the steps logged while opening, so the comparison below sees just those of
        // closing.
        _ventana->llamadas.clear();
        QSignalSpy cambios(_panel.get(), &PanelController::tipoChanged);
        _panel->cerrar();
        QCOMPARE(_panel->tipo(), Tipo::Ninguno);
        QCOMPARE(cambios.size(), 1);
        QVERIFY(_panel->encontrados().isEmpty());
        QCOMPARE(_ventana->llamadas, kCerrar);
        QCOMPARE(_ventana->rect, QRect(100, 80, 1280, 720));
        QVERIFY(_ventana->esVisible);
    }

    void otroPanelConservaElLugarDelPrimero()
    {
        abrir(Tipo::Resultados);
        abrir(Tipo::Borrar);
        QCOMPARE(_panel->tipo(), Tipo::Borrar);
        QCOMPARE(_ventana->rect.size(), QSize(560, 460));
        // The frame is saved when going from closed to open. Saving it again here would record the
        // first panel's geometry, and closing would restore that instead of the user's window.
        QCOMPARE(_panel->marcoPrevio(), QRect(100, 80, 1280, 720));
        _panel->cerrar();
        QCOMPARE(_ventana->rect, QRect(100, 80, 1280, 720));
    }

    void ventanaEnLaBandejaVuelveAEsconderse()
    {
        _ventana->esVisible = false;
        abrir(Tipo::Resultados);
        QVERIFY(_ventana->esVisible);
        QVERIFY(!_panel->visiblePrevio());
        _panel->cerrar();
        // Hiding follows the normal closing steps, so the window is back in its own shape before
        // it disappears.
        QCOMPARE(_ventana->llamadas.last(), u"ocultar"_s);
        QVERIFY(!_ventana->esVisible);

        // Opened again from a visible window: closing leaves it shown.
        _ventana->esVisible = true;
        abrir(Tipo::Confirmar);
        _panel->cerrar();
        QVERIFY(_ventana->esVisible);
    }

    void suenaSoloAlAbrirDesdeCerrado()
    {
        abrir(Tipo::Resultados);
        QCOMPARE(sonidos(), 1);
        const RunnerFalso::Llamada l = _runner.llamadas.first();
        QCOMPARE(l.args,
                 (QStringList{u"-NoProfile"_s, u"-Command"_s, u"[System.Media.SystemSounds]::Asterisk.Play()"_s}));
        QVERIFY(l.suelto);
        abrir(Tipo::Borrar);
        // Neither a change of panel nor a repeat of the same one sounds again; it takes a close in
        // between.
        abrir(Tipo::Borrar);
        QCOMPARE(sonidos(), 1);
        _panel->cerrar();
        abrir(Tipo::Ordenar);
        QCOMPARE(sonidos(), 2);
    }

    void cerrarCerradoNoHaceNada()
    {
        QSignalSpy cambios(_panel.get(), &PanelController::tipoChanged);
        _panel->cerrar();
        QCOMPARE(cambios.size(), 0);
        QVERIFY(_ventana->llamadas.isEmpty());
        QCOMPARE(sonidos(), 0);
    }

    void cadaPedidoCuenta()
    {
        abrir(Tipo::Borrar);
        const int primero = _panel->pedido();
        abrir(Tipo::Borrar);
        // The type is Borrar both times, so this number is what tells a repeated request from the
        // one before.
        QCOMPARE(_panel->pedido(), primero + 1);
        QCOMPARE(_panel->tituloBorrar(), u"¿Cuál borro?"_s);
        QCOMPARE(_panel->opciones().first().label, u"Café"_s);
    }

    void fallasDeLaVentanaSeIgnoran_data()
    {
        QTest::addColumn<QString>("falla");
        // One row per step. The opening names fail while the panel opens, the closing ones while
        // it closes.
        for (const QString &f : kAbrir + kCerrar)
            QTest::newRow(qPrintable(f)) << f;
    }
    void fallasDeLaVentanaSeIgnoran()
    {
        QFETCH(QString, falla);
        _ventana->fallar = falla;
        abrir(Tipo::Resultados);
        QCOMPARE(_panel->tipo(), Tipo::Resultados);
        // The full list is still logged, so a step that fails does not stop those after it, and
        // the panel type changes all the same.
        QCOMPARE(_ventana->llamadas, kAbrir);
        _ventana->llamadas.clear();
        _panel->cerrar();
        QCOMPARE(_panel->tipo(), Tipo::Ninguno);
        QCOMPARE(_ventana->llamadas, kCerrar);
    }

    void sinVentanaSoloCambiaLoQueSeMuestra()
    {
        PanelController panel(_runner, Plataforma::Windows);
        panel.mostrarOrden();
        QCOMPARE(panel.tipo(), Tipo::Ordenar);
        // With no window there is no frame to remember, so the optional stays empty.
        QVERIFY(!panel.marcoPrevio());
        panel.cerrar();
        QCOMPARE(panel.tipo(), Tipo::Ninguno);
    }

    void sonidoEnLinux()
    {
        QTemporaryDir dir;
        // The temporary folder is the place searched for programs, so the result does not depend
        // on what the machine has installed.
        const comandos_linux::EntornoLinux entorno{{}, {dir.path()}};
        RunnerFalso runner;
        PanelController::sonar(runner, Plataforma::Linux, entorno);
        QVERIFY(runner.llamadas.isEmpty());

        QFile canberra(dir.filePath(u"canberra-gtk-play"_s));
        // An empty file with the owner's execute bit is enough, as the fake runner records the
        // call without starting it.
        QVERIFY(canberra.open(QIODevice::WriteOnly));
        canberra.close();
        canberra.setPermissions(canberra.permissions() | QFile::ExeOwner);
        PanelController::sonar(runner, Plataforma::Linux, entorno);
        QCOMPARE(runner.llamadas.size(), 1);
        QCOMPARE(runner.llamadas.first().programa, canberra.fileName());
        QCOMPARE(runner.llamadas.first().args, (QStringList{u"-i"_s, u"dialog-information"_s}));
        QVERIFY(runner.llamadas.first().suelto);
    }

    void arribaAlCentro_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QPoint>("esquina");
        QTest::newRow("principal") << QRect(0, 0, 1920, 1040) << QSize(560, 430) << QPoint(680, 0);
        QTest::newRow("barra arriba") << QRect(0, 32, 1366, 736) << QSize(600, 460) << QPoint(383, 32);
        // The area's own corner is added to the centring: 1920 + (1280 − 520) / 2 = 2300. In the
        // row above, y = 32 keeps the panel below the bar.
        QTest::newRow("segunda pantalla") << QRect(1920, 0, 1280, 984) << QSize(520, 330) << QPoint(2300, 0);
    }
    void arribaAlCentro()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, tamano);
        QFETCH(QPoint, esquina);
        QCOMPARE(VentanaPanelQt::arribaAlCentro(area, tamano), esquina);
    }

    void ventanaReal()
    {
        QWindow w;
        // Larger than the panel's 560 × 430 on purpose: the wrapper has to lower this minimum for
        // the panel to fit, and give it back afterwards.
        w.setMinimumSize(QSize(720, 520));
        w.setGeometry(100, 80, 1280, 720);
        VentanaPanelQt ventana(&w);
        QCOMPARE(ventana.marco(), QRect(100, 80, 1280, 720));
        ventana.setRedimensionable(false);
        ventana.setSinMarco(true);
        // Smaller than the window's own minimum, and held there.
        ventana.setTamano(QSize(560, 430));
        QCOMPARE(w.size(), QSize(560, 430));
        QCOMPARE(w.minimumSize(), QSize(560, 430));
        QCOMPARE(w.maximumSize(), QSize(560, 430));
        QVERIFY(w.flags() & Qt::FramelessWindowHint);
        ventana.setSiempreEncima(true);
        QVERIFY(w.flags() & Qt::WindowStaysOnTopHint);

        ventana.setSiempreEncima(false);
        ventana.setSinMarco(false);
        // Releases the fixed size before setMarco(), which could not reach 1280 × 720 while the
        // maximum was still 560 × 430.
        ventana.setRedimensionable(true);
        ventana.setMarco(QRect(100, 80, 1280, 720));
        QCOMPARE(w.minimumSize(), QSize(720, 520));
        QCOMPARE(w.size(), QSize(1280, 720));
        QVERIFY(!(w.flags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)));

        // A wrapper around no window reports no frame and not visible, and accepts changes without
        // effect.
        VentanaPanelQt sinVentana(nullptr);
        QVERIFY(!sinVentana.marco());
        QVERIFY(!sinVentana.visible());
        sinVentana.setTamano(QSize(10, 10)); // nothing to do, nothing to break
    }
};

// Needs the GUI application object because ventanaReal() creates a QWindow, which the guiless main
// could not support.
QTEST_MAIN(TestPanelController)
#include "test_panel_controller.moc"
