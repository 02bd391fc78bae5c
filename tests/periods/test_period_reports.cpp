/*
 * Exercises the period reports over sales, receipts and mix tables, mostly through the
 * command-line runner, whose --text output is read as lines with blanks squeezed. The sale,
 * receipt and mix helpers write rows into r_mast, r_ipkum and r_size, with amounts derived from
 * their inputs and the month and year columns cut from the date. Each test function builds its own
 * TestDatabase. The checks cover material quantities from the current mix, bills received,
 * receipts paged by salesperson and sales grouped by standard. They also cover the level filter
 * that drops class T, command lines refused with exit code 2, and report builders that throw for a
 * book kind other than the sales book.
 */
#include <QTest>

#include "core/database.h"
#include "core/session.h"
#include "periods/material_usage.h"
#include "periods/period_reports.h"
#include "report/registry.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Writes one sales row. kum is m3 × danga, the VAT is kum / 10 rounded down, and hap is their sum,
// so 1 m3 at 60,004 gives 60,004, 6,000 and 66,004. ul and yun take the first seven and the first
// four characters of the date.
void sale(Database& db, const QString& ilja, const QString& remi, const QString& standard,
          const QString& kawnSa, double m3, double danga, const QString& kind = "레미콘") {
    // The counter is static, so it keeps counting across all calls and tests. ++seq % 90 + 10
    // keeps seq within 10..99, and the first call gives 11.
    static int seq = 0;
    const double kum = m3 * danga;
    db.insert("r_mast", {{"saup", "01"},
                         {"ilja", ilja},
                         {"ul", ilja.left(7)},
                         {"yun", ilja.left(4)},
                         {"seq", QString::number(++seq % 90 + 10)},
                         {"grcd", "A001"},
                         {"grcd_name", "한빛건설"},
                         {"code", "001"},
                         {"code_name", "강남 오피스텔"},
                         {"remi_code", remi},
                         {"kind", kind},
                         {"standard", standard},
                         {"m3", m3},
                         {"danga", danga},
                         {"kum", kum},
                         {"vatkum", std::floor(kum / 10)},
                         {"hap", kum + std::floor(kum / 10)},
                         {"misu", "H"},
                         {"kawn_sa", kawnSa}});
}

// Holds one receipt row's amounts in the r_ipkum column order; card is written as card_num.
struct Receipt {
    QString ilja, man, kawnSa;
    double hyun, au, gi, hal, dea, lee;
    QString card;
};

void receipt(Database& db, const Receipt& r) {
    // Works like seq in sale and keeps jun within 100..999 across every call.
    static int jun = 0;
    // The salesperson name depends only on whether man is 101. last_date and bank are filled only
    // when au is not 0.
    db.insert("r_ipkum", {{"saup", "01"},
                          {"ilja", r.ilja},
                          {"ul", r.ilja.left(7)},
                          {"yun", r.ilja.left(4)},
                          {"jun", QString::number(++jun % 900 + 100)},
                          {"grcd", "A001"},
                          {"grcd_name", "한빛건설"},
                          {"code", "001"},
                          {"code_name", "강남 오피스텔"},
                          {"man_code", r.man},
                          {"man_name", r.man == "101" ? "김영업" : "이영업"},
                          {"hyun", r.hyun},
                          {"au", r.au},
                          {"gi", r.gi},
                          {"hal", r.hal},
                          {"dea", r.dea},
                          {"lee", r.lee},
                          {"card_num", r.card},
                          {"last_date", r.au != 0 ? "2027-03-31" : ""},
                          {"bank", r.au != 0 ? "국민" : ""},
                          {"misu", "H"},
                          {"kawn_sa", r.kawnSa}});
}

// Writes one mix row for a product from the given date. sand_1 is 800.5 and water_1 is 170 in
// every row, so those report columns show the quantity times these figures.
void mix(Database& db, const QString& remi, const QString& ilja, const QString& gubun,
         double cement1, double sand3, double ad1) {
    db.insert("r_size", {{"saup", "01"},
                         {"remi_code", remi},
                         {"ilja", ilja},
                         {"kind", "레미콘"},
                         {"standard", "25-24-150"},
                         {"gubun", gubun},
                         {"cement_1", cement1},
                         {"sand_1", 800.5},
                         {"sand_3", sand3},
                         {"water_1", 170.0},
                         {"ad_1", ad1}});
}

// The lines of a text printout with their blanks squeezed, empty ones dropped.
QStringList lines(const QString& text) {
    // simplified trims each line and turns every run of whitespace into one space, so expected
    // lines are written with single spaces.
    QStringList out;
    for (const QString& l : text.split('\n'))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out;
}

QStringList run(const test::TestDatabase& t, const QString& name, const QStringList& extra) {
    // A failed run returns the single line "exit N", so has() fails and the exit code shows in the
    // test output. The error output goes to the warning log.
    const test::CliResult r = test::runCli(t.url(), QStringList{"report", name, "--text"} + extra);
    if (r.exitCode != 0) qWarning() << r.err;
    return r.exitCode == 0 ? lines(r.out) : QStringList{"exit " + QString::number(r.exitCode)};
}

// The whole squeezed line must match; matching part of a line is not enough.
bool has(const QStringList& out, const QString& line) {
    return out.contains(line);
}

}  // namespace

class TestPeriodReports : public QObject {
    Q_OBJECT

private slots:
    // Materials are the day's quantity times the current mix, exactly; a product without a
    // current mix still counts its quantity, marked; the last 소계 adds up the 일계 lines.
    void materialUsage() {
        // The 0101 sales of 12-01 add up to 6.5 + 3.5 = 10 m3 on one line, with cement 10 × 300 =
        // 3,000, sand_1 10 × 800.5 = 8,005, sand_3 500, water 1,700 and ad 22.5. All of these come
        // from the gubun 0 row of June. The gubun 1 rows give neither the 999 figures nor a mix
        // for 0202.
        test::TestDatabase t;
        Database& db = t.db();
        db.insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
        mix(db, "0101", "2026-01-01", "1", 999, 9, 9);  // superseded
        mix(db, "0101", "2026-06-01", "0", 300, 50, 2.25);
        mix(db, "0202", "2026-01-01", "1", 350, 0, 0);  // no current row
        sale(db, "2026-12-01", "0101", "25-24-150", "S", 6.5, 70000);
        sale(db, "2026-12-01", "0101", "25-24-150", "S", 3.5, 70000);
        sale(db, "2026-12-01", "0202", "25-30-150", "S", 4, 75000);
        sale(db, "2026-12-02", "0101", "25-24-150", "T", 0.1, 70000);
        sale(db, "2026-12-02", "0101", "25-24-150", "S", 0.2, 70000);
        // This row lies after the period, so its 9 m3 appears in no figure.
        sale(db, "2026-12-03", "0101", "25-24-150", "S", 9, 70000);  // after the period

        const QStringList out =
            run(t, "material-usage", {"--from", "2026-12-01", "--to", "2026-12-02"});
        // cement 1, sand 1, sand 2, gravel 1-3, sand 3 as the fourth gravel, water 1, ad 1.
        QVERIFY2(has(out, "12-01 0101 25-24-150 10 3,000 0 0 8,005 0 0 0 0 500 1,700 0 22.5 0 0"),
                 qPrintable(out.join('\n')));
        // A product without a current mix still adds its 4 m3 to the 일계 of 14, but none of its
        // materials.
        QVERIFY(has(out, "12-01 0202 25-30-150 4 배합없음"));
        QVERIFY(has(out, "일 계 14 3,000 0 0 8,005 0 0 0 0 500 1,700 0 22.5 0 0"));
        // On 12-02 the two 0101 rows make 0.1 + 0.2 = 0.3 m3, giving cement 90, sand_1 240.15 and
        // ad 0.675, which prints as 0.68. The 소계 adds 10 + 4 + 0.3 = 14.3 m3 and 3,000 + 90 of
        // cement.
        QVERIFY(has(out, "12-02 0101 25-24-150 0.3 90 0 0 240.15 0 0 0 0 15 51 0 0.68 0 0"));
        QVERIFY(has(out, "소 계 14.3 3,090 0 0 8,245.15 0 0 0 0 515 1,751 0 23.18 0 0"));
        QVERIFY(!out.join('\n').contains("999"));

        // Level P leaves class T out of every figure.
        const QStringList p = run(t, "material-usage",
                                  {"--from", "2026-12-01", "--to", "2026-12-02", "--level", "P"});
        // Without the 0.1 m3 of class T the total is 14.2 m3, with cement 3,000 + 60, sand_1 8,005
        // + 160.1 and ad 22.5 + 0.45 = 22.95.
        QVERIFY2(has(p, "소 계 14.2 3,060 0 0 8,165.1 0 0 0 0 510 1,734 0 22.95 0 0"),
                 qPrintable(p.join('\n')));

        // The service keeps the exact products for other callers.
        const auto usage = mixdesk::materialUsage(db, "2026-12-02", "2026-12-02", "Q");
        QCOMPARE(usage.size(), size_t(1));
        QCOMPARE(usage[0].materials[0].toString(), QString("90"));
        QCOMPARE(usage[0].materials[11].toString(), QString("0.675"));
    }

    // Bills of 0 are left out and negative ones kept; the level filters; [합계] adds them.
    void billsReceived() {
        // Within the two days the bills are 5,000,000, -200,000 and 1,000,000 of class T, so [합계]
        // is 5,800,000. The row with only hyun has a bill of 0, so its 300,000 never appears, and
        // the 12-05 row lies after the period.
        test::TestDatabase t;
        Database& db = t.db();
        receipt(db, {"2026-12-01", "101", "S", 0, 5000000, 0, 0, 0, 0, "가1234567890"});
        receipt(db, {"2026-12-01", "101", "S", 300000, 0, 0, 0, 0, 0, ""});
        receipt(db, {"2026-12-02", "102", "S", 0, -200000, 0, 0, 0, 0, "가1234567890"});
        receipt(db, {"2026-12-02", "102", "T", 0, 1000000, 0, 0, 0, 0, "나1"});
        receipt(db, {"2026-12-05", "102", "S", 0, 7000000, 0, 0, 0, 0, "다1"});

        QStringList out = run(t, "bills-received", {"--from", "2026-12-01", "--to", "2026-12-02"});
        QVERIFY2(has(out, "[합계] 5,800,000"), qPrintable(out.join('\n')));
        QVERIFY(out.join('\n').contains("-200,000"));
        QVERIFY(!out.join('\n').contains("300,000"));
        out = run(t, "bills-received",
                  {"--from", "2026-12-01", "--to", "2026-12-02", "--level", "P"});
        // Level P drops the 1,000,000 of class T, leaving 5,000,000 - 200,000 = 4,800,000.
        QVERIFY2(has(out, "[합계] 4,800,000"), qPrintable(out.join('\n')));
    }

    // Every salesperson on his own pages under his name; 이익 shown but not in the receipt
    // total; one salesperson by code.
    void receiptsBySalesperson() {
        test::TestDatabase t;
        Database& db = t.db();
        receipt(db, {"2026-12-01", "102", "S", 100000, 0, 0, 0, 0, 0, ""});
        receipt(db, {"2026-12-01", "101", "S", 300000, 2000000, 10000, 5000, 1000, 700, "가1"});
        receipt(db, {"2026-12-02", "101", "T", 50000, 0, 0, 0, 0, 0, ""});

        const test::CliResult r =
            test::runCli(t.url(), {"report", "receipts-by-salesperson", "--from", "2026-12-01",
                                   "--to", "2026-12-02", "--text"});
        QCOMPARE(r.exitCode, 0);
        // Salespeople are separated by form feeds. Salesperson 101 comes on the first page even
        // though his row was written second.
        const QStringList pages = r.out.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        const QStringList first = lines(pages[0]), second = lines(pages[1]);
        QVERIFY2(first.join('\n').contains("담 당 자 : 김영업"), qPrintable(first.join('\n')));
        // The row total 2,316,000 is 300,000 + 2,000,000 + 10,000 + 5,000 + 1,000. The 700 in the
        // last amount column is shown but not added.
        QVERIFY(has(first,
                    "12-01 한빛건설 강남 오피스텔 300,000 2,000,000 10,000 5,000 1,000 700 "
                    "2,316,000 가1 2027-03-31 국민"));
        // The default level counts the 50,000 of class T on 12-02, so the sum is 300,000 + 50,000
        // = 350,000.
        QVERIFY(has(first, "[합 계] 350,000 2,000,000 10,000 5,000 1,000 700 2,366,000"));
        QVERIFY(second.join('\n').contains("담 당 자 : 이영업"));
        QVERIFY(has(second, "[합 계] 100,000 0 0 0 0 0 100,000"));
        // The grand total over both salespeople, with hyun 350,000 + 100,000 and an overall
        // 2,366,000 + 100,000, appears once, on the last page.
        QCOMPARE(second.count("[합 계] 450,000 2,000,000 10,000 5,000 1,000 700 2,466,000"), 1);

        const QStringList one =
            run(t, "receipts-by-salesperson",
                {"--from", "2026-12-01", "--to", "2026-12-02", "--salesperson", "102"});
        QVERIFY(!one.join('\n').contains("김영업"));
        // With one salesperson, the subtotal and the grand total are the same line, so it appears
        // twice.
        QCOMPARE(one.count("[합 계] 100,000 0 0 0 0 0 100,000"), 2);
    }

    // One line per standard, product name and class, the plain average of the prices.
    void salesByStandard() {
        test::TestDatabase t;
        Database& db = t.db();
        // The two class S rows of 0101 give 11 m3 and 500,000 + 60,004 = 560,004. The price 55,002
        // is the plain mean (50,000 + 60,004) / 2, not 560,004 / 11. The VAT 50,000 + 6,000 =
        // 56,000 sums each row's rounded-down value.
        sale(db, "2026-12-01", "0101", "25-24-150", "S", 10, 50000);
        sale(db, "2026-12-01", "0101", "25-24-150", "S", 1, 60004);
        sale(db, "2026-12-01", "0101", "25-24-150", "K", 2, 48000);
        sale(db, "2026-12-02", "0303", "25-24-150", "T", 1.5, 65000, "특수");
        sale(db, "2026-12-02", "0202", "25-30-150", "L", 3, 52000);

        QStringList out =
            run(t, "sales-by-standard", {"--from", "2026-12-01", "--to", "2026-12-02"});
        const QString text = out.join('\n');
        QVERIFY2(has(out, "25-24-150 레미콘 민수1 11.00 55,002 560,004 56,000 616,004"),
                 qPrintable(text));
        QVERIFY(has(out, "25-24-150 레미콘 관수1 2.00 48,000 96,000 9,600 105,600"));
        QVERIFY(has(out, "25-24-150 특수 민수2 1.50 65,000 97,500 9,750 107,250"));
        // The standard's total is 11 + 2 + 1.5 = 14.5 m3 and 560,004 + 96,000 + 97,500 = 753,504,
        // with no price column.
        QVERIFY(has(out, "[합 계] 14.50 753,504 75,350 828,854"));
        QVERIFY(has(out, "25-30-150 레미콘 관수2 3.00 52,000 156,000 15,600 171,600"));
        // The grand total adds the 25-30-150 line, giving 14.5 + 3 = 17.5 m3 and 753,504 + 156,000
        // = 909,504.
        QVERIFY(has(out, "[총 합 계] 17.50 909,504 90,950 1,000,454"));

        out = run(t, "sales-by-standard",
                  {"--from", "2026-12-01", "--to", "2026-12-02", "--product", "0202"});
        QVERIFY2(has(out, "[총 합 계] 3.00 156,000 15,600 171,600"), qPrintable(out.join('\n')));
    }

    // Bad command lines exit 2 with one line; a book other than the sales book is refused.
    void refusals_data() {
        // Each row holds a report name with its arguments; refusals adds --text.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no dates") << QStringList{"material-usage"};
        QTest::newRow("not a day")
            << QStringList{"bills-received", "--from", "2026-13-01", "--to", "2026-12-31"};
        QTest::newRow("backwards")
            << QStringList{"sales-by-standard", "--from", "2026-12-02", "--to", "2026-12-01"};
        QTest::newRow("level") << QStringList{"receipts-by-salesperson",
                                              "--from",
                                              "2026-12-01",
                                              "--to",
                                              "2026-12-01",
                                              "--level",
                                              "X"};
        QTest::newRow("shipments level") << QStringList{
            "shipment-journal", "--from", "2026-12-01", "--to", "2026-12-01", "--level", "S"};
    }
    void refusals() {
        QFETCH(QStringList, args);
        test::TestDatabase t;
        const test::CliResult r =
            test::runCli(t.url(), QStringList{"report"} + args + QStringList{"--text"});
        QCOMPARE(r.exitCode, 2);
        // The trimmed error text holds no line break, so the error is a single line.
        QCOMPARE(r.err.trimmed().count('\n'), 0);
    }
    void otherBooksAreRefused() {
        test::TestDatabase t;
        Session s;
        // book_kind 1 selects a book other than the sales book, and each of the four builders must
        // throw ReportOptionError for it.
        s.book_kind = 1;
        for (auto build : {&materialUsageReport, &billsReceivedReport, &receiptsBySalespersonReport,
                           &salesByStandardReport})
            QVERIFY_THROWS_EXCEPTION(
                report::ReportOptionError,
                build(t.db(), s, {"2026-12-01", "2026-12-01", {}, {}, {}, false}));
    }
};

QTEST_MAIN(TestPeriodReports)
#include "test_period_reports.moc"
