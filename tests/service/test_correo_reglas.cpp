/*
 * Pins down how a mail rule is matched against sender and subject, and the bounded edit distance
 * that goes with it. Each row gives the rule's kind and value, then the mail's sender and subject,
 * and whether they match. Names and subjects match by whole words without regard to case or
 * accents, while addresses tolerate small typing errors.
 */
#include "correo/correo_reglas.h"

#include <QTest>

// Which arriving mail a notice waits for.
class TestCorreoReglas : public QObject
{
    Q_OBJECT

private slots:
    void coincide_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("asunto");
        QTest::addColumn<bool>("si");
        const QString juan = QStringLiteral("Juan Pérez <juan.perez@example.com>");
        QTest::newRow("nombre") << "remitente"
                                << "juan perez" << juan << "" << true;
        QTest::newRow("una palabra") << "remitente"
                                     << "JUAN" << juan << "" << true;
        // One word in common is not enough: "juan" is there but "gomez" is not.
        QTest::newRow("otro nombre") << "remitente"
                                     << "juan gomez" << juan << "" << false;
        QTest::newRow("dirección exacta") << "remitente"
                                          << "Juan.Perez@example.com" << juan << "" << true;
        // Two edits away: "z" became "s" in the name, and "example" lost its final "e". That still
        // matches.
        QTest::newRow("dos cambios") << "remitente"
                                     << "juan.peres@exampl.com" << juan << "" << true;
        // The missing "m" at the end is a third edit, which is one too many.
        QTest::newRow("tres cambios") << "remitente"
                                      << "juan.peres@exampl.co" << juan << "" << false;
        // With no display name, the words are looked for in the address itself.
        QTest::newRow("dirección sola") << "remitente"
                                        << "juan"
                                        << "juan@example.com"
                                        << "" << true;
        // The rule holds an address but the sender shows none, so there is nothing to compare it
        // with.
        QTest::newRow("dirección sin remitente") << "remitente"
                                                 << "a@b.com"
                                                 << "Ana"
                                                 << "" << false;
        // An empty value must not match every sender.
        QTest::newRow("valor vacío") << "remitente"
                                     << "" << juan << "" << false;
        QTest::newRow("asunto con acentos") << "asunto"
                                            << "factura de la luz"
                                            << ""
                                            << "Tu FACTURA de la Luz de marzo" << true;
        QTest::newRow("asunto con tildes") << "asunto"
                                           << "cita medica"
                                           << ""
                                           << "Confirmación de tu cita médica" << true;
        QTest::newRow("falta una palabra") << "asunto"
                                           << "factura del gas"
                                           << ""
                                           << "Tu factura de la luz" << false;
        // "luz" begins "Luzmila" but is not a word of the subject.
        QTest::newRow("trozo no cuenta") << "asunto"
                                         << "luz"
                                         << ""
                                         << "Luzmila escribió" << false;
        QTest::newRow("cualquiera") << "cualquiera"
                                    << ""
                                    << "x"
                                    << "y" << true;
        // An unknown kind matches any mail, even though "zzz" appears in neither field.
        QTest::newRow("tipo raro") << "otro"
                                   << "zzz"
                                   << "x"
                                   << "y" << true;
    }

    void coincide()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, valor);
        QFETCH(QString, de);
        QFETCH(QString, asunto);
        QTEST(correo_reglas::coincide(tipo, valor, de, asunto), "si");
    }

    void distancia()
    {
        // Three edits: "k" to "s", "e" to "i", and a "g" added at the end.
        QCOMPARE(correo_reglas::distancia(QStringLiteral("kitten"), QStringLiteral("sitting"), 5), 3);
        // The real distance is 5, but past the limit of 2 the result is just limit + 1, which is
        // 3.
        QCOMPARE(correo_reglas::distancia(QStringLiteral("a"), QStringLiteral("abcdef"), 2), 3);
        QCOMPARE(correo_reglas::distancia(QString(), QString(), 2), 0);
    }
};

QTEST_GUILESS_MAIN(TestCorreoReglas)
#include "test_correo_reglas.moc"
