/*
 * Checks the customer code book printout and its command-line form against the seeded plant. One
 * update fills the detail fields of A001, and the report is built for a session that carries only
 * the plant name. The tests then look for headings, values and the order in which customer codes
 * appear in the page text.
 */
#include <QTest>
#include <memory>

#include "core/session.h"
#include "masters/customer_code_book.h"
#include "report/output.h"
#include "support/test_database.h"
#include "test_customer_fixture.h"

using namespace mixdesk;

class TestCustomerCodeBook : public QObject {
    Q_OBJECT

private slots:
    void twoLinesPerCustomerByClassAndName() {
        test::TestDatabase t;
        test::seedPlant(t.db());
        t.db().exec(
            "update customer set saupja = '123-45-67890', daepyo = '홍길동', "
            "address1 = '공주시', address2 = '1호', ilja = '2026-01-02', "
            "post_yn = 'N', rank = 'B', enable = 'Y' where grcd = 'A001'");
        Session session;
        session.cur_saup_name = "시험공장";
        const report::ReportDocument doc = customerCodeBook(t.db(), session);
        QCOMPARE(doc.pageCount(), 1);
        const QString text = report::pageText(doc.pages[0]);
        for (const char* heading : {"거래처 코드 집", "코드", "거래처명", "사업자번호", "대표자",
                                    "업태", "종목", "우편번호", "전화번호", "주소", "구분",
                                    "최초등록일자", "메모", "출력일자 :", "페이지 :", "시험공장"})
            QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
        // Government customers (K) first, then by name within the class.
        const qsizetype b = text.indexOf("B001"), a = text.indexOf("A001"),
                        d = text.indexOf("D001"), c = text.indexOf("C001");
        // The seed gives B001 kawn_sa K and the other three S, so B001 leads and the rest follow
        // by name.
        QVERIFY(b >= 0 && b < a && a < d && d < c);
        QVERIFY(text.contains("123-45-67890"));
        QVERIFY(text.contains("홍길동"));
        // The registration day must come after the code, on the customer's second line.
        QVERIFY(text.indexOf("2026-01-02") > a);
        QVERIFY(text.indexOf("1호") > text.indexOf("공주시"));
    }

    void fromTheCli() {
        test::TestDatabase t;
        test::seedPlant(t.db());
        const test::CliResult r = test::runCli(t.url(), {"report", "customer-codes", "--text"});
        QCOMPARE(r.exitCode, 0);
        // Prints the error output when the heading is missing; C001 is listed though nothing
        // updates it.
        QVERIFY2(r.out.contains("거래처 코드 집"), qPrintable(r.err));
        QVERIFY(r.out.indexOf("B001") < r.out.indexOf("C001"));
        QVERIFY(r.out.contains("마바산업"));
    }
};

QTEST_MAIN(TestCustomerCodeBook)
#include "test_customer_code_book.moc"
