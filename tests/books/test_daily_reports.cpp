#include <QTest>
#include <memory>

#include "books/daily_journal_report.h"
#include "books/daily_receivables_report.h"
#include "books/daily_sales_receipts_report.h"
#include "books/government_contracts_report.h"
#include "core/database.h"
#include "core/session.h"
#include "report/output.h"
#include "sales_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

const QString kDay = "2026-12-10";
const QDateTime kPrinted(QDate(2026, 12, 10), QTime(9, 0));

void site(Database& db, const QString& grcd, const QString& code, const QString& misu,
          const QString& kawnSa, const QString& name) {
    db.insert("r_hyunjang", {{"saup", "01"},
                             {"grcd", grcd},
                             {"grcd_name", "고객" + grcd},
                             {"code", code},
                             {"name", name},
                             {"misu", misu},
                             {"kawn_sa", kawnSa},
                             {"man_name", "김영업"}});
}

void sale(Database& db, const QString& ilja, const QString& grcd, const QString& code,
          const QString& misu, const QString& kawnSa, double m3, qint64 kum,
          const QString& table = "r_mast") {
    static int seq = 0;
    db.insert(table, {{"saup", "01"},
                      {"ilja", ilja},
                      {"ul", ilja.left(7)},
                      {"yun", ilja.left(4)},
                      {"seq", QString::number(++seq % 90 + 10)},
                      {"grcd", grcd},
                      {"grcd_name", "고객" + grcd},
                      {"code", code},
                      {"code_name", "현장" + grcd + code},
                      {"standard", "25-24-150"},
                      {"m3", m3},
                      {"danga", double(kum) / m3},
                      {"vat", "V"},
                      {"kum", double(kum)},
                      {"vatkum", double(kum / 10)},
                      {"hap", double(kum + kum / 10)},
                      {"misu", misu},
                      {"kawn_sa", kawnSa}});
}

void receipt(Database& db, const QString& ilja, const QString& grcd, const QString& code,
             const QString& misu, const QString& kawnSa, qint64 hyun, qint64 au = 0, qint64 gi = 0,
             const QString& due = {}) {
    static int jun = 0;
    db.insert("r_ipkum", {{"saup", "01"},
                          {"ilja", ilja},
                          {"ul", ilja.left(7)},
                          {"yun", ilja.left(4)},
                          {"jun", QString::number(++jun % 900 + 100)},
                          {"grcd", grcd},
                          {"grcd_name", "고객" + grcd},
                          {"code", code},
                          {"code_name", "현장" + grcd + code},
                          {"hyun", double(hyun)},
                          {"au", double(au)},
                          {"gi", double(gi)},
                          {"hal", 0.0},
                          {"dea", 0.0},
                          {"lee", 0.0},
                          {"last_date", due},
                          {"misu", misu},
                          {"kawn_sa", kawnSa}});
}

// The printed lines, each with its blanks squeezed.
QStringList lines(const report::ReportDocument& doc) {
    QStringList out;
    for (const QString& l : report::documentText(doc).split('\n'))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out;
}

}  // namespace

// The daily management reports: receivables, sales and receipts, the one-page journal and the
// government contracts, on a small plant with known balances.
class TestDailyReports : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedSalesPlant(db());  // A001 site 001 merged ('G'), G001 site 001 (K)
        session = Session{};
        session.login_level = Session::kLevelQ;
        site(db(), "A001", "000", "T", "S", "한빛건설 본사");
        site(db(), "A001", "002", "G", "S", "한빛 2공구");
    }

    // Kind 1: the merged customer's '000' row carries the sales of all its merged sites and
    // the receipts booked on '000'; a site with a balance but no activity is listed, one whose
    // balance is exactly 0 is not; a zero balance before the day counts as a receivable.
    void dailyReceivables() {
        sale(db(), "2026-12-01", "A001", "001", "G", "S", 1, 100000);
        sale(db(), kDay, "A001", "001", "G", "S", 2, 140000);
        sale(db(), kDay, "A001", "002", "G", "S", 1, 70000);
        receipt(db(), kDay, "A001", "000", "T", "S", 50000);
        sale(db(), "2026-11-20", "G001", "001", "H", "K", 1, 50000);  // 55,000 before the month
        site(db(), "G002", "001", "H", "S", "정산 현장");
        sale(db(), "2026-12-02", "G002", "001", "H", "S", 0.5, 30000);
        receipt(db(), "2026-12-05", "G002", "001", "H", "S", 33000);  // exactly 0: left out
        site(db(), "G003", "001", "H", "S", "선수 현장");
        receipt(db(), "2026-12-03", "G003", "001", "H", "S", 20000);  // -20,000 prepaid
        site(db(), "G004", "001", "H", "S", "당일 현장");
        sale(db(), kDay, "G004", "001", "H", "S", 0.5, 10000);
        receipt(db(), kDay, "G004", "001", "H", "S", 11000);           // 0 before and after the day
        sale(db(), "2026-12-11", "G004", "001", "H", "S", 9, 900000);  // after the day

        const QStringList out = lines(dailyReceivablesReport(db(), session, kDay, {}, kPrinted));
        const QString all = out.join('\n');
        const QStringList expected = {
            "1 서울시청 시청 별관 이영업 0.00 55,000 0 0 0 55,000",
            "2 고객A001 한빛건설 본사 김영업 3.00 110,000 210,000 21,000 50,000 291,000",
            "3 고객G003 선수 현장 김영업 0.00 -20,000 0 0 0 -20,000",
            "4 고객G004 당일 현장 김영업 0.50 0 10,000 1,000 11,000 0",
            "[일 계] 3.50 165,000 220,000 22,000 61,000 346,000",
            "[월 계] 5.00 55,000 350,000 35,000 114,000 346,000",
            "[선수금계] -20,000 -20,000"};
        for (const QString& e : expected) QVERIFY2(all.contains(e), qPrintable(e + "\n" + all));
        QVERIFY(!all.contains("정산 현장"));
        QVERIFY(!all.contains("강남 오피스텔"));  // merged sites print on the '000' row only
    }

    // Kind 3: a site's lines with its receipts summed on the first; a merged customer's
    // receipts on '000' on the first line of its first merged site and not again; a site with
    // receipts and no sales shows all of them; the days to a bill's due date.
    void dailySalesReceipts() {
        for (int i = 0; i < 3; ++i) sale(db(), kDay, "G001", "001", "H", "K", 1, 60000);
        receipt(db(), kDay, "G001", "001", "H", "K", 10000);
        receipt(db(), kDay, "G001", "001", "H", "K", 0, 20000, 0, "2027-01-09");
        sale(db(), kDay, "A001", "001", "G", "S", 2, 140000);
        sale(db(), kDay, "A001", "002", "G", "S", 1, 70000);
        receipt(db(), kDay, "A001", "000", "T", "S", 50000);
        site(db(), "G003", "001", "H", "S", "입금 현장");
        receipt(db(), kDay, "G003", "001", "H", "S", 5000);
        receipt(db(), kDay, "G003", "001", "H", "S", 7000);

        const QStringList out = lines(dailySalesReceiptsReport(db(), session, kDay, {}, kPrinted));
        const QString all = out.join('\n');
        const QStringList expected = {
            "고객A001 현장A001001 25-24-150 2.00 70,000 140,000 14,000 154,000 50,000 50,000 "
            "181,000",
            "고객A001 현장A001002 25-24-150 1.00 70,000 70,000 7,000 77,000 0",
            "고객G001 현장G001001 25-24-150 1.00 60,000 60,000 6,000 66,000 10,000 20,000 30 "
            "30,000 168,000",
            "고객G003 현장G003001 12,000 12,000 -12,000",
            "[일 계] 6.00 390,000 39,000 429,000 72,000 20,000 92,000",
            "[민 수 계] 3.00 210,000 21,000 231,000 62,000 0 62,000"};
        for (const QString& e : expected) QVERIFY2(all.contains(e), qPrintable(e + "\n" + all));
        // G001's three lines, receipts on the first only; no extra line for '000'.
        QCOMPARE(out.filter("현장G001001").size(), 3);
        QCOMPARE(out.filter("고객A001").size(), 2);
        QCOMPARE(out.filter("66,000 0").size(), 2);
    }

    // Kind 4: the receipts' cash and bills of 합계 count every class, also those the level
    // hides from the 사급 row; receipts leave discounts out; balances split by class.
    void dailyJournal() {
        site(db(), "T001", "001", "H", "T", "민수2 현장");
        sale(db(), kDay, "G001", "001", "H", "K", 1, 100000);
        sale(db(), kDay, "T001", "001", "H", "T", 1, 50000);
        receipt(db(), kDay, "G001", "001", "H", "K", 30000, 0, 5000);
        receipt(db(), kDay, "T001", "001", "H", "T", 1000, 2000);
        session.login_level = Session::kLevelP;
        const QString all = lines(dailyJournalReport(db(), session, kDay, kPrinted)).join('\n');
        QVERIFY2(all.contains("사 급 0.00 0.00 0.00 0 0 0"), qPrintable(all));
        QVERIFY2(all.contains("관 급 1.00 1.00 1.00 110,000 110,000 110,000"), qPrintable(all));
        // Cash, bills, total per period: 관급 35,000 with the deposit; 합계 cash and bills of all.
        QVERIFY2(all.contains("관 급 30,000 0 35,000 30,000 0 35,000"), qPrintable(all));
        QVERIFY2(all.contains("합 계 31,000 2,000 35,000 31,000 2,000 35,000"), qPrintable(all));
        QVERIFY2(all.contains("관수미수 75,000 민수미수 0 미수 합계 75,000"), qPrintable(all));
    }

    // Kind 6: two government customers with a site "001" each keep their lines apart; the
    // invoiced quantity counts only invoiced rows; a line with nothing left is dropped.
    void governmentContracts() {
        site(db(), "G005", "001", "H", "K", "구청 청사");
        const auto contract = [&](const QString& grcd, const QString& standard, double amount,
                                  const QString& num) {
            db().insert("r_hyun_order", {{"saup", "01"},
                                         {"grcd", grcd},
                                         {"code", "001"},
                                         {"standard", standard},
                                         {"order_num", num},
                                         {"demand1", "2026-01-01"},
                                         {"amount", amount},
                                         {"delivery", "2026-12-31"}});
        };
        contract("G001", "25-24-150", 100, "조달-1");
        contract("G005", "25-24-150", 200, "조달-2");
        contract("G005", "40-18-80", 0, "조달-3");  // nothing contracted, shipped or invoiced
        sale(db(), "2026-11-05", "G001", "001", "H", "K", 20, 2000000);
        sale(db(), kDay, "G001", "001", "H", "K", 10, 1000000);
        sale(db(), "2026-12-11", "G001", "001", "H", "K", 5, 500000);  // after the day
        sale(db(), "2026-11-05", "G001", "001", "H", "K", 10, 1000000, "tax_mast");
        db().exec("update tax_mast set tax_ilja = '2026-11-30', tax_seq = '01-01'");
        sale(db(), kDay, "G001", "001", "H", "K", 4, 400000, "tax_mast");  // not invoiced

        const QString all =
            lines(governmentContractsReport(db(), session, kDay, kPrinted)).join('\n');
        QVERIFY2(all.contains("조달-1 시청 별관 2,200,000 25-24-150 100 10 20 30 70 12-31 10 "
                              "1,100,000"),
                 qPrintable(all));
        QVERIFY2(all.contains("조달-2 구청 청사 25-24-150 200 200 12-31"), qPrintable(all));
        QVERIFY(!all.contains("조달-3"));
        QVERIFY2(all.contains("미수금 2,200,000 300 10 20 30 270 10 1,100,000"), qPrintable(all));
    }

    // The command line: each report by name, a bad date refused with exit 2; the data level
    // taken by the reports it filters, refused by the one it does not.
    void commandLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("level");
        QTest::newRow("kind 1") << "daily-receivables"
                                << "[일일 미수금 현황]" << true;
        QTest::newRow("kind 3") << "daily-sales-receipts"
                                << "판매 및 입금 일보" << true;
        QTest::newRow("kind 4") << "daily-journal"
                                << "레 미 콘 판 매 일 지" << true;
        QTest::newRow("kind 6") << "government-contracts"
                                << "매 출 채 권 현 황" << false;
    }
    void commandLine() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(bool, level);
        sale(db(), kDay, "G001", "001", "H", "K", 1, 100000);
        test::CliResult r = test::runCli(tdb->url(), {"report", name, "--date", kDay, "--text"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.simplified().contains(title), qPrintable(r.out));
        r = test::runCli(tdb->url(), {"report", name, "--date", "2026-13-01", "--text"});
        QCOMPARE(r.exitCode, 2);
        r = test::runCli(tdb->url(), {"report", name, "--date", kDay, "--level", "P", "--text"});
        QCOMPARE(r.exitCode, level ? 0 : 2);
        r = test::runCli(tdb->url(), {"report", name, "--date", kDay, "--level", "X", "--text"});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestDailyReports)
#include "test_daily_reports.moc"
