/*
 * Runs the command line's report command with bad or surplus options and checks that each one is
 * refused with exit code 2 and one exact line on stderr. It then runs a few well-formed commands
 * and checks that they exit with 0. Each data function builds rows of argument lists, and its test
 * slot puts "report" in front and "--text" at the end of each list. One database, made in
 * initTestCase, serves every row of both data-driven tests.
 */
#include <QTest>

#include "support/test_database.h"

using namespace mixdesk;

// The options of the named reports, through the real mixdesk-cli: one fault has one message
// whichever report it is given to, and a report takes no option it would ignore.
class ReportOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the arguments after "report" with the message expected after the "mixdesk-cli
    // report: " prefix. The shared fragments below let one reversed range be tried on every report
    // that takes it.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString afterTo = "--from is after --to";
        // Both ranges are reversed: from the 30th back to the 1st, and from month 11 back to month
        // 10. A range whose ends are equal is accepted, as the "one day" row further down shows.
        const QStringList days = {"--from", "2026-11-30", "--to", "2026-11-01"};
        const QStringList months = {"--from", "2026-11", "--to", "2026-10"};
        // These reports need an account, so customer and site are given to leave the range as the
        // only fault.
        const QStringList account = {"--customer", "A001", "--site", "001"};
        // addRow formats the name into the row title, which gives distinct rows such as
        // "sales-period from after to".
        for (const char* name : {"sales-period", "receipts-by-customer", "material-usage",
                                 "shipments-by-truck", "transport-costs"})
            QTest::addRow("%s from after to", name) << QStringList{name} + days << afterTo;
        // These reports get a valid --book, so the reversed range is the only fault left in the
        // command.
        QTest::newRow("tax register from after to")
            << QStringList{"tax-summary", "--book", "tax"} + days << afterTo;
        QTest::newRow("invoice list from after to")
            << QStringList{"invoice-list", "--book", "union"} + days << afterTo;
        QTest::newRow("statement from after to")
            << QStringList{"ledger-statement"} + account + days << afterTo;
        for (const char* name : {"monthly-by-sector", "manufacturing-cost"})
            QTest::addRow("%s months after", name) << QStringList{name} + months << afterTo;
        // The values are in order, so this refusal comes from the format of the values and not
        // from their order.
        QTest::newRow("months given as days")
            << QStringList{"monthly-by-customer", "--from", "2026-11-01", "--to", "2026-11-30"}
            << "--from and --to take months YYYY-MM";
        QTest::newRow("days given as months")
            << QStringList{"bills-received", "--from", "2026-11", "--to", "2026-11"}
            << "--from and --to take days YYYY-MM-DD";
        // 2026-02-30 has the right shape but names no real day, so the check must test the
        // calendar and not only the pattern.
        for (const char* name : {"order-schedule", "vehicle-runs", "daily-performance"})
            QTest::addRow("%s bad date", name)
                << QStringList{name, "--date", "2026-02-30"} << "--date takes a day YYYY-MM-DD";
        QTest::newRow("ledger bad as-of")
            << QStringList{"customer-ledger", "--as-of", "2026-13-01"} + account
            << "--as-of takes a day YYYY-MM-DD";
        QTest::newRow("bad month") << QStringList{"salesperson-month", "--month", "2026-13"}
                                   << "--month takes a month YYYY-MM";
        QTest::newRow("bad level")
            << QStringList{"sales-by-standard", "--from",  "2026-11-01", "--to",
                           "2026-11-30",        "--level", "X"}
            << "--level is P, Q or R";
        // Each report takes its own set of books, and its message lists that set. The next three
        // rows give a book from outside each report's set.
        QTest::newRow("book of the sales reports")
            << QStringList{"daily-receipts", "--date", "2026-11-02", "--book", "union"}
            << "--book is sales or tax";
        QTest::newRow("book of a statement of sales")
            << QStringList{"sales-statement", "--book", "purchase"} + account +
                   QStringList{"--from", "2026-11-01", "--to", "2026-11-30"}
            << "--book is sales, tax or union";
        // No --book is given here at all, and the refusal is the same message a wrong book gets.
        QTest::newRow("tax book required")
            << QStringList{"sales-register"} + days << "--book is tax or union";
        // What a report does not filter by, it does not take.
        QTest::newRow("shipments take no level")
            << QStringList{"shipment-journal", "--from",  "2026-11-01", "--to",
                           "2026-11-30",       "--level", "P"}
            << "unknown option --level";
        // The report runs on a valid range, so the extra --level is the only reason it can be
        // refused.
        QTest::newRow("receipts by salesperson take no level")
            << QStringList{"receipts-by-salesperson",
                           "--from",
                           "2026-11-01",
                           "--to",
                           "2026-11-30",
                           "--level",
                           "P"}
            << "unknown option --level";
        QTest::newRow("truck runs take no level")
            << QStringList{"vehicle-runs", "--date", "2026-11-02", "--level", "R"}
            << "unknown option --level";
        QTest::newRow("government contracts take no level")
            << QStringList{"government-contracts", "--date", "2026-11-02", "--level", "P"}
            << "unknown option --level";
        QTest::newRow("tax by standard takes no level")
            << QStringList{"tax-by-standard", "--book",  "union", "--from", "2026-11-01", "--to",
                           "2026-11-30",      "--level", "P"}
            << "unknown option --level";
        // issued-register refuses --book. The acceptedOptions row "issued register" shows that it
        // runs without one.
        QTest::newRow("issued register takes no book")
            << QStringList{"issued-register", "--book", "tax",       "--from",
                           "2026-11-01",      "--to",   "2026-11-30"}
            << "unknown option --book";
    }

    // The whole stderr is compared, including the trailing newline, so a second message or a
    // different prefix fails the row.
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const test::CliResult r =
            test::runCli(db_->url(), QStringList{"report"} + args + QStringList{"--text"});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, "mixdesk-cli report: " + message + "\n");
    }

    // The options kept are read: the data level of the schedule's private total, the book of a
    // register.
    void acceptedOptions_data() {
        // These rows carry no message; a row passes only when the command exits with 0.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("schedule by level")
            << QStringList{"order-schedule", "--date", "2026-11-02", "--level", "P"};
        QTest::newRow("issued register")
            << QStringList{"issued-register", "--from", "2026-11-01", "--to", "2026-11-30"};
        QTest::newRow("union summary by level")
            << QStringList{"tax-summary", "--book",     "union",   "--from", "2026-11-01",
                           "--to",        "2026-11-30", "--level", "R"};
        // from equal to to must pass, so the from-after-to check has to be strict.
        QTest::newRow("one day") << QStringList{"sales-period", "--from", "2026-11-02", "--to",
                                                "2026-11-02"};
    }

    void acceptedOptions() {
        QFETCH(QStringList, args);
        const test::CliResult r =
            test::runCli(db_->url(), QStringList{"report"} + args + QStringList{"--text"});
        // On failure the refusal text from stderr is shown, so the offending option can be seen.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    // The database is made once and shared by every row; cleanupTestCase releases it.
    void initTestCase() { db_ = std::make_unique<test::TestDatabase>(); }
    void cleanupTestCase() { db_.reset(); }

private:
    std::unique_ptr<test::TestDatabase> db_;
};

QTEST_GUILESS_MAIN(ReportOptionsTest)
#include "test_report_options.moc"
