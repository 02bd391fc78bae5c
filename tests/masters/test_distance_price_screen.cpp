/*
 * Drives DistancePriceScreen through its grid, edit fields and buttons, with a carry table filled
 * directly before open. The fixture's prompter records every message and answers questions from a
 * queue, so the tests can check refusals and pick the answer to a delete question.
 */
#include <QApplication>
#include <QTest>

#include "core/database.h"
#include "masters/distance_price_screen.h"
#include "screen_fixture.h"

using namespace mixdesk;

class TestDistancePriceScreen : public QObject {
    Q_OBJECT

private slots:
    // Distances are listed in numeric order, so 10 comes after 9, and 신규 proposes 16, one above
    // the highest. "009" is refused as a duplicate of 9 and the field is cleared. "05" is kept as
    // 5, and "12,000원" is refused at 저장 while the screen stays in ModeNew.
    void listedInNumericOrderAndNumbered() {
        test::ScreenFixture<DistancePriceScreen> f;
        for (const char* d : {"1", "2", "9", "10", "15"})
            f.db().insert("carry", {{"code", d}, {"dis_kum", 1000.0}});
        f.open();
        QCOMPARE(f.screen->windowTitle(), QString("운반비 단가"));
        QCOMPARE(f.column("RxDBGrid1", 0), (QStringList{"1", "2", "9", "10", "15"}));
        f.click("newbtn");
        QCOMPARE(f.get("Edit1")->text(), QString("16"));
        f.get("Edit1")->clear();
        f.keys("Edit1", "009");
        f.enter("Edit1");
        QCOMPARE(f.prompter.last(), QString("이미 코드가 존재합니다."));
        QCOMPARE(f.get("Edit1")->text(), QString());
        f.keys("Edit1", "05");
        f.enter("Edit1");
        QCOMPARE(f.get("Edit1")->text(), QString("5"));
        QCOMPARE(f.focused(), QString("Edit2"));
        f.keys("Edit2", "12,000원");
        f.enter("Edit2");
        QCOMPARE(f.focused(), QString("savbtn"));
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("단가는 숫자로 입력하시오."));
        QCOMPARE(f.screen->mode(), int(ModeNew));
        f.type("Edit2", "12,000");
        f.click("savbtn");
        QCOMPARE(f.stored("select dis_kum from carry where code = '5'").toDouble(), 12000.0);
        QCOMPARE(f.column("RxDBGrid1", 0), (QStringList{"1", "2", "5", "9", "10", "15"}));
    }

    void changeAndDelete() {
        test::ScreenFixture<DistancePriceScreen> f;
        f.db().insert("carry", {{"code", "5"}, {"dis_kum", 1000.0}});
        f.open();
        f.selectRow("RxDBGrid1", 0);
        QCOMPARE(f.get("Edit2")->text(), QString("1000"));
        f.click("edtbtn");
        QVERIFY(!f.get("Edit1")->isEnabled());
        QCOMPARE(f.focused(), QString("Edit2"));
        f.type("Edit2", "1500");
        f.click("savbtn");
        QCOMPARE(f.stored("select dis_kum from carry").toDouble(), 1500.0);
        f.selectRow("RxDBGrid1", 0);
        // The queued false answers the delete question, so the row stays; on the next click no
        // answer is queued and the row is deleted.
        f.prompter.answers = {false};
        f.click("delbtn");
        QCOMPARE(f.stored("select count(*) from carry"), QString("1"));
        f.selectRow("RxDBGrid1", 0);
        f.click("delbtn");
        QCOMPARE(f.stored("select count(*) from carry"), QString("0"));
    }
};

QTEST_MAIN(TestDistancePriceScreen)
#include "test_distance_price_screen.moc"
