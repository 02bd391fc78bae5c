/*
 * Tests the monthly aging of receivables at three levels: the per-site buckets that buildAging
 * computes, the pages that buildAgingReport lays out by customer or by salesperson, and the
 * command-line tool's PDF, text and spreadsheet output and its refusals. Each test starts from a
 * fresh test database and fills it through the fixture's insertSites and insertMovements. It then
 * turns rows or pages into plain strings and compares them with expected text, so one expectation
 * reads as one line. The bucket rows show the rule the aging keeps: receipts pay the oldest
 * amounts first, and columns are filled from the report month backwards until the balance is used
 * up.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "aging/aging_fixture.h"
#include "aging/aging_report.h"
#include "aging/aging_service.h"
#include "core/balances.h"
#include "core/database.h"
#include "core/session.h"
#include "report/output.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::aging;
using test::insertMovements;
using test::insertSites;
using test::kReportMovements;

namespace {

// The session's first_misu_date is the first month F from which balances are built; the level
// defaults to "Q", under which class T customers are listed, while level "P" hides them.
Session sessionOf(const QString& firstMonth, const QString& level = "Q") {
    Session s;
    s.cur_saup = "01";
    s.cur_saup_name = "대한레미콘(주)";
    s.login_level = level;
    s.first_misu_date = firstMonth;
    return s;
}

// A set amount prints as its number and an unset one as "-", so an expectation can tell a bucket
// the aging never reached from a bucket that holds 0.
QString cell(const Amount& a) {
    return a ? QString::number(*a) : "-";
}

// "ul1 | dsp1 dsp2 dsp3 dsp4 dsp5 | misuul1 sunsuul1", '-' for what the aging left unset.
QString describe(const AgingRow& r) {
    QStringList dsp;
    for (const Amount& a : r.dsp) dsp << cell(a);
    // Only index 0 of ul, misuul and sunsuul enters the string, that is, the site's own figures.
    return QString("%1 | %2 | %3 %4")
        .arg(cell(r.ul[0]), dsp.join(' '), cell(r.misuul[0]), cell(r.sunsuul[0]));
}

// A fixed print time makes the footer line "출력일자 : 2026-06-01 09:00:00 …" predictable.
const QDateTime kPrinted(QDate(2026, 6, 1), QTime(9, 0, 0));

// Runs pdftotext or unzip and returns its standard output, waiting at most 30 seconds; a program
// that does not start yields an empty string, which then fails the caller's contains() checks.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The report's pages as text, one string per page.
QStringList pagesOf(const report::ReportDocument& doc) {
    QStringList pages;
    for (const report::Page& p : doc.pages) pages << report::pageText(p);
    return pages;
}

}  // namespace

class AgingTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives F, the report month M1, the movements in the fixture's notation, and
    // describe() of A001 001; the five dsp columns are M1, M2, M3, M4 and 이전금액 (everything older).
    void buckets_data() {
        QTest::addColumn<QString>("firstMonth");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("movements");
        QTest::addColumn<QString>("expected");  // A001 001, "" when not listed

        // 1000 + 500 − 1200: the receipt clears the old 1000, then 200 of April's 500. That leaves
        // 300 under 04, 0 under 05, and the older months unset.
        QTest::newRow("receipts pay the old balance, then the oldest sales")
            << "2026-01"
            << "2026-05"
            << QStringList{"I A001 001 1000", "S A001 001 2026-04 500", "R A001 001 2026-05 1200"}
            << "300 | 0 300 - - - | 300 -";
        // 1000 + 500 − 2000 = −500 goes to sunsuul as a credit; no month column is set.
        QTest::newRow("receipts above the whole balance: a credit, no month amounts")
            << "2026-01"
            << "2026-05"
            << QStringList{"I A001 001 1000", "S A001 001 2026-03 500", "R A001 001 2026-04 2000"}
            << "-500 | - - - - - | - -500";
        // 1000 + 300 − 1300 = 0, so the site gets no row.
        QTest::newRow("a zero balance at the end of M1 is not listed")
            << "2026-01"
            << "2026-05"
            << QStringList{"I A001 001 1000", "S A001 001 2026-02 300", "R A001 001 2026-05 1300"}
            << "";
        // With nothing paid, 50 lands under 05; April, March and February are 0; 이전금액 holds 1200,
        // the old 1000 plus January's 200, because January is older than M4.
        QTest::newRow("an old balance with nothing paid stays under 이전금액")
            << "2026-01"
            << "2026-05"
            << QStringList{"I A001 001 1000", "S A001 001 2026-01 200", "S A001 001 2026-05 50"}
            << "1250 | 50 0 0 0 1200 | 1250 -";
        // F = 03 is M3: 800 + 200 − 100 = 900 sits in F's column, May adds 300, April is 0, and
        // the columns older than F stay unset.
        QTest::newRow("F later than M5: 이전금액 empty, F's bucket from the balance through F")
            << "2026-03"
            << "2026-05"
            << QStringList{"I A001 001 800", "S A001 001 2026-03 200", "R A001 001 2026-03 100",
                           "S A001 001 2026-05 300"}
            << "1200 | 300 0 900 - - | 1200 -";
        // F's column starts at 1000 + 400 − 300 = 1100; May's receipt of 200 then takes it to 900,
        // and May's sale of 100 sits under 05.
        QTest::newRow("F = M2: F's receipts are deducted once, later ones after")
            << "2026-04"
            << "2026-05"
            << QStringList{"I A001 001 1000", "S A001 001 2026-04 400", "R A001 001 2026-04 300",
                           "R A001 001 2026-05 200", "S A001 001 2026-05 100"}
            << "1000 | 100 900 - - - | 1000 -";
        QTest::newRow("F later than M1: nothing listed")
            << "2026-06"
            << "2026-05" << QStringList{"I A001 001 1000", "S A001 001 2026-05 50"} << "";
        // M1 = 2026-01, so the columns are 01, 12, 11, 10. The closing row 2025-13 equals 1000 +
        // 300 + 200. January's 1100 clears 1000 and 100 of October's 300, leaving 200 under 10 and
        // 200 under 12.
        QTest::newRow("January: M2 ... M5 in the year before")
            << "2025-01"
            << "2026-01"
            << QStringList{"I A001 001 1000", "S A001 001 2025-10 300", "S A001 001 2025-12 200",
                           "C A001 001 2025-13 1500", "R A001 001 2026-01 1100"}
            << "400 | 0 200 0 200 - | 400 -";
        // Site 002's sale and June's sale (after M1) stay out; 1000 − 400 = 600 lies wholly under
        // 이전금액.
        QTest::newRow("sales of another site and receipts of M5 do not count")
            << "2026-01"
            << "2026-05"
            << QStringList{"I A001 001 1000", "R A001 001 2026-01 400", "S A001 002 2026-05 999",
                           "S A001 001 2026-06 777"}
            << "600 | 0 0 0 0 600 | 600 -";
    }

    // A row that is not listed compares as an empty string, which is how the "not listed" cases
    // expect "".
    void buckets() {
        QFETCH(QString, firstMonth);
        QFETCH(QString, month);
        QFETCH(QStringList, movements);
        QFETCH(QString, expected);
        test::TestDatabase tdb;
        Database& db = tdb.db();
        insertSites(db);
        insertMovements(db, movements, firstMonth);
        const Session session = sessionOf(firstMonth);
        AgingRequest request;
        request.month = month;
        request.level = "Q";
        const AgingList list = buildAging(db, session, request);
        const auto found = std::find_if(list.rows.begin(), list.rows.end(), [](const AgingRow& r) {
            return r.grcd == "A001" && r.code == "001";
        });
        QCOMPARE(found == list.rows.end() ? QString() : describe(*found), expected);
        // Whatever the buckets, a listed site's 미수금 is its balance at the end of M1.
        const balances::Balances b(db, firstMonth);
        for (const AgingRow& r : list.rows)
            QCOMPARE(*r.ul[0], b.misu_through_month(r.grcd, r.code, month, balances::Book::Sales));
    }

    // For a January report the month headings wrap into the previous year: 01월, then 12월, 11월,
    // 10월.
    void monthHeadsOfJanuary() {
        test::TestDatabase tdb;
        insertSites(tdb.db());
        insertMovements(tdb.db(), {"I A001 001 1000"}, "2025-01");
        AgingRequest request;
        request.month = "2026-01";
        const QString text =
            pagesOf(buildAgingReport(tdb.db(), sessionOf("2025-01"), request, {}, kPrinted))
                .value(0);
        QVERIFY2(
            text.contains("기      간 : 2026 년 01 월 월분\n번호 거래처 현    장 담당자 미수금 "
                          "01월 12월 11월 10월 이전금액 최종일"),
            qPrintable(text));
    }

    // 미수금 per site under kReportMovements: 가현장 300; 나현장 700 + 250 = 950; 다라산업 600 − 2000 = −1400;
    // 사아공영 900; 마바상사 400. The 2024-06 sale is older than F, so it adds nothing to the balance but
    // still gives the 최종일.
    void byCustomerOneGroup() {
        test::TestDatabase tdb;
        insertSites(tdb.db());
        insertMovements(tdb.db(), kReportMovements, "2026-01");
        AgingRequest request;
        request.month = "2026-05";
        // The stamp image must appear as the page's one image.
        QImage stamp(60, 20, QImage::Format_RGB32);
        stamp.fill(Qt::black);
        const report::ReportDocument doc =
            buildAgingReport(tdb.db(), sessionOf("2026-01"), request, stamp, kPrinted);
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pages[0].images.size(), size_t(1));
        const QStringList lines = pagesOf(doc)[0].split('\n');
        // Ordered by class, customer name and site name; '000' carries its merged site's sale;
        // class T after S.
        QCOMPARE(
            lines.mid(0, 8),
            QStringList({"[거래처별 미수 발생현황]", "기      간 : 2026 년 05 월 월분",
                         "번호 거래처 현    장 담당자 미수금 05월 04월 03월 02월 이전금액 최종일",
                         "1 가나건설 가현장 김담당 300 0 300 2026-04-15",
                         "2 가나건설 나현장 이담당 950 250 0 0 0 700 2026-05-15",
                         "3 다라산업 다라산업 김담당 -1,400 2026-03-15",
                         "4 사아공영 사현장 퇴직자 900 0 0 0 0 900",
                         "5 마바상사 마현장 이담당 400 0 0 0 0 400 2024-06-15"}));
        // 미수금 합계 adds only positive balances: 300 + 950 + 900 + 400 = 2,550, and 이전금액 700 + 900 +
        // 400 = 2,000; the credit goes into 선수금 합계.
        QCOMPARE(lines.mid(8, 2),
                 QStringList({"미수금 합계 2,550 250 300 0 0 2,000", "선수금 합계 -1,400"}));
        QVERIFY(lines.last().startsWith("출력일자 : 2026-06-01 09:00:00 대한레미콘(주)"));

        // Level P hides class T; a range keeps the sites between the two codes.
        request.level = "P";
        request.siteRange = true;
        request.fromCustomer = "A001";
        request.fromSite = "002";
        request.toCustomer = "C001";
        request.toSite = "999";
        const QString ranged =
            pagesOf(buildAgingReport(tdb.db(), sessionOf("2026-01"), request, {}, kPrinted))[0];
        QVERIFY2(ranged.contains("1 가나건설 나현장") && ranged.contains("2 다라산업 다라산업"),
                 qPrintable(ranged));
        QVERIFY(!ranged.contains("가현장") && !ranged.contains("마바상사") &&
                !ranged.contains("사아공영"));
    }

    // Sites are grouped by manCode. 김담당 has 가현장 and 다라산업's 000 row; 이담당 has 나현장 and 마바상사.
    void bySalespersonPageEach() {
        test::TestDatabase tdb;
        insertSites(tdb.db());
        insertMovements(tdb.db(), kReportMovements, "2026-01");
        AgingRequest request;
        request.kind = AgingKind::BySalesperson;
        request.month = "2026-05";
        QImage stamp(60, 20, QImage::Format_RGB32);
        stamp.fill(Qt::black);
        const report::ReportDocument doc =
            buildAgingReport(tdb.db(), sessionOf("2026-01"), request, stamp, kPrinted);
        // 김담당, then 이담당 on a new page; 박담당 has no site and the site of salesperson
        // 009, who is not in the table, is not listed.
        QCOMPARE(doc.pageCount(), 2);
        const QStringList pages = pagesOf(doc);
        QCOMPARE(
            pages[0].split('\n').mid(0, 8),
            QStringList({"[담당자별 미수 발생현황]", "기      간 : 2026 년 05 월 월분",
                         "담  당  자 : 김담당",
                         "번호 거래처 현    장 담당자 미수금 05월 04월 03월 02월 이전금액 최종일",
                         "1 가나건설 가현장 김담당 300 0 300 2026-04-15",
                         "2 다라산업 다라산업 김담당 -1,400 2026-03-15",
                         "미수금 합계 300 0 300 0 0 0", "선수금 합계 -1,400"}));
        // The title and period lines of page two are skipped. 1,350 = 950 + 400 and 1,100 = 700 +
        // 400, and 선수금 합계 prints 0 even with no credit.
        QCOMPARE(
            pages[1].split('\n').mid(2, 6),
            QStringList({"담  당  자 : 이담당",
                         "번호 거래처 현    장 담당자 미수금 05월 04월 03월 02월 이전금액 최종일",
                         "1 가나건설 나현장 이담당 950 250 0 0 0 700 2026-05-15",
                         "2 마바상사 마현장 이담당 400 0 0 0 0 400 2024-06-15",
                         "미수금 합계 1,350 250 0 0 0 1,100", "선수금 합계 0"}));
        QVERIFY(!pages.join('\n').contains("사아공영"));
        // The stamp again on the first page of each salesperson.
        QCOMPARE(doc.pages[0].images.size(), size_t(1));
        QCOMPARE(doc.pages[1].images.size(), size_t(1));

        // A salesperson range keeps only those salespersons' sites.
        request.salespersonRange = true;
        request.fromSalesperson = "002";
        request.toSalesperson = "003";
        const report::ReportDocument one =
            buildAgingReport(tdb.db(), sessionOf("2026-01"), request, {}, kPrinted);
        QCOMPARE(one.pageCount(), 1);
        QVERIFY(pagesOf(one)[0].contains("담  당  자 : 이담당"));
        QVERIFY(!pagesOf(one)[0].contains("김담당"));
    }

    // Runs the real command-line tool against the same database URL and inspects its files with
    // external tools.
    void cliWritesPdfTextAndSpreadsheet() {
        test::TestDatabase tdb;
        insertSites(tdb.db());
        insertMovements(tdb.db(), kReportMovements, "2026-01");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("aging.pdf");
        test::CliResult r = test::runCli(tdb.url(), {"report", "aging", "--month", "2026-05",
                                                     "--by", "salesperson", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(text.contains("[담당자별 미수 발생현황]") && text.contains("이전금액"),
                 qPrintable(text));

        r = test::runCli(tdb.url(),
                         {"report", "aging", "--month", "2026-05", "--level", "P", "--text"});
        QCOMPARE(r.exitCode, 0);
        // Level P on the command line hides the class T customer 마바상사, as in the ranged report.
        QVERIFY2(r.out.contains("가나건설 가현장") && !r.out.contains("마바상사"),
                 qPrintable(r.out));

        const QString xlsx = dir.filePath("aging.xlsx");
        r = test::runCli(tdb.url(), {"report", "aging", "--month", "2026-05", "--xlsx", xlsx});
        QCOMPARE(r.exitCode, 0);
        const QString strings = runTool("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
        for (const char* heading : {"미수금", "05월", "02월", "이전금액", "최종일"})
            QVERIFY2(strings.contains(QString::fromUtf8(heading)), heading);
        const QString sheet = runTool("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
        // A heading row and one row per printed site; 미수금 of the first site as a number.
        QCOMPARE(int(sheet.count("<row ")), 1 + 5);
        QVERIFY2(sheet.contains(QRegularExpression("<c r=\"E2\"[^>]*><v>300</v>")),
                 qPrintable(sheet));
    }

    // Each row gives the arguments after "report aging" and a fragment that the error text must
    // contain. "2026-13" is refused even though the fixture uses month 13 for closing rows.
    void cliRefusesBadInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no month") << QStringList{"--text"} << "--month takes";
        QTest::newRow("bad month")
            << QStringList{"--month", "2026-13", "--text"} << "--month takes";
        QTest::newRow("bad kind") << QStringList{"--month", "2026-05", "--by", "site", "--text"}
                                  << "--by is";
        QTest::newRow("bad level")
            << QStringList{"--month", "2026-05", "--level", "X", "--text"} << "--level is";
    }

    // No data is inserted, so each refusal comes from the arguments alone; usage errors exit with
    // code 2.
    void cliRefusesBadInput() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        test::TestDatabase tdb;
        const test::CliResult r = test::runCli(tdb.url(), QStringList{"report", "aging"} + args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_MAIN(AgingTest)
#include "test_aging.moc"
