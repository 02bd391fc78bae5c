#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "core/backup.h"
#include "core/bulk_insert.h"
#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"
#include "support/test_database.h"

using namespace mixdesk;

class DatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void urlForms_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("sqlite") << "sqlite:/var/lib/mixdesk.db" << true
                                << "sqlite:/var/lib/mixdesk.db";
        QTest::newRow("postgres") << "postgresql://office@db1:5433/plant" << true
                                  << "postgresql://office@db1:5433/plant";
        QTest::newRow("default port")
            << "postgresql://office@db1/plant" << true << "postgresql://office@db1:5432/plant";
        QTest::newRow("no db name") << "postgresql://office@db1:5432/" << false << "";
        QTest::newRow("empty sqlite") << "sqlite:" << false << "";
        QTest::newRow("unknown") << "mysql://x@y/z" << false << "";
        QTest::newRow("home") << "sqlite:~/plant/mixdesk.db" << true
                              << "sqlite:" + QDir::homePath() + "/plant/mixdesk.db";
        QTest::newRow("firebird embedded")
            << "firebird:/srv/plant/PLANT.FDB" << true << "firebird:/srv/plant/PLANT.FDB";
        QTest::newRow("firebird server") << "firebird://office@db1:3051/srv/plant/plant.fdb" << true
                                         << "firebird://office@db1:3051/srv/plant/plant.fdb";
        QTest::newRow("firebird server defaults")
            << "firebird://db1/srv/plant.fdb" << true << "firebird://SYSDBA@db1:3050/srv/plant.fdb";
        QTest::newRow("firebird no file") << "firebird:" << false << "";
        QTest::newRow("firebird server no file") << "firebird://office@db1:3050" << false << "";
    }
    void urlForms() {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        QFETCH(QString, normalised);
        DbUrl u;
        QString error;
        QCOMPARE(DbUrl::parse(url, &u, &error), valid);
        if (valid)
            QCOMPARE(u.toString(), normalised);
        else
            QVERIFY(!error.isEmpty());
    }

    // A unit of work that fails half-way leaves nothing behind.
    void failedUnitRollsBack() {
        test::TestDatabase t;
        Database& db = t.db();
        try {
            Transaction tx(db);
            db.insert("customer", {{"grcd", "A001"}, {"name", "첫째"}});
            db.insert("r_hyunjang", {{"grcd", "A001"}, {"code", "001"}, {"name", "현장"}});
            db.insert("customer", {{"grcd", "A001"}, {"name", "중복"}});  // key clash
            tx.commit();
            QFAIL("duplicate key accepted");
        } catch (const DbError& e) {
            QVERIFY(!e.statement().isEmpty());
        }
        QCOMPARE(db.scalar("select count(*) from customer").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from r_hyunjang").toInt(), 0);
        QVERIFY(!db.inTransaction());
    }

    // Many rows in one go: every value type comes back as bound, past the batch boundaries of
    // either backend; a clashing key fails as a unique violation and the unit leaves nothing.
    void bulkInsertKeepsValuesAndFailsWhole() {
        test::TestDatabase t;
        Database& db = t.db();
        const int rows = 1234;
        // Four characters (the column's width) for every row.
        auto grcd = [](int i) { return "G" + QString("%1").arg(i, 3, 36, QChar('0')).toUpper(); };
        {
            Transaction tx(db);
            BulkInsert in(db, "r_misu", {"saup", "grcd", "code", "ilja", "kum"});
            for (int i = 0; i < rows; ++i)
                in.add({"01", i == 1 ? QString("\"\\,}") : grcd(i), "현장",
                        i % 2 ? QVariant() : QVariant("2026-01"),
                        i == 7 ? QVariant(qlonglong(-5)) : QVariant(i * 1000.25)});
            in.finish();
            tx.commit();
        }
        QCOMPARE(db.scalar("select count(*) from r_misu").toInt(), rows);
        QCOMPARE(db.scalar("select sum(kum) from r_misu where grcd <> 'G007'").toDouble(),
                 (rows - 1) * (rows) / 2 * 1000.25 - 7 * 1000.25);
        QCOMPARE(db.scalar("select kum from r_misu where grcd = ?", {grcd(7)}).toDouble(), -5.0);
        QCOMPARE(db.scalar("select code from r_misu where grcd = ?", {grcd(122)}).toString(),
                 "현장");
        QCOMPARE(db.scalar("select kum from r_misu where grcd = ?", {"\"\\,}"}).toDouble(),
                 1000.25);
        QCOMPARE(db.scalar("select count(*) from r_misu where ilja is null").toInt(), rows / 2);

        try {
            Transaction tx(db);
            BulkInsert in(db, "r_misu", {"grcd", "code", "kum"});
            for (int i = 200; i < 260; ++i) in.add({QString("G%1").arg(i), "현장", 1});
            in.add({"G005", "현장", 1});  // already there
            in.finish();
            tx.commit();
            QFAIL("duplicate key accepted");
        } catch (const DbError& e) {
            QVERIFY(e.isUniqueViolation());
        }
        QCOMPARE(db.scalar("select count(*) from r_misu").toInt(), rows);
    }

    // An inner unit that fails poisons the outer one even if its error was swallowed.
    void innerFailureRefusesOuterCommit() {
        test::TestDatabase t;
        Database& db = t.db();
        Transaction outer(db);
        db.insert("customer", {{"grcd", "A001"}});
        {
            Transaction inner(db);
            db.insert("customer", {{"grcd", "A002"}});
        }  // left without commit
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        QCOMPARE(db.scalar("select count(*) from customer").toInt(), 0);
    }

    void committedUnitIsVisibleToAnotherConnection() {
        test::TestDatabase t;
        {
            Transaction tx(t.db());
            t.db().insert("customer", {{"grcd", "A001"}, {"name", "한빛"}});
            tx.commit();
        }
        auto other = t.openAnother();
        QCOMPARE(other->scalar("select name from customer where grcd = ?", {"A001"}).toString(),
                 QString("한빛"));
    }

    // Quotes, percent signs and underscores are data.
    void typedTextIsData() {
        test::TestDatabase t;
        const QString tricky = "O'Neil \"건설\" 100%_';drop table customer;--";
        t.db().insert("customer", {{"grcd", "A001"}, {"memo", tricky.left(30)}});
        QCOMPARE(t.db().scalar("select memo from customer where grcd = ?", {"A001"}).toString(),
                 tricky.left(30));
        QCOMPARE(t.db().scalar("select count(*) from customer").toInt(), 1);
    }

    void errorNamesStatementButNoValues() {
        test::TestDatabase t;
        try {
            t.db().exec("update youngup set pass = ? where nosuchcolumn = 1", {"secret-pass"});
            QFAIL("bad statement accepted");
        } catch (const DbError& e) {
            QVERIFY(e.userMessage().contains("update youngup"));
            QVERIFY(!e.userMessage().contains("secret-pass"));
            QVERIFY(!QString::fromUtf8(e.what()).contains("secret-pass"));
        }
    }

    // Services write while they read (a list walked row by row with an update per row); the
    // rest of the result must survive on both backends.
    void writingWhileReadingKeepsTheResult() {
        test::TestDatabase t;
        Database& db = t.db();
        for (int i = 1; i <= 5; ++i)
            db.insert("customer",
                      {{"grcd", QString("A%1").arg(i, 3, 10, QChar('0'))}, {"memo", ""}});
        Query q = db.query("select grcd from customer order by grcd");
        int seen = 0;
        while (q.next()) {
            ++seen;
            db.exec("update customer set memo = ? where grcd = ?", {"seen", q.text(0)});
            QCOMPARE(db.scalar("select count(*) from customer where memo = 'seen'").toInt(), seen);
        }
        QCOMPARE(seen, 5);
    }

    void sessionReadsBusinessPlaceAndInitialMonth() {
        test::TestDatabase t;
        Session s;
        s.loadFromDatabase(t.db());
        QVERIFY(s.cur_saup.isEmpty());
        QVERIFY(s.first_misu_date.isEmpty());
        t.db().insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
        t.db().insert("r_misu",
                      {{"grcd", "A001"}, {"code", "001"}, {"ilja", "2019-03"}, {"kum", 5.0}});
        t.db().insert("r_misu",
                      {{"grcd", "A002"}, {"code", "001"}, {"ilja", "2019-03"}, {"kum", 7.0}});
        s.loadFromDatabase(t.db());
        QCOMPARE(s.cur_saup, QString("01"));
        QCOMPARE(s.cur_saup_name, QString("한빛레미콘"));
        QCOMPARE(s.cur_japum, QString("레미콘"));
        QCOMPARE(s.first_misu_date, QString("2019-03"));
    }

    void passwords() {
        test::TestDatabase t;
        Database& db = t.db();
        db.insert("youngup",
                  {{"code", "610"}, {"man", "관리자"}, {"pass", passwords::hash("6100")}});
        db.insert("youngup", {{"code", "111"}, {"man", "결재"}, {"pass", ""}});
        db.insert("youngup",
                  {{"code", "001"}, {"man", "김영업"}, {"pass", "old"}});  // old plain text
        QVERIFY(passwords::verifyUser(db, "610", "6100"));
        QVERIFY(!passwords::verifyUser(db, "610", "6101"));
        QVERIFY(!passwords::verifyUser(db, "111", ""));  // empty stored password never matches
        QVERIFY(!passwords::verifyUser(db, "999", ""));  // nor a missing row
        QVERIFY(!passwords::verifyLogin(db, "김영업", "wrong"));
        QVERIFY(passwords::verifyLogin(db, "김영업", "old"));
        // The plain value was replaced by its hash on first use.
        const QString stored = db.scalar("select pass from youngup where code = '001'").toString();
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verifyLogin(db, "김영업", "old"));
        QVERIFY(!passwords::verifyLogin(db, "없는이름", "old"));
    }

    // The login field takes five characters; a password it cannot take is never stored.
    void passwordRule_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("five") << "a1b2c" << true;
        QTest::newRow("one") << "7" << true;
        QTest::newRow("six") << "a1b2c3" << false;
        QTest::newRow("empty") << "" << false;
    }
    void passwordRule() {
        QFETCH(QString, plain);
        QFETCH(bool, accepted);
        QCOMPARE(passwords::refusal(plain).isEmpty(), accepted);
        if (accepted)
            QVERIFY(passwords::verify(passwords::hash(plain), plain));
        else
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, passwords::hash(plain));
    }

    // A file that cannot take SQLite's journal beside it (here its WAL name is taken by a
    // folder) is read as it is, with a note, and refuses writes.
    void unwritableFileOpensReadOnly() {
        if (test::backendUnderTest() != Backend::Sqlite) QSKIP("a SQLite file");
        QTemporaryDir dir;
        const QString file = dir.filePath("plant.db");
        {
            auto db = Database::open("sqlite:" + file);
            db->exec("create table t (a integer)");
            db->exec("insert into t values (7)");
            QVERIFY(!db->readOnly());
        }
        QVERIFY(QDir(dir.path()).mkdir("plant.db-wal"));
        auto db = Database::open("sqlite:" + file);
        QVERIFY(db->readOnly());
        QVERIFY(!db->readOnlyNote().isEmpty());
        QCOMPARE(db->scalar("select a from t").toInt(), 7);
        QVERIFY_THROWS_EXCEPTION(DbError, db->exec("insert into t values (8)"));
    }

    // A clerk's save waits out another connection's long closing; should even that wait run
    // out, the message is Korean and asks to retry, not SQLite's own text.
    void aWriterWaitsForAClosingThenAsksToRetry() {
        if (test::backendUnderTest() != Backend::Sqlite) QSKIP("SQLite's write lock");
        test::TestDatabase t;
        auto clerk = t.openAnother();
        QVERIFY(clerk->scalar("pragma busy_timeout").toInt() >= 60000);
        Transaction closing(t.db());
        t.db().insert("customer", {{"grcd", "A001"}});
        clerk->exec("pragma busy_timeout = 10");
        try {
            Transaction save(*clerk);
            QFAIL("a second writer got the write lock");
        } catch (const DbError& e) {
            QVERIFY2(e.userMessage().contains("잠시 후 다시 시도하십시오") &&
                         !e.userMessage().contains("locked"),
                     qPrintable(e.userMessage()));
        }
    }

    // Two clerks take numbers of one date: the second waits for the first and then sees the
    // number it took, on every backend (SQLite's write lock, PostgreSQL's advisory lock,
    // Firebird's lock row in a read-committed transaction).
    void aSecondClerkTakesTheNextNumber() {
        test::TestDatabase t;
        const QString lock = numbersLock("2026-12-01");
        const auto takeNumber = [&](Database& db) {
            const int last =
                db.scalar("select count(*) from r_mast where ilja = '2026-12-01'").toInt();
            const QString seq = QString("%1").arg(last + 1, 2, 10, QChar('0'));
            db.insert("r_mast", {{"ilja", "2026-12-01"}, {"seq", seq}});
            return seq;
        };
        QString second;
        std::atomic<bool> started = false;
        Transaction first(t.db());
        t.db().lockNumbers(lock);
        std::thread clerk([&] {
            auto db = t.openAnother();
            started = true;
            Transaction tx(*db);
            db->lockNumbers(lock);
            second = takeNumber(*db);
            tx.commit();
        });
        while (!started) QThread::msleep(10);
        QThread::msleep(300);  // the clerk is now waiting for the lock
        QCOMPARE(takeNumber(t.db()), QString("01"));
        first.commit();
        clerk.join();
        QCOMPARE(second, QString("02"));
        QCOMPARE(t.db().scalar("select count(*) from r_mast").toInt(), 2);
    }

    // A clerk whose wait for a held lock runs out gets a Korean message asking to retry.
    void aLockWaitThatRunsOutAsksToRetry() {
        test::TestDatabase t;
        {
            // The date's numbers were taken before (Firebird keeps a lock row per name).
            Transaction earlier(t.db());
            t.db().lockNumbers(numbersLock("2026-12-01"));
            earlier.commit();
        }
        Transaction holder(t.db());
        t.db().lockNumbers(numbersLock("2026-12-01"));
        t.db().insert("customer", {{"grcd", "A001"}});
        auto clerk = t.openAnother();
        clerk->setLockWait(1);
        try {
            Transaction tx(*clerk);
            clerk->lockNumbers(numbersLock("2026-12-01"));
            QFAIL("a second clerk took a held lock");
        } catch (const DbError& e) {
            QVERIFY2(e.userMessage().contains("잠시 후 다시 시도하십시오"),
                     qPrintable(e.userMessage()));
        }
    }

    // A closing that waits for another one reads what that one committed.
    void aSnapshotBeginsAfterTheHolderCommits() {
        test::TestDatabase t;
        std::atomic<bool> holding = false;
        std::thread first([&] {
            auto db = t.openAnother();
            Transaction tx = Transaction::snapshot(*db, "closing makam");
            holding = true;
            QThread::msleep(300);
            db->insert("makam", {{"grcd", "A001"}, {"code", "001"}, {"ilja", "2025-13"}});
            tx.commit();
        });
        while (!holding) QThread::msleep(10);
        Transaction second = Transaction::snapshot(t.db(), "closing makam");
        const int seen = t.db().scalar("select count(*) from makam").toInt();
        second.commit();
        first.join();
        QCOMPARE(seen, 1);
    }

    // A Firebird database made read-only (gfix) opens read-only and says so.
    void readOnlyFirebirdDatabase() {
        if (test::backendUnderTest() != Backend::Firebird) QSKIP("a Firebird database file");
        QTemporaryDir dir;
        const QString file = dir.filePath("plant.fdb");
        {
            auto db = Database::open("firebird:" + file);
            QVERIFY(!db->readOnly());
            db->exec("create table t (a integer)");
            db->exec("insert into t values (7)");
        }
        QCOMPARE(QProcess::execute("gfix", {"-mode", "read_only", "-user", "SYSDBA", file}), 0);
        auto db = Database::open("firebird:" + file);
        QVERIFY(db->readOnly());
        QVERIFY(!db->readOnlyNote().isEmpty());
        QCOMPARE(db->scalar("select a from t").toInt(), 7);
        QVERIFY_THROWS_EXCEPTION(DbError, db->exec("insert into t values (8)"));
    }

    // The day's backup of a Firebird database is a gbak file that restores to the same rows.
    void firebirdBackupRestores() {
        if (test::backendUnderTest() != Backend::Firebird) QSKIP("gbak");
        test::TestDatabase t;
        t.db().insert("customer", {{"grcd", "A001"}, {"name", "한빛"}});
        QTemporaryDir dir;
        BackupOptions o;
        o.folder = dir.filePath("backup");
        o.day = QDate(2026, 12, 14);
        const BackupResult r = backupDatabase(t.db(), o);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(QFileInfo(r.file).fileName(), QString("20261214.fbk"));
        const QString restored = dir.filePath("restored.fdb");
        QCOMPARE(QProcess::execute("gbak", {"-c", "-user", "SYSDBA", r.file, restored}), 0);
        auto copy = Database::open("firebird:" + restored);
        QCOMPARE(copy->scalar("select name from customer").toString(), QString("한빛"));
    }

    // A unique key that refuses a row says so, on both backends.
    void uniqueClashIsRecognised() {
        test::TestDatabase t;
        t.db().insert("customer", {{"grcd", "A001"}, {"name", "가"}});
        try {
            t.db().insert("customer", {{"grcd", "A001"}, {"name", "나"}});
            QFAIL("the key took a second row");
        } catch (const DbError& e) {
            QVERIFY2(e.isUniqueViolation(), e.what());
        }
        try {
            t.db().exec("insert into nowhere values (1)");
            QFAIL("a missing table took a row");
        } catch (const DbError& e) {
            QVERIFY(!e.isUniqueViolation());
        }
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "test_database.moc"
