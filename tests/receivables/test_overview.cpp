/*
 * Checks the receivables overview. misu_ilja computes the per-site figures for a date,
 * loadOverview lists the sites with their balance and payment status, and the CLI writes the same
 * list as a spreadsheet. Each test seeds its own database, so every listed figure comes from
 * seedStatisticsPlant.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/database.h"
#include "receivables/overview.h"
#include "receivables/receivables_fixture.h"
#include "receivables/statistics.h"
#include "receivables/xlsx_reader.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::receivables;

class OverviewTest : public QObject {
    Q_OBJECT
private slots:
    // Sites with a balance, ordered by balance; the G site is not listed though it sold.
    void listsSitesByBalance() {
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        misu_ilja(t.db(), "2025-01", QDate(2026, 3, 31));
        const Overview o = loadOverview(t.db());
        QCOMPARE(o.jobDate, "2026-03-31");
        QStringList listed;
        for (const OverviewRow& r : o.rows)
            listed << QString("%1 %2 %3 %4").arg(r.grcd, r.code).arg(r.misu_kum).arg(r.status);
        // The list runs by descending balance: 1,190,000, then 20,000, then the −10,000 advance.
        // The total nets them to 1,200,000. B001 001 is absent because its sale is carried on B001
        // 000.
        QCOMPARE(listed, (QStringList{"A001 001 1190000 불량", "B001 000 20000 불량",
                                      "A001 002 -10000 정상"}));
        QCOMPARE(o.total, 1200000);
        // address1 and address2 are joined with two spaces.
        QCOMPARE(o.rows.front().address, "서울 강남구  1번지");
        // No receipt: the column says so.
        QCOMPARE(overviewCells(siteFigures(t.db(), "B001", "001")).at(9).toString(), "수금없음");
    }

    void status_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("status");
        // Status from the sil_receive days: up to 120 is 정상 (0 included), 121 to 180 is 관리, above
        // 180 is 불량, and a negative count is 불량 too.
        QTest::newRow("120") << 120 << "정상";
        QTest::newRow("121") << 121 << "관리";
        QTest::newRow("180") << 180 << "관리";
        QTest::newRow("181") << 181 << "불량";
        QTest::newRow("0") << 0 << "정상";
        QTest::newRow("-1") << -1 << "불량";
    }
    void status() {
        QFETCH(int, days);
        QFETCH(QString, status);
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        // No misu_ilja runs here. Setting misu_kum to 1 on A001 001 makes it the only listed site,
        // so sil_receive alone decides its status.
        t.db().exec(
            "update r_hyunjang set misu_kum = 1, sil_receive = ? where grcd = 'A001' and "
            "code = '001'",
            {double(days)});
        const Overview o = loadOverview(t.db());
        QCOMPARE(o.rows.size(), size_t(1));
        QCOMPARE(o.rows.front().status, status);
    }

    // The CLI's spreadsheet: headings on row 2, the sites from row 3, codes as text and
    // amounts as numbers.
    void spreadsheetThroughTheCli() {
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        QCOMPARE(test::runCli(t.url(), {"misu-ilja", "--date", "2026-03-31"}).exitCode, 0);
        QTemporaryDir dir;
        const QString file = dir.filePath("overview.xlsx");
        const test::CliResult r =
            test::runCli(t.url(), {"report", "receivables-overview", "--xlsx", file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const auto cells = test::readXlsx(file);
        // Row 1 stays empty. A3 and C3 keep the codes as strings, and E3 stores 1,190,000 as a
        // number. F3 is 200,000 higher, the bill due 2026-05-31. With A6 empty, only three sites
        // are written.
        QVERIFY(!cells.contains("A1"));
        QCOMPARE(cells.value("A2").value, "코드");
        QCOMPARE(cells.value("X2").value, "거래처주소");
        QCOMPARE(cells.value("A3").type, "s");
        QCOMPARE(cells.value("A3").value, "A001");
        QCOMPARE(cells.value("C3").type, "s");
        QCOMPARE(cells.value("C3").value, "001");
        QCOMPARE(cells.value("E3").type, "n");
        QCOMPARE(cells.value("E3").value, "1190000");
        QCOMPARE(cells.value("F3").value, "1390000");
        QCOMPARE(cells.value("S3").value, "불량");
        QCOMPARE(cells.value("E5").value, "-10000");
        QVERIFY(!cells.contains("A6"));
        // Not a printout: the other outputs are refused.
        QCOMPARE(test::runCli(t.url(), {"report", "receivables-overview", "--text"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(OverviewTest)
#include "test_overview.moc"
