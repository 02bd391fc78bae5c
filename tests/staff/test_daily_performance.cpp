/*
 * Tests the daily performance figures and their printout. The StaffBooks fixture gives sales and
 * receipts by class and period, and DailyPerformanceService::compute gives day, month and year
 * sums for the public and private sectors plus current receivables. Each level is checked, and so
 * are a repeated computation, a day without movement, and DailyPerformanceReport's text with and
 * without a monthly target and before any date is chosen.
 */
#include <QTest>

#include "report/engine.h"
#include "report/output.h"
#include "report/rows.h"
#include "staff/daily_performance.h"
#include "staff/daily_performance_report.h"
#include "staff/staff_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::test;
using money::Exact;
using P = DailyPerformance::Period;

namespace {

const QString kDay = "2026-03-10";

// Sites of every class; a site that was paid in advance (S002); a customer whose sites share
// one balance (C001: the sites 'G', the customer row '000' 'T'). A tax-book sale and a sale
// after the day that nothing may count.
void insertFixture(Database& db) {
    StaffBooks b{db};
    b.site("K001", "001", "K");
    b.site("S001", "001", "S");
    b.site("S002", "001", "S");
    b.site("T001", "001", "T");
    b.site("C001", "001", "S", "G");
    b.site("C001", "000", "S", "T");
    // K001's sales fall on the day, earlier in the month and in January, which gives its day,
    // month and year sums.
    b.sale(kDay, "K001", "001", "K", 2, 220000);
    b.sale("2026-03-02", "K001", "001", "K", 1, 110000);
    b.sale("2026-01-15", "K001", "001", "K", 1, 11000);
    b.sale(kDay, "S001", "001", "S", 3, 330000);
    b.sale("2026-03-02", "T001", "001", "T", 5, 500000);
    b.sale("2026-03-02", "C001", "001", "S", 1, 100000, "001", "r_mast", "G");
    // After the day, so it never counts.
    b.sale("2026-03-11", "S001", "001", "S", 7, 770000);
    // In tax_mast, which this report never reads.
    b.sale(kDay, "S001", "001", "S", 99, 9999999, "001", "tax_mast");
    b.receipt("2026-03-05", "S002", "001", "S", {.hyun = 50000});
    b.receipt(kDay, "S001", "001", "S",
              {.hyun = 1000, .au = 2000, .gi = 3000, .hal = 400, .dea = 500, .lee = 70000});
    b.receipt(kDay, "K001", "001", "K", {.hyun = 10000, .gi = 5000});
    b.receipt("2026-03-06", "C001", "000", "S", {.hyun = 30000});
}

}  // namespace

class DailyPerformanceTest : public QObject {
    Q_OBJECT
private slots:
    void figuresByLevel_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<qint64>("priMonthHap");
        QTest::addColumn<qint64>("priMonthReceipts");
        QTest::addColumn<qint64>("govReceivable");
        QTest::addColumn<qint64>("priReceivable");
        // Receivables: K001 341,000 - 15,000; S001 330,000 - 6,900; T001 500,000; C001 '000'
        // 100,000 - 30,000; S002's advance of 50,000 is not netted.
        QTest::newRow("Q") << "Q" << qint64(930000) << qint64(86900) << qint64(326000)
                           << qint64(893100);
        // Hiding T001 takes 500,000 off both the month's sales and the private receivables.
        QTest::newRow("P hides class T")
            << "P" << qint64(430000) << qint64(86900) << qint64(326000) << qint64(393100);
        QTest::newRow("R: only class T, no public site for the receivables")
            << "R" << qint64(500000) << qint64(0) << qint64(0) << qint64(500000);
    }
    void figuresByLevel() {
        QFETCH(QString, level);
        QFETCH(qint64, priMonthHap);
        QFETCH(qint64, priMonthReceipts);
        QFETCH(qint64, govReceivable);
        QFETCH(qint64, priReceivable);
        TestDatabase t;
        insertFixture(t.db());
        Session s = staffSession(level);
        s.book_kind = 1;  // another screen chose the tax book: this report reads the sales book
        DailyPerformanceService service(t.db(), s);
        const DailyPerformance f = service.compute(kDay);

        // The public sector is never filtered by the level.
        QCOMPARE(f.govSales[P::Day], (SalesSums{Exact(2), 200000, 20000, 220000}));
        QCOMPARE(f.govSales[P::Month].hap, qint64(330000));
        QCOMPARE(f.govSales[P::Year].hap, qint64(341000));
        // K001's receipt of 10,000 in hyun and 5,000 in gi gives 5,000 from other() and 15,000 in
        // all.
        QCOMPARE(f.govReceipts[P::Day].other(), qint64(5000));
        QCOMPARE(f.govReceipts[P::Day].total(), qint64(15000));

        QCOMPARE(f.priSales[P::Month].hap, priMonthHap);
        // No private sale falls before March, so the year equals the month.
        QCOMPARE(f.priSales[P::Year].hap, priMonthHap);
        QCOMPARE(f.priReceipts[P::Month].total(), priMonthReceipts);
        QCOMPARE(f.govReceivable, govReceivable);
        QCOMPARE(f.priReceivable, priReceivable);

        // The same date again gives the same figures.
        const DailyPerformance again = service.compute(kDay);
        QCOMPARE(again.govReceivable, f.govReceivable);
        QCOMPARE(again.priReceivable, f.priReceivable);
        QCOMPARE(again.priSales, f.priSales);
    }

    // Income (lee) is shown in its own row only; a day without movement shows zeros while the
    // month and year keep the earlier days.
    void incomeAndQuietDay() {
        TestDatabase t;
        insertFixture(t.db());
        const Session s = staffSession();
        DailyPerformanceService service(t.db(), s);
        const DailyPerformance f = service.compute(kDay);
        // ReceiptSums lists hyun, au, gi, hal, dea and lee. The total leaves lee out, 1000 + 2000
        // + 3000 + 400 + 500 = 6,900, and adding K001's 15,000 gives 21,900.
        QCOMPARE(f.priReceipts[P::Day], (ReceiptSums{1000, 2000, 3000, 400, 500, 70000}));
        QCOMPARE(f.priReceipts[P::Day].total(), qint64(6900));
        QCOMPARE(f.totalReceipts(P::Day), qint64(21900));

        // Nothing moved on 2026-03-09. The month counts 110,000 (K001) + 500,000 (T001) + 100,000
        // (C001) = 710,000 before the day, and the year adds K001's 11,000.
        const DailyPerformance quiet = service.compute("2026-03-09");
        QCOMPARE(quiet.totalSales(P::Day), SalesSums{});
        QCOMPARE(quiet.totalReceipts(P::Day), qint64(0));
        QCOMPARE(quiet.totalSales(P::Month).hap, qint64(710000));
        QCOMPARE(quiet.totalSales(P::Year).hap, qint64(721000));
    }

    void printout_data() {
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<QStringList>("quantityLines");
        QTest::newRow("public target only")
            << true
            << QStringList{"관      수 10.00 2.00 3.00 4.00 30.0",
                           "민      수 0.00 3.00 9.00 9.00 0.0",
                           "합      계 10.00 5.00 12.00 13.00 120.0"};
        QTest::newRow("no targets") << false
                                    << QStringList{"관      수 0.00 2.00 3.00 4.00 0.0",
                                                   "민      수 0.00 3.00 9.00 9.00 0.0",
                                                   "합      계 0.00 5.00 12.00 13.00 0.0"};
    }
    void printout() {
        QFETCH(bool, withTarget);
        QFETCH(QStringList, quantityLines);
        TestDatabase t;
        Database& db = t.db();
        insertFixture(db);
        if (withTarget)
            db.insert("yejung",
                      {{"saup", "01"}, {"ilja", "2026-03"}, {"gubun", "K"}, {"m3", 10.0}});
        const Session s = staffSession();
        const QString text =
            report::documentText(reports::DailyPerformanceReport(db, s).build(kDay));
        const QStringList lines = text.split('\n');
        QVERIFY(lines.contains("작업 일자: 2026-03-10"));
        const qsizetype first = lines.indexOf("1. 판매수량 실적 대비");
        QVERIFY(first >= 0);
        // The quantity rows start two lines below their heading.
        QCOMPARE(lines.mid(first + 2, 3), quantityLines);
        // Brought in before March: K001's January sale.
        QVERIFY(lines.contains("관      수 11,000 110,000 220,000 330,000 341,000"));
        // Lee, 70,000, is S001's only income, so the day, month and year show the same figure.
        QVERIFY(lines.contains("민수  이     익 70,000 70,000 70,000"));
        // The month is 21,900 + 50,000 (S002) + 30,000 (C001) = 101,900; nothing was received
        // earlier in the year.
        QVERIFY(lines.contains("총    합    계 21,900 101,900 101,900"));
        // Public 326,000 plus private 893,100 gives 1,219,100.
        QVERIFY(lines.contains("현 재 미 수 326,000 893,100 1,219,100"));
    }

    // Before any date is chosen the screen prints zeros, "0.0" rates and an empty date.
    void printoutBeforeADate() {
        TestDatabase t;
        const Session s = staffSession();
        // An empty layout laid out over no rows, which is what the screen prints before a date is
        // chosen.
        const report::ReportDocument doc = report::layOut(
            reports::DailyPerformanceReport(t.db(), s).layout({}, {}, {}, {}), report::Rows());
        const QStringList lines = report::documentText(doc).split('\n');
        QVERIFY(lines.contains("합      계 0.00 0.00 0.00 0.00 0.0"));
        QVERIFY(lines.contains("현 재 미 수 0 0 0"));
        QVERIFY(lines.contains("작업 일자:"));
    }
};

QTEST_GUILESS_MAIN(DailyPerformanceTest)
#include "test_daily_performance.moc"
