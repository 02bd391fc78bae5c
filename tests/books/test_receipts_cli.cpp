/*
 * Runs the command-line binary against a fresh seeded database for each test and checks receipts
 * end to end: adding, listing, changing and deleting rows in the sales and tax books, approving a
 * day, and refusing bad input. init builds the database, seeds the sales plant and adds A001's
 * customer-level site "000", on which add() books every receipt; cleanup drops the database so no
 * row carries over. Results are read from the binary's exit code, stdout and stderr, and straight
 * from the tables. Passwords are fed on standard input: "super" is accepted for changes and
 * deletes, and only "boss" approves a day.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "sales_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {
// Every receipt here is booked on this one day, so each book numbers its receipts from "01", and
// approving this date reaches them all.
const QString kDay = "2026-12-12";
}

// `mixdesk-cli receipts ...` and `approve-receipts`, run as the real binary.
class TestReceiptsCli : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    // Runs the binary on this test's database; input goes to its standard input, which these tests
    // use for the password line.
    test::CliResult cli(const QStringList& args, const QString& input = {}) {
        return test::runCli(tdb->url(), args, input);
    }
    // Arguments for an add on A001's site "000" on kDay, with the book chosen per call and more
    // appended, e.g. add("sales", {"--cash", "1000"}).
    QStringList add(const QString& book, const QStringList& more) {
        return QStringList{"receipts", "add",        "--book", book,     "--date",
                           kDay,       "--customer", "A001",   "--site", "000"} +
               more;
    }

private slots:
    // The whole-customer site is added after the plant, so the "000" site that the receipts use
    // exists before any command runs.
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedSalesPlant(db());
        test::addWholeCustomerSite(db());
    }
    void cleanup() { tdb.reset(); }

    // Two clerks change one receipt at the same moment, one the cash, the other the deposit:
    // the row ends with both changes.
    void twoClerksChangeOneRow() {
        // Receipt "01" of the sales book, which both clerks change.
        QCOMPARE(cli(add("sales", {"--cash", "1000"})).exitCode, 0);
        const QStringList change{"receipts", "change", "--book", "sales",    "--date",
                                 kDay,       "--jun",  "01",     "--reason", "정정"};
        // Each round writes new values (cash 2000 + round, deposit 5000 + round), so a lost change
        // would leave the previous round's number and fail the compare.
        for (int round = 0; round < 6; ++round) {
            const int cash = 2000 + round, deposit = 5000 + round;
            // Both changes run as two processes at once, each given the supervisor password; each
            // must exit 0 and neither may overwrite the other's field.
            const auto rs =
                test::runCliTogether(tdb->url(),
                                     {change + QStringList{"--cash", QString::number(cash)},
                                      change + QStringList{"--deposit", QString::number(deposit)}},
                                     "super\n");
            for (const test::CliResult& r : rs) QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            Query q = db().query("select hyun, gi, hap_kum from r_ipkum where jun = '01'");
            QVERIFY(q.next());
            QCOMPARE(q.number(0), double(cash));
            QCOMPARE(q.number(1), double(deposit));
            // hap_kum must be the sum of both new values, e.g. 2000 + 5000 = 7000 in round 0.
            QCOMPARE(q.number(2), double(cash + deposit));
        }
    }

    void addListChangeAndDelete() {
        // Output is "jun,total": 1,000,000 cash + 2,000,000 bill + 50,000 discount = 3,050,000;
        // the 30,000 income is stored but left out of the total.
        test::CliResult r =
            cli(add("sales", {"--cash", "1000000", "--bill", "2000000", "--bill-number", "가1234",
                              "--bank", "국민", "--due", "2027-03-31", "--discount", "50000",
                              "--income", "30000", "--memo", "12월분"}));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("01,3050000\n"));
        // A negative deposit is accepted and gets the next number, 02.
        r = cli(add("sales", {"--deposit", "-20000"}));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("02,-20000\n"));
        // The tax book numbers its own day.
        r = cli(add("tax", {"--transfer", "700000"}));
        QCOMPARE(r.out, QString("01,700000\n"));

        r = cli({"receipts", "list", "--book", "sales", "--date", kDay});
        QCOMPARE(r.exitCode, 0);
        // The list puts the bill in au, the deposit in gi, the discount in hal and the income in
        // lee; misu, kawn_sa and man_code match the "000" site of the fixture.
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"jun,grcd,code,hyun,au,gi,hal,dea,lee,hap_kum,misu,kawn_sa,man_code",
                              "01,A001,000,1000000,2000000,0,50000,0,30000,3050000,T,S,101",
                              "02,A001,000,0,0,-20000,0,0,0,-20000,T,S,101"}));

        // Setting the bill to 0 needs a reason and the supervisor password; the new total is
        // 1,000,000 + 0 + 50,000 = 1,050,000.
        r = cli({"receipts", "change", "--book", "sales", "--date", kDay, "--jun", "01", "--reason",
                 "어음 반환", "--bill", "0"},
                "super\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("01,1050000\n"));
        {
            // rd_ipkum keeps the row as it was before the change: the old bill, old total and bill
            // number, with status 'E', the reason, and book_kind 0 for the sales book.
            Query q =
                db().query("select au, hap_kum, card_num, status, why, book_kind from rd_ipkum");
            QVERIFY(q.next());
            QCOMPARE(q.number(0), 2000000.0);
            QCOMPARE(q.number(1), 3050000.0);
            QCOMPARE(q.text(2), QString("가1234"));
            QCOMPARE(q.text(3), QString("E"));
            QCOMPARE(q.text(4), QString("어음 반환"));
            QCOMPARE(q.integer(5), 0);
        }

        // The approval password does not unlock a delete: exit 2, with the wrong-password message
        // as the last line of stderr.
        r = cli({"receipts", "delete", "--book", "tax", "--date", kDay, "--jun", "01", "--reason",
                 "중복"},
                "boss\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.trimmed().endsWith("암호가 틀렸습니다."), qPrintable(r.err));
        r = cli({"receipts", "delete", "--book", "tax", "--date", kDay, "--jun", "01", "--reason",
                 "중복"},
                "super\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(db().scalar("select count(*) from tax_ipkum").toInt(), 0);
        // The deleted tax receipt is kept in rd_ipkum with book_kind 1 and status 'D'.
        QCOMPARE(db().scalar("select count(*) from rd_ipkum where book_kind = 1 and status = 'D'")
                     .toInt(),
                 1);
    }

    void approvalRefusesWritesUntilReopened() {
        QCOMPARE(cli(add("sales", {"--cash", "1000"})).exitCode, 0);
        // Approving needs "boss"; the supervisor password is refused with exit 2.
        test::CliResult r = cli({"approve-receipts", "--date", kDay}, "super\n");
        QCOMPARE(r.exitCode, 2);
        r = cli({"approve-receipts", "--date", kDay}, "boss\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("2026-12-12 결재\n"));
        // Once the day is approved, a write is refused even in the tax book, though the approved
        // receipt is in the sales book.
        r = cli(add("tax", {"--cash", "1000"}));
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("결재가 완료된 자료입니다"), qPrintable(r.err));
        // --open with the approval password lifts the approval, and writes work again.
        QCOMPARE(cli({"approve-receipts", "--date", kDay, "--open"}, "boss\n").exitCode, 0);
        QCOMPARE(cli(add("tax", {"--cash", "1000"})).exitCode, 0);
    }

    // Each row must be refused before anything is written.
    void badInputIsRefusedWithExit2_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("union book")
            << QStringList{"receipts", "list", "--book", "union", "--date", kDay};
        // Amounts are whole won; 10.5 is refused.
        QTest::newRow("decimal won") << add("sales", {"--cash", "10.5"});
        // February 30 is not a date.
        QTest::newRow("bad due date") << add("sales", {"--bill", "10", "--due", "2027-02-30"});
        // Site "009" has no row for A001.
        QTest::newRow("unknown site")
            << QStringList{"receipts", "add",        "--book", "sales",  "--date",
                           kDay,       "--customer", "A001",   "--site", "009"};
        QTest::newRow("unknown option") << add("sales", {"--cheque", "10"});
        // Carried on "000": a receipt on the site itself would count in no balance.
        QTest::newRow("merged site")
            << QStringList{"receipts",   "add",  "--book", "tax", "--date", kDay,
                           "--customer", "A001", "--site", "001", "--cash", "1000"};
        // Beyond 2^53 - 1 a stored double no longer holds the won typed.
        QTest::newRow("largest 64-bit cash") << add("sales", {"--cash", "9223372036854775807"});
        // 2^53 + 1 is the first whole number a double cannot hold; it would read back as
        // 9007199254740992.
        QTest::newRow("cash one past exact") << add("sales", {"--cash", "9007199254740993"});
        // Each part is in range, but their sum, 10^16, passes 2^53 - 1, so the total alone causes
        // the refusal.
        QTest::newRow("a total past the range")
            << add("sales", {"--cash", "5000000000000000", "--bill", "5000000000000000"});
    }
    // Each refusal must be a single line on stderr, must leave both receipt tables empty, and must
    // leave list and balances working.
    void badInputIsRefusedWithExit2() {
        QFETCH(QStringList, args);
        const test::CliResult r = cli(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err.trimmed().count('\n'), 0);
        QCOMPARE(db().scalar("select count(*) from r_ipkum").toInt(), 0);
        QCOMPARE(db().scalar("select count(*) from tax_ipkum").toInt(), 0);
        // The books still list and balance.
        QCOMPARE(cli({"receipts", "list", "--book", "sales", "--date", kDay}).exitCode, 0);
        QCOMPARE(cli({"balances", "--book", "sales", "--through-day", kDay}).exitCode, 0);
    }

    // A row an older writer stored beyond the range is listed as stored with a note that names
    // it, and the supervisor can delete it; then the balances work again.
    void aRowStoredOutOfRangeIsListedAndDeleted() {
        // The valid receipt 01 of 1,000 sits beside the bad row, so the list and the balance must
        // handle both.
        QCOMPARE(cli(add("sales", {"--cash", "1000"})).exitCode, 0);
        test::storeReceiptOutOfRange(db(), kDay);
        test::CliResult r = cli({"receipts", "list", "--book", "sales", "--date", kDay});
        QCOMPARE(r.exitCode, 0);
        // The double nearest 2^63 - 1 is 2^63, so the bad row lists 9223372036854775808 in hyun
        // and hap_kum; mid(1) skips the header line.
        QCOMPARE(
            r.out.split('\n', Qt::SkipEmptyParts).mid(1),
            (QStringList{"01,A001,000,1000,0,0,0,0,0,1000,T,S,101",
                         "02,A001,000,9223372036854775808,0,3000,0,0,0,9223372036854775808,T,S,"
                         "101"}));
        // The note on stderr names the row's jun and the field with the value read, and mentions
        // deleting it.
        QVERIFY2(r.err.contains("02") && r.err.contains("hyun 9223372036854775808") &&
                     r.err.contains("삭제"),
                 qPrintable(r.err));
        // The out-of-range row is deleted with the supervisor password, like any other row.
        r = cli({"receipts", "delete", "--book", "sales", "--date", kDay, "--jun", "02", "--reason",
                 "범위 초과"},
                "super\n");
        QCOMPARE(r.exitCode, 0);
        // With the bad row gone, the balance of A001/000 holds only the 1,000 receipt; with no
        // sales booked it prints as -1000.
        r = cli({"balance", "--book", "sales", "--grcd", "A001", "--site", "000", "--through-day",
                 kDay});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("-1000\n"));
    }
};

// Builds a main without a GUI that runs each private slot of the class.
QTEST_GUILESS_MAIN(TestReceiptsCli)
#include "test_receipts_cli.moc"
