/*
 * Checks standardYear, which sums one standard's sales for a year by month into four class lines,
 * against the rows that seedStandardYear writes. Class T, at index 3, counts only at levels Q and
 * R. The sales book reads r_mast and the tax book reads tax_mast. Month and year totals under the
 * classes are recomputed from supply amount and VAT. The command-line printout is checked as PDF
 * through pdftotext, as text for the tax book and as an xlsx file, and bad arguments must exit 2
 * with a single error line and no output.
 */
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "periods/standard_year.h"
#include "periods/standard_year_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::test;

namespace {

// m3 is kept as text so the decimal, such as 2.5 or 1.25, is compared exactly; the amounts are
// whole numbers.
struct Figures {
    QString m3;
    qint64 kum, vatkum, hap;
};

void compareSales(const ClassSales& got, const Figures& want, const char* what) {
    // The failure message names the class and the m3 that came back.
    QVERIFY2(got.m3.toString() == want.m3, qPrintable(QString(what) + " m3 " + got.m3.toString()));
    QCOMPARE(got.kum, want.kum);
    QCOMPARE(got.vatkum, want.vatkum);
    QCOMPARE(got.hap, want.hap);
}

QString pdfText(const QString& path) {
    // Runs pdftotext with -layout, writing to standard output. If it cannot run or takes longer
    // than 30 seconds, the text read back may be empty or partial, and the contains checks that
    // follow fail.
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class StandardYearTest : public QObject {
    Q_OBJECT
private slots:
    // Class T has its own line only at levels Q and R; at P it is 0 and out of every total.
    // Rows of the years around, of another standard and of the other book never count.
    void classesByLevel_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("withT");
        QTest::newRow("P") << "P" << false;
        QTest::newRow("Q") << "Q" << true;
        QTest::newRow("R") << "R" << true;
    }
    void classesByLevel() {
        QFETCH(QString, level);
        QFETCH(bool, withT);
        TestDatabase t;
        seedStandardYear(t.db());
        const StandardYear y = standardYear(t.db(), "25-24-150", 2026, 0, level);

        // months is indexed from 0, so index 2 is March, and classes 0 to 3 are K, L, S and T.
        const StandardYearMonth& march = y.months[2];
        QCOMPARE(march.month, 3);
        compareSales(march.classes[0], {"10", 500000, 50000, 550000}, "K");
        compareSales(march.classes[1], {"2.5", 120000, 12000, 132000}, "L");
        compareSales(march.classes[2], {"1.25", 60000, 6000, 66000}, "S");
        compareSales(march.classes[3],
                     withT ? Figures{"3", 150000, 15000, 165000} : Figures{"0", 0, 0, 0}, "T");
        // The m3 is 10 + 2.5 + 1.25 + 3 = 16.75, or 13.75 without T. The amounts are 500,000 +
        // 120,000 + 60,000 + 150,000 = 830,000, or 680,000 without T.
        QCOMPARE(march.tot1().toString(), QString(withT ? "16.75" : "13.75"));
        QCOMPARE(march.tot2(), qint64(withT ? 830000 : 680000));
        QCOMPARE(march.tot3(), qint64(withT ? 83000 : 68000));
        QCOMPARE(march.tot4(), qint64(withT ? 913000 : 748000));

        // Two rows of a month add up exactly.
        compareSales(y.months[10].classes[2], {"0.3", 15000, 1500, 16500}, "November S");
        // All other months stay at 0. The sales of 2025-12-31 and 2027-01-01 fall outside the
        // year, March's 25-30-150 is another standard, and May's row is in the tax book.
        for (int m : {0, 1, 3, 4, 5, 6, 7, 8, 9, 11})
            QVERIFY2(y.months[size_t(m)].tot1().isZero() && y.months[size_t(m)].tot4() == 0,
                     qPrintable(QString("month %1").arg(m + 1)));

        // The year is March plus November: 16.75 + 0.3 = 17.05 m3 and 913,000 + 16,500 = 929,500.
        QCOMPARE(y.tot1().toString(), QString(withT ? "17.05" : "14.05"));
        QCOMPARE(y.tot4(), qint64(withT ? 929500 : 764500));
        QCOMPARE(y.classYearTotal(2), qint64(66000 + 16500));
        QCOMPARE(y.classYearTotal(3), qint64(withT ? 165000 : 0));
    }

    // A standard sold only to class L fills only that line; the month totals are that line.
    // Under the class totals the year shows supply amount plus VAT, even where a stored
    // total disagrees with them.
    void onlyClassL() {
        TestDatabase t;
        Database& db = t.db();
        yearSale(db, "r_mast", "2026-02-03", "25-21-120", "L", 4, 200000, 20000, 220000);
        // The stored hap of 82,501 is one more than 75,000 + 7,500.
        yearSale(db, "r_mast", "2026-07-09", "25-21-120", "L", 1.5, 75000, 7500, 82501);
        const StandardYear y = standardYear(db, "25-21-120", 2026, 0, "Q");
        for (const int m : {1, 6}) {
            const StandardYearMonth& month = y.months[size_t(m)];
            for (int k : {0, 2, 3}) {
                QVERIFY(month.classes[size_t(k)].m3.isZero());
                QCOMPARE(month.classes[size_t(k)].hap, qint64(0));
            }
            const ClassSales& l = month.classes[1];
            QCOMPARE(month.tot1().toString(), l.m3.toString());
            QCOMPARE(month.tot2(), l.kum);
            QCOMPARE(month.tot3(), l.vatkum);
            QCOMPARE(month.tot4(), l.kum + l.vatkum);
        }
        // The class figures keep the stored hap, 220,000 + 82,501 = 302,501, while classYearTotal
        // and tot4 add kum and vatkum again to get 302,500.
        QCOMPARE(y.months[6].classes[1].hap, qint64(82501));
        QCOMPARE(y.classes[1].hap, qint64(302501));
        QCOMPARE(y.classYearTotal(1), qint64(302500));
        QCOMPARE(y.tot4(), qint64(302500));
    }

    // The tax book reads tax_mast only.
    void taxBook() {
        TestDatabase t;
        seedStandardYear(t.db());
        // Book 1 reads only tax_mast, so only May's 4 m3 counts and March is empty.
        const StandardYear y = standardYear(t.db(), "25-24-150", 2026, 1, "Q");
        compareSales(y.months[4].classes[0], {"4", 200000, 20000, 220000}, "May K");
        QVERIFY(y.months[2].tot1().isZero());
        QCOMPARE(y.tot4(), qint64(220000));
    }

    // The printout read back from the PDF: title, standard, a month's block and the totals.
    void printoutFromTheCommandLine() {
        TestDatabase t;
        seedStandardYear(t.db());
        QTemporaryDir dir;
        const QString pdf = dir.filePath("y.pdf");
        CliResult r = runCli(t.url(), {"report", "standard-year", "--standard", "25-24-150",
                                       "--year", "2026", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // pdftotext closes up spaced texts, so the lines are compared without blanks.
        const QString text = pdfText(pdf).remove(' ');
        QVERIFY2(text.contains("[규격별년판매현황]"), qPrintable(text));
        QVERIFY(text.contains("규격:25-24-150"));
        // March's K line prints as 관수1 with 10.00 m3, next to the month quantity 16.75, which
        // shows that the default level counts T.
        QVERIFY(text.contains("03관수110.00500,00050,000550,000수량16.75"));
        // T prints as 민수2, and the month total is 913,000.
        QVERIFY(text.contains("민수23.00150,00015,000165,000합계913,000"));
        QVERIFY(text.contains("총합계929,500"));

        // The tax book at level P: only May's sale to K.
        r = runCli(t.url(), {"report", "standard-year", "--standard", "25-24-150", "--year", "2026",
                             "--book", "tax", "--level", "P", "--text"});
        QCOMPARE(r.exitCode, 0);
        const QString tax = r.out.simplified();
        // At level P in the tax book, May's K line and its quantity are both 4.00.
        QVERIFY2(tax.contains("05 관 수1 4.00 200,000 20,000 220,000 수량 4.00"), qPrintable(tax));
        QVERIFY(tax.contains("총합계 220,000"));

        r = runCli(t.url(), {"report", "standard-year", "--standard", "25-24-150", "--year", "2026",
                             "--xlsx", dir.filePath("y.xlsx")});
        QCOMPARE(r.exitCode, 0);
        // The xlsx export only has to produce a non-empty file.
        QVERIFY(QFileInfo(dir.filePath("y.xlsx")).size() > 0);
    }

    // Bad command lines exit 2 with one line and write nothing.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each row's message is text that the single error line must contain; it is the option
        // name when that option's value is wrong.
        QTest::newRow("unknown standard")
            << QStringList{"--standard", "99-99-999", "--year", "2026"}
            << "등록되지 않은 규격입니다: 99-99-999";
        QTest::newRow("no standard") << QStringList{"--year", "2026"} << "--standard";
        QTest::newRow("short year")
            << QStringList{"--standard", "25-24-150", "--year", "26"} << "--year";
        QTest::newRow("union book")
            << QStringList{"--standard", "25-24-150", "--year", "2026", "--book", "union"}
            << "--book";
        QTest::newRow("level") << QStringList{"--standard", "25-24-150", "--year",
                                              "2026",       "--level",   "X"}
                               << "--level";
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TestDatabase t;
        // The database is seeded so that only the arguments can cause the refusal.
        seedStandardYear(t.db());
        const CliResult r =
            runCli(t.url(), QStringList{"report", "standard-year"} + args + QStringList{"--text"});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err.trimmed().count('\n'), 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_MAIN(StandardYearTest)
#include "test_standard_year.moc"
