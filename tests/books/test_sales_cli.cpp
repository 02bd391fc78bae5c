/*
 * Drives the command-line binary against a fresh seeded database for each test. Each slot builds
 * arguments, runs mixdesk-cli through test::runCli with the database URL and optional stdin, then
 * checks the exit code and either the CSV line on stdout or the one-line stderr message. It then
 * reads tables directly to confirm what was stored. init creates and seeds the database before
 * every test and cleanup drops it, so the first line added in each test gets seq 51. Passwords go
 * in on stdin, and which one a command accepts differs between sales changes and approval.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "sales_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {
// Every sales command in these tests writes and reads this one day.
const QString kDay = "2026-12-12";
}

// `mixdesk-cli sales ...` and `approve`, run as the real binary.
class TestSalesCli : public QObject {
    Q_OBJECT

private:
    // Replaced in init and dropped in cleanup, so no test sees another test's rows.
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    test::CliResult cli(const QStringList& args, const QString& input = {}) {
        return test::runCli(tdb->url(), args, input);
    }
    // Argument prefix for adding one line for customer A001, site 001, product 0101; index 3 holds
    // the book name, which twoClerksChangeOneRow overwrites.
    QStringList add(const QStringList& more) {
        QStringList a = {"sales",      "add",  "--book", "sales", "--date",    kDay,
                         "--customer", "A001", "--site", "001",   "--product", "0101"};
        return a + more;
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedSalesPlant(db());
    }
    void cleanup() { tdb.reset(); }

    void addListChangeAndDelete() {
        // Without a price: the proposal (95 % of 70,000); with one: its rate against the list.
        test::CliResult r = cli(add({"--m3", "2"}));
        QCOMPARE(r.exitCode, 0);
        // Columns are seq, unit price, rate against the list price, amount, VAT and total: 2 ×
        // 66,500 = 133,000, plus 10 % gives 146,300.
        QCOMPARE(r.out, QString("51,66500,95,133000,13300,146300\n"));
        r = cli(add({"--m3", "7.5", "--price", "68000", "--memo", "펌프"}));
        QCOMPARE(r.exitCode, 0);
        // 68,000 / 70,000 rounds to a rate of 97, and 7.5 × 68,000 = 510,000.
        QCOMPARE(r.out, QString("52,68000,97,510000,51000,561000\n"));

        r = cli({"sales", "list", "--book", "sales", "--date", kDay});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"seq,grcd,code,remi_code,m3,danga,vat,kum,vatkum,hap,yul,misu,"
                              "kawn_sa,man_code,tax_ilja,tax_seq",
                              "51,A001,001,0101,2,66500,V,133000,13300,146300,95,G,S,101,,",
                              "52,A001,001,0101,7.5,68000,V,510000,51000,561000,97,G,S,101,,"}));

        // Change reads the password from stdin; with VAT N the total is 6 × 74,800 = 448,800,
        // split into 408,000 and 40,800 VAT, and 74,800 / 70,000 rounds to 107.
        r = cli({"sales", "change", "--book", "sales", "--date", kDay, "--seq", "52", "--reason",
                 "단가 정정", "--m3", "6", "--price", "74800", "--vat", "N"},
                "super\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("52,74800,107,408000,40800,448800\n"));
        {
            // Scoped: an open SQLite statement would keep this connection's old snapshot.
            Query q = db().query("select m3, danga, hap, status, why, dam_name from rd_mast");
            QVERIFY(q.next());
            // rd_mast holds the line as it stood before the change, 7.5 m³ at 68,000, marked E
            // with the reason and the recorded clerk name.
            QCOMPARE(q.number(0), 7.5);
            QCOMPARE(q.number(1), 68000.0);
            QCOMPARE(q.number(2), 561000.0);
            QCOMPARE(q.text(3), QString("E"));
            QCOMPARE(q.text(4), QString("단가 정정"));
            QCOMPARE(q.text(5), QString("관리자"));
        }

        r = cli({"sales", "delete", "--book", "sales", "--date", kDay, "--seq", "51", "--reason",
                 "중복"},
                "boss\n");
        // "boss" is refused for a delete with exit code 2, and r_mast still holds both lines.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.trimmed().endsWith("암호가 틀렸습니다."), qPrintable(r.err));
        QCOMPARE(db().scalar("select count(*) from r_mast").toInt(), 2);
        r = cli({"sales", "delete", "--book", "sales", "--date", kDay, "--seq", "51", "--reason",
                 "중복"},
                "super\n");
        QCOMPARE(r.exitCode, 0);
        // The delete removes the line from r_mast, while rd_mast keeps it with status D.
        QCOMPARE(db().scalar("select count(*) from r_mast").toInt(), 1);
        QCOMPARE(db().scalar("select status from rd_mast where seq = '51'").toString(),
                 QString("D"));
    }

    // Two clerks change one row at the same moment, one the quantity, the other the price,
    // in both books that take changes from the command line: the row ends with both changes.
    void twoClerksChangeOneRow_data() {
        QTest::addColumn<QString>("book");
        QTest::newRow("sales book") << "sales";
        QTest::newRow("tax book") << "tax";
    }
    void twoClerksChangeOneRow() {
        QFETCH(QString, book);
        // Seq 51 starts at 60,000. Two processes then change it at the same time, one sending only
        // --m3 and the other only --price. Six rounds with fresh values give the overlap several
        // chances.
        QStringList first = add({"--m3", "2", "--price", "60000"});
        first[3] = book;
        QCOMPARE(cli(first).exitCode, 0);
        // The tax book keeps its lines in tax_mast, not r_mast.
        const QString table = book == "sales" ? "r_mast" : "tax_mast";
        const QStringList change{"sales", "change", "--book", book,       "--date",
                                 kDay,    "--seq",  "51",     "--reason", "정정"};
        for (int round = 0; round < 6; ++round) {
            const int m3 = 3 + round, price = 61000 + round;
            const auto rs =
                test::runCliTogether(tdb->url(),
                                     {change + QStringList{"--m3", QString::number(m3)},
                                      change + QStringList{"--price", QString::number(price)}},
                                     "super\n");
            // Both runs must succeed, and the row must carry both new values with kum recomputed,
            // e.g. round 0: 3 × 61,000 = 183,000.
            for (const test::CliResult& r : rs) QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            Query q = db().query("select m3, danga, kum from " + table + " where seq = '51'");
            QVERIFY(q.next());
            QCOMPARE(q.number(0), double(m3));
            QCOMPARE(q.number(1), double(price));
            QCOMPARE(q.number(2), double(qint64(m3) * price));
        }
    }

    void approvalRefusesLaterWritesUntilReopened() {
        QCOMPARE(cli(add({"--m3", "1"})).exitCode, 0);
        // Approval refuses the password that sales changes accept and takes "boss" instead.
        test::CliResult r = cli({"approve", "--date", kDay}, "super\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("암호가 틀렸습니다."));
        r = cli({"approve", "--date", kDay}, "boss\n");
        QCOMPARE(r.exitCode, 0);
        // Once the day is approved, adding is refused with exit code 2.
        r = cli(add({"--m3", "1"}));
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("결재가 완료된 자료입니다. 사장님 결재요망"), qPrintable(r.err));
        r = cli(
            {"sales", "delete", "--book", "tax", "--date", kDay, "--seq", "51", "--reason", "x"},
            "super\n");
        QCOMPARE(r.exitCode, 2);
        // The refused delete leaves the one line in place.
        QCOMPARE(db().scalar("select count(*) from r_mast").toInt(), 1);
        // --open reopens the day; the next line gets seq 52 because 51 is still taken.
        QCOMPARE(cli({"approve", "--date", kDay, "--open"}, "boss\n").exitCode, 0);
        r = cli(add({"--m3", "1"}));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("52,"));
    }

    // A correction line: a negative quantity at the proposed price.
    void aCorrectionLineIsNegative() {
        const test::CliResult r = cli(add({"--m3", "-2"}));
        QCOMPARE(r.exitCode, 0);
        // -2 × 66,500 = -133,000, and VAT and total keep the sign.
        QCOMPARE(r.out, QString("51,66500,95,-133000,-13300,-146300\n"));
    }

    void badInputIsRefusedWithOneLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown book")
            << QStringList{"sales", "list", "--book", "cash", "--date", kDay};
        QTest::newRow("bad date") << QStringList{"sales", "list",   "--book",
                                                 "sales", "--date", "12/12"};
        // A comma decimal is not accepted as a quantity.
        QTest::newRow("bad quantity") << add({"--m3", "7,5"});
        QTest::newRow("bad VAT letter") << add({"--m3", "1", "--vat", "Z"});
        // A negative quantity alone is allowed, so this case is refused because of the price.
        QTest::newRow("negative price") << add({"--m3", "-1", "--price", "-60000"});
        // The quantity here is 2^53.
        QTest::newRow("quantity past the range") << add({"--m3", "9007199254740992"});
        // 900,719,925,474 × 60,000 ≈ 5.4 × 10^16, which is past 2^53 even though the quantity
        // itself is below it.
        QTest::newRow("amount past the range") << add({"--m3", "900719925474", "--price", "60000"});
        QTest::newRow("unknown site")
            << QStringList{"sales", "add",    "--book", "sales",     "--date", kDay,   "--customer",
                           "A001",  "--site", "009",    "--product", "0101",   "--m3", "1"};
        QTest::newRow("unknown product")
            << QStringList{"sales", "add",    "--book", "sales",     "--date", kDay,   "--customer",
                           "A001",  "--site", "001",    "--product", "9999",   "--m3", "1"};
    }
    void badInputIsRefusedWithOneLine() {
        QFETCH(QStringList, args);
        const test::CliResult r = cli(args);
        // Each refusal exits with code 2, writes at most one stderr line and leaves r_mast empty.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err.trimmed().count('\n'), 0);
        QCOMPARE(db().scalar("select count(*) from r_mast").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSalesCli)
#include "test_sales_cli.moc"
