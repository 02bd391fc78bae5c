/*
 * Checks the receipt lists built by buildReceiptList, and their printouts through the command-line
 * report commands, each test on a fresh database holding only the company row added in init.
 * receipt() writes rows straight into r_ipkum or tax_ipkum, and site() adds site rows only where a
 * test needs them. labels and hapOf read back the order of the rows and the totals of named
 * summary lines. The checks cover detail and summary rows by date and by customer, month and year
 * totals that reach before the start date, data levels P, Q and R, the tax book, text output, and
 * one PDF read back through pdftotext.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "books/receipts_list.h"
#include "core/database.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// One receipt as the tests write it; amounts are whole won, and fields left out default to 0, with
// misu "H".
struct Receipt {
    const char* ilja;
    const char* jun;
    const char* grcd;
    const char* code;
    const char* cls;  // kawn_sa
    // hyun, au, gi, hal and lee are the cash, bill, deposit, discount and income columns, as the
    // CLI's add stores them; dea also enters hap_kum.
    qint64 hyun, au = 0, gi = 0, hal = 0, dea = 0, lee = 0;
    // "G" makes the customer list skip the receipt.
    const char* misu = "H";
};

// Writes one receipt row; hap_kum sums hyun, au, gi, hal and dea but not lee, and a bill number is
// stored only when au is nonzero.
void receipt(Database& db, const Receipt& r, const QString& table = "r_ipkum") {
    const QString ilja = r.ilja, grcd = r.grcd;
    // The name follows grcd so printouts can be checked by name: A001 and K001 have their own
    // names, and every other code shares 다라상사.
    const QString name = grcd == "A001" ? "가나건설" : grcd == "K001" ? "서울시청" : "다라상사";
    db.insert(table, {{"saup", "01"},
                      {"ilja", ilja},
                      {"ul", ilja.left(7)},
                      {"yun", ilja.left(4)},
                      {"jun", r.jun},
                      {"grcd", grcd},
                      {"grcd_name", name},
                      {"code", r.code},
                      {"code_name", QString("현장") + r.code},
                      {"hyun", double(r.hyun)},
                      {"au", double(r.au)},
                      {"gi", double(r.gi)},
                      {"hal", double(r.hal)},
                      {"dea", double(r.dea)},
                      {"lee", double(r.lee)},
                      {"hap_kum", double(r.hyun + r.au + r.gi + r.hal + r.dea)},
                      {"card_num", r.au ? "가1234567890" : ""},
                      {"kawn_sa", r.cls},
                      {"misu", r.misu},
                      {"man_name", "김영업"}});
}

// A site row with grcode = grcd + code, e.g. "A001" + "001" = "A001001", the key that the customer
// range compares.
void site(Database& db, const QString& grcd, const QString& code) {
    db.insert("r_hyunjang",
              {{"saup", "01"}, {"grcd", grcd}, {"code", code}, {"grcode", grcd + code}});
}

// One label per row in list order: a summary row by its code_name, a detail row by its date and
// customer, e.g. "12-10 A001".
QStringList labels(const std::vector<ReceiptListRow>& rows) {
    QStringList out;
    for (const ReceiptListRow& r : rows) out << (r.summary ? r.code_name : r.ilja + " " + r.grcd);
    return out;
}

// hap() of the first summary row with this label, or -1 when there is none, so a missing line
// fails the compare.
qint64 hapOf(const std::vector<ReceiptListRow>& rows, const QString& label) {
    for (const ReceiptListRow& r : rows)
        if (r.summary && r.code_name == label) return r.hap();
    return -1;
}

// Drops empty lines and squeezes the blanks in each, so checks do not depend on column widths.
QString squeezed(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n'))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out.join('\n');
}

}  // namespace

// The receipt lists of a period with their summary lines, and their printouts.
class TestReceiptsList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    // Runs the binary's report command with args on this test's database.
    test::CliResult report(const QStringList& args) {
        return test::runCli(tdb->url(), QStringList{"report"} + args);
    }
    // A request of a kind and date range at data level Q unless another level is given; every
    // other field keeps the request's defaults.
    ReceiptListRequest request(ReceiptListKind kind, const QString& from, const QString& to,
                               const QString& level = "Q") {
        ReceiptListRequest r;
        r.kind = kind;
        r.from = from;
        r.to = to;
        r.level = level;
        return r;
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        db().insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘(주)"}, {"japum", "레미콘"}});
    }
    void cleanup() { tdb.reset(); }

    // 일계 and 소계 close each date; 월계 and 년계 reach back before the start date but never past
    // the end; the non-operating income counts on the list.
    void periodListSumsDaysMonthAndYearBeyondTheStart() {
        receipt(db(), {"2025-12-31", "01", "A001", "001", "S", 90000});  // last year
        receipt(db(), {"2026-03-02", "01", "A001", "001", "S", 70000});  // this year only
        receipt(db(), {"2026-12-01", "01", "A001", "001", "S", 50000});  // this month
        receipt(db(), {"2026-12-10", "01", "A001", "001", "S", 100, 0, 0, 0, 0, 50});
        receipt(db(), {"2026-12-10", "02", "D001", "001", "S", 0, 2000, 0, 300});
        receipt(db(), {"2026-12-15", "01", "A001", "002", "S", 0, 0, 4000, 0, 500});
        receipt(db(), {"2026-12-25", "01", "A001", "001", "S", 80000});  // after the end
        // Period 12-10 to 12-20: the 12-01, March and 2025 receipts lie before it, and the 12-25
        // one lies after.
        const ReceiptListRequest r = request(ReceiptListKind::Period, "2026-12-10", "2026-12-20");
        const std::vector<ReceiptListRow> list = buildReceiptList(db(), r);
        QCOMPARE(labels(list), (QStringList{"12-10 A001", "12-10 D001", "일계", "소계",
                                            "12-15 A001", "일계", "소계", "월계", "년계"}));
        QCOMPARE(list[0].hap(), 150LL);  // 100 cash and 50 income
        // 일계 of 12-10: 150 + 2,000 bill + 300 discount = 2,450.
        QCOMPARE(list[2].hap(), 2450LL);
        // 12-15: 4,000 deposit + 500 = 4,500.
        QCOMPARE(list[5].hap(), 4500LL);
        // 소계 runs on over the period: 2,450 + 4,500 = 6,950.
        QCOMPARE(list[6].hap(), 6950LL);
        // 월계 adds the 12-01 receipt from before the start: 6,950 + 50,000 = 56,950.
        QCOMPARE(list[7].hap(), 56950LL);
        // 년계 adds March's 70,000 but neither 2025's receipt nor the one on 12-25: 126,950.
        QCOMPARE(list[8].hap(), 126950LL);
        // Cash of the year: 100 + 50,000 + 70,000 = 120,100; cost6 holds the 50 of income.
        QCOMPARE(list[8].cost1, 120100LL);
        QCOMPARE(list[8].cost6, 50LL);

        // The same request twice gives the same figures.
        const std::vector<ReceiptListRow> again = buildReceiptList(db(), r);
        QCOMPARE(labels(again), labels(list));
        QCOMPARE(hapOf(again, "년계"), hapOf(list, "년계"));
    }

    // By customer: only receipts with a site row and a letter other than 'G'; the range on
    // grcode; an emptied range lists nothing.
    void customerListGroupsSitesAndCustomers() {
        // Site rows for A001 001, A001 002 and D001 001; D001 009 gets none.
        for (const auto& [g, c] : {std::pair{"A001", "001"}, {"A001", "002"}, {"D001", "001"}})
            site(db(), g, c);
        receipt(db(), {"2026-12-10", "01", "A001", "001", "S", 100});
        receipt(db(), {"2026-12-11", "01", "A001", "002", "S", 200});
        receipt(db(), {"2026-12-11", "02", "A001", "001", "S", 300});
        // D001 drops out entirely: this receipt because of "G", the next because it has no site
        // row.
        receipt(db(), {"2026-12-11", "03", "D001", "001", "S", 400, 0, 0, 0, 0, 0, "G"});
        receipt(db(), {"2026-12-11", "04", "D001", "009", "S", 500});  // no site row
        ReceiptListRequest r = request(ReceiptListKind::Customer, "2026-12-01", "2026-12-31");
        std::vector<ReceiptListRow> list = buildReceiptList(db(), r);
        // Sites come in grcode order, each closed by a 현장계, then a 거래처계 per customer and a 총합계.
        QCOMPARE(labels(list), (QStringList{"12-10 A001", "12-11 A001", "현장계", "12-11 A001",
                                            "현장계", "거래처계", "총합계"}));
        // 현장계 of A001001: 100 + 300 = 400; with site 002's 200, 거래처계 and 총합계 are 600.
        QCOMPARE(list[2].hap(), 400LL);
        QCOMPARE(list[5].hap(), 600LL);
        QCOMPARE(list[6].hap(), 600LL);
        // The 'G' receipt and the one without a site are in the period list.
        r.kind = ReceiptListKind::Period;
        // All five receipts: 100 + 200 + 300 + 400 + 500 = 1,500.
        QCOMPARE(hapOf(buildReceiptList(db(), r), "년계"), 1500LL);

        r.kind = ReceiptListKind::Customer;
        // The range A001002 to A001999 keeps only site 002's 200.
        r.customerRange = true;
        r.fromCustomer = "A001";
        r.fromSite = "002";
        r.toCustomer = "A001";
        r.toSite = "999";
        QCOMPARE(hapOf(buildReceiptList(db(), r), "총합계"), 200LL);
        // With the range switched on but its bounds emptied, nothing matches and the list is
        // empty.
        r.fromCustomer = r.fromSite = r.toCustomer = r.toSite = QString();
        QVERIFY(buildReceiptList(db(), r).empty());
    }

    // Level P hides class T from every list and total; R shows only class T.
    void dataLevelLimitsRowsAndTotals_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<qint64>("month");
        // P counts class S only: day 300, month 1,000 + 300.
        QTest::newRow("P") << "P" << 300LL << 1300LL;
        // Q counts both classes: 700 and 11,700.
        QTest::newRow("Q") << "Q" << 700LL << 11700LL;
        // R counts class T only: 400 and 10,000 + 400.
        QTest::newRow("R") << "R" << 400LL << 10400LL;
    }
    void dataLevelLimitsRowsAndTotals() {
        QFETCH(QString, level);
        QFETCH(qint64, day);
        QFETCH(qint64, month);
        // The 12-01 receipts fall in the month but before the one-day period, so they reach only
        // 월계 and 년계; with nothing earlier in the year, 년계 equals 월계.
        receipt(db(), {"2026-12-01", "01", "A001", "001", "S", 1000});
        receipt(db(), {"2026-12-01", "02", "D001", "001", "T", 10000});
        receipt(db(), {"2026-12-10", "01", "A001", "001", "S", 300});
        receipt(db(), {"2026-12-10", "02", "D001", "001", "T", 400});
        const std::vector<ReceiptListRow> list = buildReceiptList(
            db(), request(ReceiptListKind::Period, "2026-12-10", "2026-12-10", level));
        QCOMPARE(hapOf(list, "일계"), day);
        QCOMPARE(hapOf(list, "월계"), month);
        QCOMPARE(hapOf(list, "년계"), month);
    }

    // The tax book lists and prints its own receipts only.
    void taxBookReadsItsOwnReceipts() {
        receipt(db(), {"2026-12-10", "01", "A001", "001", "S", 100});
        receipt(db(), {"2026-12-10", "01", "A001", "001", "S", 7000}, "tax_ipkum");
        ReceiptListRequest r = request(ReceiptListKind::Period, "2026-12-10", "2026-12-10");
        // The book decides the table: the 100 in r_ipkum on the same day and key is ignored.
        r.book = BookKind::Tax;
        QCOMPARE(hapOf(buildReceiptList(db(), r), "년계"), 7000LL);
        const test::CliResult out =
            report({"daily-receipts", "--book", "tax", "--date", "2026-12-10", "--text"});
        QCOMPARE(out.exitCode, 0);
        QVERIFY2(squeezed(out.out).contains("[합 계] 7,000 0 0 7,000"), qPrintable(out.out));
        QVERIFY(!squeezed(out.out).contains("100"));
    }

    // The daily sheet: 입금액 without discount and income; day, month and year blocks; the
    // government lines print 0 at level R.
    void dailyReportAmountsAndBlocks() {
        // 입금액 is 1,000,000 cash + 2,000,000 bill = 3,000,000; the 50,000 discount prints in its
        // own column, and the 30,000 income appears nowhere.
        receipt(db(),
                {"2026-12-10", "01", "A001", "001", "S", 1000000, 2000000, 0, 50000, 0, 30000});
        // Class K prints under [관 수], class S under [민 수].
        receipt(db(), {"2026-12-10", "02", "K001", "001", "K", 500000});
        // Class T on the 2nd lies within the month only.
        receipt(db(), {"2026-12-02", "01", "D001", "001", "T", 70000});
        // November 30 reaches 년계 only.
        receipt(db(), {"2026-11-30", "01", "A001", "001", "S", 9000});
        test::CliResult r =
            report({"daily-receipts", "--date", "2026-12-10", "--level", "P", "--text"});
        QCOMPARE(r.exitCode, 0);
        QString all = squeezed(r.out);
        QVERIFY2(all.contains("[ 입 금 일 보 ]"), qPrintable(all));
        QVERIFY(all.contains("2026년 12월 10일"));
        // The bill number is printed after the amounts.
        QVERIFY(all.contains("가나건설 현장001 1,000,000 2,000,000 50,000 3,000,000 가1234567890"));
        QVERIFY(
            all.contains("[일 계] [관 수] 500,000 0 0 500,000\n"
                         "[민 수] 1,000,000 2,000,000 50,000 3,000,000\n"
                         "[합 계] 1,500,000 2,000,000 50,000 3,500,000"));
        // Month: class T of the 2nd is hidden at level P.
        QVERIFY(
            all.contains("[월 계] [관 수] 500,000 0 0 500,000\n"
                         "[민 수] 1,000,000 2,000,000 50,000 3,000,000"));
        // 년계 adds November's 9,000 to [민 수]: 1,009,000 and 3,009,000.
        QVERIFY(
            all.contains("[년 계] [관 수] 500,000 0 0 500,000\n"
                         "[민 수] 1,009,000 2,000,000 50,000 3,009,000"));

        // At level R the S and K receipts are hidden: [관 수] prints zeros, and [민 수] shows only the
        // T receipt's 70,000.
        r = report({"daily-receipts", "--date", "2026-12-10", "--level", "R", "--text"});
        all = squeezed(r.out);
        QVERIFY2(all.contains("[월 계] [관 수] 0 0 0 0\n[민 수] 70,000 0 0 70,000"),
                 qPrintable(all));
        QVERIFY(!all.contains("가나건설"));

        // Day 32 and an unknown book both exit 2.
        r = report({"daily-receipts", "--date", "2026-12-32", "--text"});
        QCOMPARE(r.exitCode, 2);
        r = report({"daily-receipts", "--date", "2026-12-10", "--book", "union", "--text"});
        QCOMPARE(r.exitCode, 2);
    }

    // The printed period and customer lists: 입금액 leaves out the income; [관 수] is the same
    // at every level, [민 수] follows it.
    void periodAndCustomerPrintouts() {
        // Site rows exist only for A001 and K001; D001's receipt has none.
        site(db(), "A001", "001");
        site(db(), "K001", "001");
        receipt(db(), {"2026-12-10", "01", "A001", "001", "S", 100, 0, 0, 0, 0, 50});
        receipt(db(), {"2026-12-10", "02", "K001", "001", "K", 0, 2000, 0, 0, 0, 0});
        receipt(db(), {"2026-12-11", "01", "D001", "001", "T", 0, 0, 400});
        // Level P hides the T receipt of 12-11, so 다라상사 is not printed.
        test::CliResult r = report({"receipts-period", "--from", "2026-12-10", "--to", "2026-12-11",
                                    "--level", "P", "--text"});
        QCOMPARE(r.exitCode, 0);
        QString all = squeezed(r.out);
        QVERIFY2(all.contains("[일자별 입금 현황]"), qPrintable(all));
        QVERIFY(all.contains("기 간 : 2026-12-10 부터 2026-12-11 까지"));
        // The 50 of income is not part of the 100 printed.
        QVERIFY(all.contains("12-10 가나건설 현장001 100 0 0 100"));
        // Both 12-10 receipts: 100 cash + 2,000 bill = 2,100.
        QVERIFY(all.contains("[소 계] 100 2,000 0 2,100\n[누 계] 100 2,000 0 2,100"));
        QVERIFY(!all.contains("다라상사"));
        QVERIFY(
            all.contains("[관 수] 0 2,000 0 2,000\n[민 수] 100 0 0 100\n"
                         "[합 계] 100 2,000 0 2,100"));
        // At R, [관 수] still shows the K receipt's 2,000, while [민 수] shows only the T deposit,
        // which appears in the total column alone.
        r = report({"receipts-period", "--from", "2026-12-10", "--to", "2026-12-11", "--level", "R",
                    "--text"});
        all = squeezed(r.out);
        QVERIFY2(all.contains("[관 수] 0 2,000 0 2,000\n[민 수] 0 0 0 400"), qPrintable(all));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("c.pdf");
        // The customer list as a PDF, read back as text by running pdftotext, which must be
        // installed for the test to pass.
        r = report(
            {"receipts-by-customer", "--from", "2026-12-10", "--to", "2026-12-11", "--pdf", pdf});
        QCOMPARE(r.exitCode, 0);
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished());
        all = squeezed(QString::fromUtf8(p.readAllStandardOutput()));
        QVERIFY2(all.contains("[거래처별 입금 현황]"), qPrintable(all));
        // D001 has no site row, so the totals hold only A001 and K001.
        QVERIFY(all.contains("현장계 100 0 0 100"));
        QVERIFY(all.contains("총합계 100 2,000 0 2,100"));
        // In this printout the bill number is cut after 가1234567.
        QVERIFY(all.contains("가1234567"));
        QVERIFY(!all.contains("가12345678"));

        // Bounds on grcode keep only K001's 2,000 bill.
        r = report({"receipts-by-customer", "--from", "2026-12-10", "--to", "2026-12-11",
                    "--first-site", "K001001", "--last-site", "K001999", "--text"});
        all = squeezed(r.out);
        QVERIFY2(all.contains("총합계 0 2,000 0 2,000"), qPrintable(all));
        QVERIFY(!all.contains("가나건설"));
        // A start date after the end date is refused with exit 2.
        r = report({"receipts-period", "--from", "2026-12-11", "--to", "2026-12-10", "--text"});
        QCOMPARE(r.exitCode, 2);
    }
};

// Builds a main without a GUI that runs each private slot of the class.
QTEST_GUILESS_MAIN(TestReceiptsList)
#include "test_receipts_list.moc"
