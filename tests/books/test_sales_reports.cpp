/*
 * Runs mixdesk-cli report on a database seeded in init with a company record and four sales rows
 * over two days, of classes S, K and T. squeezed() collapses spacing and drops blank lines, and
 * the printed text is then checked. The product report is written as a PDF and read back through
 * the external pdftotext tool. Expected figures are whole lines or line fragments, with m3 to two
 * decimals and amounts with thousands separators.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/database.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

void row(Database& db, const QString& ilja, const QString& seq, qint64 kum, const QString& grcd,
         const QString& code, const QString& cls, const QString& remi = "0101") {
    // Every row has 2.5 m³ and a unit price of kum / 2.5; VAT is kum / 10 by integer division.
    db.insert("r_mast", {{"saup", "01"},
                         {"ilja", ilja},
                         {"ul", ilja.left(7)},
                         {"yun", ilja.left(4)},
                         {"seq", seq},
                         {"grcd", grcd},
                         {"grcd_name", grcd == "A001" ? "가나건설" : "서울시청"},
                         {"code", code},
                         {"code_name", "현장" + code},
                         {"remi_code", remi},
                         {"standard", "25-24-150"},
                         {"m3", 2.5},
                         {"danga", double(kum) / 2.5},
                         {"vat", "V"},
                         {"kum", double(kum)},
                         {"vatkum", double(kum / 10)},
                         {"hap", double(kum + kum / 10)},
                         {"kawn_sa", cls}});
}

// Lets expected lines be written with single spaces whatever the column padding.
QStringList squeezed(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n'))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out;
}

}  // namespace

// The printed sales lists through `mixdesk-cli report`.
class TestSalesReports : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    test::CliResult report(const QStringList& args) {
        return test::runCli(tdb->url(), QStringList{"report"} + args);
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        Database& db = tdb->db();
        db.insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘(주)"}, {"japum", "레미콘"}});
        // In hap these rows are 110,000 and 220,000 on 12-10, then 330,000 and 440,000 on 12-11.
        row(db, "2026-12-10", "51", 100000, "A001", "001", "S");
        row(db, "2026-12-10", "52", 200000, "G001", "001", "K");
        row(db, "2026-12-11", "51", 300000, "A001", "002", "S", "0202");
        row(db, "2026-12-11", "52", 400000, "T001", "001", "T");
    }
    void cleanup() { tdb.reset(); }

    void periodReportClosesEachDateAndSumsTheSectors() {
        const test::CliResult r = report({"sales-period", "--from", "2026-12-10", "--to",
                                          "2026-12-11", "--level", "P", "--text"});
        QCOMPARE(r.exitCode, 0);
        const QString all = squeezed(r.out).join('\n');
        QVERIFY2(all.contains("[거래처별 판매 현황]"), qPrintable(r.err));
        QVERIFY(all.contains("2026-12-10 부터 2026-12-11 까지"));
        // Day 1: 110,000 + 220,000; day 2 (class T hidden at level P): 330,000.
        QVERIFY2(all.contains("소 계 5.00 300,000 30,000 330,000"), qPrintable(all));
        // 누계 runs across both days, 100,000 + 200,000 + 300,000, with the T row still hidden.
        QVERIFY(all.contains("누 계 7.50 600,000 60,000 660,000"));
        // 관수 holds the class K row and 민수 the two class S rows; 합계 is their sum.
        QVERIFY(all.contains("[관 수] 2.50 200,000 20,000 220,000"));
        QVERIFY(all.contains("[민 수] 5.00 400,000 40,000 440,000"));
        QVERIFY(all.contains("[합 계] 7.50 600,000 60,000 660,000"));
        QVERIFY(!all.contains("400,000 40,000 440,000\n누"));
        QVERIFY(all.contains("한빛레미콘(주)"));
    }

    // A row without a class prints and runs into 누계, but belongs to neither sector.
    void rowWithoutClassStaysOutOfTheSectors() {
        row(tdb->db(), "2026-12-12", "51", 500000, "A001", "001", "S");
        row(tdb->db(), "2026-12-12", "52", 100000, "G001", "001", "K");
        // Clears the class on the 500,000 row, leaving kawn_sa null.
        tdb->db().exec("update r_mast set kawn_sa = null where ilja = ? and seq = ?",
                       {"2026-12-12", "51"});
        const test::CliResult r =
            report({"sales-period", "--from", "2026-12-12", "--to", "2026-12-12", "--text"});
        QCOMPARE(r.exitCode, 0);
        const QString all = squeezed(r.out).join('\n');
        // 누계 counts both rows, while 합계 counts only the class K row and so falls 500,000 short.
        QVERIFY2(all.contains("누 계 5.00 600,000 60,000 660,000"), qPrintable(all));
        QVERIFY(all.contains("[관 수] 2.50 100,000 10,000 110,000"));
        QVERIFY(all.contains("[민 수] 0.00 0 0 0"));
        QVERIFY(all.contains("[합 계] 2.50 100,000 10,000 110,000"));
    }

    void customerAndProductReportsCarryTheirSummaryLines() {
        test::CliResult r =
            report({"sales-by-customer", "--from", "2026-12-10", "--to", "2026-12-11", "--text"});
        QCOMPARE(r.exitCode, 0);
        QStringList lines = squeezed(r.out);
        QString all = lines.join('\n');
        // The newline makes this match a whole line ending at 110,000: the first site total, A001
        // site 001.
        QVERIFY2(all.contains("현장계 2.50 100,000 10,000 110,000\n"), qPrintable(all));
        // A001 over both sites; 총합계 shows that all four rows, including T, are counted when no
        // --level is given.
        QVERIFY(all.contains("거래처계 5.00 400,000 40,000 440,000"));
        QVERIFY(all.contains("총합계 10.00 1,000,000 100,000 1,100,000"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("p.pdf");
        r = report(
            {"sales-by-product", "--from", "2026-12-10", "--to", "2026-12-11", "--pdf", pdf});
        QCOMPARE(r.exitCode, 0);
        QProcess p;
        // With "-" as output, pdftotext writes the layout text to stdout.
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished());
        all = squeezed(QString::fromUtf8(p.readAllStandardOutput())).join('\n');
        QVERIFY2(all.contains("[규격별 판매 현황]"), qPrintable(all));
        // Product 0101 covers three rows: 100,000 + 200,000 + 400,000.
        QVERIFY(all.contains("규격계 7.50 700,000 70,000 770,000"));
        QVERIFY(all.contains("소계 10.00 1,000,000 100,000 1,100,000"));

        // A from date after the to date is refused with exit code 2.
        r = report({"sales-by-product", "--from", "2026-12-11", "--to", "2026-12-10", "--text"});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestSalesReports)
#include "test_sales_reports.moc"
