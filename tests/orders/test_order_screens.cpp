/*
 * Drives the order entry screen, the shipment inquiry and the vehicle trips screen through their
 * widgets, the way a clerk would. Each slot builds its own screen fixture with its own database,
 * seeds rows with the helpers below, then presses buttons, types keys and presses Enter by object
 * name. Results are checked in three places: the widgets' text and focus, the prompter's list of
 * shown messages, and queries on the stored tables. Some tests open a second connection to the
 * same data so that another clerk's write lands between two steps on the screen.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include "core/passwords.h"
#include "masters/screen_fixture.h"
#include "orders/credit_service.h"
#include "orders/order_screen.h"
#include "orders/order_service.h"
#include "orders/order_widgets.h"
#include "orders/shipment_inquiry_screen.h"
#include "orders/vehicle_trips_screen.h"
#include "ui/messages.h"

using namespace mixdesk;

namespace {

// Every order the helpers store and every date the tests pick is this day. Only the date-change
// test also uses the day after it.
const QDate kDay(2026, 12, 12);

// A private customer with one site and one product.
void plant(Database& db) {
    // The customer is S001, with kawn_sa "S" and vat "V". The first test expects these to show as
    // 민수1, 별도 and V once the code is entered.
    db.insert("customer", {{"grcd", "S001"},
                           {"name", "한빛건설"},
                           {"kawn_sa", "S"},
                           {"vat", "V"},
                           {"misu", "H"},
                           {"rank", "A"},
                           {"julsa", "10"}});
    // Site 001 of S001 has an order_nul of 95, which the first test expects to see in hy14. It
    // also has a salesman, whose name fills HY08.
    db.insert("r_hyunjang", {{"grcd", "S001"},
                             {"code", "001"},
                             {"name", "강남 오피스텔"},
                             {"order_nul", 95.0},
                             {"ground_tel", "010-1111-2222"},
                             {"man_code", "007"},
                             {"man_name", "김영업"},
                             {"misu", "H"},
                             {"kawn_sa", "S"}});
    // The product has two prices. The assertions show that a private order takes 95 % of sa_danga
    // (60,000 to 57,000), while the government site takes kwan_danga (58,500) as it stands.
    db.insert("r_size", {{"remi_code", "0101"},
                         {"ilja", "2026-01-01"},
                         {"standard", "25-24-150"},
                         {"kind", "레미콘"},
                         {"gubun", "0"},
                         {"kwan_danga", 58500.0},
                         {"sa_danga", 60000.0}});
}

// A real click on a row of a read-only grid.
void clickRow(QTableWidget* grid, int row) {
    // The click goes to the viewport at the centre of the row's first cell, so grid->item(row, 0)
    // must exist. Unlike chooseDayRow, this runs the grid's own mouse handling and signal wiring.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(row, 0)).center());
}

// Builds an order for kDay with customer S001, site 001 and product 0101 at a fixed unit price of
// 61,000. Only the VAT letter and the quantity vary. The caller stores it through OrderService,
// which assigns the number.
Order stored(const QString& vat, double m3) {
    Order o;
    o.ilja = kDay.toString("yyyy-MM-dd");
    o.grcd = "S001";
    o.v_inout = "한빛건설";
    o.code = "001";
    o.v_station = "강남 오피스텔";
    o.remi_code = "0101";
    o.v_rule = "25-24-150";
    o.kind = "레미콘";
    // Goes through money::Exact so the stored quantity matches what the screen would store for the
    // same figure.
    o.order_m3 = money::Exact::fromDouble(m3);
    o.danga = 61000;
    o.vat = vat;
    return o;
}

}  // namespace

// The order screen and the shipment inquiries under the offscreen platform.
class TestOrderScreens : public QObject {
    Q_OBJECT

private slots:
    // Walks a whole new order by keyboard. Each Enter must move focus to the next field in a fixed
    // order and fill the lookups, ending with Enter on 저장.
    void newOrderTypedWithTheKeyboard() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        f.open();
        // When the screen opens, focus rests on the new button. Entering a new order starts from
        // there.
        QCOMPARE(f.focused(), QString("newbtn"));
        f.click("newbtn");
        QCOMPARE(f.screen->mode(), int(OrderScreen::New));
        QCOMPARE(f.get<QComboBox>("hy20")->currentText(), QString("포틀랜드1종"));
        QDateEdit* date = f.get<QDateEdit>("HY01");
        date->setDate(kDay);
        QCOMPARE(f.focused(), QString("HY01"));
        f.enter("HY01");
        // Enter on the date proposes the first free number of that day. The day has no orders yet,
        // so that is "01".
        QCOMPARE(f.get("HY02")->text(), QString("01"));
        QCOMPARE(f.focused(), QString("HY02"));
        f.enter("HY02");
        QCOMPARE(f.focused(), QString("HY03"));
        f.keys("HY03", "S001");
        f.enter("HY03");
        // The customer code fills the name, the class shown as 민수1, the VAT wording 별도 and the
        // letter V, all from the customer row planted above.
        QCOMPARE(f.get("hy04")->text(), QString("한빛건설"));
        QCOMPARE(f.get("HY07")->text(), QString("민수1"));
        QCOMPARE(f.get("HY13")->text(), QString("별도"));
        QCOMPARE(f.get("hy36")->text(), QString("V"));
        QCOMPARE(f.focused(), QString("HY05"));
        f.keys("HY05", "001");
        f.enter("HY05");
        QCOMPARE(f.get("HY06")->text(), QString("강남 오피스텔"));
        QCOMPARE(f.get("hy14")->text(), QString("95"));
        QCOMPARE(f.get("HY08")->text(), QString("김영업"));
        QCOMPARE(f.focused(), QString("HY24"));
        f.type("HY24", "0830");
        f.enter("HY24");
        QCOMPARE(f.focused(), QString("HY25"));
        f.type("HY25", "12");
        f.enter("HY25");
        // After HY25, focus lands on hy37. The test then drives the product field HY29 directly
        // rather than following the focus chain.
        QCOMPARE(f.focused(), QString("hy37"));
        f.keys("HY29", "0101");
        f.enter("HY29");
        // 95 % of 60,000 cut to hundreds.
        QCOMPARE(f.get("HY32")->text(), QString("57,000"));
        QCOMPARE(f.get("HY30")->text(), QString("25-24-150"));
        QCOMPARE(f.focused(), QString("HY31"));
        f.keys("HY31", "12.5");
        f.enter("HY31");
        QCOMPARE(f.focused(), QString("HY32"));
        f.enter("hy36");
        QCOMPARE(f.focused(), QString("savbtn"));
        // The next Enter presses 저장.
        f.enter("savbtn");
        // An empty message list means the save went through without any prompt, including no
        // number-taken notice.
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(f.screen->mode(), int(OrderScreen::Browse));
        Query q = f.db().query(
            "select seq, v_inout, v_station, time_, dist, order_m3, danga, vat, v_reorder, "
            "cement, v_state from r_suju");
        QVERIFY(q.next());
        QStringList got;
        // Reads the eleven columns of the select above, in that order. v_reorder equals the 12.5
        // ordered because nothing has been shipped yet.
        for (int i = 0; i < 11; ++i) got << q.text(i);
        QCOMPARE(got, (QStringList{"01", "한빛건설", "강남 오피스텔", "08:30", "12", "12.5",
                                   "57000", "V", "12.5", "포틀랜드1종", "YES"}));
        // The day's list now holds the saved order, and focus returns to the new button, ready for
        // the next order.
        QCOMPARE(f.get<QTableWidget>("gridhord3")->rowCount(), 1);
        QCOMPARE(f.focused(), QString("newbtn"));
    }

    // A 관수1 site: the contract lines against the booked sales, and an order over what is
    // left of the contract shrinks.
    void governmentOrderIsCappedByTheContract() {
        // The government customer K001 has a contract line of 40 m³ at 60,000 and an r_mast sale
        // of 20 m³ worth 1,400,000 already booked against site 001.
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        f.db().insert("customer", {{"grcd", "K001"},
                                   {"name", "도청"},
                                   {"kawn_sa", "K"},
                                   {"vat", "V"},
                                   {"misu", "H"},
                                   {"julsa", "0"}});
        f.db().insert("r_hyunjang", {{"grcd", "K001"},
                                     {"code", "001"},
                                     {"name", "청사"},
                                     {"order_nul", 100.0},
                                     {"misu", "H"},
                                     {"kawn_sa", "K"}});
        f.db().insert("r_hyun_order", {{"grcd", "K001"},
                                       {"code", "001"},
                                       {"standard", "25-24-150"},
                                       {"demand1", "2026-01-01"},
                                       {"demand2", "9999-12-31"},
                                       {"order_num", "N1"},
                                       {"amount", 40.0},
                                       {"cost", 60000.0}});
        f.db().insert("r_mast", {{"ilja", "2026-03-01"},
                                 {"seq", "01"},
                                 {"grcd", "K001"},
                                 {"code", "001"},
                                 {"remi_code", "0101"},
                                 {"standard", "25-24-150"},
                                 {"m3", 20.0},
                                 {"hap", 1400000.0}});
        f.open();
        f.click("newbtn");
        f.keys("HY03", "K001");
        f.enter("HY03");
        QCOMPARE(f.get("HY07")->text(), QString("관수1"));
        f.keys("HY05", "001");
        f.enter("HY05");
        QTableWidget* summary = f.get<QTableWidget>("gridhord");
        // Column 2 carries the contract number N1. Column 12 shows the 20 m³ already booked from
        // r_mast, printed to three decimals.
        QCOMPARE(summary->rowCount(), 2);  // the product and the sum row
        QCOMPARE(summary->item(0, 2)->text(), QString("N1"));
        QCOMPARE(summary->item(0, 12)->text(), QString("20.000"));
        f.keys("HY29", "0101");
        f.enter("HY29");
        QCOMPARE(f.get("HY29")->text(), QString("0101"));
        QCOMPARE(f.get("HY32")->text(), QString("58,500"));
        // HY33 is the contract value, 40 m³ × 60,000 = 2,400,000. HY34 is the 1,400,000 booked,
        // and HY35 is what is left, 2,400,000 − 1,400,000 = 1,000,000.
        QCOMPARE(f.get("HY33")->text(), QString("2,400,000"));
        QCOMPARE(f.get("HY34")->text(), QString("1,400,000"));
        QCOMPARE(f.get("HY35")->text(), QString("1,000,000"));
        f.keys("HY31", "20");
        f.enter("HY31");
        // At 58,500, 20 m³ costs 1,170,000, which is more than the 1,000,000 left. The screen
        // warns with kOverContract.
        QCOMPARE(f.prompter.last(), QString(OrderService::kOverContract));
        // The quantity is cut to 17.00. 17 × 58,500 = 994,500 fits what is left, while 18 × 58,500
        // = 1,053,000 would not. Focus stays on HY31 so the clerk can change it.
        QCOMPARE(f.get("HY31")->text(), QString("17.00"));
        QCOMPARE(f.focused(), QString("HY31"));
    }

    void missingFieldsAreNamed() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        f.open();
        f.click("newbtn");
        f.click("savbtn");
        // Saving an empty new order names the missing fields. The screen stays in New mode and no
        // row is written.
        QCOMPARE(f.prompter.last(), QString(OrderService::kRequired));
        QCOMPARE(f.screen->mode(), int(OrderScreen::New));
        QCOMPARE(f.stored("select count(*) from r_suju"), QString("0"));
    }

    // The number shown was taken by another clerk before this one saved.
    void anotherClerksNumberIsNeverOverwritten() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        f.open();
        f.click("newbtn");
        f.get<QDateEdit>("HY01")->setDate(kDay);
        f.enter("HY01");
        QCOMPARE(f.get("HY02")->text(), QString("01"));
        // A second connection to the same data. Its insert is visible to f.db() later, as the
        // query on seq '01' shows.
        std::unique_ptr<Database> other = f.t.openAnother();
        Order theirs = stored("V", 6);
        theirs.v_inout = "다른 직원";
        // The other clerk takes "01" after this screen has already shown "01" for the same day.
        QVERIFY(OrderService(*other, f.session).insert(theirs).ok);
        f.keys("HY03", "S001");
        f.enter("HY03");
        f.keys("HY05", "001");
        f.enter("HY05");
        f.keys("HY29", "0101");
        f.enter("HY29");
        f.keys("HY31", "9");
        f.click("savbtn");
        // The save moves to the next free number and tells the clerk which one it used. The other
        // clerk's row under "01" is left as it was.
        QCOMPARE(f.prompter.last(), QString("순번 02(으)로 저장하였습니다."));
        QCOMPARE(f.stored("select v_inout from r_suju where seq = '01'"), QString("다른 직원"));
        QCOMPARE(f.stored("select order_m3 from r_suju where seq = '02'"), QString("9"));
    }

    void storedOrderKeepsItsVatAndKeyWhenChanged() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        QVERIFY(OrderService(f.db(), f.session).insert(stored("N", 20)).ok);
        // Marks 12 m³ as shipped and 8 m³ as remaining, so the save later has to recompute the
        // remaining amount.
        f.db().exec("update r_suju set v_outorder = 12, v_reorder = 8");
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        // Loading by number in new mode shows the order's own VAT letter.
        f.click("newbtn");
        // Typing 1 and pressing Enter on the number in New mode loads that order and pads the
        // number to "01". The order's own VAT letter N is shown, not the customer's V.
        f.type("HY02", "1");
        f.enter("HY02");
        QCOMPARE(f.get("HY02")->text(), QString("01"));
        QCOMPARE(f.get("hy36")->text(), QString("N"));
        QCOMPARE(f.get("hy04")->text(), QString("한빛건설"));
        f.click("canbtn");
        // A click in the day's list, then 수정: the number stays locked.
        f.screen->chooseDayRow(0);
        QCOMPARE(f.get("hy36")->text(), QString("N"));
        f.click("edtbtn");
        QVERIFY(!f.get("HY02")->isEnabled());
        f.type("HY31", "10");
        // The first replace prompt is answered no, and the stored quantity must still be 20. With
        // no answer queued, the second 저장 writes, as the checks after it show.
        f.prompter.answers = {false};
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString(msg::AskReplace));
        QCOMPARE(f.stored("select order_m3 from r_suju"), QString("20"));
        f.click("savbtn");
        QCOMPARE(f.stored("select count(*) from r_suju"), QString("1"));
        QCOMPARE(f.stored("select order_m3 from r_suju"), QString("10"));
        // The new quantity of 10, less the 12 already shipped, goes below zero and is stored as 0.
        // The key, the VAT letter and the shipped amount keep their stored values.
        QCOMPARE(f.stored("select v_reorder from r_suju"), QString("0"));
        QCOMPARE(f.stored("select vat from r_suju"), QString("N"));
        QCOMPARE(f.stored("select v_outorder from r_suju"), QString("12"));
    }

    // Changing an order by keys: each field reached by Enter takes what is typed in place of
    // what it showed (the first-truck time from its start), and a third decimal of the
    // quantity is refused rather than stored.
    void changedFieldsTakeTheTypedValue() {
        // The loops below press Enter until focus reaches the field. The bound stops a broken
        // focus chain from hanging the test.
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        QVERIFY(OrderService(f.db(), f.session).insert(stored("V", 18)).ok);
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        f.screen->chooseDayRow(0);
        QCOMPARE(f.get("HY31")->text(), QString("18.00"));
        f.click("edtbtn");
        // 수정 puts focus on the customer code. Any Enter presses before that go nowhere the test
        // depends on.
        QCOMPARE(f.focused(), QString("HY03"));
        for (int i = 0; i < 5 && f.focused() != "HY24"; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.focused(), QString("HY24"));
        QTest::keyClicks(f.get("HY24"), "0930");
        // The time field formats the four digits as 09:30 while typing. The digits replace the
        // shown start time rather than being appended to it.
        QCOMPARE(f.get("HY24")->text(), QString("09:30"));
        for (int i = 0; i < 15 && f.focused() != "HY31"; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.focused(), QString("HY31"));
        QTest::keyClicks(f.get("HY31"), "20.005");
        // The third decimal of 20.005 is rejected as it is typed, so the field keeps 20.00.
        QCOMPARE(f.get("HY31")->text(), QString("20.00"));
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString(msg::AskReplace));
        QCOMPARE(f.stored("select order_m3 from r_suju"), QString("20"));
        QCOMPARE(f.stored("select time_ from r_suju"), QString("09:30"));
    }

    void deletingAShippedOrderSaysWhy() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        // Stores two orders. Order 01 gets shipped quantities below, and order 02 stays unshipped.
        QVERIFY(OrderService(f.db(), f.session).insert(stored("V", 20)).ok);
        QVERIFY(OrderService(f.db(), f.session).insert(stored("V", 5)).ok);
        f.db().exec("update r_suju set v_outorder = 6, v_reorder = 14 where seq = '01'");
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        f.screen->chooseDayRow(0);
        f.click("delbtn");
        // The delete question comes first. Once it is confirmed, the refusal starting with
        // kShipped follows, and both rows remain.
        QCOMPARE(f.prompter.shown.value(0), QString(msg::AskDelete));
        QVERIFY(f.prompter.last().startsWith(OrderService::kShipped));
        QCOMPARE(f.stored("select count(*) from r_suju"), QString("2"));
        f.screen->chooseDayRow(1);
        f.click("delbtn");
        // The unshipped order deletes, and the day's list shrinks to the one row left.
        QCOMPARE(f.stored("select count(*) from r_suju"), QString("1"));
        QCOMPARE(f.get<QTableWidget>("gridhord3")->rowCount(), 1);
    }

    // Runs the same checks whether the new date comes from setDate or from typed digits in the day
    // section.
    void aNewDateStartsOverOnItsOrders_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("picked in the calendar") << false;
        QTest::newRow("typed") << true;
    }
    // An order of one date is shown and another date chosen: the fields and the list start over
    // on the new date, and nothing is saved or deleted under a key put together from the two.
    void aNewDateStartsOverOnItsOrders() {
        QFETCH(bool, typed);
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        // A second order is stored on the next day, so the list for that date is not empty.
        const QDate next = kDay.addDays(1);
        QVERIFY(OrderService(f.db(), f.session).insert(stored("V", 20)).ok);
        Order theirs = stored("V", 7);
        theirs.ilja = next.toString("yyyy-MM-dd");
        theirs.v_inout = "다음날 고객";
        QVERIFY(OrderService(f.db(), f.session).insert(theirs).ok);
        f.open();
        QDateEdit* date = f.get<QDateEdit>("HY01");
        date->setDate(kDay);
        QTableWidget* day = f.get<QTableWidget>("gridhord3");
        // A real mouse click loads order 01 of kDay before 수정 is pressed and the date is changed.
        clickRow(day, 0);
        QCOMPARE(f.get("HY02")->text(), QString("01"));
        QCOMPARE(f.get("hy04")->text(), QString("한빛건설"));
        f.click("edtbtn");
        if (typed) {
            date->setFocus();
            date->setSelectedSection(QDateTimeEdit::DaySection);
            // Typing 13 into the selected day section turns the 12th into the 13th.
            QTest::keyClicks(date, QString::number(next.day()));
        } else {
            date->setDate(next);
        }
        QCOMPARE(date->date(), next);
        // The number, customer and product fields are cleared, and the list shows only the new
        // date's order.
        QCOMPARE(f.get("HY02")->text(), QString());
        QCOMPARE(f.get("hy04")->text(), QString());
        QCOMPARE(f.get("HY29")->text(), QString());
        QCOMPARE(day->rowCount(), 1);
        QCOMPARE(day->item(0, 1)->text(), QString("다음날 고객"));
        f.click("delbtn");
        // Delete shows only kNoOrder, with no delete question. Save names the missing fields. Both
        // stored orders keep their quantities.
        QCOMPARE(f.prompter.shown, QStringList{OrderService::kNoOrder});
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString(OrderService::kRequired));
        QCOMPARE(f.stored("select count(*) from r_suju"), QString("2"));
        QCOMPARE(f.stored("select order_m3 from r_suju where ilja = ?", {theirs.ilja}),
                 QString("7"));
        // stored("V", 0) is used only to get kDay's date string in the stored format.
        QCOMPARE(f.stored("select order_m3 from r_suju where ilja = ?", {stored("V", 0).ilja}),
                 QString("20"));
    }

    // 수정 with no order loaded has nothing to change: 저장 names the fields and writes nothing.
    void changeWithoutALoadedOrderWritesNothing() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        // 수정 with nothing loaded still switches to Edit mode, and the lookups fill as in a new
        // order.
        f.click("edtbtn");
        QCOMPARE(f.screen->mode(), int(OrderScreen::Edit));
        f.keys("HY03", "S001");
        f.enter("HY03");
        f.keys("HY05", "001");
        f.enter("HY05");
        f.keys("HY29", "0101");
        f.enter("HY29");
        f.type("HY31", "5");
        QCOMPARE(f.get("hy04")->text(), QString("한빛건설"));
        QCOMPARE(f.get("HY32")->text(), QString("57,000"));
        f.click("savbtn");
        // The only message is kRequired, nothing is written, and the screen stays in Edit mode.
        QCOMPARE(f.prompter.shown, QStringList{OrderService::kRequired});
        QCOMPARE(f.stored("select count(*) from r_suju"), QString("0"));
        QCOMPARE(f.screen->mode(), int(OrderScreen::Edit));
    }

    // A new order saved without a number shown is stored under the next number without a word:
    // the number message is for a number another clerk took.
    void aSaveWithoutANumberShownSaysNothing() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        f.click("newbtn");
        f.keys("HY03", "S001");
        f.enter("HY03");
        f.keys("HY05", "001");
        f.enter("HY05");
        f.keys("HY29", "0101");
        f.enter("HY29");
        // Commas where the point belongs are no number: refused on Enter and at 저장, never
        // saved as 0 m³.
        f.type("HY31", "9,5");
        f.enter("HY31");
        QCOMPARE(f.prompter.shown, QStringList{"수주량을 숫자로 입력하시오."});
        QCOMPARE(f.focused(), QString("HY31"));
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("수주량을 숫자로 입력하시오."));
        QCOMPARE(f.focused(), QString("HY31"));
        // Counted through the database directly. Neither the Enter nor 저장 stored the
        // comma-separated quantity.
        QCOMPARE(f.db().scalar("select count(*) from r_suju").toInt(), 0);
        QCOMPARE(f.screen->mode(), int(OrderScreen::New));
        // Cleared so the empty-list check after the second save sees only messages from that save.
        f.prompter.shown.clear();
        // The quantity takes digits only: a stray letter never turns the order into 0 m³.
        f.type("HY31", "5t");
        QCOMPARE(f.get("HY31")->text(), QString("5"));
        // No number has been shown, so 저장 takes the next free one, "01", without the number
        // message.
        QCOMPARE(f.get("HY02")->text(), QString());
        f.click("savbtn");
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(f.stored("select seq from r_suju"), QString("01"));
        QCOMPARE(f.stored("select order_m3 from r_suju"), QString("5"));
        QCOMPARE(f.screen->mode(), int(OrderScreen::Browse));
    }

    // "proposed" leaves the proposed next number in the field. "gone" loads order 01, which
    // another connection then deletes.
    void deletingWhereNoOrderIsLoaded_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("left");
        QTest::newRow("the next number of the date")
            << "proposed" << QStringList{OrderService::kNoOrder} << "01";
        QTest::newRow("deleted by another clerk meanwhile")
            << "gone" << QStringList{msg::AskDelete, OrderService::kNoOrder} << "";
    }
    // 삭제 says there is no order to delete, never that something cannot be saved.
    void deletingWhereNoOrderIsLoaded() {
        QFETCH(QString, how);
        QFETCH(QStringList, shown);
        QFETCH(QString, left);
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        QVERIFY(OrderService(f.db(), f.session).insert(stored("V", 20)).ok);
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        if (how == "gone") {
            clickRow(f.get<QTableWidget>("gridhord3"), 0);
            QCOMPARE(f.get("hy04")->text(), QString("한빛건설"));
            // The temporary second connection deletes the loaded order behind the screen's back.
            f.t.openAnother()->exec("delete from r_suju");
        } else {
            f.enter("HY01");
            // Enter on the date proposes "02" because "01" already exists. That proposed number is
            // not a stored order.
            QCOMPARE(f.get("HY02")->text(), QString("02"));
        }
        f.click("delbtn");
        // With a proposed number, delete shows only kNoOrder. With the vanished order, the
        // question is asked first, then kNoOrder, and the screen clears its fields and list.
        QCOMPARE(f.prompter.shown, shown);
        QCOMPARE(f.stored("select seq from r_suju"), left);
        if (how == "gone") {
            QCOMPARE(f.get("hy04")->text(), QString());
            QCOMPARE(f.get<QTableWidget>("gridhord3")->rowCount(), 0);
        }
    }

    // A loaded order's number typed over: 저장 no longer changes that order but registers a new
    // one under the next free number, and says so.
    void aRetypedNumberLeavesTheLoadedOrder() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        QVERIFY(OrderService(f.db(), f.session).insert(stored("V", 20)).ok);
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        f.click("newbtn");
        f.type("HY02", "1");
        f.enter("HY02");
        QCOMPARE(f.get("hy04")->text(), QString("한빛건설"));
        // Typing over the loaded number detaches the screen from order 01. The save registers a
        // new order under the next free number, "02", and the message says so.
        f.type("HY02", "05");
        f.type("HY31", "3");
        f.click("savbtn");
        QCOMPARE(f.prompter.shown, QStringList{"순번 02(으)로 저장하였습니다."});
        QCOMPARE(f.stored("select order_m3 from r_suju where seq = '01'"), QString("20"));
        QCOMPARE(f.stored("select order_m3 from r_suju where seq = '02'"), QString("3"));
    }

    // Esc in a field or on a button keeps the screen and what was typed.
    void escapeNeverDropsATypedOrder() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        f.open();
        // Esc on a button must not close the screen.
        QTest::keyClick(f.get<QPushButton>("newbtn"), Qt::Key_Escape);
        QVERIFY(f.screen->isVisible());
        f.click("newbtn");
        f.keys("HY03", "S001");
        f.enter("HY03");
        f.keys("HY05", "00");
        // Esc inside a field with a partial code keeps the screen open and in New mode. The name
        // already filled and the two typed digits stay, and no message appears.
        QTest::keyClick(f.get("HY05"), Qt::Key_Escape);
        QVERIFY(f.screen->isVisible());
        QCOMPARE(f.screen->result(), 0);
        QCOMPARE(f.screen->mode(), int(OrderScreen::New));
        QCOMPARE(f.get("hy04")->text(), QString("한빛건설"));
        QCOMPARE(f.get("HY05")->text(), QString("00"));
        QCOMPARE(f.prompter.shown, QStringList());
    }

    // A save over the limit stores the order held and says why; the day's list shows it in the
    // hold colour with the reason.
    void heldOrderIsShownAndReleased() {
        test::ScreenFixture<OrderScreen> f;
        plant(f.db());
        // A supervisor row whose password is stored hashed. The release below types the plain
        // digits.
        f.db().insert("youngup",
                      {{"code", "610"}, {"man", "관리자"}, {"pass", passwords::hash("6100")}});
        QVERIFY(OrderService(f.db(), f.session).insert(stored("V", 20)).ok);
        // The 20 m³ order at 61,000 is 1,220,000. The 1,342,000 in the message is that plus a
        // tenth, for the order's vat "V". With a 1,000,000 limit it is 342,000 over.
        f.db().exec("update customer set credit_limit = 1000000");
        f.open();
        f.get<QDateEdit>("HY01")->setDate(kDay);
        f.screen->chooseDayRow(0);
        f.click("edtbtn");
        // Answers yes to the replace question. The save then stores the order held and reports
        // kHeld and the reason, separated by a carriage return.
        f.prompter.answers = {true};
        f.click("savbtn");
        const QString why =
            "여신한도 1,000,000원을 342,000원 초과합니다 (미수 0원 + 미출하 수주 "
            "1,342,000원).";
        QCOMPARE(f.prompter.last(), QString(credit::CreditService::kHeld) + "\r" + why);
        // "NO" in v_okno marks the held order. The day's list paints the row in the hold colour
        // and puts the reason in the tooltip of column 3.
        QCOMPARE(f.stored("select v_okno from r_suju"), QString("NO"));
        auto* day = f.get<QTableWidget>("gridhord3");
        QCOMPARE(day->item(0, 0)->background().color(), order_widgets::holdColour());
        QVERIFY2(day->item(0, 3)->toolTip().contains(why), qPrintable(day->item(0, 3)->toolTip()));

        // The supervisor releases it: password, then the reason; the history keeps both.
        f.screen->chooseDayRow(0);
        f.click("relbtn");
        f.prompter.inputs = {"현장소장 입금 약속"};
        // The release asks for the password first. The reason is taken from the queued input
        // afterwards, and the history row keeps both the release reason and the original hold
        // reason.
        f.keys("pass_edit", "6100");
        f.enter("pass_edit");
        QCOMPARE(f.stored("select v_okno from r_suju"), QString("OK"));
        QCOMPARE(f.stored("select reason from credit_release"), QString("현장소장 입금 약속"));
        QCOMPARE(f.stored("select hold_reason from credit_release"), why);
        QVERIFY(day->item(0, 0)->background().color() != order_widgets::holdColour());
    }

    void inquiryShowsHeldOrders() {
        test::ScreenFixture<ShipmentInquiryScreen> f;
        // The inquiry lists the current date, so its rows are dated today rather than kDay.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        for (const auto& [seq, okno, why] :
             {std::tuple{"01", "OK", ""}, std::tuple{"02", "NO", "여신한도 초과"}})
            f.db().insert("r_suju", {{"ilja", today},
                                     {"seq", seq},
                                     {"v_inout", "고객"},
                                     {"order_m3", 6.0},
                                     {"v_outorder", 0.0},
                                     {"v_reorder", 6.0},
                                     {"v_okno", okno},
                                     {"hold_reason", why}});
        f.open();
        auto* orders = f.get<QTableWidget>("DGr_Orders");
        QCOMPARE(orders->rowCount(), 2);
        QVERIFY(orders->item(0, 0)->background().color() != order_widgets::holdColour());
        // Only order 02, with v_okno "NO", takes the hold colour. Its tooltip in column 2 prefixes
        // the stored reason with 여신 보류.
        QCOMPARE(orders->item(1, 0)->background().color(), order_widgets::holdColour());
        QCOMPARE(orders->item(1, 2)->toolTip(), QString("여신 보류: 여신한도 초과"));
    }

    void inquiryFiltersAndFallsBackEveryMinute() {
        test::ScreenFixture<ShipmentInquiryScreen> f;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // Two orders of different products, 10 and 6.5 m³. The total label shows 16.50.
        for (const auto& [seq, product, m3] :
             {std::tuple{"01", "0101", 10.0}, std::tuple{"02", "0102", 6.5}})
            f.db().insert("r_suju", {{"ilja", today},
                                     {"seq", seq},
                                     {"v_inout", "고객"},
                                     {"remi_code", product},
                                     {"order_m3", m3},
                                     {"v_outorder", 0.0},
                                     {"v_reorder", m3}});
        f.db().insert("r_size", {{"remi_code", "0102"},
                                 {"ilja", "2026-01-01"},
                                 {"standard", "25-21-120"},
                                 {"gubun", "0"}});
        // One ticket for order 02, which product 0102's filter later keeps.
        f.db().insert("cholha", {{"o_ccode", "T1"},
                                 {"o_fdate", today},
                                 {"o_scode", "02"},
                                 {"o_date", today},
                                 {"o_otime", "08:00:00"},
                                 {"o_outorder", 6.0},
                                 {"o_carnum", "70-1001-1"}});
        f.open();
        QTableWidget* orders = f.get<QTableWidget>("DGr_Orders");
        QCOMPARE(orders->rowCount(), 2);
        QCOMPARE(f.get<QLabel>("pan_order")->text(), QString("16.50"));
        // Tab 3 is where the product filter sits. Picking the second entry limits the list to
        // product 0102 and shows its standard next to the combo.
        f.get<QTabWidget>("PControl1")->setCurrentIndex(3);
        QComboBox* product = f.get<QComboBox>("Cbo3");
        QCOMPARE(product->count(), 2);
        product->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, so the signal is sent as a user pick
        // would send it.
        emit product->activated(1);
        QCOMPARE(orders->rowCount(), 1);
        QCOMPARE(f.get<QLabel>("pan_cbo3")->text(), QString("25-21-120"));
        QCOMPARE(f.get<QLabel>("pan_order")->text(), QString("6.50"));
        clickRow(orders, 0);
        QTableWidget* tickets = f.get<QTableWidget>("DGr_Sell");
        QCOMPARE(tickets->rowCount(), 1);
        const QString chosen = "수주코드 : 02     날짜 : " + today + "를 선택";
        QCOMPARE(f.get<QLabel>("Pnl_Select")->text(), chosen);
        // The truck goes out again before the minute is up.
        f.db().insert("cholha", {{"o_ccode", "T2"},
                                 {"o_fdate", today},
                                 {"o_scode", "02"},
                                 {"o_date", today},
                                 {"o_otime", "09:30:00"},
                                 {"o_outorder", 0.5},
                                 {"o_carnum", "70-1001-1"}});
        // The minute's refresh shows every order of the dates again, the chosen one still
        // chosen with its tickets as they are now.
        QCOMPARE(f.screen->refreshTimer()->interval(), 60000);
        QVERIFY(f.screen->refreshTimer()->isActive());
        // Shortens the one-minute interval so QTRY_COMPARE, which polls, sees a refresh happen.
        // The timer is stopped afterwards so no further refresh runs while the checks read the
        // widgets.
        f.screen->refreshTimer()->setInterval(10);
        QTRY_COMPARE(f.screen->searchMode(), 7);
        f.screen->refreshTimer()->stop();
        // The refresh drops the product filter and shows both orders, with order 02 still current.
        QCOMPARE(orders->rowCount(), 2);
        QCOMPARE(orders->item(orders->currentRow(), 1)->text(), QString("02"));
        QCOMPARE(f.get<QLabel>("Pnl_Select")->text(), chosen);
        // Both tickets of order 02 now appear, the 09:30 one first.
        QCOMPARE(tickets->rowCount(), 2);
        QCOMPARE(tickets->item(0, 0)->text(), today);
        QCOMPARE(tickets->item(0, 1)->text(), QString("09:30:00"));
    }

    // The inquiry by keys: the arrow keys carry the tickets along with the current order,
    // Enter shows them again; every column fits the window and the totals are captioned.
    void inquiryFollowsTheKeyboard() {
        test::ScreenFixture<ShipmentInquiryScreen> f;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // Long customer and site names test whether the columns still fit the window. Each order
        // has 6 m³ shipped on one ticket.
        for (const auto& [seq, customer, m3] :
             {std::tuple{"01", "대한민국 제일 종합건설 주식회사", 10.0},
              std::tuple{"02", "한빛건설", 6.5}}) {
            f.db().insert("r_suju", {{"ilja", today},
                                     {"seq", seq},
                                     {"v_inout", customer},
                                     {"v_station", "강남 오피스텔 신축공사 제2공구 현장"},
                                     {"remi_code", "0101"},
                                     {"v_rule", "25-24-150"},
                                     {"kind", "레미콘"},
                                     {"order_m3", m3},
                                     {"v_outorder", 6.0},
                                     {"v_reorder", m3 - 6.0},
                                     {"time_", "08:30"},
                                     {"memo", "펌프카 요청"}});
            f.db().insert("cholha", {{"o_ccode", QString("T") + seq},
                                     {"o_fdate", today},
                                     {"o_scode", seq},
                                     {"o_date", today},
                                     {"o_otime", QString("08:0") + QString(seq).back() + ":00"},
                                     {"o_outorder", 6.0},
                                     {"o_carnum", QString("70-100") + QString(seq).back()}});
        }
        f.open();
        QTableWidget* orders = f.get<QTableWidget>("DGr_Orders");
        QTableWidget* tickets = f.get<QTableWidget>("DGr_Sell");
        QCOMPARE(orders->rowCount(), 2);
        QCOMPARE(tickets->rowCount(), 0);
        orders->setFocus();
        QStringList seen;
        // The first Down makes row 0 current. Each arrow move must reload the tickets, and column
        // 4 shows the current order's truck.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(orders, key);
            seen << orders->item(orders->currentRow(), 1)->text() + ":" +
                        (tickets->rowCount() ? tickets->item(0, 4)->text() : QString("-"));
        }
        QCOMPARE(seen, (QStringList{"01:70-1001", "02:70-1002", "01:70-1001"}));
        f.click("But_AllView");
        QCOMPARE(tickets->rowCount(), 1);
        // Emptying the ticket grid by hand means that any row seen after Enter comes from Enter
        // reloading it.
        tickets->setRowCount(0);
        QTest::keyClick(orders, Qt::Key_Return);
        QCOMPARE(tickets->rowCount(), 1);
        QCOMPARE(f.get<QLabel>("Pnl_Select")->text(),
                 "수주코드 : 01     날짜 : " + today + "를 선택");

        // Nothing hides past the right edge at the size the window opens with.
        QVERIFY(f.screen->width() <= 1280);
        // Lets the pending layout run before column positions and the viewport width are measured.
        QApplication::processEvents();
        // Column 11 is the last one checked. Its right edge must lie within the viewport.
        const int lastRight = orders->columnViewportPosition(11) + orders->columnWidth(11);
        QVERIFY2(lastRight <= orders->viewport()->width(),
                 qPrintable(QString("%1 > %2").arg(lastRight).arg(orders->viewport()->width())));
        QVERIFY(orders->columnWidth(9) >= orders->fontMetrics().horizontalAdvance("잔   량"));
        QStringList captions;
        for (const char* total : {"pan_order", "pan_osell", "pan_rsell"}) {
            QLabel* l = f.get<QLabel>(total);
            // A caption counts only if it is the label's buddy and sits to its left.
            for (QLabel* caption : f.screen->findChildren<QLabel*>())
                if (caption->buddy() == l && caption->geometry().right() < l->geometry().left())
                    captions << caption->text() + " " + l->text();
        }
        // 출하량 is 6 + 6 = 12.00, and 잔량 is (10 − 6) + (6.5 − 6) = 4.50.
        QCOMPARE(captions, (QStringList{"수주량 16.50", "출하량 12.00", "잔량 4.50"}));
    }

    void vehicleWithoutTripsShowsZeros() {
        test::ScreenFixture<VehicleTripsScreen> f;
        // A truck with no cholha rows. The search must still print zero for the count, the sum and
        // the average.
        f.db().insert("car_code", {{"code", "70-1001-1"}, {"m3", 6}});
        f.open();
        QComboBox* truck = f.get<QComboBox>("FCar1");
        QCOMPARE(truck->count(), 1);
        truck->setCurrentIndex(0);
        f.click("But_Find");
        QCOMPARE(f.get<QLabel>("pan_count")->text(), QString("0"));
        QCOMPARE(f.get<QLabel>("pan_sum")->text(), QString("0.00"));
        QCOMPARE(f.get<QLabel>("pan_avg")->text(), QString("0.00"));
    }
};

// QTEST_MAIN supplies the main function and the application object. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOrderScreens)
#include "test_order_screens.moc"
