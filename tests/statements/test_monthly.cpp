/*
 * Checks the monthly statements: monthlySites' per-site rows, salesByCustomerKind,
 * pricesByStandard, the rendered monthlyReport and the command line. Each test makes a fresh
 * TestDatabase and seeds the shared plant. It adds sales with saleOf or test::sale and receipts
 * with test::receipt. It then compares the service results with hand-worked figures and with
 * balances::Balances, so the report and the balance functions must agree.
 */
#include <QTest>

#include "core/balances.h"
#include "core/database.h"
#include "core/session.h"
#include "report/output.h"
#include "statement_fixture.h"
#include "statements/monthly_report.h"
#include "statements/monthly_service.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::statements;

namespace {

// Company 01 with first_misu_date 2025-01, early enough for the r_misu and makam rows that sites()
// writes. Level Q is the default; the level test passes P and R to see which customers each one
// lists.
Session sessionOf(const QString& level = "Q") {
    Session s;
    s.cur_saup = "01";
    s.cur_saup_name = "한빛레미콘";
    s.cur_japum = "레미콘";
    s.login_level = level;
    s.first_misu_date = "2025-01";
    return s;
}

MonthlyRequest monthsOf(MonthlyKind kind, const QString& from, const QString& to) {
    MonthlyRequest r;
    r.kind = kind;
    r.from = from;
    r.to = to;
    return r;
}

// Writes an r_misu opening balance dated 2025-01 straight into the table, bypassing TestPlant.
void initial(Database& db, const QString& grcd, const QString& code, double kum) {
    db.insert("r_misu",
              {{"saup", "01"}, {"grcd", grcd}, {"code", code}, {"ilja", "2025-01"}, {"kum", kum}});
}

// A sale of `hap` won (no VAT) on the 15th of the month.
void saleOf(Database& db, const QString& month, const QString& grcd, const QString& code,
            double hap, const QString& misu = "H", const QString& kawnSa = "S") {
    // One counter shared by every call in the process gives each sale a two-digit seq; the 7th
    // call gives "07". This keeps rows on the same day apart and lets the update below find the
    // row just inserted.
    static int seq = 0;
    test::sale(db, "r_mast", month + "-15", QString::number(++seq % 100).rightJustified(2, '0'),
               grcd, code, "현장", "25-21-120", 1, hap, misu, kawnSa);
    // test::sale adds 10 % VAT. Zeroing vatkum and setting hap to kum makes saleOf(…, 300) count
    // as a 300-won sale in every total.
    db.exec("update r_mast set vatkum = 0, hap = kum where ilja = ? and seq = ?",
            {month + "-15", QString::number(seq % 100).rightJustified(2, '0')});
}

// The fields follow the row format of sites_data: dsulmisu before the period, hap sold, tot()
// received and dsmisu() now.
QString describe(const SiteMonths& s) {
    return QString("%1 %2 | %3 %4 %5 %6")
        .arg(s.grcd, s.code)
        .arg(s.dsulmisu)
        .arg(s.hap)
        .arg(s.tot())
        .arg(s.dsmisu());
}

}  // namespace

class MonthlyTest : public QObject {
    Q_OBJECT
private slots:
    // Which sites print and with what: "grcd code | before sold received now".
    void sites_data() {
        QTest::addColumn<bool>("skipZero");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        // A001 001: 400 + 200 + 10 is closed into 610, and 20 + 20 - 150 brings it to 500 before
        // March. In March 300 is sold and 300 + 500 received, leaving 0. B001 000 gathers its
        // sites' sales of 300 + 400 and the receipt of 400, leaving 300.
        QTest::newRow("500 + 300 - 800 prints, 0 left")
            << false << "2026-03"
            << "2026-03"
            << QStringList{"A001 001 | 500 300 800 0", "A001 002 | -200 0 0 -200",
                           "B001 000 | 0 700 400 300"};
        // Only A001 001 ends with a current balance of 0, so it is the only row dropped.
        QTest::newRow("현재잔액이 0이면 출력안함 drops it")
            << true << "2026-03"
            << "2026-03" << QStringList{"A001 002 | -200 0 0 -200", "B001 000 | 0 700 400 300"};
        // Before December: 400 + 200 = 600. Sold 10 + 20 + 20 = 50, received 150, leaving 500.
        // B001 has nothing before March, so it does not print.
        QTest::newRow("December to February covers three months")
            << false << "2025-12"
            << "2026-02" << QStringList{"A001 001 | 600 50 150 500", "A001 002 | -200 0 0 -200"};
    }
    void sites() {
        QFETCH(bool, skipZero);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        test::TestDatabase tdb;
        Database& db = tdb.db();
        test::seedStatementPlant(db);
        // Removes the 500,000 opening balance from seedStatementPlant, so only the initial()
        // figures below count.
        db.exec("delete from r_misu");
        initial(db, "A001", "001", 400);
        initial(db, "A001", "002", -200);
        saleOf(db, "2025-11", "A001", "001", 200);
        saleOf(db, "2025-12", "A001", "001", 10);
        // The year-end closing of 2025 carries the balances into 2026.
        for (const auto& [code, misu] : {std::pair{"001", 610.0}, {"002", -200.0}})
            db.insert("makam", {{"saup", "01"},
                                {"grcd", "A001"},
                                {"code", code},
                                {"ilja", "2025-13"},
                                {"misu", misu}});
        saleOf(db, "2026-01", "A001", "001", 20);
        saleOf(db, "2026-02", "A001", "001", 20);
        test::receipt(db, "r_ipkum", "2026-02-20", "001", "A001", "001", "가현장",
                      {150, 0, 0, 0, 0});
        saleOf(db, "2026-03", "A001", "001", 300);
        test::receipt(db, "r_ipkum", "2026-03-20", "002", "A001", "001", "가현장",
                      {300, 500, 0, 0, 0});
        // B001 keeps its receivable on "000": the merged sites' sales, the receipts on "000".
        saleOf(db, "2026-03", "B001", "001", 300, "G");
        // Both sales carry G like their sites and must show up under B001's site 000.
        saleOf(db, "2026-03", "B001", "002", 400, "G");
        test::receipt(db, "r_ipkum", "2026-03-20", "003", "B001", "000", "다라산업",
                      {400, 0, 0, 0, 0});
        const Session session = sessionOf();
        MonthlyRequest r = monthsOf(MonthlyKind::ByCustomer, from, to);
        r.skipZero = skipZero;
        const std::vector<SiteMonths> list = monthlySites(db, session, r);
        QStringList got;
        for (const SiteMonths& s : list) got << describe(s);
        QVERIFY2(got == expected, qPrintable(got.join(" / ")));
        // "000" shows the latest sale of the customer's merged sites.
        for (const SiteMonths& s : list)
            if (s.grcd == "B001") QCOMPARE(s.last_ilja, QString("03-15"));
        // Every printed balance is what the balance functions say.
        const balances::Balances b(db, session.first_misu_date);
        for (const SiteMonths& s : list)
            QCOMPARE(s.dsmisu(), b.misu_through_month(s.grcd, s.code, to, balances::Book::Sales));

        // Renders the same request; the text must carry the by-customer heading and the total
        // line.
        const QString text = report::documentText(monthlyReport(db, session, r));
        QVERIFY2(text.contains("[거래처별 판매 및 입금 현황]") && text.contains("[합 계]"),
                 qPrintable(text));
        // The credit of A001 002 counts under 선수금, not 미수금.
        QVERIFY2(text.contains("선수금 -200 -200"), qPrintable(text));
    }

    // Level P leaves kind T customers out of the site reports but not out of report 3; report 2
    // gives each salesperson a page and restarts the sums.
    void levelsAndSalespersons() {
        test::TestDatabase tdb;
        Database& db = tdb.db();
        test::seedStatementPlant(db);
        // C001 is a kind T customer whose only site belongs to salesperson 002.
        test::customer(db, "C001", "마바상사", "T");
        test::site(db, "C001", "마바상사", "001", "마현장", "H", "T", "002", "이담당");
        saleOf(db, "2026-03", "C001", "001", 1000, "H", "T");
        saleOf(db, "2026-03", "A001", "002", 300, "H", "S");
        saleOf(db, "2026-03", "A001", "001", 700, "H", "K");
        const MonthlyRequest r = monthsOf(MonthlyKind::ByCustomer, "2026-03", "2026-03");
        QStringList codes;
        // Level P leaves out C001 although it has the largest sale; level R below lists only C001.
        for (const SiteMonths& s : monthlySites(db, sessionOf("P"), r)) codes << s.grcd + s.code;
        QCOMPARE(codes, QStringList({"A001001", "A001002"}));
        codes.clear();
        for (const SiteMonths& s : monthlySites(db, sessionOf("R"), r)) codes << s.grcd + s.code;
        QCOMPARE(codes, QStringList({"C001001"}));

        // Sums go by each sale's own kawnSa, not the customer's: A001 is kind S, yet its K sale of
        // 700 lands in slot 0. All three sales share standard 25-21-120, hence a single entry.
        const std::vector<StandardKinds> kinds =
            salesByCustomerKind(db, monthsOf(MonthlyKind::ByCustomerKind, "2026-03", "2026-03"));
        QCOMPARE(kinds.size(), size_t(1));
        QCOMPARE(kinds[0].sums[0].hap, 700);   // 관수1, K
        QCOMPARE(kinds[0].sums[2].hap, 300);   // 민수1, S
        QCOMPARE(kinds[0].sums[3].hap, 1000);  // 민수2, T
        // At level P the sector report still shows the T slot and the total 700 + 300 + 1000 =
        // 2,000.
        const QString sector = report::documentText(monthlyReport(
            db, sessionOf("P"), monthsOf(MonthlyKind::ByCustomerKind, "2026-03", "2026-03")));
        QVERIFY2(sector.contains("민수2") && sector.contains("2,000"), qPrintable(sector));

        // Page one is salesperson 001 with A001 001's 700. Page two is 002 with A001 002's 300
        // plus C001 001's 1000, restarted at 1,300 instead of running on to 2,000.
        const report::ReportDocument bySalesperson = monthlyReport(
            db, sessionOf(), monthsOf(MonthlyKind::BySalesperson, "2026-03", "2026-03"));
        QCOMPARE(bySalesperson.pageCount(), 2);
        const QString first = report::pageText(bySalesperson.pages[0]);
        const QString second = report::pageText(bySalesperson.pages[1]);
        QVERIFY2(first.contains("김담당") && first.contains("700") && !first.contains("마현장"),
                 qPrintable(first));
        QVERIFY2(second.contains("이담당") && second.contains("1,300"), qPrintable(second));
    }

    // Union-book prices: private sales by standard; 평균단가 = Σhap / Σm3, prices with VAT.
    void priceByStandard() {
        test::TestDatabase tdb;
        Database& db = tdb.db();
        test::seedStatementPlant(db);
        // 3 m3 at 50,000 is 165,000 and 7 m3 at 60,000 is 462,000, both with VAT. The K sale of
        // B001 and the April sale fall outside the list, so their 99,000 must not print.
        test::sale(db, "jo_mast", "2026-03-02", "01", "A001", "001", "가현장", "25-21-120", 3,
                   50000);
        test::sale(db, "jo_mast", "2026-03-09", "01", "A001", "001", "가현장", "25-21-120", 7,
                   60000);
        test::sale(db, "jo_mast", "2026-03-09", "02", "B001", "001", "다현장", "25-21-120", 5,
                   90000, "H", "K");
        test::sale(db, "jo_mast", "2026-04-01", "01", "A001", "001", "가현장", "25-21-120", 1,
                   10000);
        const PriceList list =
            pricesByStandard(db, monthsOf(MonthlyKind::PriceByStandard, "2026-03", "2026-03"));
        // Two March lines of private sales and one standard's figures.
        QCOMPARE(list.lines.size(), size_t(2));
        QCOMPARE(list.figures.size(), size_t(1));
        // (165,000 + 462,000) / 10 m3 = 62,700.
        QCOMPARE(list.figures[0].second.average(), 62700);
        const QString text = report::documentText(monthlyReport(
            db, sessionOf(), monthsOf(MonthlyKind::PriceByStandard, "2026-03", "2026-03")));
        // Unit prices with VAT are 55,000 and 66,000, the total is 627,000 and the average is
        // 62,700.
        QVERIFY2(text.contains("62,700") && text.contains("66,000") && text.contains("55,000") &&
                     text.contains("627,000") && !text.contains("99,000"),
                 qPrintable(text));
    }

    void cli() {
        test::TestDatabase tdb;
        test::seedStatementPlant(tdb.db());
        saleOf(tdb.db(), "2026-03", "A001", "001", 300);
        const test::CliResult r = test::runCli(
            tdb.url(),
            {"report", "monthly-by-customer", "--from", "2026-03", "--to", "2026-03", "--text"});
        QCOMPARE(r.exitCode, 0);
        // 가현장 is A001 001, and 500,000 is its opening balance from seedStatementPlant.
        QVERIFY2(r.out.contains("가현장") && r.out.contains("500,000"), qPrintable(r.out));
        // A from-month after the to-month makes the command exit with code 2.
        QCOMPARE(test::runCli(tdb.url(), {"report", "monthly-by-sector", "--from", "2026-04",
                                          "--to", "2026-03", "--text"})
                     .exitCode,
                 2);
    }
};

QTEST_MAIN(MonthlyTest)
#include "test_monthly.moc"
