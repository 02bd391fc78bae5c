/*
 * Tests how Settings finds its ini file and reads its values. The path comes from an explicit
 * option first, then MIXDESK_CONFIG, then the file under XDG_CONFIG_HOME. Defaults hold for an
 * empty file, a second Settings reads what the first wrote, and MIXDESK_DB_PASSWORD overrides the
 * stored password.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/settings.h"

using namespace mixdesk;

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // QTest runs init before each test function, so a variable set by one test does not leak into
    // the next.
    void init() {
        qunsetenv("MIXDESK_CONFIG");
        qunsetenv("MIXDESK_DB_PASSWORD");
    }

    void pathPrecedence() {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QCOMPARE(Settings::resolvePath({}), home.path() + "/mixdesk/mixdesk.ini");
        qputenv("MIXDESK_CONFIG", "/tmp/from-env.ini");
        QCOMPARE(Settings::resolvePath({}), QString("/tmp/from-env.ini"));
        QCOMPARE(Settings::resolvePath("/tmp/from-option.ini"), QString("/tmp/from-option.ini"));
    }

    void valuesAndDefaults() {
        QTemporaryDir dir;
        const QString file = dir.filePath("m.ini");
        {
            // The inner block ends this Settings before the second opens the same file, so the
            // values below must come from the file.
            Settings s(file);
            QVERIFY(s.databaseUrl().startsWith("sqlite:"));
            QCOMPARE(s.databasePassword(), QString("gravelpit"));
            QCOMPARE(s.showHiddenMenus(), false);
            QCOMPARE(s.askBackupOnExit(), false);
            s.setValue("database/url", "postgresql://office@db1:5432/plant");
            s.setValue("database/password", "stored-secret");
            s.setValue("menu/show_hidden", "true");
            s.setValue("backup/folder", "/srv/backup");
        }
        Settings s(file);
        QCOMPARE(s.databaseUrl(), QString("postgresql://office@db1:5432/plant"));
        QCOMPARE(s.databasePassword(), QString("stored-secret"));
        QCOMPARE(s.showHiddenMenus(), true);
        QCOMPARE(s.backupFolder(), QString("/srv/backup"));
        // Set after construction, the variable still wins over the stored password, so it is read
        // at each call.
        qputenv("MIXDESK_DB_PASSWORD", "from-env");
        QCOMPARE(s.databasePassword(), QString("from-env"));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
