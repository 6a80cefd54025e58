/*
 * Exercises claiming a robot, signing in, recovering a lost PIN and checking tokens by calling
 * Vinculacion directly, without HTTP. init builds a new database for each test and row, and hands
 * the service a clock that reads m_ahora and a log that appends to m_registro. Tests move time by
 * changing m_ahora, so expiry and lock periods are checked to the second without waiting, and they
 * read recovery codes back from the log. Two free functions that judge PINs and e-mail addresses
 * are tested beside it.
 */
#include "almacen/almacen.h"
#include "vinculo/reglas.h"
#include "vinculo/vinculacion.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Link logic against a real SQLite file, with time and the mail-less log under the
// test's control.
class TestVinculacion : public QObject
{
    Q_OBJECT

private:
    // A fixed start makes each expected number of seconds exact; the clock moves only when a test
    // changes m_ahora.
    static constexpr qint64 kInicio = 1'700'000'000;
    static inline const QString kAna = QStringLiteral("moxel-00c0de");
    // This robot has no owner after seeding, until a test claims it. Ana's robot starts out
    // claimed, with PIN 481516.
    static inline const QString kLibre = QStringLiteral("moxel-00d9b4");

    QTemporaryDir m_dir;
    std::unique_ptr<Almacen> m_almacen;
    std::unique_ptr<Vinculacion> m_v;
    qint64 m_ahora = kInicio;
    QStringList m_registro;

    QString rutaDb() const { return m_dir.filePath(QStringLiteral("moxel.db")); }

    // Returns the token, or an empty string for any refusal, so a test can check success by
    // looking for a non-empty result.
    QString entrarAna(const QString &pin)
    {
        const Respuesta r = m_v->entrar(kAna, pin, QStringLiteral("pc"));
        return r.estado == 200 ? r.cuerpo.value("token").toString() : QString();
    }

    static Cabeceras bearer(const QString &tokens) { return {{"Authorization", "Bearer " + tokens.toLatin1()}}; }

    // The recovery code only ever shows up in the log, as it would in the e-mail.
    QString ultimoCodigo() const
    {
        // The pattern covers the whole line, so a change to the wording makes ultimoCodigo return
        // an empty string. The first group is the robot and the second the code.
        static const QRegularExpression linea(
            QStringLiteral("^moxel_service: código de recuperación para (moxel-[0-9a-f]{6}): (\\d{6}) "
                           "\\(vence en 15 min\\)$"));
        // With an empty log the index is -1, and value then gives an empty string instead of
        // failing. Only the last line is looked at, so a later log line of another kind would hide
        // the code.
        const auto m = linea.match(m_registro.value(m_registro.size() - 1));
        return m.hasMatch() ? m.captured(2) : QString();
    }

private slots:
    // Runs before each data row as well, so failed tries, locks and issued codes of one row cannot
    // affect the next.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(rutaDb());
        m_ahora = kInicio;
        m_registro.clear();
        m_almacen = std::make_unique<Almacen>();
        QVERIFY(m_almacen->abrir(rutaDb()));
        Vinculacion::Opciones o;
        // The lambda reads the member on each call, so a change to m_ahora takes effect at the
        // service's next look at the clock.
        o.reloj = [this] { return m_ahora; };
        o.registro = [this](const QString &l) { m_registro << l; };
        o.hashRapido = true;
        m_v = std::make_unique<Vinculacion>(*m_almacen, o);
        QVERIFY(m_v->sembrarDemo());
        // Two robots sharing "c123" so a short id can be ambiguous.
        QVERIFY(m_almacen->agregarRobot(QStringLiteral("moxel-abc123"), QStringLiteral("Moxel")));
        QVERIFY(m_almacen->agregarRobot(QStringLiteral("moxel-ffc123"), QStringLiteral("Moxel")));
    }

    // The service was given a reference to the store, so it has to go first. Closing the database
    // here also lets init delete the file on systems that refuse to remove open ones.
    void cleanup()
    {
        m_v.reset();
        m_almacen.reset();
    }

    // Pairs what a person may type with the full id, or with an empty string when nothing may
    // match. Four to six hex digits are compared with the end of the id, in any case and with or
    // without the prefix, and they must point to exactly one robot.
    void buscarRobot_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("canonico") << "moxel-00d9b4" << kLibre;
        QTest::newRow("corto") << "d9b4" << kLibre;
        QTest::newRow("mayusculas") << "D9B4" << kLibre;
        QTest::newRow("prefijo-mayus") << "Moxel-D9B4" << kLibre;
        QTest::newRow("seis-hex") << "00d9b4" << kLibre;
        QTest::newRow("cinco-hex") << "0d9b4" << kLibre;
        QTest::newRow("espacios-fuera") << "  MOXEL-00C0DE \n" << kAna;
        // Five digits settle what four cannot: "bc123" ends only moxel-abc123, since the other
        // robot ends in "fc123".
        QTest::newRow("sufijo-unico") << "bc123"
                                      << "moxel-abc123";
        QTest::newRow("ambiguo") << "c123"
                                 << "";
        // Three digits are refused although they do end a known id: the shortest accepted form is
        // four.
        QTest::newRow("tres-hex") << "9b4"
                                  << "";
        QTest::newRow("siete-hex") << "000d9b4"
                                   << "";
        QTest::newRow("desconocido") << "beef"
                                     << "";
        QTest::newRow("espacio-dentro") << "d9 b4"
                                        << "";
        QTest::newRow("barra") << "moxel/00d9b4"
                               << "";
        QTest::newRow("ruta") << "../d9b4"
                              << "";
        // A percent sign is a wildcard in an SQL LIKE pattern; taken as one, this would match
        // moxel-00d9b4.
        QTest::newRow("comodin") << "%9b4"
                                 << "";
        QTest::newRow("sql") << "d9b4' OR '1'='1"
                             << "";
        QTest::newRow("solo-prefijo") << "moxel-"
                                      << "";
        QTest::newRow("largo") << QString(500, QLatin1Char('a')) << "";
    }

    void buscarRobot()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, esperado);
        QCOMPARE(m_v->buscarRobot(tecleado).value_or(QString()), esperado);

        // The same inputs go through estado to show that it resolves ids the same way: the full id
        // on success, 404 with no_existe otherwise.
        const Respuesta r = m_v->estado(tecleado);
        QCOMPARE(r.estado, esperado.isEmpty() ? 404 : 200);
        QCOMPARE(r.cuerpo.value(esperado.isEmpty() ? "error" : "device").toString(),
                 esperado.isEmpty() ? QStringLiteral("no_existe") : esperado);
    }

    void estadoMuestraDuenoSinRevelarEmail()
    {
        const Respuesta ana = m_v->estado(QStringLiteral("c0de"));
        QCOMPARE(ana.estado, 200);
        QCOMPARE(ana.cuerpo.value("dueno").toBool(), true);
        // Only the first letter and the domain are shown: enough for the owner to recognise the
        // address, not enough to reveal it.
        QCOMPARE(ana.cuerpo.value("email").toString(), QStringLiteral("a***@example.com"));

        const Respuesta libre = m_v->estado(QStringLiteral("d9b4"));
        QCOMPARE(libre.cuerpo.value("dueno").toBool(), false);
        QCOMPARE(libre.cuerpo.value("email").toString(), QString());

        // Blank input is reported as a missing device, not as an unknown one, which would be
        // no_existe.
        for (const QString &vacio : {QString(), QStringLiteral("   ")})
            QCOMPARE(m_v->estado(vacio).cuerpo.value("error").toString(), QStringLiteral("device"));
    }

    // A weak PIN is one digit repeated, an unbroken run up or down, or anything other than six
    // ASCII digits. The last weak row ends in a full-width 6, which looks like a digit but takes
    // three bytes in UTF-8.
    void pinDebil_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("debil");
        for (const char *p : {"123456", "234567", "012345", "456789", "654321", "987654", "543210", "000000", "777777",
                              "12345", "1234567", "12a456", "", " 48151", "48151\xef\xbc\x96"})
            QTest::newRow(p[0] ? p : "vacio") << QString::fromUtf8(p) << true;
        // Runs do not wrap: "890123" steps from 9 to 0 and "210987" from 0 to 9, so both pass. In
        // "123457" the last step breaks the run.
        for (const char *p : {"481516", "890123", "210987", "135790", "112233", "123457"})
            QTest::newRow(p) << QString::fromLatin1(p) << false;
    }

    void pinDebil()
    {
        QFETCH(QString, pin);
        QFETCH(bool, debil);
        // The leading :: is needed because this test method has the same name and would hide the
        // free function.
        QCOMPARE(::pinDebil(pin), debil);
    }

    void emailPlausible_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("normal") << "ana@example.com" << true;
        QTest::newRow("subdominio") << "b.c+x@mail.example.co" << true;
        QTest::newRow("sin-punto") << "ana@example" << false;
        QTest::newRow("sin-local") << "@example.com" << false;
        QTest::newRow("dos-arrobas") << "ana@b@example.com" << false;
        QTest::newRow("espacio") << "a na@example.com" << false;
        QTest::newRow("sin-arroba") << "ana.example.com" << false;
        // 242 letters plus the 12 characters of "@example.com" make 254, the longest address
        // accepted; the next row has one more.
        QTest::newRow("254") << QString(242, QLatin1Char('a')) + "@example.com" << true;
        QTest::newRow("255") << QString(243, QLatin1Char('a')) + "@example.com" << false;
    }

    void emailPlausible()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        QCOMPARE(::emailPlausible(email), valido);
    }

    void reclamarUnaSolaVez()
    {
        const QString pin = QStringLiteral("246813");
        const QString email = QStringLiteral("bea@example.com");
        QCOMPARE(m_v->reclamar("d9b4", "123456", email, "pc").cuerpo.value("error").toString(),
                 QStringLiteral("pin_debil"));
        QCOMPARE(m_v->reclamar("d9b4", pin, "bea@", "pc").cuerpo.value("error").toString(), QStringLiteral("email"));
        // Neither refused claim may leave a trace: the robot is still free for the real one below.
        QCOMPARE(m_v->estado("d9b4").cuerpo.value("dueno").toBool(), false);

        const Respuesta r = m_v->reclamar("D9B4", pin, email, "pc de Bea");
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.cuerpo.value("device").toString(), kLibre);
        const QString token = r.cuerpo.value("token").toString();
        // 43 characters of this alphabet are what 32 bytes take in URL-safe base64 without
        // padding.
        QVERIFY(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(token).hasMatch());
        QVERIFY(m_v->autorizado(bearer(token), kLibre));
        QVERIFY(!m_v->autorizado(bearer(token), kAna));
        QCOMPARE(m_v->estado("d9b4").cuerpo.value("email").toString(), "b***@example.com");

        const Respuesta otra = m_v->reclamar(kLibre, "975310", "eve@example.com", "pc");
        QCOMPARE(otra.estado, 409);
        QCOMPARE(otra.cuerpo.value("error").toString(), QStringLiteral("tiene_dueno"));
        // The refused second claim must not have replaced the PIN, so the first one still signs
        // in.
        QCOMPARE(m_v->entrar(kLibre, pin, "pc").estado, 200);

        // Neither the PIN nor the token may sit in the database in the clear.
        m_v.reset();
        // With service and store gone the database is closed, and the file can be read as plain
        // bytes. cleanup later resets the two empty pointers without effect.
        m_almacen.reset();
        QFile db(rutaDb());
        QVERIFY(db.open(QIODevice::ReadOnly));
        const QByteArray bytes = db.readAll();
        QVERIFY(!bytes.contains(pin.toLatin1()));
        QVERIFY(!bytes.contains(token.toLatin1()));
    }

    void entrarBloqueaTrasCincoFallos()
    {
        // A robot without an owner has no PIN to compare, so any PIN gets sin_dueno rather than a
        // count of tries left.
        QCOMPARE(m_v->entrar(kLibre, "481516", "pc").cuerpo.value("error").toString(), QStringLiteral("sin_dueno"));

        // Four failures count down from 4 to 1. The fifth does not report 0 but turns into the
        // lock of 900 seconds.
        for (int quedan = 4; quedan >= 1; --quedan) {
            const Respuesta r = m_v->entrar(kAna, "000001", "pc");
            QCOMPARE(r.estado, 401);
            QCOMPARE(r.cuerpo.value("error").toString(), QStringLiteral("pin"));
            QCOMPARE(r.cuerpo.value("quedan").toInt(), quedan);
        }
        Respuesta r = m_v->entrar(kAna, "000001", "pc");
        QCOMPARE(r.estado, 429);
        QCOMPARE(r.cuerpo.value("error").toString(), QStringLiteral("bloqueado"));
        QCOMPARE(r.cuerpo.value("segundos").toInt(), 900);

        // While locked even the right PIN is refused.
        m_ahora += 899;
        // 899 of the 900 seconds have passed, so exactly one is left. The try itself does not
        // extend the lock, as the next step shows.
        r = m_v->entrar(kAna, "481516", "pc");
        QCOMPARE(r.estado, 429);
        QCOMPARE(r.cuerpo.value("segundos").toInt(), 1);

        // The lock ends at second 900 itself, not one later.
        m_ahora += 1;
        QVERIFY(!entrarAna("481516").isEmpty());
        // The count is fresh after the lock and a good PIN: one new failure leaves 4 tries again.
        QCOMPARE(m_v->entrar(kAna, "000001", "pc").cuerpo.value("quedan").toInt(), 4);
    }

    // Four failures stop just short of the lock. If the right PIN did not clear the count, the
    // next failure would be the fifth and would lock instead of leaving 4.
    void pinCorrectoReiniciaIntentos()
    {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m_v->entrar(kAna, "000001", "pc").estado, 401);
        QVERIFY(!entrarAna("481516").isEmpty());
        QCOMPARE(m_v->entrar(kAna, "000001", "pc").cuerpo.value("quedan").toInt(), 4);
    }

    void restablecerConCodigo()
    {
        QCOMPARE(m_v->recuperar(kLibre).cuerpo.value("error").toString(), QStringLiteral("sin_dueno"));
        // No code has been asked for yet, so there is nothing to try against: 400 with no tries
        // left, not a 401.
        Respuesta r = m_v->restablecer(kAna, "123456", "246813", "pc");
        QCOMPARE(r.estado, 400);
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "codigo"}, {"quedan", 0}}));

        // Kept to show later that a reset cancels tokens issued before it.
        const QString viejo = entrarAna("481516");
        QVERIFY(!viejo.isEmpty());
        for (int i = 0; i < 5; ++i)
            (void)m_v->entrar(kAna, "000001", "pc");
        QCOMPARE(m_v->entrar(kAna, "481516", "pc").estado, 429);

        m_ahora += 600;
        // Asking for a code works while the PIN is locked. 600 of the 900 seconds have passed,
        // which gives the 300 in the refusal below.
        r = m_v->recuperar("c0de");
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.cuerpo.value("email").toString(), QStringLiteral("a***@example.com"));
        const QString codigo = ultimoCodigo();
        QVERIFY2(!codigo.isEmpty(), qPrintable(m_registro.join('\n')));
        // One more than the real code, so it is certain to be wrong. The remainder turns 999999
        // into 000000, and the padding keeps six digits, so 41 becomes "000042".
        const QString otro = QStringLiteral("%1").arg((codigo.toInt() + 1) % 1000000, 6, 10, QLatin1Char('0'));
        // The locked PIN stays locked for the code too, and the refusal costs no try.
        QCOMPARE(m_v->restablecer(kAna, codigo, "246813", "pc").cuerpo,
                 (QJsonObject{{"error", "bloqueado"}, {"segundos", 300}}));
        m_ahora += 300;

        // The first counted failure leaves 4, which shows that the try made during the lock was
        // not charged.
        r = m_v->restablecer(kAna, otro, "246813", "pc");
        QCOMPARE(r.estado, 401);
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "codigo"}, {"quedan", 4}}));
        // A weak new PIN is turned down without spending the code, which is accepted in the next
        // call.
        QCOMPARE(m_v->restablecer(kAna, codigo, "111111", "pc").cuerpo.value("error").toString(),
                 QStringLiteral("pin_debil"));

        r = m_v->restablecer(kAna, codigo, "246813", "pc nuevo");
        QCOMPARE(r.estado, 200);
        const QString nuevo = r.cuerpo.value("token").toString();
        QVERIFY(m_v->autorizado(bearer(nuevo), kAna));
        QVERIFY(!m_v->autorizado(bearer(viejo), kAna));
        // The lock is lifted and only the new PIN opens.
        QCOMPARE(m_v->entrar(kAna, "481516", "pc").estado, 401);
        QVERIFY(!entrarAna("246813").isEmpty());
        // A code works once: after the reset it is gone, so the answer is the same as when none
        // was ever sent.
        QCOMPARE(m_v->restablecer(kAna, codigo, "135790", "pc").cuerpo.value("quedan").toInt(), 0);
        QVERIFY(!m_registro.join('\n').contains("246813"));
    }

    void codigoVencidoOAgotado()
    {
        QCOMPARE(m_v->recuperar(kAna).estado, 200);
        // Fifteen minutes are 900 seconds, and a code is already expired at that exact second.
        m_ahora += 900;
        Respuesta r = m_v->restablecer(kAna, ultimoCodigo(), "246813", "pc");
        QCOMPARE(r.estado, 410);
        QCOMPARE(r.cuerpo.value("error").toString(), QStringLiteral("codigo_vencido"));
        // The expired code was dropped when it was tried, so the second try finds none: 400
        // instead of 410.
        QCOMPARE(m_v->restablecer(kAna, ultimoCodigo(), "246813", "pc").estado, 400);

        QCOMPARE(m_v->recuperar(kAna).estado, 200);
        const QString codigo = ultimoCodigo();
        // Picks a fixed code that cannot equal the real one, which could by chance be 000000.
        const QString otro = codigo == "000000" ? QStringLiteral("000001") : QStringLiteral("000000");
        // The count starts at 4, so the two tries against the expired code above were not charged
        // as failures.
        for (int quedan = 4; quedan >= 1; --quedan) {
            r = m_v->restablecer(kAna, otro, "246813", "pc");
            QCOMPARE(r.estado, 401);
            QCOMPARE(r.cuerpo.value("quedan").toInt(), quedan);
        }
        // The fifth wrong code of the hour ends the code and the tries.
        r = m_v->restablecer(kAna, otro, "246813", "pc");
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "bloqueado"}, {"segundos", 3600}}));
        // Even the right code is refused while the robot is locked.
        QCOMPARE(m_v->restablecer(kAna, codigo, "246813", "pc").estado, 429);
        m_ahora += 3600;
        // The hour is over, but the code did not outlive the lock: the answer is again that there
        // is none, and a new one has to be requested.
        r = m_v->restablecer(kAna, codigo, "246813", "pc");
        QCOMPARE(r.estado, 400);
        QCOMPARE(r.cuerpo.value("quedan").toInt(), 0);
    }

    // At most three codes go out in any 3600 seconds, counted over a sliding window and separately
    // for each robot.
    void codigosPorHora()
    {
        for (const qint64 cuando : {0, 1000, 2000}) {
            m_ahora = kInicio + cuando;
            QCOMPARE(m_v->recuperar(kAna).estado, 200);
        }
        m_ahora = kInicio + 2500;
        const int antes = int(m_registro.size());
        // The first code leaves the window at second 3600, so at 2500 the wait is 1100.
        QCOMPARE(m_v->recuperar(kAna).cuerpo, (QJsonObject{{"error", "bloqueado"}, {"segundos", 1100}}));
        QCOMPARE(m_registro.size(), antes); // no code was sent
        m_ahora = kInicio + 3600;
        QCOMPARE(m_v->recuperar(kAna).estado, 200);
        // The window now holds the codes sent at 1000, 2000 and 3600. The oldest leaves at 4600,
        // which is 1000 seconds away.
        QCOMPARE(m_v->recuperar(kAna).cuerpo.value("segundos").toInt(), 1000);
        // Another robot has its own count.
        QCOMPARE(m_v->reclamar(kLibre, "246813", "bea@example.com", "pc").estado, 200);
        QCOMPARE(m_v->recuperar(kLibre).estado, 200);
    }

    // Both rows expect the same numbers; the second rebuilds the service in between, so failures
    // and their times must come from the database, not from memory.
    void fallosEntreCodigos_data()
    {
        QTest::addColumn<bool>("reiniciar");
        QTest::newRow("mismo-servicio") << false;
        QTest::newRow("tras-reinicio") << true;
    }

    void fallosEntreCodigos()
    {
        QFETCH(bool, reiniciar);
        // Looks up the latest code at each call, so the result stays wrong after a new code has
        // been sent.
        const auto errado = [this] {
            const QString c = ultimoCodigo();
            return c == "000000" ? QStringLiteral("000001") : QStringLiteral("000000");
        };
        QCOMPARE(m_v->recuperar(kAna).estado, 200);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_v->restablecer(kAna, errado(), "246813", "pc").estado, 401);
        m_ahora += 600;
        // A fresh code does not bring fresh tries.
        QCOMPARE(m_v->recuperar(kAna).estado, 200);
        const QString codigo = ultimoCodigo();
        // quedan counts tries on the current code, so its first failure leaves 4. The hourly total
        // covers both codes and now stands at four, so the next failure locks.
        QCOMPARE(m_v->restablecer(kAna, errado(), "246813", "pc").cuerpo.value("quedan").toInt(), 4);
        if (reiniciar) {
            // The service goes before the store it refers to is replaced. m_registro is left
            // alone, so the last code can still be read after the restart.
            m_v.reset();
            m_almacen = std::make_unique<Almacen>();
            QVERIFY(m_almacen->abrir(rutaDb()));
            Vinculacion::Opciones o;
            o.reloj = [this] { return m_ahora; };
            o.registro = [this](const QString &l) { m_registro << l; };
            o.hashRapido = true;
            m_v = std::make_unique<Vinculacion>(*m_almacen, o);
        }
        Respuesta r = m_v->restablecer(kAna, errado(), "246813", "pc");
        // The lock lasts until the first three failures are an hour old. They happened at second 0
        // and it is now 600, which leaves 3000.
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "bloqueado"}, {"segundos", 3000}}));
        m_ahora += 2999;
        // This code expired long ago, at second 1500, yet the answer is the lock: that check comes
        // first.
        QCOMPARE(m_v->restablecer(kAna, codigo, "246813", "pc").cuerpo.value("segundos").toInt(), 1);
        m_ahora += 1;
        QCOMPARE(m_v->recuperar(kAna).estado, 200);
        // The two failures from second 600 are still within the hour but are fewer than five, so a
        // fresh code works.
        QCOMPARE(m_v->restablecer(kAna, ultimoCodigo(), "246813", "pc").estado, 200);
    }

    // In valor, %a stands for Ana's token and %b for one from another robot, because real tokens
    // exist only once the test runs. The header name matches in any case, entries are split by
    // commas with spaces and empty ones ignored, and one entry that fits kAna is enough.
    void autorizado_data()
    {
        QTest::addColumn<QByteArray>("nombre");
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("propio") << QByteArray("Authorization") << QByteArray("Bearer %a") << true;
        QTest::newRow("ajeno") << QByteArray("Authorization") << QByteArray("Bearer %b") << false;
        QTest::newRow("varios") << QByteArray("Authorization") << QByteArray("Bearer %b,%a") << true;
        QTest::newRow("varios-espacios") << QByteArray("authorization") << QByteArray("Bearer %b , %a") << true;
        QTest::newRow("basura-y-propio") << QByteArray("Authorization") << QByteArray("Bearer xyz,,%a") << true;
        QTest::newRow("sin-esquema") << QByteArray("Authorization") << QByteArray("%a") << false;
        QTest::newRow("basic") << QByteArray("Authorization") << QByteArray("Basic %a") << false;
        QTest::newRow("vacio") << QByteArray("Authorization") << QByteArray("Bearer ") << false;
        QTest::newRow("comas") << QByteArray("Authorization") << QByteArray("Bearer ,,,") << false;
        // Two tokens run together without a comma form one unknown token, so the check must
        // compare whole entries and not look for a token inside the text.
        QTest::newRow("pegado") << QByteArray("Authorization") << QByteArray("Bearer %a%b") << false;
        QTest::newRow("otra-cabecera") << QByteArray("X-Token") << QByteArray("Bearer %a") << false;
    }

    void autorizado()
    {
        QFETCH(QByteArray, nombre);
        QFETCH(QByteArray, valor);
        QFETCH(bool, esperado);
        const QString a = entrarAna("481516");
        // Claiming the free robot gives a token that is valid, but for kLibre only.
        const QString b = m_v->reclamar(kLibre, "246813", "bea@example.com", "pc").cuerpo.value("token").toString();
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        // Filling in one after the other is sound because the token alphabet has no percent sign,
        // so Ana's token cannot contain a %b.
        valor.replace("%a", a.toLatin1()).replace("%b", b.toLatin1());
        QCOMPARE(m_v->autorizado({{nombre, valor}}, kAna), esperado);
    }
};

QTEST_GUILESS_MAIN(TestVinculacion)
#include "test_vinculacion.moc"
