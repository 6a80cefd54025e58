#include "mail/enviar_correo_model.h"

#include "runner_falso.h"

#include <QSignalSpy>
#include <QTest>

#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The PowerShell script a call carried, decoded from its -EncodedCommand argument.
QString guion(const RunnerFalso::Llamada &c)
{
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
    std::unique_ptr<MailService> m_mail;
    std::unique_ptr<EnviarCorreoModel> m_modelo;

    void armar(QByteArray cuentas, int codigo = 0, QByteArray errores = {})
    {
        m_runner.llamadas.clear();
        m_runner.responder = [=](const RunnerFalso::Llamada &c) {
            const bool esCuentas = guion(c).contains(u"Session.Accounts"_s) && !guion(c).contains(u"CreateItem"_s);
            return ResultadoProceso{true, false, codigo, esCuentas ? cuentas : QByteArray(), errores};
        };
        m_mail = std::make_unique<MailService>(m_runner, Plataforma::Windows);
        m_modelo = std::make_unique<EnviarCorreoModel>(*m_mail, u"C:\\Moxel\\Informe.docx"_s, u"Informe.docx"_s,
                                                       u"Informe.docx · 2 KB"_s);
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
        QCOMPARE(m_modelo->elegida(), lista.isEmpty() ? -1 : 0);
    }

    void sinOutlook()
    {
        armar({}, 1, "Retrieving the COM class factory ... 80040154");
        QCOMPARE(m_modelo->error(), kSinOutlook);
        QVERIFY(!m_modelo->puedeEnviar());
        m_modelo->enviar(true);
        QCOMPARE(m_runner.llamadas.size(), 1);
    }

    void soloWindows()
    {
        MailService enLinux(m_runner, Plataforma::Linux);
        EnviarCorreoModel modelo(enLinux, u"/w/a.txt"_s, u"a.txt"_s, u"a.txt · 1 B"_s);
        QCoro::waitFor(modelo.cargar());
        QVERIFY(modelo.error().contains(u"solo funciona en Windows"_s));
        QVERIFY(!modelo.puedeEnviar());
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
        m_runner.retener = true;
        m_modelo->enviar(ahora);
        QVERIFY(m_modelo->trabajando());
        QVERIFY(!m_modelo->puedeEnviar());
        m_modelo->enviar(ahora); // a second press while working sends nothing more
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
        m_runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{true, true, -1, {}, {}}; };
        QSignalSpy terminado(m_modelo.get(), &EnviarCorreoModel::terminado);
        QCoro::waitFor(m_modelo->_enviar(true));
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
