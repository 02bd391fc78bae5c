/*
 * Drives the carry-closing and carry-list screens through their widgets, over a database seeded
 * with five of today's tickets on three trucks. In the closing tests, trucks move between the
 * per-load list on the left and the day-truck list on the right. The closing is then run with a
 * class rate grid, and the tests check the written amounts and prompts. The list test first closes
 * the same day through TransportCosts. It then searches, checks subtotal rows and what they
 * refuse, adds, edits and deletes a row, and prints. Messages are read from the fixture's scripted
 * prompter, whose queued answers settle each question it is asked.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>

#include "core/dates.h"
#include "masters/screen_fixture.h"
#include "report/output.h"
#include "transport/carry_closing_screen.h"
#include "transport/carry_list_screen.h"
#include "transport_fixture.h"

using namespace mixdesk;

namespace {
// Same codes as seedTransportPlant inserts into car_code, which is where each truck's class comes
// from.
const QString kTruckA = "11-1001-1";   // class A
const QString kTruckA2 = "11-1002-1";  // class A
const QString kTruckB = "11-1003-1";   // class B
}  // namespace

// The closing screen Tcar_carry_f and the list window Tcarry_list_f, driven as a clerk would.
class TestTransportScreens : public QObject {
    Q_OBJECT

private:
    // Today's tickets: two of A on an order at distance 10, one of A2 and two of B.
    static void seedToday(Database& db) {
        test::seedTransportPlant(db);
        const QString today = dates::today();
        // Order 01 of today at distance 10, which the closing prices at the carry row with code
        // 10, 50000 per load.
        test::addOrder(db, today, "01", 10);
        int n = 0;
        // Tickets T0 to T4 at 08:10 to 08:14, each with the default 6 m3, so per truck: A 2 loads
        // and 12, A2 1 load and 6, B 2 loads and 12.
        for (const QString& car : {kTruckA, kTruckA, kTruckA2, kTruckB, kTruckB}) {
            test::addTicket(db, QString("T%1").arg(n), car, today, "01", today,
                            QString("08:%1:00").arg(10 + n));
            ++n;
        }
    }
    // Reads one column's texts top to bottom; every row must have an item in that column, or
    // item() returns null.
    static QStringList column(QTableWidget* g, int col) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, col)->text();
        return out;
    }

private slots:
    void movingTrucksBetweenTheLists() {
        test::ScreenFixture<CarryClosingScreen> f;
        seedToday(f.db());
        f.open();
        auto* left = f.get<QTableWidget>("gridhord1");
        auto* right = f.get<QTableWidget>("gridhord2");
        // The left grid lists each truck once in code order, with its load count in column 1 and
        // summed m3 in column 2.
        QCOMPARE(column(left, 0), (QStringList{kTruckA, kTruckA2, kTruckB}));
        QCOMPARE(column(left, 1), (QStringList{"2", "1", "2"}));
        QCOMPARE(column(left, 2), (QStringList{"12", "6", "12"}));

        // Row 2 is kTruckB; oneRight moves the current truck into the day list.
        left->setCurrentCell(2, 0);
        f.click("oneRight");
        QCOMPARE(f.screen->dayTrucks(), QStringList{kTruckB});
        f.click("allRight");
        // allRight appends the rest after B in their left-hand order, emptying the left grid.
        QCOMPARE(f.screen->dayTrucks(), (QStringList{kTruckB, kTruckA, kTruckA2}));
        QCOMPARE(left->rowCount(), 0);
        // Rows 0 and 2 of the right grid, B and A2, are selected together, so selLeft moves both
        // back in row order.
        right->selectRow(0);
        right->selectionModel()->select(right->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        f.click("selLeft");
        QCOMPARE(f.screen->perLoadTrucks(), (QStringList{kTruckB, kTruckA2}));
        QCOMPARE(f.screen->dayTrucks(), QStringList{kTruckA});
        // A click and then a double-click on row 0 move A, the only truck still on the right, back
        // to the left.
        QTest::mouseClick(right->viewport(), Qt::LeftButton, {},
                          right->visualItemRect(right->item(0, 0)).center());
        QTest::mouseDClick(right->viewport(), Qt::LeftButton, {},
                           right->visualItemRect(right->item(0, 0)).center());
        QCOMPARE(f.screen->dayTrucks(), QStringList());
        f.click("allLeft");
        QCOMPARE(f.screen->dayTrucks(), QStringList());
        // A new date refills the left list and empties the right.
        left->setCurrentCell(0, 0);
        f.click("oneRight");
        f.get<QDateEdit>("DateEdit1")->setDate(QDate::currentDate().addDays(-1));
        // The refill restores code order rather than the order trucks came back in, and A, moved
        // right just before, is back with the others.
        QCOMPARE(f.screen->perLoadTrucks(), (QStringList{kTruckA, kTruckA2, kTruckB}));
        QCOMPARE(right->rowCount(), 0);
    }

    void closingWithRatesAndTheReplacementQuestion() {
        test::ScreenFixture<CarryClosingScreen> f;
        seedToday(f.db());
        f.open();
        auto* left = f.get<QTableWidget>("gridhord1");
        // Row 2 is B, so B alone is priced by the day rate and the three other loads by distance.
        left->setCurrentCell(2, 0);
        f.click("oneRight");
        // The rate grid: classes A and B; Enter walks them and then reaches the closing button.
        f.type("price_1", "100001");
        f.enter("price_0");
        QCOMPARE(f.focused(), QString("price_1"));
        f.enter("price_1");
        QCOMPARE(f.focused(), QString("BitBtn1"));
        // Every load's order has a priced distance; only the rate decides the day truck.
        transport::ClosingResult r = f.screen->runClosing(false);
        QCOMPARE(r.status, transport::ClosingResult::Done);
        QCOMPARE(r.written, 5);
        QCOMPARE(f.db().scalar("select sum(carry_kum) from carprice").toLongLong(),
                 qint64(3 * 50000 + 100001));
        // No question or notice is shown when every day truck's class has a rate.
        QVERIFY(f.prompter.shown.isEmpty());

        // Again, with a missing rate for class B: asked first, and Cancel changes nothing.
        f.get("price_1")->clear();
        // The queued false answers the first question; the unchanged sum shows the earlier rows
        // were kept.
        f.prompter.answers = {false};
        r = f.screen->runClosing(false);
        QCOMPARE(f.prompter.last(), QString("갱신하시겠습니까?"));
        QCOMPARE(f.db().scalar("select sum(carry_kum) from carprice").toLongLong(),
                 qint64(3 * 50000 + 100001));
        // OK replaces, and the loads priced 0 are named.
        f.prompter.answers = {true};
        // With true, all five rows are rewritten and B's two loads get 0, so the sum falls to
        // 150000 and the notice counts 2 loads.
        r = f.screen->runClosing(false);
        QCOMPARE(r.written, 5);
        QCOMPARE(f.db().scalar("select sum(carry_kum) from carprice").toLongLong(),
                 qint64(3 * 50000));
        QVERIFY2(f.prompter.last().startsWith("단가가 없어 0원으로 계산된 운반이 2건 있습니다."),
                 qPrintable(f.prompter.last()));
        // Each zero-priced load is named by truck, two spaces and its date.
        QVERIFY(f.prompter.last().contains(kTruckB + "  " + dates::today()));
    }

    void listSearchCorrectionsAndRefusals() {
        test::ScreenFixture<CarryListScreen> f;
        seedToday(f.db());
        // Closes today with all three trucks per load, so every ticket is priced by distance: 5 x
        // 50000 = 250000, the grand total checked below.
        transport::ClosingRequest req;
        req.from = req.to = dates::today();
        req.perLoad = {kTruckA, kTruckA2, kTruckB};
        transport::TransportCosts(f.db()).close(req);
        f.open();
        // Before any search, only the search button can be used.
        QVERIFY(f.get<QPushButton>("fndbtn")->isEnabled());
        QVERIFY(!f.get<QPushButton>("newbtn")->isEnabled());

        // All vehicles: subtotals in silver, and no corrections.
        f.click("fndbtn");
        QVERIFY(f.get<QFrame>("findPanel")->isVisible());
        f.click("findok");
        auto* grid = f.get<QTableWidget>("gridhord");
        // Each truck's rows are followed by its subtotal row, and the grand total ends the grid.
        QCOMPARE(column(grid, 2), (QStringList{kTruckA, kTruckA, "합계", kTruckA2, "합계", kTruckB,
                                               kTruckB, "합계", "총 합 계"}));
        QCOMPARE(column(grid, 14).last(), QString("250,000"));
        // Row 2 is A's subtotal, shaded light gray, while a ticket row stays white.
        QCOMPARE(grid->item(2, 0)->background().color(), QColor(Qt::lightGray));
        QCOMPARE(grid->item(1, 0)->background().color(), QColor(Qt::white));
        // With more than one vehicle shown, starting a new row is refused with a message.
        f.screen->startNew();
        QCOMPARE(f.prompter.last(), QString("<<<한 차량만 조회한 후 등록하시오>>>"));

        // One vehicle: refusals on its subtotal rows.
        f.click("fndbtn");
        // One vehicle gives its two loads, a subtotal and the grand total: 4 rows, with row 2 the
        // subtotal.
        f.get<QComboBox>("findCar")->setCurrentText(kTruckA);
        f.click("findok");
        QCOMPARE(grid->rowCount(), 4);
        grid->setCurrentCell(2, 0);
        // Each entry pairs a member-function pointer with the refusal it must raise on the
        // subtotal row; none may leave Browse mode.
        const std::pair<void (CarryListScreen::*)(), QString> refusals[] = {
            {&CarryListScreen::startNew, "<<<합계 부분이나 총합계 부분에서는 등록이 안됨>>>"},
            {&CarryListScreen::startEdit, "<<<합계 부분이나 총합계 부분은 수정이 안됨>>>"},
            {&CarryListScreen::removeRow, "<<<합계 부분이나 총합계 부분은 삭제가 안됨>>>"}};
        for (const auto& [action, message] : refusals) {
            (f.screen.get()->*action)();
            QCOMPARE(f.prompter.last(), message);
            QCOMPARE(f.screen->mode(), int(CarryListScreen::Browse));
        }

        // A hand row: the next number of the date, the extra amount in the row's amount.
        grid->setCurrentCell(-1, -1);
        f.click("newbtn");
        QCOMPARE(f.focused(), QString("e_ilja"));
        f.enter("e_ilja");
        // Enter on the date fills the next number for that date: after the five closed loads, 6.
        QCOMPARE(f.get("e_seq")->text(), QString("6"));
        QCOMPARE(f.focused(), QString("e_car"));
        f.enter("e_car");
        // Enter on the truck fills its class from car_code.
        QCOMPARE(f.get("e_cont_dist")->text(), QString("A"));
        f.type("e_ton_dist", "20");
        f.enter("e_ton_dist");
        // Distance 20 looks up the carry row with code 20, 65000.
        QCOMPARE(f.get("e_ton_danga")->text(), QString("65000"));
        f.type("e_add_kum", "3000");
        f.enter("e_add_kum");
        // Amount is unit price plus extra: 65000 + 3000 = 68000.
        QCOMPARE(f.get("e_carry_kum")->text(), QString("68000"));
        f.click("savbtn");
        QCOMPARE(f.db().scalar("select carry_kum from carprice where seq = '6'").toLongLong(),
                 qint64(68000));
        // The grid reloads with A's two loads, the hand row, the subtotal and the total.
        QCOMPARE(grid->rowCount(), 5);

        // Editing keeps the key and says so; delete asks first.
        grid->setCurrentCell(0, 0);
        f.click("edtbtn");
        QCOMPARE(f.prompter.last(), QString("<<<일자, 순번, 차량번호는 수정이 안됨>>>"));
        QVERIFY(!f.get("e_seq")->isEnabled());
        QVERIFY(!f.get("e_ilja")->isEnabled());
        QVERIFY(!f.get("e_car")->isEnabled());
        // A unit typed into a count or an amount is refused, on Enter and at 저장, and never
        // saved or summed as 0.
        const QString amount = f.get("e_carry_kum")->text();
        for (const auto& [field, refusal] :
             {std::pair{"e_add_kum", "추가금액을 숫자로 입력하시오."},
              std::pair{"e_cont", "횟수를 숫자로 입력하시오."},
              std::pair{"e_ton_danga", "단가를 소수점 없이 입력하시오."}}) {
            const QString before = f.get(field)->text();
            // The unit price gets a decimal rather than a unit, because its refusal is about
            // decimals.
            f.type(field, QString(field) == "e_ton_danga" ? "650.5" : "3t");
            f.enter(field);
            QCOMPARE(f.prompter.last(), QString(refusal));
            QCOMPARE(f.focused(), QString(field));
            // Cleared so the save-time refusal is checked on its own, not the one left from Enter.
            f.prompter.shown.clear();
            f.click("savbtn");
            QCOMPARE(f.prompter.last(), QString(refusal));
            QCOMPARE(f.focused(), QString(field));
            QCOMPARE(f.screen->mode(), int(CarryListScreen::Editing));
            QCOMPARE(f.get("e_carry_kum")->text(), amount);
            QCOMPARE(f.db().scalar("select carry_kum from carprice where seq = '1'").toLongLong(),
                     qint64(50000));
            // Restores the field so the next case and the final save start from valid values.
            f.get(field)->setText(before);
        }
        // Extra 1000 on seq 1: 50000 + 1000 = 51000.
        f.type("e_add_kum", "1000");
        f.click("savbtn");
        QCOMPARE(f.db().scalar("select carry_kum from carprice where seq = '1'").toLongLong(),
                 qint64(51000));
        grid->setCurrentCell(0, 0);
        // Delete asks first; false keeps all six rows, the five closed loads and the hand row.
        f.prompter.answers = {false};
        f.click("delbtn");
        QCOMPARE(f.prompter.last(), QString("삭제하겠습니까?"));
        QCOMPARE(f.db().scalar("select count(*) from carprice").toInt(), 6);
        f.prompter.answers = {true};
        f.click("delbtn");
        QCOMPARE(f.db().scalar("select count(*) from carprice").toInt(), 5);

        // The printout of the list as shown.
        const QString text = report::documentText(f.screen->printout());
        for (const char* t : {"[차량 운반비 현황]", "68,000", "합계", "총 합 계", "118,000"})
            QVERIFY2(text.contains(QString(t)), t);
    }
};

QTEST_MAIN(TestTransportScreens)
#include "test_transport_screens.moc"
