/*
 * Tests the daily sales report against a fixture of sales rows in r_mast and tax_mast. The
 * report's page text is checked line by line: heads, detail lines, then day, month and year totals
 * split into government (관수) and private (민수), and the footer. The login level decides which
 * classes appear, and the session's book decides which table is read. A long day checks pagination
 * and the rules between lines. The command-line tool is checked for PDF, text and spreadsheet
 * output and for its refusals.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "books/daily_sales_report.h"
#include "core/database.h"
#include "core/session.h"
#include "report/output.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::reports;

namespace {

// 2026-03-10 falls on a Tuesday, which is the weekday the expected date line shows.
const QString kDay = "2026-03-10";

// The columns that differ between fixture rows; table picks r_mast or tax_mast.
struct Line {
    QString table, ilja, seq, kawnSa, grcd, grcdName, code, codeName;
    double m3, danga;
    QString vat;
    double kum, vatkum, hap;
};

// ul and yun are cut from ilja, so "2026-03-10" gives "2026-03" and "2026". Every other column is
// fixed, so every detail line ends with remi code 1001, standard 25-21-150 and manager 김담당.
void insertLine(Database& db, const Line& l) {
    db.insert(l.table, {{"saup", "01"},
                        {"ilja", l.ilja},
                        {"ul", l.ilja.left(7)},
                        {"yun", l.ilja.left(4)},
                        {"seq", l.seq},
                        {"grcd", l.grcd},
                        {"grcd_name", l.grcdName},
                        {"code", l.code},
                        {"code_name", l.codeName},
                        {"remi_code", "1001"},
                        {"kind", "보통"},
                        {"standard", "25-21-150"},
                        {"m3", l.m3},
                        {"danga", l.danga},
                        {"vat", l.vat},
                        {"kum", l.kum},
                        {"vatkum", l.vatkum},
                        {"hap", l.hap},
                        {"man_code", "001"},
                        {"man_name", "김담당"},
                        {"misu", "H"},
                        {"kawn_sa", l.kawnSa}});
}

// One line of each class on the day; more lines earlier in the month and year, one the year
// before and one the day after (neither counts).
void insertFixture(Database& db) {
    // These rows carry the product 레미콘, the plant name 대한레미콘(주) and the number QP-702-01 that the
    // expected head and footer lines show.
    db.insert("enrol", {{"saup", "01"}, {"name", "대한레미콘(주)"}, {"japum", "레미콘"}});
    db.insert("iso", {{"code", "0"}, {"name", "판매일보"}, {"num", "QP-702-01"}});
    const QList<Line> lines = {
        {"r_mast", kDay, "01", "K", "A001", "가나건설", "001", "가현장", 7.5, 68000, "V", 510000,
         51000, 561000},
        {"r_mast", kDay, "02", "S", "B001", "다라산업", "001", "나현장", 6.25, 71230, "V", 445188,
         44518, 489706},
        {"r_mast", kDay, "03", "T", "C001", "마바상사", "002", "다현장", 6, 74800, "N", 408000,
         40800, 448800},
        {"r_mast", kDay, "04", "L", "D001", "사아공영", "001", "라현장", 3, 50000, "X", 150000, 0,
         150000},
        {"r_mast", "2026-03-02", "01", "S", "B001", "다라산업", "001", "나현장", 1, 100000, "V",
         100000, 10000, 110000},
        {"r_mast", "2026-03-02", "02", "K", "A001", "가나건설", "001", "가현장", 2, 100000, "V",
         200000, 20000, 220000},
        {"r_mast", "2026-01-15", "01", "T", "C001", "마바상사", "002", "다현장", 1.5, 33333, "V",
         50000, 5000, 55000},
        {"r_mast", "2026-01-15", "02", "K", "A001", "가나건설", "001", "가현장", 1, 10000, "V",
         10000, 1000, 11000},
        {"r_mast", "2025-12-31", "01", "S", "B001", "다라산업", "001", "나현장", 99, 1000, "V",
         99000, 9900, 108900},
        {"r_mast", "2026-03-11", "01", "S", "B001", "다라산업", "001", "나현장", 50, 1000, "V",
         50000, 5000, 55000},
        {"tax_mast", kDay, "01", "S", "B001", "다라산업", "001", "나현장", 4, 70000, "V", 280000,
         28000, 308000},
    };
    for (const Line& l : lines) insertLine(db, l);
}

// Book 0 leaves the sales book in use; bookChoosesTheTable passes 1 to read tax_mast.
Session sessionAt(const QString& level, int book = 0) {
    Session s;
    s.cur_saup = "01";
    s.cur_saup_name = "대한레미콘(주)";
    s.cur_japum = "레미콘";
    s.login_level = level;
    s.book_kind = book;
    return s;
}

// A fixed print time keeps the footer line comparable.
const QDateTime kPrinted(QDate(2026, 3, 10), QTime(18, 30, 0));

// Returns the "[일 계]" line and the eight after it: day, month and year, each with 관수, 민수 and 합계.
// It returns an empty list when no such line exists, and fewer lines when the page ends sooner.
QStringList totalLines(const QString& pageText) {
    const QStringList all = pageText.split('\n');
    // The trailing .* lets the expression cover the whole line.
    const int first = int(all.indexOf(QRegularExpression(R"(^\[일 계\].*)")));
    return first < 0 ? QStringList() : all.mid(first, 9);
}

// Waits at most 30 seconds and returns standard output only; a tool that fails to start gives an
// empty string.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class DailySalesReportTest : public QObject {
    Q_OBJECT
private slots:
    void linesAndTotalsByLevel_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QStringList>("totals");
        // A detail line: customer, site, remi code, standard, quantity with two decimals, price,
        // VAT flag, amount, tax, total with thousands separators, and manager.
        const QString k =
            "가나건설 가현장 1001 25-21-150 7.50 68,000 V 510,000 51,000 561,000 김담당";
        const QString l = "사아공영 라현장 1001 25-21-150 3.00 50,000 X 150,000 0 150,000 김담당";
        const QString s =
            "다라산업 나현장 1001 25-21-150 6.25 71,230 V 445,188 44,518 489,706 김담당";
        const QString t =
            "마바상사 다현장 1001 25-21-150 6.00 74,800 N 408,000 40,800 448,800 김담당";
        // Class K is 관수 and classes S, T and L are 민수. For example, day 민수 is 6.25 + 6 + 3 = 15.25
        // m3 and 489,706 + 448,800 + 150,000 = 1,088,506. The month adds the 2026-03-02 rows and
        // the year also adds the 2026-01-15 rows; 2025-12-31 and 2026-03-11 never count. Details
        // come in class order K, L, S, T.
        QTest::newRow("Q sees every class")
            << "Q" << QStringList{k, l, s, t}
            << QStringList{"[일 계] [관    수] 7.50 510,000 51,000 561,000",
                           "[민    수] 15.25 1,003,188 85,318 1,088,506",
                           "[합    계] 22.75 1,513,188 136,318 1,649,506",
                           "[월 계] [관    수] 9.50 710,000 71,000 781,000",
                           "[민    수] 16.25 1,103,188 95,318 1,198,506",
                           "[합    계] 25.75 1,813,188 166,318 1,979,506",
                           "[년 계] [관    수] 10.50 720,000 72,000 792,000",
                           "[민    수] 17.75 1,153,188 100,318 1,253,506",
                           "[합    계] 28.25 1,873,188 172,318 2,045,506"};
        // Without class T, day 민수 is 6.25 + 3 = 9.25. The year equals the month for 민수 because the
        // only earlier private row, T on 2026-01-15, is hidden.
        QTest::newRow("P hides class T")
            << "P" << QStringList{k, l, s}
            << QStringList{"[일 계] [관    수] 7.50 510,000 51,000 561,000",
                           "[민    수] 9.25 595,188 44,518 639,706",
                           "[합    계] 16.75 1,105,188 95,518 1,200,706",
                           "[월 계] [관    수] 9.50 710,000 71,000 781,000",
                           "[민    수] 10.25 695,188 54,518 749,706",
                           "[합    계] 19.75 1,405,188 125,518 1,530,706",
                           "[년 계] [관    수] 10.50 720,000 72,000 792,000",
                           "[민    수] 10.25 695,188 54,518 749,706",
                           "[합    계] 20.75 1,415,188 126,518 1,541,706"};
        // Level R keeps the 관수 rows at zero; the year 민수 is 6 + 1.5 = 7.5 from T's two rows.
        QTest::newRow("R sees class T only, no government figures")
            << "R" << QStringList{t} << QStringList{"[일 계] [관    수] 0.00 0 0 0",
                                                    "[민    수] 6.00 408,000 40,800 448,800",
                                                    "[합    계] 6.00 408,000 40,800 448,800",
                                                    "[월 계] [관    수] 0.00 0 0 0",
                                                    "[민    수] 6.00 408,000 40,800 448,800",
                                                    "[합    계] 6.00 408,000 40,800 448,800",
                                                    "[년 계] [관    수] 0.00 0 0 0",
                                                    "[민    수] 7.50 458,000 45,800 503,800",
                                                    "[합    계] 7.50 458,000 45,800 503,800"};
    }

    void linesAndTotalsByLevel() {
        QFETCH(QString, level);
        QFETCH(QStringList, details);
        QFETCH(QStringList, totals);
        test::TestDatabase tdb;
        insertFixture(tdb.db());
        const Session session = sessionAt(level);
        const report::ReportDocument doc =
            DailySalesReport(tdb.db(), session).build(kDay, {}, kPrinted);
        // Eleven fixture rows fit on one page at every level.
        QCOMPARE(doc.pageCount(), 1);
        const QString text = report::pageText(doc.pages[0]);
        const QStringList lines = text.split('\n');
        // The title, product, date with weekday and column heads come first, so details start at
        // index 4.
        QCOMPARE(lines.mid(0, 4),
                 QStringList({"[ 판   매   일   보 ]", "품     명 : 레미콘",
                              "판 매 일 : 2026년 3월 10일 화요일",
                              "거래처 현    장 규격 판매량 단가 금액 세액 합계 담당자"}));
        QCOMPARE(lines.mid(4, int(details.size())), details);
        QCOMPARE(totalLines(text), totals);
        // The footer is the page's last line: print time, plant name, document number, page number
        // and paper size.
        QCOMPARE(lines.last(), QString("출력일자 : 2026-03-10 18:30:00 대한레미콘(주) QP-702-01 "
                                       "페이지 : 1 A4.(210*297)"));
    }

    // Book 1 reads tax_mast, whose only row is S's 4 m3 at 70,000, so none of r_mast's lines, such
    // as 가나건설's, may show.
    void bookChoosesTheTable() {
        test::TestDatabase tdb;
        insertFixture(tdb.db());
        const Session session = sessionAt("Q", 1);
        const QString text = report::pageText(
            DailySalesReport(tdb.db(), session).build(kDay, {}, kPrinted).pages[0]);
        QVERIFY2(
            text.contains("다라산업 나현장 1001 25-21-150 4.00 70,000 V 280,000 28,000 308,000"),
            qPrintable(text));
        QVERIFY(!text.contains("가나건설"));
        // Index 2 is the day's 합계 line; value() gives an empty string if the totals are missing.
        QCOMPARE(totalLines(text).value(2), QString("[합    계] 4.00 280,000 28,000 308,000"));
    }

    void longDayRulesEveryThirdLineOfEachPage() {
        test::TestDatabase tdb;
        insertFixture(tdb.db());
        Database& db = tdb.db();
        // Sixty more S lines of 1 m3 each, numbered 10 to 69, push the day past two pages.
        for (int i = 10; i < 70; ++i)
            insertLine(db, {"r_mast", kDay, QString::number(i), "S", "B001", "다라산업", "001",
                            "나현장", 1, 1000, "V", 1000, 100, 1100});
        const Session session = sessionAt("Q");
        const report::ReportDocument doc = DailySalesReport(db, session).build(kDay, {}, kPrinted);
        QVERIFY(doc.pageCount() >= 3);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QString text = report::pageText(doc.pages[size_t(p)]);
            // Every page repeats the title and ends with its own page number.
            QVERIFY(text.startsWith("[ 판   매   일   보 ]"));
            QVERIFY(text.endsWith(QString("페이지 : %1 A4.(210*297)").arg(p + 1)));
        }
        // The first page holds rules under detail lines 2, 5, 8, ...: one per three lines.
        const report::Page& first = doc.pages[0];
        // Every detail line and no head or total line carries the manager's name, so its count is
        // the number of detail lines on the page.
        const int details = int(report::pageText(first).count("김담당"));
        int rules = 0;
        for (const report::LineShape& l : first.lines)
            if (l.from.y() > 45 && l.from.y() < 190) ++rules;  // between the heads and the footer
        QCOMPARE(rules, (details + 1) / 3);
        // Q's day 합계 of 22.75 m3 and 1,513,188 grows by 60 lines of 1 m3, 1,000, 100 and 1,100.
        QCOMPARE(totalLines(report::pageText(doc.pages.back())).value(2),
                 QString("[합    계] 82.75 1,573,188 142,318 1,715,506"));
    }

    void cliWritesPdfTextAndSpreadsheet() {
        test::TestDatabase tdb;
        insertFixture(tdb.db());
        QTemporaryDir dir;
        const QString pdf = dir.filePath("daily.pdf");
        test::CliResult r = test::runCli(
            tdb.url(), {"report", "daily-sales", "--date", kDay, "--level", "P", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(text.contains("2026년 3월 10일 화요일"), qPrintable(text));
        // At level P, 1,200,706 is the day's 합계, and 마바상사 is class T, so it must be absent.
        QVERIFY(text.contains("가나건설") && text.contains("1,200,706"));
        QVERIFY(!text.contains("마바상사"));
        QVERIFY(text.contains("대한레미콘(주)") && text.contains("A4.(210*297)"));

        r = test::runCli(tdb.url(),
                         {"report", "daily-sales", "--date", kDay, "--book", "tax", "--text"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("[합    계] 4.00 280,000 28,000 308,000"));

        const QString xlsx = dir.filePath("daily.xlsx");
        r = test::runCli(tdb.url(), {"report", "daily-sales", "--date", kDay, "--xlsx", xlsx});
        QCOMPARE(r.exitCode, 0);
        // An xlsx file is a zip archive, and its text cells are stored in sharedStrings.xml.
        const QString strings = runTool("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
        QVERIFY2(strings.contains("사아공영") && strings.contains("판매량"), qPrintable(strings));
    }

    void cliRefusesBadInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // February 30 is not a day, though the string has the date's shape.
        QTest::newRow("bad date") << QStringList{"daily-sales", "--date", "2026-02-30", "--text"}
                                  << "--date takes a day";
        QTest::newRow("bad book") << QStringList{"daily-sales", "--date", kDay,
                                                 "--book",      "x",      "--text"}
                                  << "--book is";
        QTest::newRow("bad level")
            << QStringList{"daily-sales", "--date", kDay, "--level", "Z", "--text"} << "--level is";
        QTest::newRow("no output") << QStringList{"daily-sales", "--date", kDay} << "give one of";
        QTest::newRow("unknown report") << QStringList{"nonsense", "--text"} << "unknown report";
        QTest::newRow("unknown option")
            << QStringList{"daily-sales", "--date", kDay, "--text", "--what"} << "unknown option";
    }

    void cliRefusesBadInput() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        test::TestDatabase tdb;
        const test::CliResult r = test::runCli(tdb.url(), QStringList{"report"} + args);
        // Every refusal exits with 2 and names the problem on standard error.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_MAIN(DailySalesReportTest)
#include "test_daily_sales_report.moc"
