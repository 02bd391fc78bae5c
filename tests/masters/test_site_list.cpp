/*
 * Runs the site-list report through the CLI on a seeded test database and reads its text output.
 * The first case checks the order of customer headings and their sites and that some texts are
 * absent; the second checks that a long customer is split across form-fed pages, with its heading
 * repeated and marked (계속).
 */
#include <QTest>

#include "support/test_database.h"
#include "test_customer_fixture.h"

using namespace mixdesk;
using namespace mixdesk::test;

// `mixdesk-cli report site-list`, run as the real binary on the small plant.
class TestSiteList : public QObject {
    Q_OBJECT
private slots:
    void sitesUnderTheirCustomer_data() {
        QTest::addColumn<QStringList>("args");
        // listed must be found in this order; absent must not appear anywhere in the output.
        QTest::addColumn<QStringList>("listed");  // headings and sites, in order
        QTest::addColumn<QStringList>("absent");
        // Government customers first, then by customer name; never a '000' row.
        QTest::newRow("all") << QStringList{}
                             << QStringList{"거래처명 : B001 조달청",
                                            "도로현장",
                                            "학교현장",
                                            "거래처명 : A001 가나건설",
                                            "일산현장",
                                            "파주현장",
                                            "거래처명 : D001 다라상사",
                                            "상가현장",
                                            "거래처명 : C001 마바산업",
                                            "공장현장"}
                             << QStringList{"현장통합"};
        // --customer B001 limits the report to that customer, so the other customers' names and
        // sites must be absent.
        QTest::newRow("one customer")
            << QStringList{"--customer", "B001"}
            << QStringList{"거래처명 : B001 조달청", "도로현장", "학교현장"}
            << QStringList{"현장통합", "가나건설", "일산현장"};
    }
    void sitesUnderTheirCustomer() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, absent);
        TestDatabase t;
        seedPlant(t.db());
        const CliResult r =
            runCli(t.url(), QStringList{"report", "site-list"} + args + QStringList{"--text"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("[현 장 코 드 집]"));
        // Each search starts after the end of the previous match, so the listed texts must appear
        // in sequence and not merely somewhere in the output.
        qsizetype at = 0;
        for (const QString& text : listed) {
            const qsizetype found = r.out.indexOf(text, at);
            QVERIFY2(found >= 0, qPrintable(text + " in order in\n" + r.out));
            at = found + text.size();
        }
        for (const QString& text : absent) QVERIFY2(!r.out.contains(text), qPrintable(text));
    }

    // A customer whose sites fill more than a page is named again over the rest of them.
    void customerHeadingOnTheNextPage() {
        TestDatabase t;
        seedPlant(t.db());
        // Thirty extra A001 sites, with codes 010 to 039 padded to three digits, push the customer
        // past one page.
        for (int i = 10; i < 40; ++i)
            t.db().insert("r_hyunjang", {{"saup", "01"},
                                         {"grcd", "A001"},
                                         {"grcd_name", "가나건설"},
                                         {"code", QString("%1").arg(i, 3, 10, QChar('0'))},
                                         {"name", QString("추가현장%1").arg(i)}});
        const CliResult r =
            runCli(t.url(), {"report", "site-list", "--customer", "A001", "--text"});
        QCOMPARE(r.exitCode, 0);
        // Pages are separated by form feeds; A001 with the extra sites must fill exactly three.
        const QStringList pages = r.out.split('\f');
        QCOMPARE(pages.size(), 3);
        QVERIFY2(pages[0].contains("거래처명 : A001 가나건설") && !pages[0].contains("(계속)"),
                 qPrintable(pages[0]));
        for (int p = 1; p < 3; ++p) {
            const QStringList lines = pages[p].trimmed().split('\n');
            // Under the page and column heads, before the first site of the page.
            QVERIFY2(lines.size() > 4 && lines[4].startsWith("거래처명 : A001 가나건설") &&
                         lines[4].endsWith("(계속)") && lines[5].contains("추가현장"),
                     qPrintable(pages[p]));
        }
    }
};

QTEST_GUILESS_MAIN(TestSiteList)
#include "test_site_list.moc"
