/*
 * Tests backupDatabase and the backup command line on whichever backend runs the test database. A
 * SQLite backup is a file copy that is opened directly; a PostgreSQL backup is a dump restored
 * with pg_restore. Each check compares the row counts of four tables in the live database with
 * those in the backup. The cases cover replacement on the same day, uncommitted writes of another
 * connection, failures that keep the older file, leftovers of a killed run, and the tool's exit
 * codes.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/backup.h"
#include "core/database.h"
#include "core/schema.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

const QStringList kTables = {"enrol", "youngup", "iso", "customer"};

QMap<QString, int> counts(Database& db) {
    QMap<QString, int> out;
    for (const QString& t : kTables) out[t] = db.scalar("select count(*) from " + t).toInt();
    return out;
}

// Adds n rows each to iso and customer, numbered from `from`, with customer codes zero-padded
// ("A001"); the quotes in the names make the copy or dump carry quoted text.
void addRows(Database& db, int from, int n) {
    for (int i = from; i < from + n; ++i) {
        db.insert("iso", {{"code", QString::number(i)}, {"name", "문서"}, {"num", "QP"}});
        db.insert("customer", {{"grcd", QString("A%1").arg(i, 3, 10, QChar('0'))},
                               {"name", "거래처 '따옴표'"}});
    }
}

// Opens a backup file as a database: the SQLite copy directly, the PostgreSQL dump restored
// into a fresh database.
QMap<QString, int> countsInBackup(const QString& file) {
    if (test::backendUnderTest() == Backend::Sqlite) {
        auto copy = Database::open("sqlite:" + file);
        return counts(*copy);
    }
    test::TestDatabase target(false);
    DbUrl u;
    QString error;
    // The host, port, user and database name for pg_restore come from the target's URL; the parse
    // result is not checked.
    DbUrl::parse(target.url(), &u, &error);
    QProcess p;
    p.start("pg_restore", {"--no-owner", "-h", u.host, "-p", QString::number(u.port), "-U", u.user,
                           "-d", u.dbname, file});
    p.waitForFinished(120000);
    // A failed restore is only logged, and the counts are still returned, so the failure shows up
    // as a count mismatch.
    if (p.exitCode() != 0) qWarning() << p.readAllStandardError();
    return counts(target.db());
}

}  // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The CLI takes the server password from the environment, as an installation does.
        if (qEnvironmentVariableIsSet("PGPASSWORD"))
            qputenv("MIXDESK_DB_PASSWORD", qgetenv("PGPASSWORD"));
    }

    void copyOpensWithTheSameRows() {
        test::TestDatabase t;
        t.db().insert("enrol", {{"saup", "01"}, {"name", "한빛"}});
        addRows(t.db(), 1, 25);
        QTemporaryDir dir;
        BackupOptions o;
        // The nested folder does not exist yet; a successful result means the backup made it.
        o.folder = dir.filePath("nested/backup");
        o.day = QDate(2026, 3, 9);
        BackupResult r = backupDatabase(t.db(), o);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(QFileInfo(r.file).fileName(), backupFileName(t.db(), o.day));
        // The file name starts with the day as yyyymmdd and a dot.
        QVERIFY(QFileInfo(r.file).fileName().startsWith("20260309."));
        QCOMPARE(countsInBackup(r.file), counts(t.db()));

        // The same day again replaces that day's file with the newer state.
        addRows(t.db(), 100, 5);
        r = backupDatabase(t.db(), o);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(countsInBackup(r.file), counts(t.db()));
        // Hidden entries are listed too, so no temporary file may remain next to the day's single
        // file.
        QCOMPARE(QDir(o.folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(r.file).fileName()});
    }

    void copyWhileAnotherConnectionWrites() {
        test::TestDatabase t;
        addRows(t.db(), 1, 10);
        auto other = t.openAnother();
        other->begin();
        // The other connection's transaction stays open during the backup and is rolled back
        // afterwards.
        addRows(*other, 50, 10);  // not committed: the copy must not see it
        QTemporaryDir dir;
        BackupOptions o;
        o.folder = dir.path();
        const BackupResult r = backupDatabase(t.db(), o);
        other->rollback();
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(countsInBackup(r.file), counts(t.db()));
    }

    void failureKeepsTheDaysOlderFile() {
        test::TestDatabase t;
        addRows(t.db(), 1, 3);
        QTemporaryDir dir;
        BackupOptions o;
        o.folder = dir.path();
        const BackupResult first = backupDatabase(t.db(), o);
        QVERIFY(first.ok);
        // The first backup's bytes are kept to prove that the failed runs leave the file
        // untouched.
        const QByteArray before = [&] {
            QFile f(first.file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // A folder that cannot be made: its parent is a file.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        o.folder = dir.filePath("file/backup");
        BackupResult r = backupDatabase(t.db(), o);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        if (test::backendUnderTest() == Backend::Postgres) {
            // A pg_dump that fails: the old file stays, the message has no password.
            o.folder = dir.path();
            // A pg_dump program that does not exist forces a failure of the dump itself; the
            // password check applies only when the test database has a password.
            o.pgDump = "pg_dump_does_not_exist";
            r = backupDatabase(t.db(), o);
            QVERIFY(!r.ok);
            if (!t.password().isEmpty()) QVERIFY(!r.reason.contains(t.password()));
        }
        QFile f(first.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A run killed while copying leaves the copy and its journal; the next run starts clean and
    // leaves only the day's file.
    void leftoversOfAKilledRunAreCleared() {
        test::TestDatabase t;
        addRows(t.db(), 1, 4);
        QTemporaryDir dir;
        BackupOptions o;
        o.folder = dir.path();
        const QString name = backupFileName(t.db(), o.day);
        // The two names are the hidden partial copy and its journal that an interrupted run would
        // leave.
        for (const QString& left : {"." + name + ".partial", "." + name + ".partial-journal"}) {
            QFile f(dir.filePath(left));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("left by a killed run");
        }
        const BackupResult r = backupDatabase(t.db(), o);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(QDir(o.folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(countsInBackup(r.file), counts(t.db()));
    }

    void cliBackup() {
        test::TestDatabase t;
        addRows(t.db(), 1, 7);
        QTemporaryDir dir;
        // The tool prints the backup's path on standard output; with no day given, the name uses
        // today's date.
        auto r = test::runCli(t.url(), {"backup", "--folder", dir.path()});
        QCOMPARE(r.exitCode, 0);
        const QString file = r.out.trimmed();
        QCOMPARE(QFileInfo(file).fileName(), backupFileName(t.db(), QDate::currentDate()));
        QCOMPARE(countsInBackup(file), counts(t.db()));
        if (!t.password().isEmpty()) QVERIFY(!r.err.contains(t.password()));

        // An unwritable folder exits with 1 and kBackupFailed on standard error, while an unknown
        // option is a usage error with exit code 2.
        r = test::runCli(t.url(), {"backup", "--folder", "/proc/mixdesk-cannot-write"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(kBackupFailed));
        r = test::runCli(t.url(), {"backup", "--colour", "red"});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_MAIN(BackupTest)
#include "test_backup.moc"
