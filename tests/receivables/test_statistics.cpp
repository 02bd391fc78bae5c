/*
 * Checks the per-site receivable figures computed from a seeded database. Each data row picks one
 * of the four sites by grcd and code. It compares every figure at once through a one-line summary,
 * then cross-checks the balances against the shared Balances functions. A table of small cases
 * pins how turnoverDays rounds. A last test runs the command-line tool and reads the written
 * r_hyunjang rows back. Every test builds and seeds its own TestDatabase, so no state passes
 * between rows.
 */
#include <QTest>
#include <algorithm>

#include "core/balances.h"
#include "core/database.h"
#include "receivables/receivables_fixture.h"
#include "receivables/statistics.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::receivables;

namespace {

// Figures are taken as of this day, and the idle-day counts in figures_data are measured against
// it. For A001/001, the last sale on 03-20 gives 11 days and the last receipt on 03-05 gives 26.
// For A001/002, the receipt on 02-01 gives 27 + 31 = 58 days.
const QDate kDay(2026, 3, 31);

// "misu sil mido | first last lastReceipt | oemae sil | year sales receipts carried | idle".
QString describe(const SiteStatistics& s) {
    // Empty dates print as "-", so a missing date cannot be mistaken for a shifted column. The
    // thirteen values fill %1 to %13 in the order of the comment above.
    return QString("%1 %2 %3 | %4 %5 %6 | %7 %8 | %9 %10 %11 | %12 %13")
        .arg(s.misu_kum)
        .arg(s.sil_misukum)
        .arg(s.mido_au)
        .arg(s.first_sale_date.isEmpty() ? "-" : s.first_sale_date)
        .arg(s.last_sale_date.isEmpty() ? "-" : s.last_sale_date)
        .arg(s.last_sukum_date.isEmpty() ? "-" : s.last_sukum_date)
        .arg(s.oemae_receive)
        .arg(s.sil_receive)
        .arg(s.year_maechul)
        .arg(s.year_sukum)
        .arg(s.jun_year_misu)
        .arg(s.pan_bu)
        .arg(s.sukum_bu);
}

}  // namespace

class StatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void figures_data() {
        // Each row names a site by grcd and code and gives the describe() line expected for it.
        QTest::addColumn<QString>("grcd");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        // 1,190,000 = 1,100,000 + 440,000 - 350,000; the bill due 05-31 is not yet paid: +200,000.
        // Days: 1,190,000 x 365 / 440,000 = 987.2; 1,390,000 x 365 / 440,000 = 1,153.1.
        QTest::newRow("bill not yet due, sale outside the 365 days")
            << "A001"
            << "001"
            << "1190000 1390000 200000 | 2025-03-31 2026-03-20 2026-03-05 | 987 1153 | "
               "440000 350000 1100000 | 11 26";
        // With no sales, the 10,000 receipt leaves both balances at -10,000. Turnover is 0 because
        // sales are zero, as the "no sales" turnover case also expects. There is no sale date, so
        // the sale idle count is 0, while the receipt idle count is still 58.
        QTest::newRow("no sales: an advance, no turnover, no idle sale days")
            << "A001"
            << "002"
            << "-10000 -10000 0 | - - 2026-02-01 | 0 0 | 0 10000 0 | 0 58";
        // 20,000 x 365 / 22,000 = 331.8.
        QTest::newRow("customer row carries the G site's sales and its own receipts")
            << "B001"
            << "000"
            << "20000 20000 0 | 2026-03-01 2026-03-01 2026-03-10 | 332 332 | 22000 2000 0 | 30 21";
        // This site shows its 22,000 of sales and its sale dates, but zero balance and receipts;
        // those figures appear on the customer row 000 instead.
        QTest::newRow("G site: sales figures only, its balance is on 000")
            << "B001"
            << "001"
            << "0 0 0 | 2026-03-01 2026-03-01 - | 0 0 | 22000 0 0 | 30 0";
    }
    void figures() {
        QFETCH(QString, grcd);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        // The same "2025-01" argument goes to computeStatistics and to Balances below, so both
        // sides work over the same period.
        const auto all = computeStatistics(t.db(), "2025-01", kDay);
        // The seeded data yields exactly four sites, one for each data row.
        QCOMPARE(all.size(), size_t(4));
        const auto it = std::find_if(all.begin(), all.end(), [&](const SiteStatistics& s) {
            return s.grcd == grcd && s.code == code;
        });
        QVERIFY(it != all.end());
        QCOMPARE(describe(*it), expected);
        // The balances agree with the shared balance functions.
        const balances::Balances b(t.db(), "2025-01");
        // B001/001 is left out of the balance check because its row expects zero balance; its
        // balance is carried on 000.
        if (code == "000" || grcd != "B001") {
            QCOMPARE(it->misu_kum,
                     b.misu_through_day(grcd, code, "2026-03-31", balances::Book::Sales));
            QCOMPARE(it->jun_year_misu,
                     b.misu_carried_in(grcd, code, "2026", balances::Book::Sales));
        }
    }

    void turnover_data() {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("sales");
        QTest::addColumn<qint64>("days");
        // turnoverDays is balance x 365 / sales, rounded half away from zero. 365 / 730 = 0.5
        // gives 1, 365 / 731 = 0.4993 gives 0, and -0.5 gives -1.
        QTest::newRow("half rounds up") << qint64(1) << qint64(730) << qint64(1);
        QTest::newRow("below half") << qint64(1) << qint64(731) << qint64(0);
        QTest::newRow("negative balance") << qint64(-1) << qint64(730) << qint64(-1);
        // Zero sales give 0 days instead of a division by zero.
        QTest::newRow("no sales") << qint64(500) << qint64(0) << qint64(0);
        // 9e12 x 365 = 3.285e18 still fits in qint64, and the result must come back as exactly
        // 9e12.
        QTest::newRow("large amounts stay exact")
            << qint64(9'000'000'000'000) << qint64(365) << qint64(9'000'000'000'000);
    }
    void turnover() {
        QFETCH(qint64, balance);
        QFETCH(qint64, sales);
        QFETCH(qint64, days);
        QCOMPARE(turnoverDays(balance, sales), days);
    }

    // The CLI writes every site's figures and the date, and refuses a bad date.
    void writesThroughTheCli() {
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        // The single line printed, "4", matches the four sites that figures() finds.
        const test::CliResult r = test::runCli(t.url(), {"misu-ilja", "--date", "2026-03-31"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), "4");
        // The stored columns repeat the A001/001 figures from figures_data, and job_date records
        // the --date given.
        Query q = t.db().query(
            "select misu_kum, sil_misukum, mido_au, oemae_receive, sil_receive, last_sukum_date, "
            "job_date from r_hyunjang where grcd = 'A001' and code = ?",
            {"001"});
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 1190000);
        QCOMPARE(q.integer(1), 1390000);
        QCOMPARE(q.integer(2), 200000);
        QCOMPARE(q.integer(3), 987);
        QCOMPARE(q.integer(4), 1153);
        QCOMPARE(q.text(5), "2026-03-05");
        QCOMPARE(q.text(6), "2026-03-31");
        // All four sites are written for that job date.
        QCOMPARE(
            t.db().scalar("select count(*) from r_hyunjang where job_date = '2026-03-31'").toInt(),
            4);
        // A site with no sales stores an empty last_sale_date.
        QVERIFY(t.db()
                    .scalar("select last_sale_date from r_hyunjang where grcd = 'A001' and "
                            "code = '002'")
                    .toString()
                    .isEmpty());

        // An impossible calendar date, the 30th of February, makes the tool exit with code 2.
        const test::CliResult bad = test::runCli(t.url(), {"misu-ilja", "--date", "2026-02-30"});
        QCOMPARE(bad.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(StatisticsTest)
#include "test_statistics.moc"
