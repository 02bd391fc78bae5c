/*
 * Checks the customer ledger against the figures seeded by seedStatisticsPlant: buildLedger gives
 * the running lines and the closing balance, keyFigures gives the previous-month and last-year
 * sums, and productSums gives the totals per price. Each test seeds a fresh TestDatabase. The CLI
 * test first runs misu-ilja for 2026-03-31, then reads the report back from its xlsx file and its
 * text output. The expected lists are worked out by hand from the fixture's amounts, so any change
 * to the fixture means reworking them.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/balances.h"
#include "core/database.h"
#include "core/session.h"
#include "receivables/ledger.h"
#include "receivables/receivables_fixture.h"
#include "receivables/xlsx_reader.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::receivables;

namespace {

// first_misu_date 2025-01 is the month of A001 001's initial balance, which the ledger's 이월미수 line
// shows as 100,000.
Session sessionOf() {
    Session s;
    s.cur_saup = "01";
    s.cur_saup_name = "한빛레미콘";
    s.first_misu_date = "2025-01";
    return s;
}

LedgerAccount account(const QString& grcd, const QString& code, const QString& asOf) {
    LedgerAccount a;
    a.grcd = grcd;
    a.code = code;
    a.asOf = asOf;
    return a;
}

// "label kind standard | hap ipkum | misu"; amounts left out of a line print as "-".
QStringList describe(const Ledger& l) {
    QStringList out;
    for (const LedgerRow& r : l.rows) {
        const QVariantList c = ledgerCells(r);
        auto v = [&c](int i) { return c[i].isNull() ? QString("-") : c[i].toString(); };
        out << QString("%1 %2 %3 | %4 %5 | %6")
                   .arg(r.label, r.jaepum.isEmpty() ? "-" : r.jaepum,
                        r.standard.isEmpty() ? "-" : r.standard, v(8), v(9), v(10));
    }
    return out;
}

}  // namespace

class LedgerTest : public QObject {
    Q_OBJECT
private slots:
    // From the initial balance: a date's sales before its receipts, a cash and bill receipt as
    // two lines, month and cumulative lines at each change of month and at the end; nothing
    // after the as-of date.
    void runningLedger() {
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        test::receipt(t.db(), "A001", "001", "2026-03-20", "002", 5000);
        // Balance trace: 100,000 carried, +1,000,000 = 1,100,000, +330,000 = 1,430,000, −100,000
        // cash and −200,000 bill = 1,130,000, −50,000 = 1,080,000, +110,000 = 1,190,000, and
        // −5,000 for the receipt added above = 1,185,000. The 55,000 sale of 2026-04-05 is past
        // the as-of date and never appears.
        const Ledger l = buildLedger(t.db(), sessionOf(), account("A001", "001", "2026-03-31"));
        // 누계 runs across years: after 2026-01 it holds 1,000,000 + 330,000 = 1,330,000 of sales.
        // Months without movement get no 월계 line, and the 2025-13 closing row adds no line.
        QCOMPARE(
            describe(l),
            (QStringList{
                "이월미수 - - | - - | 100000", "2025-03-31 레미콘 25-24-150 | 1000000 - | 1100000",
                "월계 - - | 1000000 0 | 1100000", "누계 - - | 1000000 0 | 1100000",
                "2026-01-10 레미콘 25-24-150 | 330000 - | 1430000", "월계 - - | 330000 0 | 1430000",
                "누계 - - | 1330000 0 | 1430000", "2026-02-15 현 금 - | - 100000 | 1330000",
                "2026-02-15 어 음 2026-05-31 | - 200000 | 1130000", "월계 - - | 0 300000 | 1130000",
                "누계 - - | 1330000 300000 | 1130000",
                "2026-03-05 어 음 2026-03-25 | - 50000 | 1080000",
                "2026-03-20 레미콘 25-24-150 | 110000 - | 1190000",
                "2026-03-20 현 금 - | - 5000 | 1185000", "월계 - - | 110000 55000 | 1185000",
                "누계 - - | 1440000 355000 | 1185000"}));
        QCOMPARE(l.balance, 1185000);
        const balances::Balances b(t.db(), "2025-01");
        // The closing balance must equal the one Balances computes separately, from 2025-01, for
        // the same day and for the sales book.
        QCOMPARE(l.balance, b.misu_through_day("A001", "001", "2026-03-31", balances::Book::Sales));
        QCOMPARE(l.customerName, "한빛건설");
        QCOMPARE(l.siteName, "강남 오피스텔");

        // The customer's combined balance: the G site's sales and the receipts on "000".
        const Ledger whole = buildLedger(t.db(), sessionOf(), account("B001", "000", "2026-03-31"));
        // Site 000 covers the whole customer: the 22,000 sale on B001 001 less the 2,000 receipt
        // booked on 000 leaves 20,000.
        QCOMPARE(whole.balance, 20000);
    }

    void emptyLedger() {
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        // Site 009 does not exist, yet the ledger still has its three frame lines, all at 0.
        const Ledger l = buildLedger(t.db(), sessionOf(), account("A001", "009", "2026-03-31"));
        QCOMPARE(describe(l), (QStringList{"이월미수 - - | - - | 0", "월계 - - | 0 0 | 0",
                                           "누계 - - | 0 0 | 0"}));
    }

    void previousMonth_data() {
        QTest::addColumn<QString>("asOf");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<qint64>("salesPrevious");
        QTest::addColumn<qint64>("receiptsPrevious");
        QTest::addColumn<qint64>("salesLastYear");
        // For March the previous month is 2026-02: no sales, and 300,000 received on 02-15. For
        // January it wraps to 2025-12, where only the 7,000 sale added below falls. salesLastYear
        // is 2025 in both rows: 1,000,000 + 7,000 = 1,007,000, without the initial balance.
        QTest::newRow("March: February of the same year")
            << "2026-03-31"
            << "2026-02" << qint64(0) << qint64(300000) << qint64(1007000);
        QTest::newRow("January: December of the year before")
            << "2026-01-31"
            << "2025-12" << qint64(7000) << qint64(0) << qint64(1007000);
    }
    void previousMonth() {
        QFETCH(QString, asOf);
        QFETCH(QString, previous);
        QFETCH(qint64, salesPrevious);
        QFETCH(qint64, receiptsPrevious);
        QFETCH(qint64, salesLastYear);
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        test::sale(t.db(), "A001", "001", "H", "2025-12-20", "01", 7000);
        const KeyFigures k = keyFigures(t.db(), account("A001", "001", asOf));
        QCOMPARE(k.previousMonth, previous);
        QCOMPARE(k.salesPreviousMonth, salesPrevious);
        QCOMPARE(k.receiptsPreviousMonth, receiptsPrevious);
        QCOMPARE(k.salesLastYear, salesLastYear);
    }

    // Grouped by price, product and standard, highest price first; only up to the as-of date.
    void productSumsByPrice() {
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        // The fixture prices a sale at round(hap / 1.1 / m3). 220,000 over 2 m3 and 110,000 over 1
        // m3 both give 100,000, so they merge into one 25-21-120 group of 3 m3 and 330,000.
        test::sale(t.db(), "A001", "001", "H", "2026-03-21", "01", 220000, "25-21-120", 2.0);
        test::sale(t.db(), "A001", "001", "H", "2026-03-22", "01", 110000, "25-21-120", 1.0);
        QStringList got;
        for (const ProductSum& p :
             productSums(t.db(), sessionOf(), account("A001", "001", "2026-03-31")))
            got << QString("%1 %2 %3 %4")
                       .arg(p.standard)
                       .arg(p.danga.roundHalfEven())
                       .arg(p.m3.toDouble())
                       .arg(p.hap);
        // 909,091 is round(1,000,000 / 1.1). The 110,000 sale of 03-20 also prices at 100,000 but
        // stays a line of its own because its standard differs. The 55,000 sale of 04-05 is
        // absent.
        QCOMPARE(got, (QStringList{"25-24-150 909091 1 1000000", "25-24-150 300000 1 330000",
                                   "25-21-120 100000 3 330000", "25-24-150 100000 1 110000"}));
    }

    // The CLI: the spreadsheet read back, and the printout on the ledger layout.
    void throughTheCli() {
        test::TestDatabase t;
        test::seedStatisticsPlant(t.db());
        // The reports below are given no date, and their output matches this 2026-03-31 run.
        QCOMPARE(test::runCli(t.url(), {"misu-ilja", "--date", "2026-03-31"}).exitCode, 0);
        QTemporaryDir dir;
        const QString file = dir.filePath("ledger.xlsx");
        const test::CliResult r = test::runCli(t.url(), {"report", "customer-ledger", "--customer",
                                                         "A001", "--site", "001", "--xlsx", file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const auto cells = test::readXlsx(file);
        // Headings sit on row 2 and stop at column L. Row 3 is the carry-over, with 100,000 stored
        // as a number. The code 0101 in B4 is a string, so its leading zero survives.
        QCOMPARE(cells.value("A2").value, "판매일자");
        QCOMPARE(cells.value("L2").value, "현장명");
        QVERIFY(!cells.contains("M2"));
        QCOMPARE(cells.value("A3").value, "이월미수");
        QCOMPARE(cells.value("K3").type, "n");
        QCOMPARE(cells.value("K3").value, "100000");
        QCOMPARE(cells.value("B4").type, "s");
        QCOMPARE(cells.value("B4").value, "0101");
        QCOMPARE(cells.value("I4").value, "1000000");
        QCOMPARE(cells.value("A5").value, "월계");

        const test::CliResult text = test::runCli(
            t.url(),
            {"report", "customer-ledger", "--customer", "A001", "--site", "001", "--text"});
        QVERIFY2(text.exitCode == 0, qPrintable(text.err));
        QVERIFY(text.out.contains("[이월미수]"));
        // 1,190,000 is the balance on 2026-03-31 without the 5,000 receipt that only runningLedger
        // adds.
        QVERIFY(text.out.contains("1,190,000"));
        QVERIFY(!text.out.contains("55,000"));  // after the as-of date

        // Exit code 2: the customer ledger refuses the union book.
        QCOMPARE(test::runCli(t.url(), {"report", "customer-ledger", "--customer", "A001", "--site",
                                        "001", "--book", "union", "--text"})
                     .exitCode,
                 2);
    }
};

QTEST_GUILESS_MAIN(LedgerTest)
#include "test_ledger.moc"
