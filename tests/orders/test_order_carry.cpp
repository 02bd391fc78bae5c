/*
 * Tests the dialog that edits an order's transport price per truck class in cont_carry, opened for
 * one order from the order screen. seed creates trucks of classes B and A, one order, and a stored
 * price for class C, which no truck has. The dialog shows one field per class, A, B and then C,
 * named price_0 to price_2. On save the dialog asks for confirmation, and the answer queued in the
 * fixture's prompter decides whether the typed prices replace the order's rows.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/database.h"
#include "masters/screen_fixture.h"
#include "orders/order_carry.h"
#include "orders/order_carry_dialog.h"
#include "orders/order_screen.h"

using namespace mixdesk;

namespace {
const QString kDay = "2026-11-02";
}

// The transport prices of an order per truck class (cont_carry), from the order screen.
class TestOrderCarry : public QObject {
    Q_OBJECT

private:
    // There are two truck classes, B and A, plus an existing price for class C on order 01.
    static void seed(Database& db) {
        for (const auto& [code, gubun] : {std::pair{"11-1001-1", "B"}, std::pair{"11-1002-1", "A"}})
            db.insert("car_code", {{"code", code}, {"gubun", gubun}});
        db.insert("r_suju", {{"ilja", kDay}, {"seq", "01"}, {"grcd", "A001"}, {"code", "001"}});
        // A price for a class no truck has any more stays visible.
        db.insert("cont_carry", {{"ilja", kDay}, {"seq", "01"}, {"gubun", "C"}, {"danga", 9000.0}});
    }
    // Each row is given as "class=price", ordered by class, with the price cut to a whole number
    // so that 9000.0 reads as "C=9000".
    static QStringList stored(Database& db) {
        Query q = db.query(
            "select gubun, danga from cont_carry where ilja = ? and seq = ? "
            "order by gubun",
            {kDay, "01"});
        QStringList out;
        while (q.next()) out << q.text(0) + "=" + QString::number(qint64(q.number(1)));
        return out;
    }

private slots:
    void typedPricesReplaceTheOrdersRows_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");
        // The OK case keeps no row for C, because its field is cleared before saving.
        QTest::newRow("OK replaces") << true << QStringList{"A=70000", "B=65000"};
        QTest::newRow("Cancel keeps") << false << QStringList{"C=9000"};
    }
    void typedPricesReplaceTheOrdersRows() {
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);
        test::ScreenFixture<OrderScreen> f;
        seed(f.db());
        OrderCarryDialog d(f.context, kDay, "01");
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* a = d.findChild<QLineEdit*>("price_0");
        auto* b = d.findChild<QLineEdit*>("price_1");
        auto* c = d.findChild<QLineEdit*>("price_2");
        QCOMPARE(c->text(), QString("9000"));
        // Enter walks the classes and, after the last, reaches 저장.
        a->setFocus();
        // price_0 belongs to class A, as the expected "A=70000" shows.
        QTest::keyClicks(a, "70000");
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        // The thousands separator is accepted, and this field is stored as 65000.
        QTest::keyClicks(b, "65,000");
        QTest::keyClick(b, Qt::Key_Return);
        // An emptied field stores no price for that class, so C's old row disappears when the save
        // is confirmed.
        c->clear();
        QTest::keyClick(c, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("savbtn"));
        // The answer must be queued before Enter triggers the save, because the confirmation
        // prompt reads it right away.
        f.prompter.answers = {answer};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.prompter.last(), QString("갱신하겠습니까?"));
        QCOMPARE(stored(f.db()), expected);
    }

    void refusals() {
        test::ScreenFixture<OrderScreen> f;
        seed(f.db());
        // Without a loaded order the button names what is missing.
        f.open();
        f.click("carrybtn");
        QCOMPARE(f.prompter.last(), QString("수주를 먼저 선택하시오."));
        // A price that is not a number, then an order deleted meanwhile: nothing written.
        OrderCarryDialog d(f.context, kDay, "01");
        // A value that does not parse as a number makes save() return false, and nothing is
        // written.
        d.findChild<QLineEdit*>("price_0")->setText("7만");
        QVERIFY(!d.save());
        QCOMPARE(f.prompter.last(), QString("단가를 숫자로 입력하시오."));
        d.findChild<QLineEdit*>("price_0")->setText("70000");
        // The order is deleted after the dialog was built, so save() checks that the order still
        // exists before it writes.
        f.db().exec("delete from r_suju");
        QVERIFY(!d.save());
        QCOMPARE(f.prompter.last(), QString("수주가 없습니다."));
        QCOMPARE(stored(f.db()), QStringList{"C=9000"});
    }
};

QTEST_MAIN(TestOrderCarry)
#include "test_order_carry.moc"
