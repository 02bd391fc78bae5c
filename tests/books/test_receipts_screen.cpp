/*
 * Drives the receipts screen, its search dialog and list window, and the daily report screen
 * through key and mouse events under Qt Test, with each test building its own ScreenFixture over a
 * database seeded by seedSalesPlant. Tests type into widgets by object name with keys, enter and
 * type, check where focus lands, and read results back through the fixture's stored SQL queries
 * and the prompter's recorded messages. Modal windows (the list window, the lookup popup, the
 * report preview) are read by a zero-delay QTimer set just before the click or Enter that opens
 * them, because that call does not return until the modal window closes. kToday ties every seeded
 * row to the current date.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "books/daily_report_screen.h"
#include "books/receipts_list.h"
#include "books/receipts_screen.h"
#include "books/receipts_search_dialog.h"
#include "books/receipts_service.h"
#include "day_sheet_look.h"
#include "masters/screen_fixture.h"
#include "report/output.h"
#include "sales_fixture.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/password_panel.h"
#include "ui/previewed_document.h"

using namespace mixdesk;

namespace {
// Computed once when the test binary loads; the seeded rows and the closing message checked in
// shipmentClosingScreen all use it as the day under test.
const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");
}

// The receipts screen driven by the keyboard under the offscreen platform.
class TestReceiptsScreen : public QObject {
    Q_OBJECT

private slots:
    // A receipt typed with Enter through the row in the tax book, then changed after the reason
    // and the supervisor password: the tax book's history page shows the pre-change row.
    void aReceiptIsTypedSavedAndChangedWithHistory() {
        // Each test builds its own fixture, so no rows, focus or prompts carry over from the test
        // before.
        test::ScreenFixture<ReceiptsScreen> f;
        test::seedSalesPlant(f.db());
        // Receipts go on a site that keeps its own receivable.
        f.db().exec("update r_hyunjang set misu = 'H' where grcd = 'A001'");
        // Book kind 1 selects the Tax book, as the check on book() after opening shows, so saves
        // go to tax_ipkum.
        f.session.book_kind = 1;
        // A receipt of the other book's history must not show on this book's page.
        f.db().insert("rd_ipkum",
                      {{"ilja", kToday}, {"jun", "01"}, {"status", "D"}, {"book_kind", 0}});
        f.open();
        QCOMPARE(f.screen->objectName(), QString("Tipkum_f"));
        QCOMPARE(f.screen->book(), BookKind::Tax);
        QCOMPARE(f.focused(), QString("hy01"));
        // gridhord1 is the history page; the book_kind 0 row seeded above must not appear in it,
        // so it starts with zero rows.
        QCOMPARE(f.get<QTableView>("gridhord1")->model()->rowCount(), 0);

        f.click("newbtn");
        QCOMPARE(f.focused(), QString("grcd"));
        // A site that keeps its own receivable ('H').
        f.keys("grcd", "G001");
        // Enter in grcd looks the code up, fills grcd_name and moves focus on to code.
        f.enter("grcd");
        QCOMPARE(f.get("grcd_name")->text(), QString("서울시청"));
        QCOMPARE(f.focused(), QString("code"));
        f.keys("code", "001");
        // The site lookup also fills man and proposes number 01 in jun before focus moves to hyun.
        f.enter("code");
        QCOMPARE(f.get("man")->text(), QString("이영업"));
        QCOMPARE(f.get("jun")->text(), QString("01"));
        QCOMPARE(f.focused(), QString("hyun"));
        f.keys("hyun", "1000000");
        f.enter("hyun");
        QCOMPARE(f.focused(), QString("au"));
        QStringList path;
        // Walks the field order by pressing Enter wherever focus is; the cap of 10 steps stops a
        // focus that never reaches memo from looping forever, and the recorded path then shows
        // where it stuck.
        while (f.focused() != "memo" && path.size() < 10) {
            path << f.focused();
            f.enter(qPrintable(f.focused()));
        }
        // No bill amount: Enter in the maturity date opens no calendar and moves on.
        QCOMPARE(path,
                 (QStringList{"au", "gi", "hal", "dea", "lee", "card_num", "last_date", "bank"}));
        f.enter("memo");
        QCOMPARE(f.focused(), QString("savbtn"));
        // Return on the focused save button must save just as a click would.
        QTest::keyClick(f.get<QPushButton>("savbtn"), Qt::Key_Return);
        // No prompt may have been raised; on failure the message lists every prompt shown, joined
        // by '|'.
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        // The receipt is stored in tax_ipkum under number 01 while r_ipkum stays empty: a Tax book
        // save writes only its own table.
        QCOMPARE(f.stored("select cast(hap_kum as integer) from tax_ipkum where jun = '01'"),
                 QString("1000000"));
        QCOMPARE(f.stored("select count(*) from r_ipkum"), QString("0"));
        // The sum row formats the total with thousands separators.
        QVERIFY(f.get<QLabel>("sum_row")->text().contains("1,000,000"));

        f.selectRow("gridhord", 0);
        // Changing a stored row takes a reason in edt_job and then the supervisor password; the
        // mode turns to edit only after both.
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
        // The new 900,000 is stored, while rd_ipkum keeps the replaced 1,000,000 row with the
        // reason typed, tagged book_kind 1, which is why it now shows on this book's history page.
        QCOMPARE(f.stored("select cast(hap_kum as integer) from tax_ipkum"), QString("900000"));
        QCOMPARE(f.stored("select cast(hyun as integer) from rd_ipkum where book_kind = 1"),
                 QString("1000000"));
        QCOMPARE(f.stored("select why from rd_ipkum where book_kind = 1"), QString("금액 정정"));
        QCOMPARE(f.get<QTableView>("gridhord1")->model()->rowCount(), 1);

        // Another clerk's deposit booked after the row was shown is not overwritten.
        f.selectRow("gridhord", 0);
        f.click("edtbtn");
        f.keys("edt_job", "현금 정정");
        f.enter("edt_job");
        f.keys("pass_edit", "super");
        f.enter("pass_edit");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        // Writes behind the screen's back, as another clerk would, after the row was loaded for
        // editing.
        f.db().exec("update tax_ipkum set gi = 5000, hap_kum = 905000");
        f.type("hyun", "800000");
        f.enter("hyun");
        f.click("savbtn");
        QVERIFY2(f.prompter.shown.contains(ReceiptsBook::kChangedMeanwhile),
                 qPrintable(f.prompter.shown.join('|')));
        // Cash stays 900,000 and the outside deposit survives: 900,000 + 5,000 = 905,000, so the
        // typed 800,000 was not written.
        QCOMPARE(f.stored("select cast(hyun + gi as integer) from tax_ipkum"), QString("905000"));
    }

    // A correction booked as a negative receipt (as the command line books it) is changed and
    // saved again on the screen; a negative amount typed is taken as well.
    void aNegativeCorrectionIsChangedOnTheScreen() {
        test::ScreenFixture<ReceiptsScreen> f;
        test::seedSalesPlant(f.db());
        // Booked through the service rather than the screen, on the Sales book, so the row lives
        // in r_ipkum.
        ReceiptsBook book(f.db(), f.session, BookKind::Sales);
        ReceiptRow r = book.draft(kToday, "G001", "001").row;
        // A negative cash amount is a correction, and add must accept it.
        r.hyun = -50000;
        QVERIFY(book.add(r).ok);
        f.open();
        f.selectRow("gridhord", 0);
        f.click("edtbtn");
        f.keys("edt_job", "입금 정정");
        f.enter("edt_job");
        f.keys("pass_edit", "super");
        f.enter("pass_edit");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        // type replaces the field's text; the amount field must keep the minus sign.
        f.type("gi", "-20000");
        f.enter("gi");
        f.click("savbtn");
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        // The total is the two negatives added, -50,000 + -20,000 = -70,000, while rd_ipkum holds
        // the pre-change -50,000.
        QCOMPARE(f.stored("select cast(hap_kum as integer) from r_ipkum"), QString("-70000"));
        QCOMPARE(f.stored("select cast(hap_kum as integer) from rd_ipkum"), QString("-50000"));
    }

    // The search by keyboard: the range lookups move the focus on, All and Clear, the dates
    // lead to OK, and OK twice lists the same totals.
    void searchByKeyboardAndTheListWindow() {
        test::ScreenFixture<ReceiptsScreen> f;
        test::seedSalesPlant(f.db());
        ReceiptsBook book(f.db(), f.session, BookKind::Sales);
        // Two receipts of 1,000 and 2,000 cash, each with 10 in lee, give the detail lines checked
        // at the end.
        for (qint64 cash : {1000, 2000}) {
            ReceiptRow r = book.draft(kToday, "G001", "001").row;
            r.hyun = cash;
            r.lee = 10;
            QVERIFY(book.add(r).ok);
        }
        // The dialog is built directly on the fixture's context rather than opened from the
        // screen.
        ReceiptSearchDialog d(f.context, BookKind::Sales);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* range = d.findChild<QWidget*>("grpan");
        // The range panel grpan stays hidden until listgubun is set to index 1.
        QVERIFY(!range->isVisible());
        d.findChild<QComboBox*>("listgubun")->setCurrentIndex(1);
        QVERIFY(range->isVisible());
        // Each entry is the field that must hold focus, the text typed into it, and the field
        // Enter must move to; the last entry wraps back to hy01.
        const char* typed[][3] = {{"hy03", "G001", "hy05"},
                                  {"hy05", "001", "hy07"},
                                  {"hy07", "G001", "hy09"},
                                  {"hy09", "001", "hy01"}};
        for (const auto& [name, text, next] : typed) {
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(next));
        }
        // The site lookup in hy09 fills hy10 with the site name.
        QCOMPARE(d.findChild<QLineEdit*>("hy10")->text(), QString("시청 별관"));
        // Typing into the ranges turns customerRange on in the request.
        QVERIFY(d.request().customerRange);
        // From hy01, two presses of Enter go to hy02 and then to okbtn.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("hy02"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("okbtn"));

        // Clear empties the range but keeps it on: nothing is listed until All.
        QTest::mouseClick(d.findChild<QPushButton*>("BitBtn4"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("hy03"));
        QVERIFY(d.request().customerRange);
        // With the range on but emptied, buildReceiptList returns no rows.
        QVERIFY(buildReceiptList(f.db(), d.request()).empty());
        QTest::mouseClick(d.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("hy01"));
        // BitBtn2 fills the end of the range with "끝", turns customerRange off and puts focus back
        // on hy01.
        QCOMPARE(d.findChild<QLineEdit*>("hy07")->text(), QString("끝"));
        QVERIFY(!d.request().customerRange);

        // OK opens the list window; twice in one opening gives the same figures.
        QStringList seen;
        // OK is pressed twice on one dialog and both runs must give the same lines, so the first
        // listing must not alter what the second computes.
        for (int run = 0; run < 2; ++run) {
            // The click below does not return while the list window is open, so this timer reads
            // the window and closes it; if no ReceiptListWindow is active nothing is recorded and
            // the final comparison fails.
            QTimer::singleShot(0, [&seen]() {
                auto* w = qobject_cast<ReceiptListWindow*>(QApplication::activeModalWidget());
                if (!w) return;
                const QAbstractItemModel* m = w->grid()->model();
                QStringList line;
                for (int r = 0; r < m->rowCount(); ++r)
                    line << m->index(r, 5).data().toString() + ":" +
                                m->index(r, 16).data().toString();
                seen << line.join(' ');
                // Row 2 is the site subtotal (현장계), which must carry this background colour; row
                // 4, the grand total, must carry none.
                const QColor site = m->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color();
                if (site != QColor(0xF0, 0xFC, 0x83)) seen << "wrong colour";
                if (m->index(4, 0).data(Qt::BackgroundRole).isValid()) seen << "grand coloured";
                w->close();
            });
            QTest::mouseClick(d.findChild<QPushButton*>("okbtn"), Qt::LeftButton);
        }
        const QString expected =
            "시청 별관:1,010 시청 별관:2,010 현장계:3,020 거래처계:3,020 총합계:3,020";
        QCOMPARE(seen, (QStringList{expected, expected}));
    }

    // The day list as the screen opens: number, customer, site and the amounts, none cut
    // off at the right on a 1280 x 1024 desktop; each detail label names one field; the day
    // approval has its Alt shortcut.
    void theDayListShowsWhatAClerkChecks() {
        test::ScreenFixture<ReceiptsScreen> f;
        test::seedSalesPlant(f.db());
        f.open();
        // lookOf reads the day list's columns, width, labels and title from the open screen.
        const test::DaySheetLook look = test::lookOf(f.screen.get());
        QCOMPARE(look.columns, (QStringList{"거래처명", "현장명", "번호", "현금", "어음",
                                            "은행입금", "할인", "대체"}));
        QVERIFY(!look.cutOff);
        // On failure the message gives the measured width.
        QVERIFY2(look.width <= 1280, qPrintable(QString::number(look.width)));
        QCOMPARE(look.repeatedLabels, QStringList());
        QCOMPARE(look.title, QString("입금 관리"));
        // The & before G makes Alt+G the shortcut of the day approval button.
        QCOMPARE(f.get<QPushButton>("ok_btn")->text(), QString("미결(&G)"));
    }

    // The site of a receipt is one that carries a receivable: a merged customer's "000" row
    // is found, a site merged into it is not.
    void receiptSiteIsAReceivableSite() {
        test::ScreenFixture<ReceiptsScreen> f;
        test::seedSalesPlant(f.db());
        // Adds A001's "000" row, the one that carries the receivable (misu T).
        f.db().insert("r_hyunjang", {{"saup", "01"},
                                     {"grcd", "A001"},
                                     {"grcd_name", "한빛건설"},
                                     {"code", "000"},
                                     {"name", "현장통합"},
                                     {"man_code", "101"},
                                     {"man_name", "김영업"},
                                     {"misu", "T"},
                                     {"kawn_sa", "S"}});
        f.open();
        f.click("newbtn");
        f.keys("grcd", "A001");
        f.enter("grcd");
        f.keys("code", "000");
        // Code 000 is accepted as typed: its name is filled and focus goes on to hyun.
        f.enter("code");
        QCOMPARE(f.get("code_name")->text(), QString("현장통합"));
        QCOMPARE(f.focused(), QString("hyun"));
        // Cancel and then new start again from an empty form.
        f.click("canbtn");
        f.click("newbtn");
        f.keys("grcd", "A001");
        f.enter("grcd");
        f.keys("code", "001");
        QStringList offered;
        // Entering 001, a site merged into 000, opens a lookup popup instead; this timer, set
        // before Enter, records the codes the popup offers and rejects it.
        QTimer::singleShot(0, [&offered]() {
            auto* popup = qobject_cast<TP_Formf*>(QApplication::activeModalWidget());
            if (!popup) return;
            const QAbstractItemModel* m = popup->grid()->model();
            for (int r = 0; r < m->rowCount(); ++r) offered << m->index(r, 0).data().toString();
            popup->reject();
        });
        f.enter("code");
        // Only 000 is offered, and after the rejection code_name stays empty.
        QCOMPARE(offered, QStringList{"000"});
        QCOMPARE(f.get("code_name")->text(), QString());
    }

    // 출하마감: the password panel on opening; the closing after the password, asking before
    // replacing; a wrong password closes nothing.
    void shipmentClosingScreen() {
        test::ScreenFixture<DailyReportScreen> f;
        test::seedSalesPlant(f.db());
        // Report kind 2 opens the daily report screen as the shipment closing, titled 출하 마감.
        f.session.report_kind = 2;
        f.db().insert("r_suju", {{"ilja", kToday},
                                 {"seq", "01"},
                                 {"saup", "01"},
                                 {"grcd", "A001"},
                                 {"code", "001"},
                                 {"remi_code", "0101"},
                                 {"danga", 55000.0},
                                 {"vat", "N"},
                                 {"v_outorder", 6.5}});
        f.open();
        QCOMPARE(f.screen->windowTitle(), QString("출하 마감"));
        // chul_gubun is hidden in this mode, and focus starts on the password.
        QVERIFY(!f.get<QWidget>("chul_gubun")->isVisible());
        QCOMPARE(f.focused(), QString("pass_edit"));
        // A wrong password closes nothing, so r_mast stays empty.
        f.keys("pass_edit", "wrong");
        f.enter("pass_edit");
        QCOMPARE(f.stored("select count(*) from r_mast"), QString("0"));
        // The panel is asked again, with closeShipments as what runs once a password is accepted.
        f.screen->findChild<PasswordPanel*>()->request([&f]() { f.screen->closeShipments(); });
        f.keys("pass_edit", "super");
        f.enter("pass_edit");
        // One r_suju row closed gives one r_mast row; its hap is 55,000 × 6.5 = 357,500, with vat
        // N adding nothing.
        QCOMPARE(f.prompter.last(), QString("%1 출하마감이 끝났습니다. (1건)").arg(kToday));
        QCOMPARE(f.stored("select cast(hap as integer) from r_mast"), QString("357500"));
        // The prompter answers no when asked whether to replace the existing closing, so the
        // second run stops with kClosingExists.
        f.prompter.answers = {false};
        f.screen->closeShipments();
        QCOMPARE(f.prompter.last(), QString(SalesBook::kClosingExists));
    }

    // 출하마감 on an approved date: the approval message comes first, whatever the password,
    // and nothing is closed.
    void shipmentClosingTellsTheApprovalFirst_data() {
        QTest::addColumn<QString>("password");
        // Each data row runs the test with one password.
        QTest::newRow("wrong password") << "wrong";
        QTest::newRow("right password") << "super";
    }
    void shipmentClosingTellsTheApprovalFirst() {
        QFETCH(QString, password);
        test::ScreenFixture<DailyReportScreen> f;
        test::seedSalesPlant(f.db());
        f.session.report_kind = 2;
        f.db().insert("r_suju", {{"ilja", kToday},
                                 {"seq", "01"},
                                 {"saup", "01"},
                                 {"grcd", "A001"},
                                 {"code", "001"},
                                 {"remi_code", "0101"},
                                 {"danga", 55000.0},
                                 {"vat", "N"},
                                 {"v_outorder", 6.5}});
        // The sales approval of the day is set before the screen opens.
        SalesBook(f.db(), f.session, BookKind::Sales).setApproved(kToday, true);
        f.open();
        f.keys("pass_edit", password);
        f.enter("pass_edit");
        // kApproved must be the only message shown, whichever password was typed.
        QCOMPARE(f.prompter.shown, QStringList{SalesBook::kApproved});
        QCOMPARE(f.stored("select count(*) from r_mast"), QString("0"));
    }

    // The printouts of the day: Enter from the date reaches OK, OK shows the chosen kind's
    // report in the preview with the day's figures and closes the screen.
    void dailyReportReachesThePreview_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // Each row gives the report kind and a text that must appear in its preview; the day
        // figures come from the r_mast row seeded in the test.
        QTest::newRow("일일미수금") << 1 << "[일 계] 6.00 0 300,000 30,000 0 330,000";
        QTest::newRow("판매 및 입금") << 3 << "[일 계] 6.00 300,000 30,000 330,000";
        QTest::newRow("통합") << 4 << "레 미 콘 판 매 일 지";
        QTest::newRow("차량운행현황") << 5 << "[차량운행현황]";
        QTest::newRow("관급현황") << 6 << "매 출 채 권 현 황";
    }
    void dailyReportReachesThePreview() {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        test::ScreenFixture<DailyReportScreen> f;
        test::seedSalesPlant(f.db());
        f.session.login_level = Session::kLevelQ;
        f.session.report_kind = kind;
        // One day's shipment: 6 × 50,000 = 300,000, VAT 30,000, total 330,000, the figures the
        // kind 1 and 3 rows expect.
        f.db().insert("r_mast", {{"saup", "01"},
                                 {"ilja", kToday},
                                 {"ul", kToday.left(7)},
                                 {"yun", kToday.left(4)},
                                 {"seq", "01"},
                                 {"grcd", "G001"},
                                 {"grcd_name", "서울시청"},
                                 {"code", "001"},
                                 {"code_name", "시청 별관"},
                                 {"remi_code", "0101"},
                                 {"standard", "25-24-150"},
                                 {"m3", 6.0},
                                 {"danga", 50000.0},
                                 {"vat", "V"},
                                 {"kum", 300000.0},
                                 {"vatkum", 30000.0},
                                 {"hap", 330000.0},
                                 {"misu", "H"},
                                 {"kawn_sa", "K"}});
        f.open();
        QCOMPARE(f.focused(), QString("hy01"));
        // Enter from the date in hy01 goes straight to okbtn.
        f.enter("hy01");
        QCOMPARE(f.focused(), QString("okbtn"));
        QString shown;
        // Enter on okbtn does not return while the modal preview is open; this timer reads the
        // previewed document as plain text, with whitespace collapsed by simplified, and closes
        // the preview.
        QTimer::singleShot(0, [&shown]() {
            QWidget* preview = QApplication::activeModalWidget();
            if (const report::ReportDocument* doc = ui::previewedDocument(preview))
                shown = report::documentText(*doc).simplified();
            if (preview) preview->close();
        });
        f.enter("okbtn");
        // On failure the whole previewed text is printed.
        QVERIFY2(shown.contains(expected), qPrintable(shown));
        // After the preview the screen closes itself as accepted.
        QCOMPARE(f.screen->result(), int(QDialog::Accepted));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestReceiptsScreen)
#include "test_receipts_screen.moc"
