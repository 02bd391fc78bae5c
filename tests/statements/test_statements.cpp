/*
 * Tests buildStatement for the three statement kinds and statementReport on blank, screen and
 * pre-printed paper. It also covers data-level withholding and the command line. seedMovements
 * gives site A001 001 a known history, and each test works its figures out by hand. The
 * statement's previous, closing and running balances are also checked against balances::Balances.
 * kPrinted fixes the print time, and each rendering gets its own empty settings file in a
 * temporary folder.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/balances.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/output.h"
#include "statement_fixture.h"
#include "statements/statement_report.h"
#include "statements/statement_service.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::statements;

namespace {

// first_misu_date 2026-01 is the month of the 500,000 opening balance from seedStatementPlant.
Session sessionOf(const QString& level = "Q") {
    Session s;
    s.cur_saup = "01";
    s.cur_saup_name = "한빛레미콘";
    s.login_level = level;
    s.first_misu_date = "2026-01";
    return s;
}

// Site A001 001: 500,000 brought in, a sale in February, then on 03-10 two sales and a receipt
// of cash 1,000,000 and a bill 2,000,000, and in April a sale and a transfer.
void seedMovements(Database& db) {
    // With VAT: February 10 x 50,000 = 550,000, the two March sales 1,320,000 and 330,000, and
    // April 220,000. Receipts are 3,000,000 in March and a 70,000 transfer in April.
    test::seedStatementPlant(db);
    test::sale(db, "r_mast", "2026-02-05", "01", "A001", "001", "가현장", "25-21-120", 10, 50000);
    test::sale(db, "r_mast", "2026-03-10", "02", "A001", "001", "가현장", "25-24-150", 20, 60000);
    test::sale(db, "r_mast", "2026-03-10", "01", "A001", "001", "가현장", "25-21-120", 6, 50000);
    test::receipt(db, "r_ipkum", "2026-03-10", "001", "A001", "001", "가현장",
                  {1000000, 2000000, 0, 0, 0});
    test::sale(db, "r_mast", "2026-04-02", "01", "A001", "001", "가현장", "25-21-120", 4, 50000);
    test::receipt(db, "r_ipkum", "2026-04-03", "001", "A001", "001", "가현장", {0, 0, 0, 0, 70000});
    // Another site of the customer and a day outside the period stay out.
    test::sale(db, "r_mast", "2026-03-10", "03", "A001", "002", "나현장", "25-21-120", 1, 50000);
    test::sale(db, "r_mast", "2026-05-01", "01", "A001", "001", "가현장", "25-21-120", 1, 50000);
}

// Defaults to site A001 001; kind, book and siteColumn keep StatementRequest's own defaults.
StatementRequest request(const QString& from, const QString& to, const QString& code = "001",
                         const QString& grcd = "A001") {
    StatementRequest r;
    r.grcd = grcd;
    r.code = code;
    r.from = from;
    r.to = to;
    return r;
}

// One "ilja jaepum standard hap" entry per line, joined by " | ". Receipt lines carry an empty
// standard, hence the double space.
QString linesOf(const CustomerStatement& st) {
    QStringList out;
    for (const StatementLine& l : st.lines)
        out << QString("%1 %2 %3 %4").arg(l.ilja, l.jaepum, l.standard).arg(l.hap);
    return out.join(" | ");
}

// A fixed print time handed to statementReport, so rendered dates do not follow the clock.
const QDateTime kPrinted(QDate(2026, 6, 1), QTime(9, 0));

}  // namespace

class StatementsTest : public QObject {
    Q_OBJECT
private slots:
    // Kind 1: per day the sales by standard, then each receipt amount; the balances are
    // those of the balance functions and the 합계 of the summary is sales less receipts.
    void withBalance() {
        test::TestDatabase tdb;
        Database& db = tdb.db();
        seedMovements(db);
        const Session session = sessionOf();
        const CustomerStatement st = buildStatement(db, session, StatementKind::WithBalance,
                                                    request("2026-03-10", "2026-03-10"));
        // The day's sales come one line per standard, then cash and bill each on its own line.
        QCOMPARE(linesOf(st), QString("2026-03-10 레미콘 25-21-120 330000 | "
                                      "2026-03-10 레미콘 25-24-150 1320000 | "
                                      "2026-03-10 현 금  1000000 | 2026-03-10 어 음  2000000"));
        const balances::Balances b(db, session.first_misu_date);
        // The 500,000 opening balance plus February's 550,000.
        QCOMPARE(st.previous, 500000 + 550000);
        QCOMPARE(st.previous,
                 b.misu_before_day("A001", "001", "2026-03-10", balances::Book::Sales));
        // Closing through 03-10: 1,050,000 + 1,650,000 - 3,000,000 = -300,000.
        QCOMPARE(st.closing,
                 b.misu_through_day("A001", "001", "2026-03-10", balances::Book::Sales));

        QTemporaryDir dir;
        Settings settings(dir.filePath("m.ini"));
        const QString text = report::documentText(
            statementReport(db, session, settings, st, Paper::Blank, {}, kPrinted));
        // 1,650,000 sold less 3,000,000 received; 1,050,000 + that = -300,000 claimed.
        QVERIFY2(text.contains("-1,350,000"), qPrintable(text));
        QVERIFY(text.contains("1,050,000 원"));
        QVERIFY(text.contains("-300,000 원"));
        QCOMPARE(st.previous - 1350000, st.closing);
    }

    // Kind 3: the running balance ends on the balance through the to-date, the last 누계 holds
    // the period's totals, and a transfer prints with its site name.
    void ledger() {
        test::TestDatabase tdb;
        Database& db = tdb.db();
        seedMovements(db);
        const Session session = sessionOf();
        // February to April with the site column, so the period holds four sales, the March
        // receipt and the April transfer.
        StatementRequest r = request("2026-02-01", "2026-04-30");
        r.siteColumn = true;
        const CustomerStatement st = buildStatement(db, session, StatementKind::Ledger, r);
        QVERIFY(!st.lines.empty());
        const balances::Balances b(db, session.first_misu_date);
        // The last line is the April 3 transfer. Its balance is 500,000 + 2,420,000 - 3,070,000 =
        // -150,000, the same figure the 누계 row shows.
        QCOMPARE(st.lines.back().misu,
                 b.misu_through_day("A001", "001", "2026-04-30", balances::Book::Sales));
        QCOMPARE(st.lines.back().jaepum, QString("대 체"));
        QCOMPARE(st.lines.back().name, QString("가현장"));

        QTemporaryDir dir;
        Settings settings(dir.filePath("m.ini"));
        const QString text = report::documentText(
            statementReport(db, session, settings, st, Paper::Form, {}, kPrinted));
        QVERIFY2(text.contains("[이월미수]") && text.contains("500,000"), qPrintable(text));
        // Period: sales 550,000 + 330,000 + 1,320,000 + 220,000; receipts 3,070,000.
        const QStringList lines = text.split('\n');
        // Searches from the end for the last line holding 누, the cumulative row.
        const auto cumulative = std::find_if(lines.rbegin(), lines.rend(),
                                             [](const QString& l) { return l.contains("누"); });
        QVERIFY(cumulative != lines.rend());
        QVERIFY2(cumulative->contains("2,420,000") && cumulative->contains("3,070,000") &&
                     cumulative->contains("-150,000"),
                 qPrintable(*cumulative));
        // The transfer line prints, and the site column puts 가현장 on many rows.
        QVERIFY(text.contains("대 체") && text.count("가현장") >= 6);
    }

    // Kind 2: site "000" prints each row's site, another site never, whatever the check box.
    void salesOnlySiteColumn_data() {
        QTest::addColumn<QString>("grcd");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("wish");
        QTest::addColumn<bool>("column");
        QTest::addColumn<QString>("lines");
        // Site 000 of B001 gathers sites 001 and 002: 1 and 2 m3 at 50,000 give 55,000 and
        // 110,000. The column is on even though it was not asked for.
        QTest::newRow("000: the merged sites with their names")
            << "B001"
            << "000" << false << true
            << "2026-03-02 레미콘 25-21-120 55000 | 2026-03-03 레미콘 25-21-120 110000";
        // A single site gets no column even when asked. SalesOnly leaves out the March receipt and
        // the A001 002 sale.
        QTest::newRow("one site: no column even when asked")
            << "A001"
            << "001" << true << false
            << "2026-03-10 레미콘 25-21-120 330000 | "
               "2026-03-10 레미콘 25-24-150 1320000";
    }
    void salesOnlySiteColumn() {
        QFETCH(QString, grcd);
        QFETCH(QString, code);
        QFETCH(bool, wish);
        QFETCH(bool, column);
        QFETCH(QString, lines);
        test::TestDatabase tdb;
        Database& db = tdb.db();
        seedMovements(db);
        test::sale(db, "r_mast", "2026-03-02", "01", "B001", "001", "다현장", "25-21-120", 1, 50000,
                   "G");
        test::sale(db, "r_mast", "2026-03-03", "01", "B001", "002", "라현장", "25-21-120", 2, 50000,
                   "G");
        StatementRequest r = request("2026-03-01", "2026-03-31", code, grcd);
        r.siteColumn = wish;
        const CustomerStatement st = buildStatement(db, sessionOf(), StatementKind::SalesOnly, r);
        QCOMPARE(linesOf(st), lines);
        QTemporaryDir dir;
        Settings settings(dir.filePath("m.ini"));
        // The bank_account setting prints as the 계좌번호 line.
        settings.setValue("print/bank_account", "농협 123-4567 한빛레미콘");
        const report::ReportDocument doc =
            statementReport(db, sessionOf(), settings, st, Paper::Screen, {}, kPrinted);
        const QString text = report::documentText(doc);
        // The column heading and the other site's name 라현장 appear exactly when the column is on.
        QCOMPARE(text.contains("현   장"), column);
        QCOMPARE(text.contains("라현장"), column);
        QVERIFY(text.contains("[ 규격별 집계 ]"));
        QVERIFY(text.contains("※ 계좌번호 : 농협 123-4567 한빛레미콘"));
    }

    // Kind 2 on the tax book lists tax_mast rows; data level P hides a kind 'T' customer's lines.
    void bookAndLevel() {
        test::TestDatabase tdb;
        Database& db = tdb.db();
        seedMovements(db);
        // 3 m3 at 70,000 is 231,000 with VAT. bookKind 1 reads tax_mast, so the March r_mast sales
        // are left out.
        test::sale(db, "tax_mast", "2026-03-11", "01", "A001", "001", "가현장", "25-30-150", 3,
                   70000);
        StatementRequest r = request("2026-03-01", "2026-03-31");
        r.bookKind = 1;
        QCOMPARE(linesOf(buildStatement(db, sessionOf(), StatementKind::SalesOnly, r)),
                 QString("2026-03-11 레미콘 25-30-150 231000"));
        // Making A001 kind T and reading at level P withholds every line, while the buyer is still
        // filled in.
        db.exec("update customer set kawn_sa = 'T' where grcd = 'A001'");
        const CustomerStatement hidden = buildStatement(
            db, sessionOf("P"), StatementKind::WithBalance, request("2026-03-01", "2026-03-31"));
        QVERIFY(hidden.withheld && hidden.lines.empty());
        QCOMPARE(hidden.buyer.name, QString("가나건설"));
    }

    // Kind 1 on pre-printed paper produces nothing; kind 2 fills the form from the print date.
    void preprinted() {
        test::TestDatabase tdb;
        Database& db = tdb.db();
        seedMovements(db);
        QTemporaryDir dir;
        Settings settings(dir.filePath("m.ini"));
        const Session s = sessionOf();
        const StatementRequest r = request("2026-03-01", "2026-03-31");
        QCOMPARE(statementReport(db, s, settings,
                                 buildStatement(db, s, StatementKind::WithBalance, r), Paper::Form)
                     .pageCount(),
                 0);
        // Kind 2 on Form with print date 2026-04-07 fills the form. It carries the 이 하 여 백 filler,
        // March sales of 330,000 + 1,320,000 = 1,650,000, and the buyer's registration number from
        // seedStatementPlant.
        const QString text = report::documentText(
            statementReport(db, s, settings, buildStatement(db, s, StatementKind::SalesOnly, r),
                            Paper::Form, "2026-04-07", kPrinted));
        QVERIFY2(text.contains("이 하 여 백") && text.contains("1,650,000") &&
                     text.contains("123-45-67890") && text.contains("2026"),
                 qPrintable(text));
    }

    // The command line gives the same balances.
    void cli() {
        test::TestDatabase tdb;
        seedMovements(tdb.db());
        // Same day and site as withBalance, so the output must show the same -300,000 closing and
        // the bill line.
        const test::CliResult r =
            test::runCli(tdb.url(), {"report", "statement", "--customer", "A001", "--site", "001",
                                     "--from", "2026-03-10", "--to", "2026-03-10", "--text"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("-300,000 원") && r.out.contains("어 음"), qPrintable(r.out));
        // A from-date after the to-date makes the command exit with code 2.
        const test::CliResult bad = test::runCli(
            tdb.url(), {"report", "ledger-statement", "--customer", "A001", "--site", "001",
                        "--from", "2026-04-10", "--to", "2026-03-10", "--text"});
        QCOMPARE(bad.exitCode, 2);
    }
};

QTEST_MAIN(StatementsTest)
#include "test_statements.moc"
