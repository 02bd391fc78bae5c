/*
 * Drives the sales screen and its search dialog through the keyboard and mouse. It checks what
 * each field shows and what reaches the r_mast and rd_mast tables. Each slot builds its own
 * ScreenFixture over a database seeded by seedSalesPlant. Some slots first book rows through a
 * SalesBook so the screen opens on them, then open the screen and walk focus with keys and Enter.
 * The prompter records every message box, so an empty list means the save met no question or
 * refusal, and its last entry is the refusal text.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

#include "books/sales_screen.h"
#include "books/sales_search_dialog.h"
#include "books/sales_service.h"
#include "day_sheet_look.h"
#include "masters/screen_fixture.h"
#include "sales_fixture.h"
#include "ui/entry_keys.h"

using namespace mixdesk;

namespace {
// The screen opens on the current date, so rows booked for it must carry today's date; a fixed
// date would open an empty day list.
const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");
}

// The sales screen driven by the keyboard under the offscreen platform.
class TestSalesScreen : public QObject {
    Q_OBJECT

private slots:
    // Typing A001, 001, 0101 and 7.5 fills the row from the seeded masters: 7.5 × 66,500 =
    // 498,750, its tenth 49,875 is the VAT of a V row, and the total is 548,625. A hand row on an
    // empty day is numbered 51.
    void aRowIsTypedCustomerSiteProductQuantityAndSaved() {
        test::ScreenFixture<SalesScreen> f;
        test::seedSalesPlant(f.db());
        f.open();
        QCOMPARE(f.screen->objectName(), QString("Tmast_f"));
        QCOMPARE(f.focused(), QString("hy01"));
        f.click("newbtn");
        QCOMPARE(f.screen->mode(), int(ModeNew));
        QCOMPARE(f.focused(), QString("grcd"));
        QVERIFY(!f.get<QDateEdit>("hy01")->isEnabled());  // the row belongs to the shown date
        f.keys("grcd", "A001");
        f.enter("grcd");
        QCOMPARE(f.get("grcd_name")->text(), QString("한빛건설"));
        QCOMPARE(f.get("vat")->text(), QString("V"));
        QCOMPARE(f.focused(), QString("code"));
        f.keys("code", "001");
        f.enter("code");
        QCOMPARE(f.get("code_name")->text(), QString("강남 오피스텔"));
        QCOMPARE(f.get("man")->text(), QString("김영업"));
        QCOMPARE(f.focused(), QString("remi_code"));
        f.keys("remi_code", "0101");
        f.enter("remi_code");
        QCOMPARE(f.get("standard")->text(), QString("25-24-150"));
        QCOMPARE(f.get("danga")->text(), QString("66,500"));
        QCOMPARE(f.get("seq")->text(), QString("51"));
        QCOMPARE(f.focused(), QString("m3"));
        f.keys("m3", "7.5");
        f.enter("m3");
        QCOMPARE(f.get("kum")->text(), QString("498,750"));
        QCOMPARE(f.get("vatkum")->text(), QString("49,875"));
        QCOMPARE(f.get("hap")->text(), QString("548,625"));
        // On through the row with Enter to the memo, then to 저장, which Enter presses.
        QStringList path;
        // The bound of 12 steps stops the loop if focus never reaches memo, so a broken focus
        // chain fails the comparison below instead of hanging the run.
        while (f.focused() != "memo" && path.size() < 12) {
            path << f.focused();
            f.enter(qPrintable(f.focused()));
        }
        // Enter visits these amount fields in this order after the quantity; a field added to or
        // dropped from the chain changes this path.
        QCOMPARE(path, (QStringList{"danga", "yul", "vat", "kum", "vatkum", "hap"}));
        f.enter("memo");
        QCOMPARE(f.focused(), QString("savbtn"));
        QTest::keyClick(f.get<QPushButton>("savbtn"), Qt::Key_Return);
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(f.stored("select seq from r_mast where ilja = ?", {kToday}), QString("51"));
        QCOMPARE(f.stored("select hap from r_mast"), QString("548625"));
        // misu is not typed on the screen; the stored G comes from the site's master row.
        QCOMPARE(f.stored("select misu from r_mast"), QString("G"));
        QCOMPARE(f.column("gridhord", 1), QStringList{"51"});
        QVERIFY(f.get<QLabel>("sum_row")->text().contains("548,625"));
    }

    // The day list as the screen opens: the columns a clerk checks, none cut off at the
    // right on a 1280 x 1024 desktop; each detail label names one field; the caption is the
    // screen's; the day approval has its Alt shortcut.
    void theDayListShowsWhatAClerkChecks() {
        test::ScreenFixture<SalesScreen> f;
        test::seedSalesPlant(f.db());
        // A long site name and a four-digit quantity widen their columns, so the cut-off and width
        // checks below meet a wide case.
        f.db().exec("update r_hyunjang set name = '강남 오피스텔 신축공사 제2공구 지하주차장'");
        Session s;
        s.cur_saup = "01";
        SalesBook book(f.db(), s, BookKind::Sales);
        QVERIFY(
            book.add(book.draft(kToday, "A001", "001", "0101", 1234, money::Exact(66500), "V", {})
                         .row)
                .ok);
        f.open();
        const test::DaySheetLook look = test::lookOf(f.screen.get());
        QCOMPARE(look.columns,
                 (QStringList{"순번", "거래처명", "현장명", "규격", "수량", "금액", "합계"}));
        QVERIFY(!look.cutOff);
        QVERIFY2(look.width <= 1280, qPrintable(QString::number(look.width)));
        QCOMPARE(look.repeatedLabels, QStringList());
        QCOMPARE(look.title, QString("판매 관리"));
        // The ampersand gives the Alt+G shortcut; the caption reads 미결 while the day is open and
        // turns to 결재 once it is approved, as the next slot checks.
        QCOMPARE(f.get<QPushButton>("ok_btn")->text(), QString("미결(&G)"));
    }

    // A change asks for a reason and then the supervisor password, and a wrong password leaves the
    // screen in browse mode. The saved change gives 3 × 60,000 = 180,000 plus 18,000 VAT, 198,000,
    // while rd_mast keeps the old quantity 2 with the reason.
    void aChangeAsksReasonAndPasswordAndLeavesHistory() {
        test::ScreenFixture<SalesScreen> f;
        test::seedSalesPlant(f.db());
        Session s;
        s.cur_saup = "01";
        SalesBook book(f.db(), s, BookKind::Sales);
        QVERIFY(
            book.add(book.draft(kToday, "A001", "001", "0101", 2, money::Exact(60000), "V", {}).row)
                .ok);
        f.open();
        f.selectRow("gridhord", 0);
        f.click("edtbtn");
        QCOMPARE(f.focused(), QString("edt_job"));
        f.keys("edt_job", "수량 정정");
        f.enter("edt_job");
        QCOMPARE(f.focused(), QString("pass_edit"));
        f.keys("pass_edit", "wrong");
        f.enter("pass_edit");
        QCOMPARE(f.prompter.last(), QString("암호가 틀렸습니다."));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));

        f.click("edtbtn");
        // Enter passes the reason field without typing because it still holds the reason from the
        // first try.
        f.enter("edt_job");  // the reason is kept for a second try
        f.keys("pass_edit", "super");
        f.enter("pass_edit");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        f.type("m3", "3");
        f.enter("m3");
        f.click("savbtn");
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(f.stored("select hap from r_mast"), QString("198000"));
        QCOMPARE(f.stored("select m3 from rd_mast"), QString("2"));
        QCOMPARE(f.stored("select why from rd_mast"), QString("수량 정정"));
        QCOMPARE(f.stored("select dam_name from rd_mast"), QString("김영업"));
        // gridhord1 lists the day's history, which so far holds only the one change.
        QCOMPARE(f.get<QTableView>("gridhord1")->model()->rowCount(), 1);

        // The day approved through the '111' box: the deletion is refused with its message.
        f.click("ok_btn");
        // The approval password is checked separately from the supervisor's "super" used for
        // changes.
        f.keys("pass1_edit", "boss");
        f.enter("pass1_edit");
        f.get<QComboBox>("com_okno")->setCurrentText("결재");
        f.click("btn_ok");
        QCOMPARE(f.get<QPushButton>("ok_btn")->text(), QString("결재(&G)"));
        f.selectRow("gridhord", 0);
        f.click("delbtn");
        f.keys("edt_job", "중복");
        f.enter("edt_job");
        f.keys("pass_edit", "super");
        f.enter("pass_edit");
        // Even after a reason and the right password, deleting on an approved day shows the book's
        // refusal, and the row stays.
        QCOMPARE(f.prompter.last(), QString(SalesBook::kApproved));
        QCOMPARE(f.stored("select count(*) from r_mast"), QString("1"));
    }

    // A correction line booked with a negative quantity (as the command line books it) is
    // changed and saved again on the screen.
    void aNegativeCorrectionIsChangedOnTheScreen() {
        // The negative quantity runs through the amounts with its sign: -3 × 60,000 = -180,000,
        // VAT -18,000, total -198,000. The history row keeps the old -2.
        test::ScreenFixture<SalesScreen> f;
        test::seedSalesPlant(f.db());
        Session s;
        s.cur_saup = "01";
        SalesBook book(f.db(), s, BookKind::Sales);
        QVERIFY(
            book.add(
                    book.draft(kToday, "G001", "001", "0101", -2, money::Exact(60000), "V", {}).row)
                .ok);
        f.open();
        f.selectRow("gridhord", 0);
        f.click("edtbtn");
        f.keys("edt_job", "반품 정정");
        f.enter("edt_job");
        f.keys("pass_edit", "super");
        f.enter("pass_edit");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        f.type("m3", "-3");
        f.enter("m3");
        QCOMPARE(f.get("hap")->text(), QString("-198,000"));
        f.click("savbtn");
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(f.stored("select m3 from r_mast"), QString("-3"));
        QCOMPARE(f.stored("select hap from r_mast"), QString("-198000"));
        QCOMPARE(f.stored("select m3 from rd_mast"), QString("-2"));
    }

    // Index 1 of listgubun shows the customer range panel grPan and hides rePan. Codes typed into
    // hy03 to hy09 fill hy10 with the site name, and request() carries customer and site codes as
    // the range start.
    void searchRangeAndListColours() {
        test::ScreenFixture<SalesScreen> f;
        test::seedSalesPlant(f.db());
        SalesSearchDialog d(f.context, BookKind::Sales);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* kind = d.findChild<QComboBox*>("listgubun");
        kind->setCurrentIndex(1);
        QVERIFY(d.findChild<QWidget*>("grPan")->isVisible());
        QVERIFY(!d.findChild<QWidget*>("rePan")->isVisible());
        const char* typed[][2] = {
            {"hy03", "A001"}, {"hy05", "001"}, {"hy07", "A001"}, {"hy09", "001"}};
        for (const auto& [name, text] : typed) {
            auto* e = d.findChild<QLineEdit*>(name);
            e->setFocus();
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Return);
        }
        QCOMPARE(d.findChild<QLineEdit*>("hy10")->text(), QString("강남 오피스텔"));
        SalesListRequest r = d.request();
        QVERIFY(r.customerRange);
        QCOMPARE(r.fromCustomer + r.fromSite, QString("A001001"));
        // All fills the range with its words and switches it off.
        QTest::mouseClick(d.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(d.findChild<QLineEdit*>("hy03")->text(), QString("처음"));
        QCOMPARE(d.findChild<QLineEdit*>("hy09")->text(), QString("999"));
        // After All the request carries no customer range, whatever had been typed before.
        QVERIFY(!d.request().customerRange);

        // A summary row shows its label in column 5 and its formatted total in column 14, with a
        // background colour; a plain row has no background at all.
        SalesListRow plain, day;
        day.summary = true;
        day.code_name = "일계";
        day.hap = 1100;
        SalesListWindow w(kToday, kToday, {plain, day});
        const QAbstractItemModel* m = w.grid()->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(1, 5).data().toString(), QString("일계"));
        QCOMPARE(m->index(1, 14).data().toString(), QString("1,100"));
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0xF0, 0xFC, 0x83));
        QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
    }
};

QTEST_MAIN(TestSalesScreen)
#include "test_sales_screen.moc"
