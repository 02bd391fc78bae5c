/*
 * Drives the transport company and vehicle master screens through a ScreenFixture that seeds
 * tables, opens the screen, types keys, presses Enter and clicks named buttons. It then checks the
 * focus, the field text, the prompter's messages and the rows stored. The company tests cover the
 * code proposed on New, the refusal of bad or taken codes on Enter, renaming with the code field
 * locked, and deleting after a confirmation. The vehicle tests walk the Enter chain through the
 * masked code, zero padding, the company lookup and the cost-class list. They also check that
 * refused saves store nothing and that an edit keeps the stored choices. Each test builds its own
 * fixture, so no state carries from one test to the next.
 */
#include <QApplication>
#include <QTest>

#include "core/database.h"
#include "masters/transport_company_screen.h"
#include "masters/vehicle_screen.h"
#include "screen_fixture.h"

using namespace mixdesk;

// The vehicle screen TFrm_Car and the transport company screen Tcar_cust, driven by keys.
class TestVehicleScreens : public QObject {
    Q_OBJECT

private slots:
    // Codes 01 and 07 are stored, so New proposes one past the highest, 08, rather than the first
    // gap, 02; Enter then moves focus from Edit1 to Edit2 and on to savbtn.
    void companyNumberedTypedAndSaved() {
        test::ScreenFixture<TransportCompanyScreen> f;
        f.db().insert("car_cust", {{"code", "01"}, {"name", "대한운수"}});
        f.db().insert("car_cust", {{"code", "07"}, {"name", "민국운수"}});
        f.open();
        QCOMPARE(f.column("grid", 0), (QStringList{"01", "07"}));
        f.click("newbtn");
        QCOMPARE(f.get("Edit1")->text(), QString("08"));
        QCOMPARE(f.focused(), QString("Edit1"));
        f.enter("Edit1");
        QCOMPARE(f.focused(), QString("Edit2"));
        f.keys("Edit2", "한국운수");
        f.enter("Edit2");
        QCOMPARE(f.focused(), QString("savbtn"));
        f.click("savbtn");
        QCOMPARE(f.stored("select name from car_cust where code = '08'"), QString("한국운수"));
        // The saup column comes out as 01 although no field on the screen takes it.
        QCOMPARE(f.stored("select saup from car_cust where code = '08'"), QString("01"));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        // Along the whole happy path the prompter showed nothing.
        QCOMPARE(f.prompter.shown, QStringList());
    }

    // Each row gives what is typed into Edit1 after the proposed code is cleared, the message
    // expected on Enter, and the text the field keeps.
    void companyCodeChecksOnEnter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("left");  // the field afterwards
        // Three digits are refused as they stand, not cut to two, and the text stays so the clerk
        // can correct it.
        QTest::newRow("three digits refused, not cut")
            << "123" << TransportCompanyService::kBadCode << "123";
        // One digit is padded to 07, which the seeded row already holds, so the field is emptied.
        QTest::newRow("taken once padded") << "7"
                                           << "이미 코드가 존재합니다."
                                           << "";
        QTest::newRow("empty") << ""
                               << "코드를 입력하시오"
                               << "";
    }
    // In every row focus stays on Edit1, and the save that follows leaves only the one seeded row.
    void companyCodeChecksOnEnter() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, left);
        test::ScreenFixture<TransportCompanyScreen> f;
        f.db().insert("car_cust", {{"code", "07"}, {"name", "민국운수"}});
        f.open();
        f.click("newbtn");
        f.get("Edit1")->clear();
        f.keys("Edit1", typed);
        f.enter("Edit1");
        QCOMPARE(f.prompter.last(), message);
        QCOMPARE(f.get("Edit1")->text(), left);
        QCOMPARE(f.focused(), QString("Edit1"));
        // Saving what is left stores nothing.
        f.click("savbtn");
        QCOMPARE(f.stored("select count(*) from car_cust"), QString("1"));
    }

    void companyRenameAndDelete() {
        test::ScreenFixture<TransportCompanyScreen> f;
        f.db().insert("car_cust", {{"code", "01"}, {"name", "대한운수"}});
        // The seeded vehicle refers to company 01 through carco, so the delete below runs with a
        // vehicle still pointing at it.
        f.db().insert("car_code", {{"code", "12-3456-7"}, {"carco", "01"}});
        f.open();
        f.selectRow("grid", 0);
        f.click("edtbtn");
        // Edit locks the code field, so only the name can change.
        QVERIFY(!f.get("Edit1")->isEnabled());
        f.type("Edit2", "한국운수");
        f.click("savbtn");
        QCOMPARE(f.stored("select name from car_cust"), QString("한국운수"));
        f.selectRow("grid", 0);
        // The queued false declines the first confirmation and the row stays; the second delete
        // has no answer queued and goes through.
        f.prompter.answers = {false};
        f.click("delbtn");
        QCOMPARE(f.prompter.last(), QString("삭제하겠습니까?"));
        QCOMPARE(f.stored("select count(*) from car_cust"), QString("1"));
        f.selectRow("grid", 0);
        f.click("delbtn");
        QCOMPARE(f.stored("select count(*) from car_cust"), QString("0"));
        // Deleting the company leaves the vehicle's carco as it was.
        QCOMPARE(f.stored("select carco from car_code"), QString("01"));
    }

    void vehicleTypedWithKeysAndSaved() {
        test::ScreenFixture<VehicleScreen> f;
        f.db().insert("car_cust", {{"code", "03"}, {"name", "대한운수"}});
        f.db().insert("car_code", {{"code", "11-1111-1"}, {"scode", "0001"}, {"gubun", "B"}});
        f.open();
        // On open, ca5 shows 00 and ca7 shows its first choice, before New is pressed.
        QCOMPARE(f.get("ca5")->text(), QString("00"));
        QCOMPARE(f.get<QComboBox>("ca7")->currentText(), QString("자사"));
        f.click("newbtn");
        QCOMPARE(f.focused(), QString("ca1"));
        f.keys("ca1", "1234");
        f.enter("ca1");
        // Four digits do not fill the mask of two, four and one digits, so Enter refuses and keeps
        // focus on ca1.
        QCOMPARE(f.prompter.last(), QString("차량 코드를 입력하시오"));
        QCOMPARE(f.focused(), QString("ca1"));
        f.keys("ca1", "567");
        // Three more digits complete the mask, and the dashes are placed by the field, not typed.
        QCOMPARE(f.get("ca1")->text(), QString("12-3456-7"));
        f.enter("ca1");
        QCOMPARE(f.focused(), QString("ca1_1"));
        f.keys("ca1_1", "5");
        f.enter("ca1_1");
        // The short number is padded to four digits on Enter: 5 becomes 0005.
        QCOMPARE(f.get("ca1_1")->text(), QString("0005"));
        f.keys("ca2", "김기사");
        f.enter("ca2");
        f.keys("ca3", "6");
        f.enter("ca3");
        f.keys("ca4", "12500");
        f.enter("ca4");
        QCOMPARE(f.focused(), QString("ca5"));
        f.get("ca5")->clear();
        // The field drops letters, so of a3 only the 3 is taken; setText then gives it the
        // two-digit company code.
        f.keys("ca5", "a3");  // letters are not taken
        QCOMPARE(f.get("ca5")->text(), QString("3"));
        f.get("ca5")->setText("03");
        f.enter("ca5");
        // Enter on ca5 looks up company 03 and fills ca6 with its name.
        QCOMPARE(f.get("ca6")->text(), QString("대한운수"));
        QCOMPARE(f.focused(), QString("ca7"));
        f.get<QComboBox>("ca7")->setCurrentText("지입");
        f.enter("ca7");
        // ca8 offers only the classes already stored, here the seeded vehicle's B, so it holds one
        // entry.
        QCOMPARE(f.get<QComboBox>("ca8")->count(), 1);  // the classes in use
        f.get<QComboBox>("ca8")->setCurrentText("A");
        f.enter("ca8");
        // From ca8, Enter skips ca9 and goes straight to ca10.
        QCOMPARE(f.focused(), QString("ca10"));
        f.get<QComboBox>("ca10")->setCurrentText("N");
        f.enter("ca10");
        QCOMPARE(f.focused(), QString("savbtn"));
        f.click("savbtn");
        // The concatenation reads scode 0005, the name, m3 6, carco 03, the company choice, class
        // A, sudang 1, c_bool Y, c_otime 00:00 and c_state 0.
        QCOMPARE(f.stored("select scode || name || m3 || carco || company || gubun || sudang || "
                          "c_bool || c_otime || c_state from car_code where code = '12-3456-7'"),
                 QString("0005김기사603지입A1Y00:000"));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        // The new class joins the list.
        QCOMPARE(f.get<QComboBox>("ca8")->count(), 2);
    }

    // Refusals happen at two points, Enter on ca1 and the save, and the two show different
    // messages.
    void vehicleSaveRefusals() {
        test::ScreenFixture<VehicleScreen> f;
        f.db().insert("car_code", {{"code", "12-3456-7"}, {"name", "김기사"}});
        f.open();
        f.click("newbtn");
        f.keys("ca1", "12345");
        f.keys("ca2", "박기사");
        f.click("savbtn");
        // Five digits leave the mask unfilled, so the save is refused and the screen stays in
        // ModeNew.
        QCOMPARE(f.prompter.last(), QString("데이타를 모두 입력하시오."));
        QCOMPARE(f.screen->mode(), int(ModeNew));
        f.get("ca1")->clear();
        f.keys("ca1", "1234567");
        f.enter("ca1");
        // A full code that is already stored is reported on Enter.
        QCOMPARE(f.prompter.last(), QString("이미 차량 코드가 존재합니다."));
        f.click("savbtn");
        // The save refuses the same code again, and the stored row keeps its original name.
        QCOMPARE(f.prompter.last(), QString("코드가 이미 존재합니다."));
        QCOMPARE(f.stored("select name from car_code"), QString("김기사"));
    }

    void vehicleEditKeepsStoredChoices() {
        test::ScreenFixture<VehicleScreen> f;
        f.db().insert("car_cust", {{"code", "03"}, {"name", "대한운수"}});
        f.db().insert("car_code", {{"code", "12-3456-7"},
                                   {"scode", "0005"},
                                   {"name", "김기사"},
                                   {"m3", 6},
                                   {"wight", 12500.0},
                                   {"carco", "03"},
                                   {"company", "타사"},
                                   {"gubun", "A"},
                                   {"sudang", "1"},
                                   {"c_bool", "N"},
                                   {"c_state", "2"}});
        f.open();
        f.selectRow("grid", 0);
        // Selecting the row looks up ca6 from carco 03.
        QCOMPARE(f.get("ca6")->text(), QString("대한운수"));
        QCOMPARE(f.get<QComboBox>("ca10")->currentText(), QString("N"));
        // The weight is shown with a thousands separator: 12500 becomes 12,500.
        QCOMPARE(f.get("ca4")->text(), QString("12,500"));
        f.click("edtbtn");
        // Edit locks ca1 and puts focus on ca2.
        QCOMPARE(f.focused(), QString("ca2"));
        QVERIFY(!f.get("ca1")->isEnabled());
        f.type("ca2", "이기사");
        f.click("savbtn");
        // Only the name changes; the stored company, sudang, c_bool and c_state survive the save.
        QCOMPARE(f.stored("select name || scode || company || sudang || c_bool || c_state "
                          "from car_code"),
                 QString("이기사0005타사1N2"));
        // The weight read back from the formatted 12,500 is stored as 12500 again.
        QCOMPARE(f.stored("select wight from car_code").toDouble(), 12500.0);
    }
};

QTEST_MAIN(TestVehicleScreens)
#include "test_vehicle_screens.moc"
