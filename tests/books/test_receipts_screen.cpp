#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>

#include "books/receipts_screen.h"
#include "books/receipts_service.h"
#include "masters/screen_fixture.h"
#include "sales_fixture.h"
#include "ui/entry_keys.h"

using namespace mixdesk;

namespace {
const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");
}

// The receipts screen driven by the keyboard under the offscreen platform.
class TestReceiptsScreen : public QObject {
    Q_OBJECT

private slots:
    // A receipt typed with Enter through the row in the tax book, then changed after the reason
    // and the supervisor password: the tax book's history page shows the pre-change row.
    void aReceiptIsTypedSavedAndChangedWithHistory() {
        test::ScreenFixture<ReceiptsScreen> f;
        test::seedSalesPlant(f.db());
        f.session.book_kind = 1;
        // A receipt of the other book's history must not show on this book's page.
        f.db().insert("rd_ipkum",
                      {{"ilja", kToday}, {"jun", "01"}, {"status", "D"}, {"book_kind", 0}});
        f.open();
        QCOMPARE(f.screen->objectName(), QString("Tipkum_f"));
        QCOMPARE(f.screen->book(), BookKind::Tax);
        QCOMPARE(f.focused(), QString("hy01"));
        QCOMPARE(f.get<QTableView>("gridhord1")->model()->rowCount(), 0);

        f.click("newbtn");
        QCOMPARE(f.focused(), QString("grcd"));
        f.keys("grcd", "A001");
        f.enter("grcd");
        QCOMPARE(f.get("grcd_name")->text(), QString("한빛건설"));
        QCOMPARE(f.focused(), QString("code"));
        f.keys("code", "001");
        f.enter("code");
        QCOMPARE(f.get("man")->text(), QString("김영업"));
        QCOMPARE(f.get("jun")->text(), QString("01"));
        QCOMPARE(f.focused(), QString("hyun"));
        f.keys("hyun", "1000000");
        f.enter("hyun");
        QCOMPARE(f.focused(), QString("au"));
        QStringList path;
        while (f.focused() != "memo" && path.size() < 10) {
            path << f.focused();
            f.enter(qPrintable(f.focused()));
        }
        // No bill amount: Enter in the maturity date opens no calendar and moves on.
        QCOMPARE(path,
                 (QStringList{"au", "gi", "hal", "dea", "lee", "card_num", "last_date", "bank"}));
        f.enter("memo");
        QCOMPARE(f.focused(), QString("savbtn"));
        QTest::keyClick(f.get<QPushButton>("savbtn"), Qt::Key_Return);
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(f.stored("select cast(hap_kum as integer) from tax_ipkum where jun = '01'"),
                 QString("1000000"));
        QCOMPARE(f.stored("select count(*) from r_ipkum"), QString("0"));
        QVERIFY(f.get<QLabel>("sum_row")->text().contains("1,000,000"));

        f.selectRow("gridhord", 0);
        f.click("edtbtn");
        QCOMPARE(f.focused(), QString("edt_job"));
        f.keys("edt_job", "금액 정정");
        f.enter("edt_job");
        f.keys("pass_edit", "super");
        f.enter("pass_edit");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        f.type("hyun", "900000");
        f.enter("hyun");
        f.click("savbtn");
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(f.stored("select cast(hap_kum as integer) from tax_ipkum"), QString("900000"));
        QCOMPARE(f.stored("select cast(hyun as integer) from rd_ipkum where book_kind = 1"),
                 QString("1000000"));
        QCOMPARE(f.stored("select why from rd_ipkum where book_kind = 1"), QString("금액 정정"));
        QCOMPARE(f.get<QTableView>("gridhord1")->model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestReceiptsScreen)
#include "test_receipts_screen.moc"
