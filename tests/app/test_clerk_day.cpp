/*
 * Walks one working day of the sales office through its real screens, using only keystrokes,
 * against a test database seeded by plant(). The slots of TestClerkDay run in declaration order
 * and share one database, session and prompter. Each step therefore depends on the rows and
 * messages the earlier ones left: orders are typed, shipped by the dispatcher on a second
 * connection, closed into sales rows, extended by a hand sale and a receipt, approved, moved to
 * the tax book and finally read back from the receivables report. The free helpers act on
 * whichever widget has the focus, so each step checks where the focus is before typing.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/login_dialog.h"
#include "books/daily_report_screen.h"
#include "books/receipts_screen.h"
#include "books/sales_fixture.h"
#include "books/sales_screen.h"
#include "books/sales_service.h"
#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"
#include "core/settings.h"
#include "dispatcher.h"
#include "orders/order_screen.h"
#include "orders/shipment_inquiry_screen.h"
#include "report/output.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "tax/invoice_screen.h"
#include "tax/tax_move_screen.h"
#include "typing.h"
#include "ui/previewed_document.h"

using namespace mixdesk;

namespace {

// The date in yyyy-MM-dd form that the orders' ilja column, the dispatcher and the screens'
// messages are compared against; it is fixed once when the program starts.
const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

// The plant of the day: the merged customer 한빛건설 (two sites kept on "000"), the city hall
// with one site, one product, two 6 m³ trucks, and 김영업 who logs in.
void plant(Database& db) {
    test::seedSalesPlant(db);
    db.exec("update customer set misu = 'G' where grcd = 'A001'");
    // Each tuple is one site row of customer A001 under salesman code 101, with its own misu
    // value; both rows share the same order_nul and kawn_sa.
    for (const auto& [code, name, misu] :
         {std::tuple{"000", "현장통합", "T"}, std::tuple{"002", "판교 사옥", "G"}})
        db.insert("r_hyunjang", {{"saup", "01"},
                                 {"grcd", "A001"},
                                 {"grcd_name", "한빛건설"},
                                 {"code", code},
                                 {"name", name},
                                 {"man_code", "101"},
                                 {"man_name", "김영업"},
                                 {"order_nul", 95.0},
                                 {"misu", misu},
                                 {"kawn_sa", "S"}});
    // The login account stores only passwords::hash of 1234, which logIn types later.
    db.insert("youngup", {{"saup", "01"},
                          {"code", "101"},
                          {"man", "김영업"},
                          {"pass", passwords::hash("1234")},
                          {"man_status", "정상"}});
    // Two trucks of 6 m³ each; dispatchShipsThem relies on this load size, so 18 m³ of orders
    // makes 3 loads.
    for (const char* truck : {"70-1001", "70-1002"})
        db.insert("car_code", {{"saup", "01"}, {"code", truck}, {"name", "기사"}, {"m3", 6}});
}

QWidget* focused() {
    return QApplication::focusWidget();
}

QString focusedName() {
    // Returns an empty name when no widget has the focus, so comparisons fail instead of
    // dereferencing null.
    return focused() ? focused()->objectName() : QString();
}

void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(focused(), Qt::Key(k), m);
}

void enter() {
    key(Qt::Key_Return);
}

// Types into the focused field, Korean included.
void type(const QString& text) {
    test::typeText(focused(), text);
}

// Enter until the named control has the focus (a clerk walking the fields).
void enterUntil(const QString& name) {
    // Capped at 25 presses, so a field order that never reaches the name ends in the QCOMPARE
    // failure rather than an endless loop.
    for (int i = 0; i < 25 && focusedName() != name; ++i) enter();
    QCOMPARE(focusedName(), name);
}

// A button pressed from the keyboard: focused, then Enter.
void press(QWidget* screen, const char* button) {
    QWidget* b = screen->findChild<QWidget*>(button);
    // qFatal aborts the whole run, since the later steps cannot go on without the button.
    if (!b) qFatal("no button %s", button);
    // The button gets the focus first, so the Return is delivered the way a keyboard user would
    // reach it.
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Return);
}

template <class W = QLineEdit>
W* child(QWidget* screen, const char* name) {
    W* w = screen->findChild<W*>(name);
    if (!w) qFatal("no control %s", name);
    return w;
}

// The text of the report a key shows in the preview, read back as the clerk would see it.
QString previewedBy(int k) {
    QString shown;
    // The timer is queued before the key because the key opens a modal preview whose own event
    // loop blocks key(). The zero timer runs inside that loop, copies the document's text and
    // closes the preview, so key() can return.
    QTimer::singleShot(0, [&shown]() {
        QWidget* preview = QApplication::activeModalWidget();
        // If no modal preview came up, the text stays empty and the caller's contains checks fail.
        if (const report::ReportDocument* doc = ui::previewedDocument(preview))
            shown = report::documentText(*doc);
        if (preview) preview->close();
    });
    key(k);
    return shown;
}

template <class Screen>
std::unique_ptr<Screen> open(ScreenContext& context) {
    auto s = std::make_unique<Screen>(context);
    s->show();
    // Keystrokes go to the active window, so the screen must be active before any key is sent.
    if (!QTest::qWaitForWindowActive(s.get())) qFatal("the screen did not come up");
    return s;
}

}  // namespace

// One day of the sales office through its windows, keys only, on a real database.
class TestClerkDay : public QObject {
    Q_OBJECT

    test::TestDatabase t;
    // Declared before settings, whose ini path is taken from this folder; members are built in
    // declaration order.
    QTemporaryDir dir;
    Settings settings{dir.filePath("mixdesk.ini")};
    Session session;
    test::ScriptedPrompter prompter;
    // Every screen opened by the slots gets this same context, so session flags set in one slot
    // reach the screens of the next until they are reset.
    ScreenContext context{session, t.db(), prompter, settings};

    Database& db() { return t.db(); }
    QString stored(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toString();
    }

private slots:
    void initTestCase() {
        // Runs once before the first slot; cur_saup must match the saup 01 used in every seeded
        // row.
        plant(db());
        session.cur_saup = "01";
        session.cur_saup_name = "한빛레미콘";
    }

    void logIn() {
        LoginDialog login(session, db(), prompter);
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QCOMPARE(focusedName(), QString("useredt"));
        type("김영업");
        enter();
        type("1234");
        enter();
        // The level is typed in lower case; the dialog turns it into Q, as checked below.
        type("q");
        enter();
        // After the level field, Enter moves to the confirm button, and a second Enter logs in.
        QCOMPARE(focusedName(), QString("Button1"));
        enter();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(session.login_user, QString("김영업"));
        QCOMPARE(session.login_level, QString("Q"));
    }

    // Two orders of the merged customer, typed field by field: 12 m³ at 강남 오피스텔 from
    // 08:30, 6 m³ at 판교 사옥 from 10:00.
    void registerTwoOrders() {
        auto s = open<OrderScreen>(context);
        for (const auto& [site, time, m3] :
             {std::tuple{"001", "0830", "12"}, std::tuple{"002", "1000", "6"}}) {
            // Each order starts from the new button, which puts the focus on HY01.
            press(s.get(), "newbtn");
            QCOMPARE(focusedName(), QString("HY01"));
            enter();
            enterUntil("HY03");
            type("A001");
            enter();
            // Entering the customer code fills hy04 with the customer's name before the site is
            // typed.
            QCOMPARE(child(s.get(), "hy04")->text(), QString("한빛건설"));
            type(site);
            enter();
            QCOMPARE(focusedName(), QString("HY24"));
            type(time);
            enterUntil("HY29");
            type("0101");
            enter();
            // Product 0101 fills in the unit price 66,500 and moves the focus on to the quantity
            // field HY31.
            QCOMPARE(child(s.get(), "HY32")->text(), QString("66,500"));
            QCOMPARE(focusedName(), QString("HY31"));
            type(m3);
            enterUntil("savbtn");
            enter();
            // No message at all means both saves went through without a prompt.
            QCOMPARE(prompter.shown, QStringList());
        }
        QCOMPARE(child<QTableWidget>(s.get(), "gridhord3")->rowCount(), 2);
        // Sequence numbers 01 and 02 follow the typing order; both orders carry the price 66,500
        // and v_okno OK.
        Query q = db().query(
            "select seq, v_station, time_, order_m3, danga, v_okno from r_suju "
            "where ilja = ? order by seq",
            {kToday});
        QStringList rows;
        while (q.next())
            rows << QStringList{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)}
                        .join(' ');
        QCOMPARE(rows, (QStringList{"01 강남 오피스텔 08:30 12 66500 OK",
                                    "02 판교 사옥 10:00 6 66500 OK"}));
    }

    // The plant's dispatching ships both orders in 6 m³ loads.
    void dispatchShipsThem() {
        // A second connection to the same database, standing for the dispatching side.
        std::unique_ptr<Database> plantSide = t.openAnother();
        dispatch::Dispatcher d(*plantSide, kToday, 7);
        int loads = 0;
        // Ten tries from 09:00 to 09:45, one every five minutes; arg pads the minute to two
        // digits, so 5 becomes 05. Only three succeed: the 12 m³ order takes two 6 m³ loads and
        // the 6 m³ order takes one.
        for (int minute = 0; minute < 10; ++minute)
            if (d.shipOne(QString("09:%1:00").arg(minute * 5, 2, 10, QChar('0')))) ++loads;
        QCOMPARE(loads, 3);
        // After the three loads, v_reorder sums to zero over all orders.
        QCOMPARE(stored("select sum(v_reorder) from r_suju"), QString("0"));
    }

    // The inquiry: the arrow keys walk the orders and their tickets follow.
    void inquiryShowsTheTickets() {
        auto s = open<ShipmentInquiryScreen>(context);
        auto* orders = child<QTableWidget>(s.get(), "DGr_Orders");
        auto* tickets = child<QTableWidget>(s.get(), "DGr_Sell");
        // 18.00 is 12 + 6 m³ ordered; all of it shows as shipped, with 0.00 in pan_rsell.
        QCOMPARE(child<QLabel>(s.get(), "pan_order")->text(), QString("18.00"));
        QCOMPARE(child<QLabel>(s.get(), "pan_osell")->text(), QString("18.00"));
        QCOMPARE(child<QLabel>(s.get(), "pan_rsell")->text(), QString("0.00"));
        orders->setFocus();
        // The first Down selects the 001 order, whose two loads fill the ticket grid; the next
        // Down selects the 002 order with its single 6.00 load.
        key(Qt::Key_Down);
        QCOMPARE(orders->item(orders->currentRow(), 3)->text(), QString("강남 오피스텔"));
        QCOMPARE(tickets->rowCount(), 2);
        key(Qt::Key_Down);
        QCOMPARE(orders->item(orders->currentRow(), 3)->text(), QString("판교 사옥"));
        QCOMPARE(tickets->rowCount(), 1);
        QCOMPARE(tickets->item(0, 5)->text(), QString("6.00"));
        // The label names the selected order's code and the day.
        QCOMPARE(child<QLabel>(s.get(), "Pnl_Select")->text(),
                 "수주코드 : 02     날짜 : " + kToday + "를 선택");
    }

    // 출하마감 with the supervisor password: the two orders become sales rows.
    void closeTheShipments() {
        // report_kind 2 opens the daily report screen in its closing mode, the value the menu's
        // 출하마감 item sets. It is put back to 0 at the end, so later screens open in their default
        // mode.
        session.report_kind = 2;
        auto s = open<DailyReportScreen>(context);
        QCOMPARE(focusedName(), QString("pass_edit"));
        // The supervisor password; Enter runs the closing at once.
        type("super");
        enter();
        // Two orders give two r_mast rows. 1,316,700 is 18 m³ × 66,500 = 1,197,000 plus 119,700,
        // the tax figure the receivables report shows later.
        QCOMPARE(prompter.last(), QString("%1 출하마감이 끝났습니다. (2건)").arg(kToday));
        QCOMPARE(stored("select count(*) from r_mast where ilja = ?", {kToday}), QString("2"));
        QCOMPARE(stored("select sum(hap) from r_mast"), QString("1316700"));
        session.report_kind = 0;
    }

    // A hand row: 3 m³ to the city hall at its government price.
    void addAHandSale() {
        auto s = open<SalesScreen>(context);
        // The two rows made by the closing.
        QCOMPARE(child<QTableView>(s.get(), "gridhord")->model()->rowCount(), 2);
        press(s.get(), "newbtn");
        QCOMPARE(focusedName(), QString("grcd"));
        // City hall customer G001, its site 001 and product 0101; the price 60,000 is filled in
        // for it, not the 66,500 of the orders.
        type("G001");
        enter();
        type("001");
        enter();
        type("0101");
        enter();
        QCOMPARE(child(s.get(), "danga")->text(), QString("60,000"));
        QCOMPARE(focusedName(), QString("m3"));
        type("3");
        enterUntil("savbtn");
        enter();
        QCOMPARE(prompter.shown.size(), 1);  // only the closing's message so far
        // 3 m³ × 60,000 = 180,000, plus 18,000 tax, gives 198,000; the sheet total is 1,316,700 +
        // 198,000 = 1,514,700.
        QCOMPARE(child<QTableView>(s.get(), "gridhord")->model()->rowCount(), 3);
        QCOMPARE(stored("select hap from r_mast where grcd = 'G001'"), QString("198000"));
        QVERIFY(child<QLabel>(s.get(), "sum_row")->text().contains("1,514,700"));
    }

    // 1,000,000 won cash from the merged customer, booked on its "000" row.
    void bookAReceiptOnTheMergedCustomer() {
        auto s = open<ReceiptsScreen>(context);
        press(s.get(), "newbtn");
        QCOMPARE(focusedName(), QString("grcd"));
        type("A001");
        enter();
        // Site 000 is the merged row; its name shows in code_name, and the focus moves to the cash
        // field hyun.
        type("000");
        enter();
        QCOMPARE(child(s.get(), "code_name")->text(), QString("현장통합"));
        QCOMPARE(focusedName(), QString("hyun"));
        type("1000000");
        enterUntil("savbtn");
        enter();
        // Still only the closing's message, so the receipt saved without a prompt.
        QCOMPARE(prompter.shown.size(), 1);
        // The receipt sits on site code 000, not on either of the customer's two sites.
        QCOMPARE(stored("select code || ' ' || cast(hyun as integer) from r_ipkum"),
                 QString("000 1000000"));
    }

    // The day approved on the sales sheet: Alt+G, the approval password, "결재".
    void approveTheDay() {
        auto s = open<SalesScreen>(context);
        // ok_btn is the Alt+G button; pressing it asks for the approval password first.
        press(s.get(), "ok_btn");
        QCOMPARE(focusedName(), QString("pass1_edit"));
        type("boss");
        enter();
        QCOMPARE(focusedName(), QString("com_okno"));
        // Down picks the 결재 entry of the combo; btn_ok then applies it to all three sales rows,
        // and the button's caption changes to match.
        key(Qt::Key_Down);
        QCOMPARE(child<QComboBox>(s.get(), "com_okno")->currentText(), QString("결재"));
        press(s.get(), "btn_ok");
        QCOMPARE(child<QPushButton>(s.get(), "ok_btn")->text(), QString("결재(&G)"));
        QCOMPARE(stored("select count(*) from r_mast where okno = '결재'"), QString("3"));
    }

    // The merged customer's two rows moved to the tax book by customer and "000", then its
    // invoice saved: the rows carry the invoice's number.
    void moveTheSalesAndSaveTheInvoice() {
        // book_kind 1 is the value the menu's tax-book items set; it is reset at the end of the
        // slot.
        session.book_kind = 1;
        auto s = open<TaxMoveScreen>(context);
        QCOMPARE(focusedName(), QString("hy01"));
        // Two Enters and a Right arrow bring the focus from hy01 to the customer field cu01.
        enter();
        enter();
        key(Qt::Key_Right);
        QCOMPARE(focusedName(), QString("cu01"));
        type("A001");
        enter();
        type("000");
        enter();
        QCOMPARE(focusedName(), QString("findbtn"));
        // The search by customer A001 and site 000 finds the two rows from the closing, not the
        // city hall sale.
        enter();
        auto* upper = child<QTableView>(s.get(), "gridhord");
        QCOMPARE(upper->model()->rowCount(), 2);
        upper->setFocus();
        // Ctrl+A selects every row of the upper grid, so movebtn moves both into the lower grid.
        key(Qt::Key_A, Qt::ControlModifier);
        press(s.get(), "movebtn");
        auto* lower = child<QTableView>(s.get(), "gridhord1");
        QCOMPARE(lower->model()->rowCount(), 2);
        QString buyer;
        // runInvoice replaces the screen's own way of showing the invoice. The hook shows it,
        // records the buyer name and total, and saves it through its button, all within the press
        // below.
        s->runInvoice = [&buyer](TaxInvoiceScreen& invoice) {
            invoice.show();
            if (!QTest::qWaitForWindowActive(&invoice)) return;
            buyer = child(&invoice, "hy05")->text() + " " + child(&invoice, "hy36")->text();
            press(&invoice, "savbtn");
        };
        press(s.get(), "sekumbtn");
        // The invoice total equals the two moved rows, 1,316,700.
        QCOMPARE(buyer, QString("한빛건설 1,316,700"));
        QCOMPARE(stored("select count(*) from tax"), QString("1"));
        // Both moved rows now carry a non-empty tax_seq, the number of the single saved invoice.
        QCOMPARE(
            stored("select count(*) from tax_mast where tax_seq is not null and tax_seq <> ''"),
            QString("2"));
        session.book_kind = 0;
    }

    // The daily receivables report of the day, previewed and read back.
    void dailyReceivablesReport() {
        // report_kind 1 with book_kind 0 selects the daily receivables report, the values of the
        // menu's 일일미수금 item.
        session.report_kind = 1;
        session.book_kind = 0;
        auto s = open<DailyReportScreen>(context);
        QCOMPARE(focusedName(), QString("hy01"));
        enter();
        QCOMPARE(focusedName(), QString("okbtn"));
        // simplified collapses the report's column spacing to single spaces, so the rows below can
        // be matched as plain strings.
        const QString shown = previewedBy(Qt::Key_Return).simplified();
        QVERIFY2(shown.contains("[일일 미수금 현황]"), qPrintable(shown));
        // For A001: 18.00 m³, supply 1,197,000, tax 119,700, received 1,000,000, and balance
        // 1,316,700 − 1,000,000 = 316,700.
        QVERIFY2(shown.contains("한빛건설 현장통합 김영업 18.00 0 1,197,000 119,700 1,000,000 "
                                "316,700"),
                 qPrintable(shown));
        QVERIFY2(shown.contains("서울시청 시청 별관 이영업 3.00 0 180,000 18,000 0 198,000"),
                 qPrintable(shown));
        // The day totals add in the city hall row: 21.00 = 18 + 3 m³, 1,377,000 = 1,197,000 +
        // 180,000, 137,700 = 119,700 + 18,000, and 514,700 = 316,700 + 198,000.
        QVERIFY2(shown.contains("[일 계] 21.00 0 1,377,000 137,700 1,000,000 514,700"),
                 qPrintable(shown));
        // The Enter on okbtn leaves the report screen accepted once the preview has closed.
        QCOMPARE(s->result(), int(QDialog::Accepted));
    }
};

// QTEST_MAIN builds the QApplication that the widgets and the focus helpers need.
QTEST_MAIN(TestClerkDay)
#include "test_clerk_day.moc"
