/*
 * Checks the two models behind the mail settings: the choice of provider, which writes through
 * CorreoWeb into the settings, and the list of Outlook accounts, which MailService fills from a
 * fake process. The provider test changes the choice once and looks for it in the service, in the
 * stored value and in the note. The account tests load the list on either platform and check the
 * rows together with the sentences shown around them.
 */
#include "mail/paneles_correo.h"

#include "entorno_prueba.h"
#include "runner_falso.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QTest>

#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

class TestPanelesCorreo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void proveedor()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        // The function that would open an address just reports success, so no browser is launched.
        CorreoWeb correo(&prefs, [](const QUrl &) { return true; });
        PanelCorreoWebModel m;
        m.setCorreo(&correo);
        QCOMPARE(m.opciones(),
                 (QStringList{u"App de correo del sistema"_s, u"Gmail"_s, u"Outlook / Hotmail"_s, u"Yahoo"_s}));
        // With nothing stored yet, the first option applies. The position in the list is the value
        // `setElegido` takes, so reordering the options changes what 1 means.
        QCOMPARE(m.elegido(), 0);
        QCOMPARE(m.nota(), u"Abre el programa que ya usas. Moxel nunca envía correos sin tu confirmación."_s);
        m.setElegido(1);
        QCOMPARE(correo.proveedor(), ProveedorCorreo::Gmail);
        QCOMPARE(prefs.value(u"correo_proveedor"_s).toString(), u"gmail"_s);
        QCOMPARE(m.nota(),
                 u"Abre la ventana de redactar en el navegador. Moxel nunca envía correos sin tu confirmación."_s);
    }

    void cuentas_data()
    {
        QTest::addColumn<int>("plataforma");
        QTest::addColumn<QByteArray>("salida");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QString>("nota");
        // The second line has no name but still makes a row. The note about no accounts is set
        // here too, so it cannot be used to tell whether the list is empty.
        QTest::newRow("dos") << int(Plataforma::Windows) << QByteArray("Ana\tana@x.com\n\tsin@nombre.com\n") << 2
                             << u"No se detectaron cuentas en Outlook."_s;
        QTest::newRow("ninguna") << int(Plataforma::Windows) << QByteArray() << 0
                                 << u"No se detectaron cuentas en Outlook."_s;
        // An absent xdg-mime and one that answers nothing lead to the same message, so the row
        // does not depend on the machine.
        QTest::newRow("linux sin programa")
            << int(Plataforma::Linux) << QByteArray() << 0 << MailNoDisponible::sinProgramaDeCorreo().mensaje;
    }
    void cuentas()
    {
        QFETCH(int, plataforma);
        QFETCH(QByteArray, salida);
        QFETCH(int, filas);
        QFETCH(QString, nota);
        RunnerFalso runner;
        runner.responder = [salida](const RunnerFalso::Llamada &) {
            return ResultadoProceso{true, false, 0, salida, {}};
        };
        MailService mail(runner, Plataforma(plataforma));
        CuentasCorreoModel m(mail);
        // Attached before loading, so that it checks the signals sent while the rows arrive and
        // not just the final state.
        QAbstractItemModelTester probador(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(m.cargar());
        QCOMPARE(m.rowCount(), filas);
        QCOMPARE(m.texto(), CuentasCorreoModel::texto(Plataforma(plataforma)));
        QCOMPARE(m.nota(), nota);
        if (filas == 2) {
            QCOMPARE(m.index(0).data(CuentasCorreoModel::Direccion).toString(), u"ana@x.com"_s);
            QCOMPARE(m.index(1).data(CuentasCorreoModel::Nombre).toString(), QString());
        }
    }

    // Each platform's sentence names its own mail program and nothing of another.
    void textoPorPlataforma()
    {
        QVERIFY(CuentasCorreoModel::texto(Plataforma::Windows).contains(u"Outlook"_s));
        const QString enLinux = CuentasCorreoModel::texto(Plataforma::Linux);
        QVERIFY(enLinux.contains(u"Thunderbird"_s));
        QVERIFY(!enLinux.contains(u"Outlook"_s));
        for (const Plataforma p : {Plataforma::Windows, Plataforma::Linux})
            QVERIFY(!CuentasCorreoModel::texto(p).contains(u"Mac"_s));
    }
};

QTEST_GUILESS_MAIN(TestPanelesCorreo)
#include "test_paneles_correo.moc"
