/*
 * Tests InitialBalanceScreen, built by CustomerScreenFixture on the seeded plant: its r_misu rows
 * in grid gridhord, fields hy01 to hy06, and the 신규, 저장 and 삭제 buttons. The fixture's prompter
 * records each message and gives queued answers, so the tests choose how the replace and delete
 * questions are answered and then check both the fields and the stored r_misu rows.
 */
#include <QTableWidget>
#include <QTest>

#include "masters/initial_balance_screen.h"
#include "test_customer_screen_fixture.h"

using namespace mixdesk;
using Fixture = test::CustomerScreenFixture<InitialBalanceScreen>;

class TestInitialBalanceScreen : public QObject {
    Q_OBJECT

private slots:
    // The seeded plant shows 7 rows. Clicking row 2 copies B001's site 000 into the fields, with
    // the month as 2026-01 and the amount as 50,000 with separators.
    void listAndRowCopy() {
        Fixture f;
        QCOMPARE(f.focused(), QString("newbtn"));
        auto* grid = f.get<QTableWidget>("gridhord");
        QCOMPARE(grid->rowCount(), 7);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(2, 0)).center());
        QCOMPARE(f.get("hy01")->text(), QString("B001"));
        QCOMPARE(f.get("hy02")->text(), QString("조달청"));
        QCOMPARE(f.get("hy03")->text(), QString("000"));
        QCOMPARE(f.get("hy04")->text(), QString("현장통합"));
        QCOMPARE(f.get("hy05")->text(), QString("2026-01"));
        QCOMPARE(f.get("hy06")->text(), QString("50,000"));
    }

    // Enter on a customer code fills its name and moves to the site code; Enter on the site code
    // fills the site name and moves to the month.
    void entryByKeysReplacesAfterTheQuestion() {
        Fixture f;
        f.click("newbtn");
        QCOMPARE(f.focused(), QString("hy01"));
        f.type("hy01", "B001");
        f.enter("hy01");
        QCOMPARE(f.get("hy02")->text(), QString("조달청"));
        QCOMPARE(f.focused(), QString("hy03"));
        f.type("hy03", "000");
        f.enter("hy03");
        QCOMPARE(f.get("hy04")->text(), QString("현장통합"));
        QCOMPARE(f.focused(), QString("hy05"));
        // The month is typed from the start of the field.
        f.get("hy05")->setCursorPosition(0);
        QTest::keyClicks(f.get("hy05"), "202601");
        f.enter("hy05");
        QCOMPARE(f.focused(), QString("hy06"));
        f.type("hy06", "1,500,000");
        f.enter("hy06");
        QCOMPARE(f.focused(), QString("savbtn"));

        // Answering no to the replace question keeps the stored 50000 and leaves the typed amount
        // on the screen. Answering yes then stores 1500000, clears the fields and returns focus to
        // 신규.
        f.prompter.answers = {false};
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("자료가 이미 존재합니다.\r 갱신하시겠습니까?"));
        QCOMPARE(f.get("hy06")->text(), QString("1,500,000"));
        QCOMPARE(test::count(f.db(), "r_misu", "grcd = 'B001' and code = '000' and kum = 50000"),
                 1);
        f.prompter.answers = {true};
        f.click("savbtn");
        QCOMPARE(test::count(f.db(), "r_misu", "grcd = 'B001' and code = '000' and kum = 1500000"),
                 1);
        QCOMPARE(f.get("hy01")->text(), QString());
        QCOMPARE(f.focused(), QString("newbtn"));
    }

    // A typed amount that is no whole number is refused on Enter and at 저장, never read as
    // another number ("9,5" used to be stored as 95).
    void amountThatIsNoNumberIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("letter") << "12t"
                                << "금액을 숫자로 입력하시오.";
        QTest::newRow("decimal comma") << "9,5"
                                       << "금액을 숫자로 입력하시오.";
        QTest::newRow("fraction") << "12.5"
                                  << "금액을 소수점 없이 입력하시오.";
    }

    // The refusal keeps focus on the amount. At 저장 the refusal is the only message shown, even
    // with a yes queued, so no replace question is reached and the stored 50000 stays.
    void amountThatIsNoNumberIsRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        Fixture f;
        f.click("newbtn");
        f.type("hy01", "B001");
        f.enter("hy01");
        f.type("hy03", "000");
        f.enter("hy03");
        f.get("hy05")->setCursorPosition(0);
        QTest::keyClicks(f.get("hy05"), "202601");
        f.enter("hy05");
        f.type("hy06", typed);
        f.enter("hy06");
        QCOMPARE(f.prompter.last(), refusal);
        QCOMPARE(f.focused(), QString("hy06"));
        f.prompter.shown.clear();
        f.prompter.answers = {true};
        f.click("savbtn");
        QCOMPARE(f.prompter.shown, QStringList{refusal});
        QCOMPARE(f.focused(), QString("hy06"));
        QCOMPARE(f.get("hy06")->text(), typed);
        QCOMPARE(test::count(f.db(), "r_misu", "grcd = 'B001' and code = '000' and kum = 50000"),
                 1);
    }

    // The fields are filled without Enter and the month is never typed, so 저장 is refused and no
    // row with amount 100 is stored.
    void untouchedMonthIsRefused() {
        Fixture f;
        f.click("newbtn");
        f.type("hy01", "A001");
        f.type("hy03", "001");
        f.type("hy06", "100");
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("데이타를 모두 입력하시오."));
        QCOMPARE(test::count(f.db(), "r_misu", "kum = 100"), 0);
    }

    // Deleting grid row 0, A001 site 001, asks first. It then removes the row, shrinks the grid to
    // 6 rows and clears the fields.
    void deleteTheCurrentRow() {
        Fixture f;
        auto* grid = f.get<QTableWidget>("gridhord");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(0, 0)).center());
        f.prompter.answers = {true};
        f.click("delbtn");
        QCOMPARE(f.prompter.last(), QString("삭제하겠습니까?"));
        QCOMPARE(test::count(f.db(), "r_misu", "grcd = 'A001' and code = '001'"), 0);
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(f.get("hy01")->text(), QString());
    }
};

QTEST_MAIN(TestInitialBalanceScreen)
#include "test_initial_balance_screen.moc"
