/*
 * Tests the order schedule and four shipment printouts by reading them back as text, line by line,
 * with spaces squeezed. The schedule is built from orders stored through OrderService, written to
 * PDF and read back with pdftotext. The other printouts are laid out from hand-built report::Rows
 * and read with documentText or pageText. init seeds a salesman with code 007, a document-number
 * row with code 1, and three customers of classes K, S and T, each with site 001.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "orders/order_schedule_report.h"
#include "orders/order_service.h"
#include "orders/shipment_report.h"
#include "report/engine.h"
#include "report/output.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

const QString kDay = "2026-12-12";

// This needs pdftotext on the PATH. A timeout yields empty text, so the checks that follow fail
// instead of hanging.
QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Lines of the text with runs of spaces made single, for comparing what reads back.
QStringList squeezedLines(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n')) {
        // simplified() trims the line and turns each run of whitespace into one space, and blank
        // lines are dropped.
        const QString s = l.simplified();
        if (!s.isEmpty()) out << s;
    }
    return out;
}

}  // namespace

// The shipment schedule and the four shipment printouts, read back as the user sees them.
class TestOrderReports : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }

    void customer(const QString& grcd, const QString& name, const QString& klass) {
        // kawn_sa holds the customer class. The schedule's private and public sums below depend on
        // it.
        db().insert("customer", {{"grcd", grcd}, {"name", name}, {"kawn_sa", klass}});
        db().insert("r_hyunjang", {{"grcd", grcd},
                                   {"code", "001"},
                                   {"name", name + " 현장"},
                                   {"man_code", "007"},
                                   {"ground_tel", "010-1234-5678"}});
    }
    // A failed QVERIFY here returns from this helper only. The calling test keeps running with the
    // failure recorded.
    void order(const QString& grcd, const QString& name, double m3, const QString& memo = {}) {
        Order o;
        o.ilja = kDay;
        o.grcd = grcd;
        o.v_inout = name;
        o.code = "001";
        o.v_station = name + " 현장";
        o.remi_code = "0101";
        o.v_rule = "25-24-150";
        o.order_m3 = money::Exact::fromDouble(m3);
        o.vat = "V";
        o.time_ = "08:30";
        o.memo = memo;
        QVERIFY(OrderService(db(), session).insert(o).ok);
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        session = Session{};
        session.cur_saup = "01";
        session.cur_saup_name = "한빛레미콘(주)";
        session.cur_japum = "레미콘";
        db().insert("youngup", {{"code", "007"}, {"man", "김영업"}});
        db().insert("iso", {{"code", "1"}, {"name", "출하예정표"}, {"num", "QP-751-01"}});
        customer("K001", "도청", "K");
        customer("S001", "한빛건설", "S");
        customer("T001", "우리토건", "T");
    }
    void cleanup() { tdb.reset(); }

    // Class K is public and counts 30 in every case. The private sum depends on the login level: Q
    // adds 12.5 and 21 to get 33.50, P drops class T to leave 12.50, and R keeps only class T for
    // 21.00.
    void scheduleRowsAndTotals_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("privateSum");
        QTest::newRow("level Q counts every private order") << "Q"
                                                            << "[사급] : 33.50";
        QTest::newRow("level P leaves out class T") << "P"
                                                    << "[사급] : 12.50";
        QTest::newRow("level R keeps class T only") << "R"
                                                    << "[사급] : 21.00";
    }
    void scheduleRowsAndTotals() {
        QFETCH(QString, level);
        QFETCH(QString, privateSum);
        order("S001", "한빛건설", 12.5, "펌프카");
        order("K001", "도청", 30);
        order("T001", "우리토건", 21);
        // Another date's order is not on the schedule.
        db().insert("r_suju", {{"ilja", "2026-12-13"},
                               {"seq", "01"},
                               {"grcd", "S001"},
                               {"v_inout", "내일고객"},
                               {"order_m3", 99.0}});
        session.login_level = level;
        session.iso_doc_code = 0;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("schedule.pdf");
        const report::ReportDocument doc = orderSchedule(db(), session, kDay, {});
        // Building the schedule sets the session's document code to 1, the code of the seeded row
        // whose number "QP-751-01" is checked below.
        QCOMPARE(session.iso_doc_code, 1);
        QVERIFY(report::writePdf(doc, pdf));
        const QStringList lines = squeezedLines(pdfText(pdf));
        const QString all = lines.join('\n');
        QVERIFY2(all.contains("[레미콘 출하 예정표]"), qPrintable(all));
        QVERIFY(all.contains("출하예정일 : 2026-12-12"));
        // pdftotext may drop the space before the colon.
        QVERIFY(all.contains(QRegularExpression("품 명 ?: 레미콘")));
        QVERIFY(lines.contains("01 한빛건설 한빛건설 현장 25-24-150 12.50 010-1234-5678 김영업"));
        QVERIFY(lines.contains("펌프카 08:30"));
        QVERIFY(lines.contains("02 도청 도청 현장 25-24-150 30.00 010-1234-5678 김영업"));
        QVERIFY(lines.contains("03 우리토건 우리토건 현장 25-24-150 21.00 010-1234-5678 김영업"));
        QVERIFY(!all.contains("내일고객"));
        QVERIFY2(all.contains(privateSum), qPrintable(all));
        QVERIFY(all.contains("[관급] : 30.00"));
        // The public 30 is added to the private sum, so level P expects "[총합계] : 42.50".
        const double total = (level == "Q" ? 33.5 : level == "P" ? 12.5 : 21.0) + 30.0;
        QVERIFY(all.contains("[총합계] : " + QString::number(total, 'f', 2)));
        QVERIFY(all.contains("QP-751-01"));
        QVERIFY(all.contains("한빛레미콘(주)"));
    }

    // A mobile number and a memo of the full 30 characters print whole, not cut at a column.
    void schedulePrintsPhoneAndMemoWhole() {
        db().exec("update r_hyunjang set ground_tel = '010-2101-1022'");
        const QString memo = "펌프카 2대 타설 오전 8시 도착 요망 현장소장님 확인";
        // The memo is checked to be exactly 30 characters, the length the schedule must print
        // whole.
        QCOMPARE(memo.size(), 30);
        order("S001", "한빛건설", 12.5, memo);
        const report::ReportDocument doc = orderSchedule(db(), session, kDay, {});
        QStringList whole;
        for (const report::TextCell& c : doc.pages[0].texts)
            if ((c.text == memo || c.text == "010-2101-1022") && c.width <= c.rect.width())
                whole << c.text;
        QCOMPARE(whole.size(), 2);
        QVERIFY(doc.overflows.empty());
        QVERIFY(report::overlappingTexts(doc.pages[0]).isEmpty());
    }

    void scheduleFromTheCommandLine() {
        order("S001", "한빛건설", 12.5);
        const test::CliResult ok =
            test::runCli(tdb->url(), {"report", "order-schedule", "--date", kDay, "--text"});
        QCOMPARE(ok.exitCode, 0);
        QVERIFY2(ok.out.contains("[레미콘 출하 예정표]"), qPrintable(ok.err));
        QVERIFY(squeezedLines(ok.out).contains(
            "01 한빛건설 한빛건설 현장 25-24-150 12.50 010-1234-5678 김영업"));
        const test::CliResult bad =
            test::runCli(tdb->url(), {"report", "order-schedule", "--date", "12/12", "--text"});
        // "12/12" is not a full date, so the command exits with code 2 and names the option that
        // was rejected.
        QCOMPARE(bad.exitCode, 2);
        QVERIFY(bad.err.contains("--date"));
    }

    void shipmentsByTruckGroupsAndCounts() {
        // Two loads on truck 70-1001-1 total 11.50, and one load on 71-1002-2 totals 6.00.
        // Together that is 3 loads and 17.50.
        report::Rows rows({"O_Date", "O_Otime", "O_carnum", "name", "name_1", "gubun", "S_Sum"});
        rows.append({kDay, "07:10", "70-1001-1", "김기사", "한빛운수", "대당", 6.0});
        rows.append({kDay, "08:10", "70-1001-1", "김기사", "한빛운수", "대당", 5.5});
        rows.append({kDay, "07:20", "71-1002-2", "박기사", "금강물류", "일대", 6.0});
        const report::Layout l =
            shipmentsByTruckLayout({"한빛레미콘(주)", "", {}, kDay, "2026-12-13"});
        const QStringList lines = squeezedLines(report::documentText(report::layOut(l, rows)));
        const QString all = lines.join('\n');
        QVERIFY(all.contains("[차량별 출하현황]"));
        QVERIFY(all.contains("일자 : 2026-12-12>>2026-12-13"));
        QVERIFY2(lines.contains("[ 합 계 ] 2 11.50"), qPrintable(all));
        QVERIFY(lines.contains("[ 합 계 ] 1 6.00"));
        QVERIFY(lines.contains("[ 총 합 계 ] 3 17.50"));
    }

    void journalPutsEachSiteOnItsPage() {
        report::Rows rows({"V_INOUT", "V_STATION", "V_RULE", "kind", "O_OUTORDER", "O_carnum",
                           "O_Date", "O_OTIME"});
        // Six loads of 6 m3 to one site give a subtotal of 36.00 over 6 trucks. The next site's
        // 4.5 m3 brings the running total to 40.50 over 7.
        for (int i = 0; i < 6; ++i)
            rows.append({"한빛건설", "강남", "25-24-150", "레미콘", 6.0, "70-1001-1", kDay,
                         QString("07:%1").arg(i * 5, 2, 10, QChar('0'))});
        rows.append({"도청", "청사", "25-21-120", "레미콘", 4.5, "71-1002-2", kDay, "09:00"});
        const report::ReportDocument doc =
            report::layOut(shipmentJournalLayout({"한빛레미콘(주)", "", {}, kDay, kDay}), rows);
        // The second customer and site start a new page, so 7 rows make 2 pages.
        QCOMPARE(doc.pageCount(), 2);
        const QStringList first = squeezedLines(report::pageText(doc.pages[0]));
        const QString firstText = first.join('\n');
        // The names print once per customer and site.
        QCOMPARE(firstText.count("한빛건설"), 1);
        QVERIFY2(first.contains("[ 소 계 ] 36.00 6대"), qPrintable(firstText));
        const QString second = squeezedLines(report::pageText(doc.pages[1])).join('\n');
        QVERIFY(second.contains("도청 청사"));
        QVERIFY(second.contains("[ 소 계 ] 4.50 1대"));
        QVERIFY(second.contains("[ 누 계 ] 40.50 7대"));
    }

    void tripsAndCustomerShipmentsPrintTheirTotals() {
        report::Rows trips = truckTripRows();
        // The grand total is the sum of each column over both trucks: 3+2=5, 17.5+12=29.5,
        // 40+35=75 and 230+201.5=431.5.
        trips.append({"70-1001-1", "김기사", 3, 17.5, 40, 230.0});
        trips.append({"71-1002-2", "박기사", 2, 12.0, 35, 201.5});
        const QString t = squeezedLines(report::documentText(report::layOut(
                                            truckTripsLayout({"회사", "", {}, kDay, kDay}), trips)))
                              .join('\n');
        QVERIFY(t.contains("[차량운행현황]"));
        QVERIFY2(t.contains("[ 총 합 계 ] 5 29.5 75 431.5"), qPrintable(t));

        report::Rows out({"V_INOUT", "V_STATION", "V_RULE", "kind", "OUT_", "out_count", "memo"});
        out.append({"도청", "청사", "25-21-120", "레미콘", 30.0, 5, ""});
        // The values are passed in the order day public, day private, day total, then month
        // public, month private, month total, as the two summary lines below read them back.
        const CustomerShipmentTotals totals{"30.00", "0.00", "30.00", "120.00", "80.00", "200.00"};
        const QString c =
            squeezedLines(
                report::documentText(report::layOut(
                    shipmentsByCustomerLayout({"회사", "", {}, kDay, kDay}, totals), out)))
                .join('\n');
        QVERIFY(c.contains("[거래처별 출하 현황]"));
        QVERIFY2(c.contains("1 도청 청사 25-21-120 레미콘 30.00 5"), qPrintable(c));
        QVERIFY(c.contains("[ 일 계 ] 관 수 : 30.00 민 수 : 0.00 합 계 : 30.00"));
        QVERIFY(c.contains("[ 월 계 ] 관 수 : 120.00 민 수 : 80.00 합 계 : 200.00"));
    }
};

QTEST_MAIN(TestOrderReports)
#include "test_order_reports.moc"
