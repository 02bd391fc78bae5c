// mixdesk-cli copy-database as a plant moving between databases calls it.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <memory>

#include "core/copy_database.h"
#include "core/database.h"
#include "core/schema.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Runs isql-fb on a script, the text turned into `encoding` first (the bytes a legacy client
// sends). Returns isql's error output, empty on success.
QString isql(const QString& script, const QString& encoding = "UTF-8") {
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", encoding});
    iconv.write(script.toUtf8());
    iconv.closeWriteChannel();
    if (!iconv.waitForFinished(30000) || iconv.exitCode() != 0) return "iconv failed";
    // From a file: isql's line editor drops the 8-bit bytes of text read from its input.
    QTemporaryFile input;
    if (!input.open()) return "no script file";
    input.write(iconv.readAllStandardOutput());
    input.close();
    QProcess p;
    p.start(QStandardPaths::findExecutable("isql-fb"), {"-q", "-b", "-i", input.fileName()});
    p.waitForFinished(60000);
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (p.exitCode() != 0 && err.isEmpty()) return "isql-fb failed";
    return err;
}

// An empty dialect-1 Firebird database file in the given character set, made the way the
// plant's own tools make one.
QString createFirebird(const QString& path, const QString& charset = "UTF8") {
    return isql(QString("SET SQL DIALECT 1;\nCREATE DATABASE '%1' USER 'SYSDBA' DEFAULT "
                        "CHARACTER SET %2;\n")
                    .arg(path, charset));
}

std::vector<TableTally> tallies(const QString& url, const QString& password = {}) {
    std::unique_ptr<Database> db = Database::open(url, password);
    return tallyTables(*db);
}

// Whether this build opens Firebird databases at all.
bool firebirdBuilt() {
    DbUrl u;
    QString error;
    return DbUrl::parse("firebird:/tmp/probe.fdb", &u, &error);
}

qint64 totalRows(const std::vector<TableTally>& all) {
    qint64 n = 0;
    for (const TableTally& t : all) n += t.rows;
    return n;
}

// Names, addresses and memos as the screens show them, to see the text arrive intact.
QStringList texts(const QString& url, const QString& password = {}) {
    std::unique_ptr<Database> db = Database::open(url, password);
    QStringList out;
    Query q = db->query("select grcd, name, address1 from customer order by grcd");
    while (q.next()) out << q.text(0) + "|" + q.text(1) + "|" + q.text(2);
    Query s = db->query("select grcd, code, name, memo from r_hyunjang order by grcd, code");
    while (s.next()) out << s.text(0) + s.text(1) + "|" + s.text(2) + "|" + s.text(3);
    return out;
}

}  // namespace

class TestCopyDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString source;
    std::vector<TableTally> sourceTallies;
    QStringList sourceTexts;

    QString sqlite(const QString& name) const { return "sqlite:" + dir.filePath(name); }

    test::CliResult copy(const QString& from, const QString& to) {
        return test::runCli(from, {"copy-database", "--from", from, "--to", to});
    }

    // A fresh Mixdesk database with no rows, so a trigger can stand for a faulty copy.
    QString emptyTarget(const QString& name) {
        const QString url = sqlite(name);
        const test::CliResult r = test::runCli(url, {"init"});
        if (r.exitCode != 0) qWarning() << r.err;
        return url;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        source = sqlite("plant.db");
        const test::CliResult r = test::runCli(source, {"demo-data"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        sourceTallies = tallies(source);
        sourceTexts = texts(source);
        QVERIFY(totalRows(sourceTallies) > 1000);
        QVERIFY(!sourceTexts.isEmpty());
    }

    // SQLite -> Firebird -> (PostgreSQL under the PostgreSQL run) -> SQLite: every table
    // arrives with the same rows and sums, and the Korean texts unchanged.
    void movesThePlantAcrossBackends() {
        QStringList chain = {source};
        if (firebirdBuilt()) {
            const QString fdb = dir.filePath("plant.fdb");
            QCOMPARE(createFirebird(fdb), QString());
            chain << "firebird:" + fdb;
        }
        std::unique_ptr<test::TestDatabase> pg;
        if (test::backendUnderTest() == Backend::Postgres) {
            pg = std::make_unique<test::TestDatabase>(false);
            chain << pg->url();
        }
        chain << sqlite("back.db");
        for (int i = 1; i < chain.size(); ++i) {
            const test::CliResult r = copy(chain[i - 1], chain[i]);
            QVERIFY2(r.exitCode == 0, qPrintable(chain[i] + ": " + r.err));
            QVERIFY2(r.err.contains("counts and sums match"), qPrintable(r.err));
            // Progress names each table as it goes in.
            QVERIFY(r.err.contains("copy-database: r_mast "));
            for (const TableTally& t : sourceTallies)
                QVERIFY2(r.out.contains(QString("%1,%2\n").arg(t.table).arg(t.rows)),
                         qPrintable(t.table));
        }
        const std::vector<TableTally> back = tallies(chain.last());
        QCOMPARE(back.size(), sourceTallies.size());
        for (size_t i = 0; i < back.size(); ++i) {
            QCOMPARE(back[i].table, sourceTallies[i].table);
            QCOMPARE(back[i].rows, sourceTallies[i].rows);
            QVERIFY2(back[i].hundredths == sourceTallies[i].hundredths, qPrintable(back[i].table));
        }
        QCOMPARE(texts(chain.last()), sourceTexts);
        // The copy carries the schema's version: the program opens it without an upgrade.
        std::unique_ptr<Database> db = Database::open(chain.last());
        QCOMPARE(schema::installedVersion(*db), schema::latestVersion());
    }

    void refusesATargetWithRows() {
        const QString target = emptyTarget("used.db");
        {
            std::unique_ptr<Database> db = Database::open(target);
            db->insert("customer", {{"saup", "01"}, {"grcd", "Z001"}, {"name", "남은 거래처"}});
        }
        const std::vector<TableTally> before = tallies(target);
        const test::CliResult r = copy(source, target);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("not empty: rows in customer"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        const std::vector<TableTally> after = tallies(target);
        QCOMPARE(totalRows(after), totalRows(before));
        QCOMPARE(texts(target), QStringList{"Z001|남은 거래처|"});
    }

    void refusesBadArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no target") << QStringList{"--from", "sqlite:/tmp/x.db"} << "missing --to";
        QTest::newRow("same database")
            << QStringList{"--from", "sqlite:/tmp/x.db", "--to", "sqlite:/tmp/x.db"}
            << "same database";
        QTest::newRow("unknown scheme")
            << QStringList{"--from", "sqlite:/tmp/x.db", "--to", "mysql://a@b/c"} << "sqlite:";
    }
    void refusesBadArguments() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const test::CliResult r = test::runCli(source, QStringList{"copy-database"} + args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // A target that does not keep what it was given (here a trigger): the check at the end
    // finds the difference, names it, and the target is left without rows.
    void differenceEmptiesTheTarget_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("named");
        QTest::newRow("a row lost")
            << "create trigger lose after insert on r_mast when new.seq = '01' begin "
               "delete from r_mast where ilja = new.ilja and seq = new.seq; end"
            << "r_mast: ";
        QTest::newRow("an amount changed")
            << "create trigger bump after insert on r_ipkum begin update r_ipkum set hyun = "
               "hyun + 1 where ilja = new.ilja and jun = new.jun; end"
            << "r_ipkum.hyun: sum ";
    }
    void differenceEmptiesTheTarget() {
        QFETCH(QString, trigger);
        QFETCH(QString, named);
        const QString target = emptyTarget(QString("faulty-%1.db").arg(QTest::currentDataTag()));
        {
            std::unique_ptr<Database> db = Database::open(target);
            db->exec(trigger);
        }
        const test::CliResult r = copy(source, target);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("copy-database: " + named), qPrintable(r.err));
        QVERIFY2(r.err.contains("every copied row was removed"), qPrintable(r.err));
        QCOMPARE(totalRows(tallies(target)), 0);
    }

    // An old database keeps its Korean texts in KSC_5601 (CP949): written by a legacy client
    // in that encoding, it opens and copies as the same Korean text.
    void legacyKoreanTextArrivesAsUnicode() {
        if (!firebirdBuilt()) QSKIP("this build has no Firebird backend");
        const QString fdb = dir.filePath("legacy.fdb");
        QCOMPARE(createFirebird(fdb, "KSC_5601"), QString());
        {
            std::unique_ptr<Database> db = Database::open("firebird:" + fdb);
            schema::migrate(*db);
        }
        // 똠 and 햏 lie outside EUC-KR, in CP949's extension.
        const QString name = "똠방각하레미콘(주)", address = "서울 강남구 햏복로 12",
                      site = "뷁뷁 아파트 신축현장", memo = "\"견적\" 확인";
        QCOMPARE(isql(QString("SET NAMES KSC_5601;\nCONNECT '%1' USER 'SYSDBA';\n"
                              "INSERT INTO customer (saup, grcd, name, address1) "
                              "VALUES ('01', 'K001', '%2', '%3');\n"
                              "INSERT INTO r_hyunjang (saup, grcd, code, name, memo) "
                              "VALUES ('01', 'K001', '001', '%4', '%5');\nCOMMIT;\n")
                          .arg(fdb, name, address, site, memo),
                      "CP949"),
                 QString());
        const QStringList expected = {"K001|" + name + "|" + address,
                                      "K001001|" + site + "|" + memo};
        QCOMPARE(texts("firebird:" + fdb), expected);
        const QString target = sqlite("from-legacy.db");
        const test::CliResult r = copy("firebird:" + fdb, target);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(texts(target), expected);
    }
};

QTEST_GUILESS_MAIN(TestCopyDatabase)
#include "test_copy_database.moc"
