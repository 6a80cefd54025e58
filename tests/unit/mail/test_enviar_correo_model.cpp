/*
 * Drives the model behind the send-mail dialog through a real MailService whose process runner is
 * a fake, so neither Outlook nor PowerShell has to exist. `armar` prepares the Windows case: it
 * sets the canned reply, rebuilds service and model and waits until the accounts are loaded. The
 * tests then act on the model and look at its properties, at the `terminado` signal and at the
 * command line the runner recorded. The Linux cases build their own service and model on the same
 * runner, with a temporary folder holding the programs to be found.
 */
#include "mail/enviar_correo_model.h"

#include "runner_falso.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The PowerShell script a call carried, decoded from its -EncodedCommand argument.
QString guion(const RunnerFalso::Llamada &c)
{
    // Index 3 is the text after -NoProfile, -NonInteractive and -EncodedCommand. PowerShell wants
    // UTF-16 little-endian there, so two bytes make one character, hence the size halved below.
    // With fewer arguments `value(3)` gives an empty string and the result is empty.
    const QByteArray b = QByteArray::fromBase64(c.args.value(3).toLatin1());
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(b.constData()), b.size() / 2);
}

const QString kSinOutlook =
    u"Para mandar correos desde Windows, Moxel usa Outlook (el clásico). Instálalo o ábrelo y vuelve a intentar."_s;

} // namespace

class TestEnviarCorreoModel : public QObject
{
    Q_OBJECT

    RunnerFalso m_runner;
    // Declared after the runner and before the model: members are destroyed in reverse order, so
    // the model goes first, then the service it refers to, then the runner.
    std::unique_ptr<MailService> m_mail;
    std::unique_ptr<EnviarCorreoModel> m_modelo;

    // `cuentas` is what the account listing prints, while `codigo` and `errores` go into the reply
    // to whichever script runs, listing or composing.
    void armar(QByteArray cuentas, int codigo = 0, QByteArray errores = {})
    {
        // Qt Test runs the slots and their data rows on one object, so calls left by an earlier
        // row would spoil the size checks.
        m_runner.llamadas.clear();
        // Captured by value because the runner keeps this function after `armar` has returned;
        // `enviar` is still answered by it.
        m_runner.responder = [=](const RunnerFalso::Llamada &c) {
            // The composing script walks Session.Accounts too, to pick the sender, so that text
            // alone does not tell the two apart. CreateItem appears only when composing.
            const bool esCuentas = guion(c).contains(u"Session.Accounts"_s) && !guion(c).contains(u"CreateItem"_s);
            return ResultadoProceso{true, false, codigo, esCuentas ? cuentas : QByteArray(), errores};
        };
        m_mail = std::make_unique<MailService>(m_runner, Plataforma::Windows);
        m_modelo = std::make_unique<EnviarCorreoModel>(*m_mail, u"C:\\Moxel\\Informe.docx"_s, u"Informe.docx"_s,
                                                       u"Informe.docx · 2 KB"_s);
        // The listing has finished when this returns, so a test starts with exactly one recorded
        // call.
        QCoro::waitFor(m_modelo->cargar());
    }

private Q_SLOTS:
    void campos()
    {
        armar("Ana\tana@x.com\n");
        QCOMPARE(m_modelo->asunto(), u"Informe.docx"_s);
        QCOMPARE(m_modelo->mensaje(), u"Te comparto Informe.docx.\n"_s);
        QCOMPARE(m_modelo->para(), QString());
    }

    // A single account is announced as "Desde ..."; with two, `desde` stays empty since the sender
    // depends on the choice. No accounts is an error here although the process ended with code 0.
    void cuentas_data()
    {
        QTest::addColumn<QByteArray>("salida");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("puede");
        QTest::newRow("ninguna") << QByteArray() << QStringList() << QString()
                                 << u"Outlook no tiene cuentas configuradas."_s << false;
        QTest::newRow("una") << QByteArray("Ana\tana@x.com\n") << QStringList{u"Ana · ana@x.com"_s}
                             << u"Desde ana@x.com"_s << QString() << true;
        QTest::newRow("dos") << QByteArray("Ana\tana@x.com\nTrabajo\tana@t.com\n")
                             << QStringList{u"Ana · ana@x.com"_s, u"Trabajo · ana@t.com"_s} << QString() << QString()
                             << true;
    }
    void cuentas()
    {
        QFETCH(QByteArray, salida);
        QFETCH(QStringList, lista);
        QFETCH(QString, desde);
        QFETCH(QString, error);
        QFETCH(bool, puede);
        armar(salida);
        QCOMPARE(m_modelo->cuentas(), lista);
        QCOMPARE(m_modelo->desde(), desde);
        QCOMPARE(m_modelo->error(), error);
        QCOMPARE(m_modelo->puedeEnviar(), puede);
        // The first account is chosen from the start; -1 means there is nothing to choose from.
        QCOMPARE(m_modelo->elegida(), lista.isEmpty() ? -1 : 0);
    }

    void sinOutlook()
    {
        // 80040154 is the COM error for a class that is not registered, and the model turns it
        // into the sentence that asks for Outlook.
        armar({}, 1, "Retrieving the COM class factory ... 80040154");
        QCOMPARE(m_modelo->error(), kSinOutlook);
        QVERIFY(!m_modelo->puedeEnviar());
        m_modelo->enviar(true);
        // Still the one call `armar` made: without a usable account `enviar` returns before it
        // launches a process.
        QCOMPARE(m_runner.llamadas.size(), 1);
    }

    // Linux: a draft in the desktop's mail program, never "Enviar ahora"; no mail
    // program set and the dialog says so, with nothing to press.
    void borradorEnLinux_data()
    {
        QTest::addColumn<bool>("hayPrograma");
        QTest::newRow("con programa") << true;
        QTest::newRow("sin programa") << false;
    }
    void borradorEnLinux()
    {
        QFETCH(bool, hayPrograma);
        QTemporaryDir dir;
        // The files are empty because the fake runner does not execute them; they just have to be
        // found in the folder, with their execute bits on.
        for (const QString &nombre : {u"xdg-email"_s, u"xdg-mime"_s}) {
            QFile f(dir.filePath(nombre));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        }
        m_runner.llamadas.clear();
        m_runner.responder = [hayPrograma](const RunnerFalso::Llamada &c) {
            // The call whose first argument is "query" asks for the default mail program. The
            // xdg-email call gets exit code 0 and no output.
            const bool consulta = c.args.value(0) == u"query";
            return ResultadoProceso{true, false, 0, consulta && hayPrograma ? "evolution.desktop\n" : "", {}};
        };
        // No data folder is given, so there is no desktop entry to read a name from and
        // "evolution.desktop" is shown as "evolution".
        MailService enLinux(m_runner, Plataforma::Linux, {{}, {dir.path()}});
        EnviarCorreoModel modelo(enLinux, u"/w/Mi informe.docx"_s, u"Mi informe.docx"_s, u"Mi informe.docx · 1 B"_s);
        QVERIFY(modelo.soloBorrador());
        QCoro::waitFor(modelo.cargar());
        QCOMPARE(modelo.puedeEnviar(), hayPrograma);
        QCOMPARE(modelo.cuentas(), QStringList());
        if (!hayPrograma) {
            QCOMPARE(modelo.error(), MailNoDisponible::sinProgramaDeCorreo().mensaje);
            QCOMPARE(modelo.desde(), QString());
            return;
        }
        QCOMPARE(modelo.error(), QString());
        QCOMPARE(modelo.desde(), u"Se abre en evolution para que lo revises y lo envíes."_s);
        QSignalSpy terminado(&modelo, &EnviarCorreoModel::terminado);
        modelo.setPara(u"ana@x.cl; beto@x.cl,"_s);
        // "Enviar ahora" is not offered; were it pressed, it still only prepares the draft.
        QCoro::waitFor(modelo._enviar(true));
        QCOMPARE(terminado.size(), 1);
        QCOMPARE(terminado.first().first().toString(), u"Borrador abierto en evolution."_s);
        const RunnerFalso::Llamada &envio = m_runner.llamadas.last();
        QCOMPARE(envio.programa, dir.filePath(u"xdg-email"_s));
        QCOMPARE(envio.args,
                 (QStringList{u"--utf8"_s, u"--subject"_s, u"Mi informe.docx"_s, u"--body"_s,
                              u"Te comparto Mi informe.docx.\n"_s, u"--attach"_s, u"/w/Mi informe.docx"_s,
                              u"ana@x.cl"_s, u"beto@x.cl"_s}));
    }

    // `soloBorrador` follows from the platform alone, so it can be read before `cargar`.
    void outlookEnWindows()
    {
        MailService enWindows(m_runner, Plataforma::Windows);
        EnviarCorreoModel modelo(enWindows, u"C:/w/a.txt"_s, u"a.txt"_s, u"a.txt · 1 B"_s);
        QVERIFY(!modelo.soloBorrador());
    }

    void enviar_data()
    {
        QTest::addColumn<bool>("ahora");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("borrador") << false << u"Borrador abierto en Outlook."_s;
        QTest::newRow("enviar") << true << u"Enviado desde ana@t.com."_s;
    }
    void enviar()
    {
        QFETCH(bool, ahora);
        QFETCH(QString, aviso);
        armar("Ana\tana@x.com\nTrabajo\tana@t.com\n");
        m_modelo->setElegida(1);
        m_modelo->setPara(u"a@x.com; b@y.com,"_s);
        QSignalSpy terminado(m_modelo.get(), &EnviarCorreoModel::terminado);
        // Holding the reply keeps the send unfinished, which makes the busy state visible to the
        // checks that follow.
        m_runner.retener = true;
        m_modelo->enviar(ahora);
        QVERIFY(m_modelo->trabajando());
        QVERIFY(!m_modelo->puedeEnviar());
        m_modelo->enviar(ahora); // a second press while working sends nothing more
        // One listing from `armar` plus one message. The send reaches the runner inside `enviar`
        // itself, so the count can be read without waiting.
        QCOMPARE(m_runner.llamadas.size(), 2);
        m_runner.retener = false;
        m_runner.soltar();
        QCOMPARE(terminado.size(), 1);
        QCOMPARE(terminado.first().first().toString(), aviso);
        const QString script = guion(m_runner.llamadas.last());
        QVERIFY2(script.contains(u"$m.To = 'a@x.com; b@y.com'"_s), qPrintable(script));
        QVERIFY(script.contains(u"C:\\Moxel\\Informe.docx"_s));
        QVERIFY(script.contains(ahora ? u"$m.Send()"_s : u"$m.Display()"_s));
    }

    void falloDejaElDialogo()
    {
        armar("Ana\tana@x.com\n");
        // Started but timed out. It is set after `armar`, so the accounts are loaded and the
        // failure belongs to the send.
        m_runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{true, true, -1, {}, {}}; };
        QSignalSpy terminado(m_modelo.get(), &EnviarCorreoModel::terminado);
        QCoro::waitFor(m_modelo->_enviar(true));
        // `terminado` reports success. Without it the error is shown, the typed data stays and the
        // user can press again.
        QCOMPARE(terminado.size(), 0);
        QCOMPARE(m_modelo->error(), u"Outlook no respondió."_s);
        QVERIFY(!m_modelo->trabajando());
        QVERIFY(m_modelo->puedeEnviar());
    }

    void destinatarios()
    {
        QCOMPARE(EnviarCorreoModel::destinatarios(u"a@x.com; b@y.com,"_s),
                 (QStringList{u"a@x.com"_s, u" b@y.com"_s, QString()}));
    }
};

QTEST_GUILESS_MAIN(TestEnviarCorreoModel)
#include "test_enviar_correo_model.moc"
