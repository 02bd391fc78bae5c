/*
 * Renders the product and vehicle code books from a test database and checks them as plain text
 * lines and as the positions of their horizontal rules. A further test runs the command-line
 * report tool to write both books as PDFs and reads them back with pdftotext. init builds a fresh
 * database for every test function and sets the plant name in the session, and cleanup drops the
 * database. ruledRows turns rule positions into row counts so the tests can assert where
 * separators fall within the detail area.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "masters/product_code_book.h"
#include "masters/vehicle_code_book.h"
#include "report/output.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Top of the rules drawn between the page header and the page footer, in mm.
// Rows under which a rule is drawn, counted from the first detail row of the page.
QStringList ruledRows(const report::Layout& l, const report::Page& page) {
    // The detail area starts below the top margin and the page header.
    const double from = l.margins.top + l.pageHeader.height;
    // It ends above the bottom margin and the page footer, measured from the page height.
    const double to = page.size.height() - l.margins.bottom - l.pageFooter.height;
    QStringList rows;
    // Only lines starting strictly inside the detail area count; the 0.01 mm slack leaves out a
    // rule drawn exactly at its top edge.
    for (const report::LineShape& s : page.lines)
        if (s.from.y() > from + 0.01 && s.from.y() < to)
            rows << QString::number((s.from.y() - from) / l.detail.height);
    return rows;
}

QStringList linesOf(const report::ReportDocument& doc) {
    // Blank lines are dropped, so tests can compare whole lines with contains.
    return report::documentText(doc).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// The two code books of the product and vehicle screens, read back as text.
class TestProductCodeBook : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }

private slots:
    void init() {
        // A fresh database per test function keeps the books from showing rows inserted by other
        // tests.
        tdb = std::make_unique<test::TestDatabase>();
        // The book header shows this name; the product test expects it exactly once.
        session.cur_saup_name = "한빛레미콘";
    }
    void cleanup() { tdb.reset(); }

    void productBookListsEveryDatedRow() {
        // Inserts a full r_size row with fixed mix quantities, where only the code, date, gubun
        // and selling price vary.
        auto add = [&](const QString& code, const QString& ilja, const QString& gubun,
                       double sa_danga) {
            db().insert("r_size", {{"remi_code", code},
                                   {"ilja", ilja},
                                   {"kind", "레미콘"},
                                   {"standard", "25-21-120"},
                                   {"gover_num", "3012345678"},
                                   {"gubun", gubun},
                                   {"cement_1", 330},
                                   {"sand_1", 812.4},
                                   {"sand_3", 17},
                                   {"gravel_3", 955},
                                   {"ad_1", 2.35},
                                   {"water_1", 1170},
                                   {"kwan_danga", 61000.0},
                                   {"sa_danga", sa_danga}});
        };
        add("0012", "2024-01-01", "1", 55000);
        add("0012", "2024-06-01", "0", 58000);
        add("0013", "2024-06-01", "0", 1234567);
        // Four dated rows of 0020, from 2023-01-01 to 2023-04-01, bring the book to seven detail
        // rows on a single page.
        for (int i = 0; i < 4; ++i) add("0020", QString("2023-0%1-01").arg(i + 1), "1", 100);

        const report::ReportDocument doc = productCodeBook(db(), session);
        QCOMPARE(doc.pageCount(), 1);
        const QStringList lines = linesOf(doc);
        QVERIFY(lines.contains("[레미콘 규격 코드집]"));
        // Superseded rows print too, in code and date order.
        const QStringList rows = lines.filter(QRegularExpression("^00\\d\\d "));
        QCOMPARE(rows.size(), 7);
        // Quantities print without decimals (812.4 shows as 812), except the admixture 2.35, and
        // amounts are grouped, such as 1,170 and 61,000.
        QVERIFY2(rows[0].startsWith("0012 2024-01-01 레미콘 330 812 955 17 1,170 2.35 61,000 "
                                    "55,000"),
                 qPrintable(rows[0]));
        QVERIFY(rows[1].startsWith("0012 2024-06-01 레미콘"));
        QVERIFY(rows[1].endsWith("58,000"));
        QVERIFY(rows[2].endsWith("1,234,567"));
        // Standard and government number print together on a line of their own.
        QVERIFY(lines.contains("25-21-120 3012345678"));
        QVERIFY(lines.filter("한빛레미콘").size() == 1);
        QVERIFY(lines.filter("A4.(210*297)").size() == 1);
        QVERIFY(lines.filter("출력일자 :").size() == 1);
        // A rule under every third row: rows 3 and 6 of the page.
        const report::Layout l = productCodeBookLayout(session);
        // With seven rows and a rule under every third, rules fall under rows 3 and 6.
        QCOMPARE(ruledRows(l, doc.pages[0]).join(" "), QString("3 6"));
        // A width of 297 and a height of 210 mm is A4 lying on its side.
        QCOMPARE(doc.pages[0].size, QSizeF(297, 210));
    }

    void vehicleBookByCodeWithRunningNumbers() {
        // Codes are inserted out of order; n follows the order of insertion, so scode is n times
        // 11 padded to four digits and the third code gets 0033.
        const QStringList codes = {"12-3456-9", "12-3456-1", "12-3456-5", "30-1111-2", "12-3456-3"};
        int n = 0;
        for (const QString& code : codes)
            db().insert("car_code", {{"code", code},
                                     {"scode", QString("%1").arg(++n * 11, 4, 10, QChar('0'))},
                                     {"name", "기사" + QString::number(n)},
                                     {"m3", 6},
                                     {"company", n == 2 ? "지입" : "자사"}});
        const report::ReportDocument doc = vehicleCodeBook(db(), session);
        const QStringList lines = linesOf(doc);
        QVERIFY(lines.contains("차량 코드집"));
        QVERIFY(lines.contains("*자.  타-0:자사, 1:타사, 2:진입"));
        QVERIFY(lines.contains("차량코드 기사명 적재량 차량번호 자.타"));
        // Vehicle detail rows start with a one-digit running number followed by the four-digit
        // scode.
        const QStringList rows = lines.filter(QRegularExpression("^\\d \\d{4} "));
        // Rows are sorted by vehicle code, not by insertion, and the running numbers 1 to 5 follow
        // that sorted order.
        QCOMPARE(rows,
                 (QStringList{"1 0022 기사2 6 12-3456-1 지입", "2 0055 기사5 6 12-3456-3 자사",
                              "3 0033 기사3 6 12-3456-5 자사", "4 0011 기사1 6 12-3456-9 자사",
                              "5 0044 기사4 6 30-1111-2 자사"}));
        // Unlike the product book, the vehicle book prints no paper-size line.
        QVERIFY(lines.filter("A4.(210*297)").isEmpty());
        // The counter starts at 1 on each page: rules under the 2nd and 5th rows.
        const report::Layout l = vehicleCodeBookLayout(session);
        QCOMPARE(ruledRows(l, doc.pages[0]).join(" "), QString("2 5"));
    }

    void cliWritesBothBooksAsPdf() {
        // The command runs in its own process without this test's Session, so the plant name
        // expected in both PDFs has to come from this row.
        db().insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}});
        db().insert("r_size", {{"remi_code", "0012"},
                               {"ilja", "2024-01-01"},
                               {"standard", "25-21-120"},
                               {"kind", "레미콘"},
                               {"gubun", "0"},
                               {"sa_danga", 58000.0}});
        db().insert("car_code", {{"code", "12-3456-7"},
                                 {"scode", "0005"},
                                 {"name", "김기사"},
                                 {"m3", 6},
                                 {"company", "지입"}});
        QTemporaryDir dir;
        const std::pair<const char*, QStringList> books[] = {
            {"product-codes",
             {"[레미콘 규격 코드집]", "0012", "2024-01-01", "레미콘", "58,000", "25-21-120",
              "한빛레미콘", "A4.(210*297)"}},
            {"vehicle-codes",
             {"차량 코드집", "0005", "김기사", "12-3456-7", "지입", "한빛레미콘"}}};
        // Each book is written to the temporary directory, and the command must succeed before its
        // text is checked.
        for (const auto& [name, expected] : books) {
            const QString pdf = dir.filePath(QString(name) + ".pdf");
            const test::CliResult r = test::runCli(tdb->url(), {"report", name, "--pdf", pdf});
            QCOMPARE(r.exitCode, 0);
            QProcess p;
            // "-layout" keeps the columns side by side and "-" sends the text to standard output;
            // pdftotext must be installed for this test.
            p.start("pdftotext", {"-layout", pdf, "-"});
            QVERIFY(p.waitForFinished(30000));
            // simplified collapses the layout spacing, so the expected words are found however
            // wide the columns print.
            const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
            for (const QString& e : expected)
                QVERIFY2(text.contains(e), qPrintable(name + (": " + e)));
        }
        // Asking for a report without an output option makes the tool exit with code 2.
        const test::CliResult bad = test::runCli(tdb->url(), {"report", "vehicle-codes"});
        QCOMPARE(bad.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestProductCodeBook)
#include "test_product_code_book.moc"
