/*
 * Writes GTK settings.ini files into a temporary config folder and checks what
 * PreferenciaMovimiento::delEscritorio() makes of them. initTestCase points XDG_CONFIG_HOME at
 * that folder, so the lookup does not depend on the user's own settings. Each data row then writes
 * its files through escribir, asks once and compares, and cleanup removes both version folders
 * before the next row.
 */
#include "platform/preferencia_movimiento.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop's "animations off" setting as GTK keeps it, in the user's config folder.
class TestPreferenciaMovimiento : public QObject
{
    Q_OBJECT

    QTemporaryDir _config;

    void escribir(const QString &version, const QByteArray &contenido)
    {
        QVERIFY(QDir(_config.path()).mkpath(version));
        QFile f(_config.path() + u'/' + version + QStringLiteral("/settings.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_config.isValid());
        qputenv("XDG_CONFIG_HOME", _config.path().toLocal8Bit());
    }
    void cleanup()
    {
        // Runs after every row: a gtk-4.0 file left behind would answer for the following rows,
        // since GTK 4 is preferred.
        QDir(_config.path() + QStringLiteral("/gtk-3.0")).removeRecursively();
        QDir(_config.path() + QStringLiteral("/gtk-4.0")).removeRecursively();
    }

    void ajusteGtk_data()
    {
        QTest::addColumn<QByteArray>("gtk3");
        QTest::addColumn<QByteArray>("gtk4");
        QTest::addColumn<int>("esperado"); // -1: the desktop says nothing
        QTest::newRow("no files") << QByteArray() << QByteArray() << -1;
        QTest::newRow("animations off") << QByteArray("[Settings]\ngtk-enable-animations=false\n") << QByteArray() << 1;
        QTest::newRow("off as 0") << QByteArray("[Settings]\ngtk-enable-animations=0\n") << QByteArray() << 1;
        QTest::newRow("on") << QByteArray("[Settings]\ngtk-enable-animations=true\n") << QByteArray() << 0;
        QTest::newRow("other settings only")
            << QByteArray("[Settings]\ngtk-theme-name=Adwaita\n") << QByteArray() << -1;
        // The two files disagree: GTK 3 says on, GTK 4 says off, and the expected 1 means that GTK
        // 4 wins.
        QTest::newRow("GTK 4 before GTK 3") << QByteArray("[Settings]\ngtk-enable-animations=true\n")
                                            << QByteArray("[Settings]\ngtk-enable-animations=false\n") << 1;
    }
    void ajusteGtk()
    {
        QFETCH(QByteArray, gtk3);
        QFETCH(QByteArray, gtk4);
        QFETCH(int, esperado);
        if (!gtk3.isEmpty())
            escribir(QStringLiteral("gtk-3.0"), gtk3);
        if (!gtk4.isEmpty())
            escribir(QStringLiteral("gtk-4.0"), gtk4);
        const std::optional<bool> reducido = PreferenciaMovimiento::delEscritorio();
        // Folds the optional into the column's int: absent gives -1, false 0 and true 1, where
        // true means reduced motion.
        QCOMPARE(reducido.has_value() ? int(*reducido) : -1, esperado);
    }
};

QTEST_GUILESS_MAIN(TestPreferenciaMovimiento)
#include "test_preferencia_movimiento.moc"
