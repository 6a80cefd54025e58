/*
 * Starts a private X server, creates windows and writes on them the properties a window manager
 * and its programs would, then checks what VentanasX11 reads back. Two connections are involved:
 * the test writes through its own and the reader opens another. Each change must therefore reach
 * the server before the reader looks, which is why pila ends with sincronizar. The server and the
 * test's connection are shared by all the tests, from initTestCase to cleanupTestCase.
 */
#include "dibujo_x11.h"
#include "ventanas_x11.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstring>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// The window titles as an X11 window manager lists them, on an X server of the test's
// own (Xvfb). The test plays the window manager: it makes the windows and writes the
// stacking list itself.
class TestVentanasX11 : public QObject
{
    Q_OBJECT

    QProcess _xvfb;
    QString _pantalla;
    // Stays null when the server is missing and the tests are skipped, which cleanupTestCase
    // relies on.
    xcb_connection_t *_c = nullptr;
    xcb_window_t _raiz = 0;

    xcb_atom_t atomo(const char *nombre)
    {
        // The 0 asks the server to create the atom if nobody has used the name yet. Nothing else
        // on this empty server would have done so.
        const auto cookie = xcb_intern_atom(_c, 0, uint16_t(std::strlen(nombre)), nombre);
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(_c, cookie, nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        // xcb hands over replies allocated with malloc, so the caller frees them. Freeing a null
        // reply does nothing.
        std::free(r);
        return a;
    }

    xcb_window_t ventana()
    {
        // The window is never mapped: the reader works from the list and the properties, so
        // nothing has to be visible.
        const xcb_window_t v = xcb_generate_id(_c);
        xcb_create_window(_c, XCB_COPY_FROM_PARENT, v, _raiz, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        return v;
    }

    void poner(xcb_window_t v, xcb_atom_t p, xcb_atom_t tipo, uint8_t formato, const void *datos, uint32_t cuantos)
    {
        // The length counts elements of the given format, not bytes: one 32-bit process number is
        // 1, and an 8-bit text is its size in bytes.
        xcb_change_property(_c, XCB_PROP_MODE_REPLACE, v, p, tipo, formato, cuantos, datos);
    }

    void titulo(xcb_window_t v, const QByteArray &utf8)
    {
        poner(v, atomo("_NET_WM_NAME"), atomo("UTF8_STRING"), 8, utf8.constData(), uint32_t(utf8.size()));
    }

    void pid(xcb_window_t v, uint32_t pid) { poner(v, atomo("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, &pid, 1); }

    void pila(const std::vector<xcb_window_t> &abajoArriba)
    {
        poner(_raiz, atomo("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 32, abajoArriba.data(),
              uint32_t(abajoArriba.size()));
        sincronizar();
    }

    // Requests are buffered and answered in order, so waiting for the reply to any harmless
    // question proves that the earlier ones were processed. The reply itself is of no use.
    void sincronizar() { std::free(xcb_get_input_focus_reply(_c, xcb_get_input_focus(_c), nullptr)); }

    // Windows carrying this test's own process number pass for Firefox's. The name is given in
    // mixed case and with "-ESR" so that its conversion to "firefox.exe" is tested too.
    static std::string nombreDePid(std::uint32_t p) { return p == uint32_t(::getpid()) ? "Firefox-ESR" : "otro"; }

private Q_SLOTS:
    void initTestCase()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty())
            QSKIP("Xvfb no está instalado");
        // "-displayfd 1": the server picks a free display and says which on its output.
        _xvfb.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s, u"64x64x24"_s});
        // Reads until a whole line has arrived, or until ten seconds pass without output. In that
        // case only the colon remains in _pantalla, which the size check below catches.
        while (_xvfb.waitForReadyRead(10000) && !_xvfb.canReadLine()) {}
        _pantalla = u":"_s + QString::fromUtf8(_xvfb.readLine()).trimmed();
        QVERIFY2(_pantalla.size() > 1, "Xvfb no dijo su pantalla");
        _c = xcb_connect(_pantalla.toUtf8().constData(), nullptr);
        QVERIFY(!xcb_connection_has_error(_c));
        _raiz = xcb_setup_roots_iterator(xcb_get_setup(_c)).data->root;
    }

    void cleanupTestCase()
    {
        if (_c)
            xcb_disconnect(_c);
        _xvfb.kill();
        _xvfb.waitForFinished();
    }

    void sinListaDelGestor()
    {
        pila({});
        // Writing the list and then deleting it leaves the root without the property, as when no
        // window manager runs. That is a different case from an empty list.
        xcb_delete_property(_c, _raiz, atomo("_NET_CLIENT_LIST_STACKING"));
        sincronizar();
        VentanasX11 x11(_pantalla.toStdString());
        QVERIFY(x11.ventanas(nombreDePid).empty());
    }

    void ventanasDeAdelanteAAtras()
    {
        const xcb_window_t noticias = ventana();
        titulo(noticias, "Noticias — Mozilla Firefox");
        pid(noticias, uint32_t(::getpid()));
        // An older program's title: WM_NAME in Latin-1.
        const xcb_window_t cancion = ventana();
        // In Latin-1 the "ó" is a single byte, which is not valid UTF-8. The reader must convert
        // it for the comparison further down to hold.
        const QByteArray latin1 = QString(u"Canción - YouTube"_s).toLatin1();
        poner(cancion, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, latin1.constData(), uint32_t(latin1.size()));
        pid(cancion, uint32_t(::getpid()));
        const xcb_window_t dialogo = ventana();
        titulo(dialogo, "Guardar como");
        pid(dialogo, uint32_t(::getpid()));
        // Marks the dialog as belonging to the news window, which the reader reports as conDueno.
        poner(dialogo, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, &noticias, 1);
        const xcb_window_t huerfana = ventana();
        titulo(huerfana, "Sin proceso");
        // The list runs from bottom to top and the reader answers from front to back, so the order
        // is reversed: huerfana is at index 0 and noticias at index 3.
        pila({noticias, cancion, dialogo, huerfana});

        VentanasX11 x11(_pantalla.toStdString());
        const auto lista = x11.ventanas(nombreDePid);
        QCOMPARE(lista.size(), size_t(4));
        QCOMPARE(lista[0].titulo, std::string("Sin proceso"));
        // No process number was set on this window, so it is listed with its title but without a
        // program.
        QCOMPARE(lista[0].exe, std::string());
        QCOMPARE(lista[1].titulo, std::string("Guardar como"));
        QVERIFY(lista[1].conDueno);
        QCOMPARE(lista[2].titulo, std::string("Canción - YouTube"));
        QCOMPARE(lista[2].exe, std::string("firefox.exe"));
        QVERIFY(!lista[2].conDueno);
        QCOMPARE(lista[3].titulo, std::string("Noticias — Mozilla Firefox"));
        QCOMPARE(lista[3].exe, std::string("firefox.exe"));

        // A window that is gone by the time it is read is just left without a title.
        xcb_destroy_window(_c, cancion);
        // The stacking list is not rewritten, so it still names the destroyed window. The reader
        // must keep its place, giving four entries again, and go on to read the one behind it.
        sincronizar();
        const auto despues = x11.ventanas(nombreDePid);
        QCOMPARE(despues.size(), size_t(4));
        QCOMPARE(despues[2].titulo, std::string());
        QCOMPARE(despues[3].exe, std::string("firefox.exe"));
    }

    // Xvfb draws OpenGL in software only, as a virtual machine's or a remote server does.
    void sinRenderizadoDirecto() { QVERIFY(!dibujo_x11::renderizadoDirecto(_c)); }

    void sinPantalla()
    {
        // No server listens on this display. The second call checks that a failed connection keeps
        // giving an empty list when asked again.
        VentanasX11 x11(":31999");
        QVERIFY(x11.ventanas(nombreDePid).empty());
        QVERIFY(x11.ventanas(nombreDePid).empty());
    }
};

QTEST_GUILESS_MAIN(TestVentanasX11)
#include "test_ventanas_x11.moc"
