/*
 * Drives the staff screens through ScreenFixture with simulated keys and clicks, then checks focus
 * order, prompts, grid cells, printed text and the stored rows. The screens covered are
 * salesperson registration, the hand-over dialog, salesperson targets, the business plan, the
 * month overview and daily performance. StaffBooks seeds sales and sites. The prompter records
 * each message shown and returns the answers queued in it. typeCell types into a TargetGrid cell
 * the way a user does, so the grid's Enter handling is exercised along with its editor.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "core/passwords.h"
#include "masters/screen_fixture.h"
#include "report/output.h"
#include "staff/daily_performance_screen.h"
#include "staff/handover_dialog.h"
#include "staff/plan_screen.h"
#include "staff/salesperson_month_screen.h"
#include "staff/salesperson_screen.h"
#include "staff/salesperson_target_screen.h"
#include "staff/staff_fixture.h"
#include "ui/target_grid.h"

using namespace mixdesk;
using namespace mixdesk::test;

namespace {

// An empty password stores a null string instead of a hash.
void addPerson(Database& db, const QString& code, const QString& man, const QString& pass) {
    db.insert("youngup", {{"saup", "01"},
                          {"code", code},
                          {"man", man},
                          {"pass", pass.isEmpty() ? QString() : passwords::hash(pass)},
                          {"man_status", "정상"}});
}

void seedPeople(Database& db) {
    addPerson(db, "001", "김영업", "1111");
    addPerson(db, "002", "이판매", "2222");
    // Code 111 is the row whose password unlocks changes in changeNeedsThePassword.
    addPerson(db, "111", "결재", "boss");
}

// Types into the cell's editor and presses Enter there.
void typeCell(TargetGrid* grid, int row, const QString& column, const QString& text) {
    // The grid needs focus first so that the typed key reaches it and opens the cell's editor.
    grid->setFocus();
    grid->setCurrentCell(row, grid->columnOf(column));
    // The first key opens the editor, which takes the rest.
    QTest::keyClicks(grid, text.left(1));
    // Once the first key has opened the editor, the editor holds the focus.
    QWidget* editor = QApplication::focusWidget();
    // A failed check here returns from typeCell only; the calling test then fails at its next
    // check.
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace

class StaffScreensTest : public QObject {
    Q_OBJECT
private slots:
    // 등록 proposes the next sales code; the password is stored as a hash and never shown;
    // Enter walks code, name, password.
    void newSalesperson() {
        ScreenFixture<SalespersonScreen> f;
        seedPeople(f.db());
        f.open();
        // jobbtn must be shown on this screen.
        QVERIFY(f.get<QPushButton>("jobbtn")->isVisible());
        f.click("newbtn");
        // 001 and 002 exist and 111 is not counted, so 003 is proposed.
        QCOMPARE(f.get("Edit1")->text(), QString("003"));
        f.enter("Edit1");
        QCOMPARE(f.focused(), QString("Edit2"));
        f.keys("Edit2", "박신입");
        f.enter("Edit2");
        QCOMPARE(f.focused(), QString("Edit3"));
        f.keys("Edit3", "9z9");
        f.click("savbtn");
        QCOMPARE(f.stored("select man from youngup where code = '003'"), QString("박신입"));
        // Login works by name with the typed password, so the stored hash matches it.
        QVERIFY(passwords::verifyLogin(f.db(), "박신입", "9z9"));

        // Row 2 is the new person; the password field stays empty when a row is selected.
        f.selectRow("rg_young", 2);
        QCOMPARE(f.get("Edit2")->text(), QString("박신입"));
        QCOMPARE(f.get("Edit3")->text(), QString());
    }

    // 수정 asks the password of row '111'; a wrong one changes nothing. A rename with the
    // password field left empty keeps the login password and reaches the books.
    void changeNeedsThePassword() {
        ScreenFixture<SalespersonScreen> f;
        seedPeople(f.db());
        StaffBooks{f.db()}.sale("2026-03-02", "A001", "001", "S", 1, 1100, "001");
        f.open();
        f.selectRow("rg_young", 0);
        f.click("edtbtn");
        // 1111 is 001's own password, but the check is against row 111's, so it fails.
        f.keys("pass_edit", "1111");
        f.enter("pass_edit");
        QCOMPARE(f.prompter.last(), QString("암호가 틀렸습니다."));
        QVERIFY(!f.get("Edit2")->isEnabled());

        f.click("edtbtn");
        f.keys("pass_edit", "boss");
        f.enter("pass_edit");
        QVERIFY(f.get("Edit2")->isEnabled());
        // The code stays locked during a change; only the name and the password can be edited.
        QVERIFY(!f.get("Edit1")->isEnabled());
        f.type("Edit2", "김바뀜");
        f.click("savbtn");
        QCOMPARE(f.stored("select man from youngup where code = '001'"), QString("김바뀜"));
        // The rename also reaches the sale that StaffBooks wrote under 001.
        QCOMPARE(f.stored("select man_name from r_mast where man_code = '001'"), QString("김바뀜"));
        // The password field was left empty, so the old login password still works.
        QVERIFY(passwords::verifyLogin(f.db(), "김바뀜", "1111"));
    }

    // The hand-over walks old code, new code and date with Enter, then 변경 writes the history
    // and the sites, says "작업완료!" and closes.
    void handOverByKeyboard() {
        ScreenFixture<HandOverDialog> f;
        seedPeople(f.db());
        StaffBooks b{f.db()};
        b.site("A001", "001", "S", "H", "001");
        b.sale("2026-03-02", "A001", "001", "S", 1, 1100, "001");
        f.open();
        // The date starts at today, and the focus starts in the old-code field.
        QCOMPARE(f.get<QDateEdit>("edt_date")->date(), QDate::currentDate());
        QCOMPARE(f.focused(), QString("edt_jun_man"));
        f.keys("edt_jun_man", "001");
        f.enter("edt_jun_man");
        // Enter in the old code looks up and shows its name.
        QCOMPARE(f.get("edt_jun_name")->text(), QString("김영업"));
        QCOMPARE(f.focused(), QString("edt_hu_man"));
        f.keys("edt_hu_man", "002");
        f.enter("edt_hu_man");
        QCOMPARE(f.focused(), QString("edt_date"));
        f.enter("edt_date");
        QCOMPARE(f.focused(), QString("chgbtn"));
        // Enter on the focused 변경 button runs the hand-over.
        QTest::keyClick(f.get<QPushButton>("chgbtn"), Qt::Key_Return);
        QCOMPARE(f.prompter.shown, QStringList{"작업완료!"});
        QVERIFY(!f.screen->isVisible());
        // The site row now carries 002 and its name.
        QCOMPARE(f.stored("select man_code || man_name from r_hyunjang"), QString("002이판매"));
        // The history row keeps the old salesperson's code and name.
        QCOMPARE(f.stored("select man_name from hyun_status where man_code = '001'"),
                 QString("김영업"));
    }

    // Targets are typed into the grid; Enter walks the three target cells and then goes to
    // 저장; the first save inserts, the second asks "수정하시겠습니까?" and Cancel keeps the row.
    void salespersonTargets() {
        ScreenFixture<SalespersonTargetScreen> f;
        seedPeople(f.db());
        StaffBooks{f.db()}.sale("2026-03-02", "A001", "001", "S", 2, 220000, "001");
        f.open();
        f.get<QSpinBox>("yunl")->setValue(2026);
        // The salesperson field stays disabled until 등록 is clicked.
        QVERIFY(!f.get("hy01")->isEnabled());
        f.click("newbtn");
        f.keys("hy01", "001");
        f.enter("hy01");
        QCOMPARE(f.get("hy02")->text(), QString("김영업"));
        TargetGrid* grid = f.screen->grid();
        // Row 2 is March; it shows the 220,000 actual already, and its percent is 0.0 with no
        // target.
        QCOMPARE(grid->item(2, grid->columnOf("pankum"))->text(), QString("220,000"));
        QCOMPARE(grid->item(2, grid->columnOf("ul3"))->text(), QString("0.0"));

        typeCell(grid, 2, "yem3", "4");
        // Enter moves from yem3 to yekum, so the target cells are walked in the order yem3, yekum,
        // yepankum.
        QCOMPARE(grid->currentColumn(), grid->columnOf("yekum"));
        typeCell(grid, 2, "yekum", "1000");
        typeCell(grid, 2, "yepankum", "880000");
        QCOMPARE(f.focused(), QString("savbtn"));
        f.click("savbtn");
        // The first save of a month inserts without asking.
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(f.stored("select pankum from damdang where ilja = '2026-03' and man_code = '001'")
                     .toDouble(),
                 880000.0);
        // ul1 50.0 is 2 m3 sold of the 4 m3 target; ul3 25.0 is 220,000 of 880,000.
        QCOMPARE(grid->item(2, grid->columnOf("ul1"))->text(), QString("50.0"));
        QCOMPARE(grid->item(2, grid->columnOf("ul3"))->text(), QString("25.0"));
        QCOMPARE(grid->footer()->item(0, grid->columnOf("yem3"))->text(), QString("4.00"));

        grid->setCurrentCell(2, grid->columnOf("yem3"));
        typeCell(grid, 2, "yem3", "8");
        // The queued answer false cancels the confirmation, so the stored m3 stays 4.
        f.prompter.answers = {false};
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("수정하시겠습니까?"));
        QCOMPARE(f.stored("select m3 from damdang where ilja = '2026-03'").toDouble(), 4.0);
    }

    // Both class rows of a month are saved together; Enter in the last private target cell
    // points at 저장; a class L sale counts under 민수.
    void businessPlan() {
        ScreenFixture<PlanScreen> f;
        StaffBooks b{f.db()};
        // The L sale of 330,000 shows in May's private row 9, and the K sale of 110,000 shows in
        // row 8.
        b.sale("2026-05-02", "L001", "001", "L", 3, 330000);
        b.sale("2026-05-02", "K001", "001", "K", 1, 110000);
        f.open();
        f.get<QSpinBox>("yunl")->setValue(2026);
        TargetGrid* grid = f.screen->grid();
        // Rows come two per month, so May's rows are 8 and 9.
        QCOMPARE(grid->item(8, grid->columnOf("pankum"))->text(), QString("110,000"));
        QCOMPARE(grid->item(9, grid->columnOf("pankum"))->text(), QString("330,000"));
        f.click("newbtn");
        typeCell(grid, 8, "yem3", "2");
        typeCell(grid, 9, "yem3", "6");
        typeCell(grid, 9, "yekum", "5");
        // Enter in the last private target cell shows this message instead of moving on.
        QCOMPARE(f.prompter.last(), QString(PlanScreen::kClickSave));
        f.click("savbtn");
        // Row 8 is saved under gubun K and row 9 under gubun S, both in one save.
        QCOMPARE(
            f.stored("select m3 from yejung where ilja = '2026-05' and gubun = 'K'").toDouble(),
            2.0);
        QCOMPARE(
            f.stored("select kum from yejung where ilja = '2026-05' and gubun = 'S'").toDouble(),
            5.0);
        // 3 m3 sold of the 6 m3 target is 50.0.
        QCOMPARE(grid->item(9, grid->columnOf("yul_m3"))->text(), QString("50.0"));
    }

    void monthOverviewAndPrint() {
        ScreenFixture<SalespersonMonthScreen> f;
        seedPeople(f.db());
        StaffBooks{f.db()}.sale("2026-03-02", "A001", "001", "S", 2, 220000, "002");
        f.open();
        f.get<QSpinBox>("yunl")->setValue(2026);
        // Index 2 picks March, as the printed period 03월분 shows.
        f.get<QComboBox>("ul")->setCurrentIndex(2);
        // Enter in the month goes to 조회, and Enter there searches.
        f.enter("ul");
        QCOMPARE(f.focused(), QString("fndbtn"));
        f.enter("fndbtn");
        TargetGrid* grid = f.screen->grid();
        // One row each for 001 and 002; row 111 is not listed.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, grid->columnOf("pankum"))->text(), QString("220,000"));
        const QString text = report::documentText(f.screen->printDocument());
        QVERIFY2(text.contains("기       간 : 2026 / 03월분"), qPrintable(text));
        QVERIFY(text.contains("002 이판매 0.00 0 0 2.00 0.0 220,000 0.0 0 0.0"));
    }

    // Choosing a date in the calendar computes; printing before that prints zeros.
    void dailyPerformance() {
        ScreenFixture<DailyPerformanceScreen> f;
        StaffBooks b{f.db()};
        b.site("K001", "001", "K");
        b.sale("2026-03-10", "K001", "001", "K", 2, 220000);
        f.open();
        // Before a date is chosen, the printout shows zero outstanding.
        QVERIFY(report::documentText(f.screen->printDocument()).contains("현 재 미 수 0 0 0"));
        QCalendarWidget* calendar = f.get<QDateEdit>("edt_date")->calendarWidget();
        // The calendar's clicked signal is emitted directly, as if the user had picked the day.
        emit calendar->clicked(QDate(2026, 3, 10));
        QCOMPARE(f.get<QTableWidget>("grid_k")->item(0, 3)->text(), QString("220,000"));
        // With no receipt, the 220,000 sale is outstanding both in the K field and in the total.
        QCOMPARE(f.get("misu_k")->text(), QString("220,000"));
        QCOMPARE(f.get("misu_t")->text(), QString("220,000"));
        const QString text = report::documentText(f.screen->printDocument());
        QVERIFY(text.contains("작업 일자: 2026-03-10"));
        QVERIFY(text.contains("현 재 미 수 220,000 0 220,000"));
    }
};

QTEST_MAIN(StaffScreensTest)
#include "test_staff_screens.moc"
