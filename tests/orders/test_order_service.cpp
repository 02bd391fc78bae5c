/*
 * Exercises OrderService and OrderPanels against a fresh test database for each test. init builds
 * the database and sets the session's business unit, cleanup drops it, and orders() wraps the same
 * database and session in a new service on every call. The order() helper supplies one fully
 * filled order on kDay, and ship() moves quantity from remaining to shipped. Most tests call the
 * service and then read the tables directly, so each check covers what the service wrote, not what
 * it returned.
 */
#include <QTest>
#include <memory>

#include "core/codes.h"
#include "core/database.h"
#include "core/session.h"
#include "orders/order_panels.h"
#include "orders/order_service.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Every order here falls on this date unless a row names another, so per-date numbering and
// deletes by date see only these rows.
const QString kDay = "2026-12-12";

// Fills every field the service checks for a required value. Only the customer name and quantity
// vary between tests, and seq is left unset so that insert picks the number. The quantity goes
// through money::Exact so later comparisons are on exact decimals.
Order order(const QString& customerName = "한빛건설", double m3 = 20) {
    Order o;
    o.ilja = kDay;
    o.grcd = "A001";
    o.v_inout = customerName;
    o.code = "001";
    o.v_station = "강남 오피스텔";
    o.time_ = "08:30";
    o.dist = 12.7;
    o.memo = "펌프카";
    o.ground = "지하1층";
    o.remi_code = "0101";
    o.v_rule = "25-24-150";
    o.order_m3 = money::Exact::fromDouble(m3);
    o.danga = 61000;
    o.vat = "V";
    o.kind = "레미콘";
    o.cement = "포틀랜드1종";
    o.gravel = "보통콘크리트";
    o.japum = "AE감수제표준형";
    o.v_hon = "0.5";
    return o;
}

// What the dispatching program does after a load: raises the shipped quantity.
void ship(Database& db, const QString& seq, double m3) {
    // Both columns move by the same amount, so shipped plus remaining stays equal to the ordered
    // quantity, as it is right after insert. The row is chosen by kDay and seq alone.
    db.exec(
        "update r_suju set v_outorder = v_outorder + ?, v_reorder = v_reorder - ? "
        "where ilja = ? and seq = ?",
        {m3, m3, kDay, seq});
}

}  // namespace

// Orders shared with the dispatching program: numbering at save, the dispatch columns,
// changes that never undo a shipment, and deletions that never lose a shipped order.
class TestOrderService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }
    // Each call builds a new service, so nothing the service holds carries from one step of a test
    // to the next; only the database and the session are shared.
    OrderService orders() { return OrderService(db(), session); }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        // The saup value "01" expected in the stored row comes from this setting.
        session.cur_saup = "01";
    }
    void cleanup() { tdb.reset(); }

    void newOrderStartsTheDispatchColumns() {
        // On an empty date the first number is "01".
        const OrderOutcome r = orders().insert(order());
        QVERIFY(r.ok);
        QCOMPARE(r.seq, QString("01"));
        // The expected dispatch state of a new row: remaining equals the ordered 20, shipped and
        // the counts are 0, the times are "00:00", v_okno is "OK" and v_state is "YES".
        Query q = db().query(
            "select seq, saup, grcd, v_inout, dist, order_m3, danga, vat, v_okno, v_outorder, "
            "v_reorder, v_ftime, v_ltime, v_ccount, v_nocarin, v_cincout, v_state, v_hon "
            "from r_suju where ilja = ?",
            {kDay});
        QVERIFY(q.next());
        QStringList got;
        // 18 is the number of columns in the select above.
        for (int i = 0; i < 18; ++i) got << q.value(i).toString();
        // The distance is stored as whole kilometres.
        QCOMPARE(got, (QStringList{"01", "01", "A001", "한빛건설", "12", "20", "61000", "V", "OK",
                                   "0", "20", "00:00", "00:00", "0", "0", "00:00", "YES", "0.5"}));
        // Exactly one row exists for the date.
        QVERIFY(!q.next());
    }

    // Each stored entry is either a plain seq for an r_suju row on kDay, "date:seq" for an r_suju
    // row on another date, or "mark:seq" for an r_mast sales row. For sales rows, hand gives
    // close_mark 0, closed gives 1 and old gives null. The rows show that a held number only
    // matters when it lies just above the last order: 50 with hand rows 51 and 52 gives 53, but 05
    // with hand row 51 gives 06.
    void numbersFollowTheLastOfTheDate_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("first of the date") << QStringList{} << "01";
        QTest::newRow("after 07") << QStringList{"01", "07"} << "08";
        QTest::newRow("after 98") << QStringList{"98"} << "99";
        QTest::newRow("other dates do not count") << QStringList{"2026-12-11:40"} << "01";
        // Sales rows typed by hand hold their numbers; the closing's own rows do not.
        QTest::newRow("skips hand sales rows") << QStringList{"50", "hand:51", "hand:52"} << "53";
        QTest::newRow("closing rows are no hold") << QStringList{"07", "closed:08"} << "08";
        QTest::newRow("old unmarked hand row") << QStringList{"50", "old:51"} << "52";
        QTest::newRow("hand row above a gap") << QStringList{"05", "hand:51"} << "06";
    }
    void numbersFollowTheLastOfTheDate() {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        for (const QString& s : stored) {
            const QStringList parts = s.split(':');
            // A null close_mark is expected to count like a hand row (0), while 1 marks the
            // closing's own rows.
            const QMap<QString, QVariant> marks{{"hand", 0}, {"closed", 1}, {"old", QVariant()}};
            // Only the first part is checked for a mark. A date such as "2026-12-11" is not a
            // mark, so it falls through to an r_suju row on that date.
            if (marks.contains(parts[0])) {
                db().insert("r_mast", {{"ilja", kDay},
                                       {"seq", parts[1]},
                                       {"grcd", "A001"},
                                       {"close_mark", marks[parts[0]]}});
                continue;
            }
            // A single part means kDay; with two parts the first is the date, and the number is
            // always the last part.
            db().insert("r_suju", {{"ilja", parts.size() == 2 ? parts[0] : kDay},
                                   {"seq", parts.last()},
                                   {"v_inout", "기존"}});
        }
        // The proposed number must equal the one that insert then assigns.
        QCOMPARE(orders().proposedNumber(kDay), next);
        const OrderOutcome r = orders().insert(order());
        QVERIFY(r.ok);
        QCOMPARE(r.seq, next);
        // Every stored order is still there, untouched.
        QCOMPARE(db().scalar("select count(*) from r_suju where v_inout = '기존'").toInt() +
                     db().scalar("select count(*) from r_mast").toInt(),
                 int(stored.size()));
    }

    void theHundredthOrderOfADateIsRefused() {
        // "99" is the highest two-digit number. After it, proposedNumber returns an empty string,
        // insert fails with kDayFull, nothing is written and the stored row keeps its customer.
        db().insert("r_suju", {{"ilja", kDay}, {"seq", "99"}, {"v_inout", "기존"}});
        QCOMPARE(orders().proposedNumber(kDay), QString());
        const OrderOutcome r = orders().insert(order());
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString(OrderService::kDayFull));
        QCOMPARE(db().scalar("select count(*) from r_suju").toInt(), 1);
        QCOMPARE(db().scalar("select v_inout from r_suju").toString(), QString("기존"));
    }

    void requiredFieldsAreChecked_data() {
        QTest::addColumn<QString>("field");
        // One data row per required field, named after the field.
        for (const char* f : {"ilja", "grcd", "code", "remi_code", "vat"}) QTest::newRow(f) << f;
    }
    void requiredFieldsAreChecked() {
        QFETCH(QString, field);
        Order o = order();
        // The chained conditional falls back to remi_code for the last name in the list.
        QString* target = field == "ilja"   ? &o.ilja
                          : field == "grcd" ? &o.grcd
                          : field == "code" ? &o.code
                          : field == "vat"  ? &o.vat
                                            : &o.remi_code;
        // An emptied required field makes insert fail with kRequired before any row is stored.
        target->clear();
        const OrderOutcome r = orders().insert(o);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString(OrderService::kRequired));
        QCOMPARE(db().scalar("select count(*) from r_suju").toInt(), 0);
    }

    // Two clerks save at the same moment: the second connection stores "01" after the first
    // took that number and before it wrote. The first clerk's order goes under "02" and the
    // second clerk's order is kept as stored.
    void aNumberTakenMeanwhileIsNeverOverwritten() {
        // Our own clerks take turns on a date's numbers (test_concurrent_writes); a writer that
        // does not, such as an older copy of the program, may still store the number first.
        // On SQLite its write waits for ours, so it cannot slip in between.
        if (test::backendUnderTest() == Backend::Sqlite) QSKIP("SQLite serialises the writers");
        // A second connection plays the other writer. The numberTaken hook runs after clerkA has
        // chosen a number and before it writes, so the other writer stores "01" in that gap.
        std::unique_ptr<Database> other = tdb->openAnother();
        OrderService clerkA(db(), session);
        bool played = false;
        clerkA.numberTaken = [&](const QString& seq) {
            // The hook fires again when the service retries with the next number; played makes
            // only the first call write.
            if (played) return;
            played = true;
            QCOMPARE(seq, QString("01"));
            other->insert(
                "r_suju",
                {{"ilja", kDay}, {"seq", "01"}, {"v_inout", "두번째 고객"}, {"order_m3", 6.0}});
        };
        // The expected result is that the service sees the clash, takes "02" and leaves the other
        // writer's row alone.
        const OrderOutcome a = clerkA.insert(order("첫번째 고객", 9));
        QVERIFY(played);
        QVERIFY(a.ok);
        QCOMPARE(a.seq, QString("02"));
        Query q = db().query("select seq, v_inout, order_m3 from r_suju order by seq");
        QStringList got;
        while (q.next()) got << q.text(0) + " " + q.text(1) + " " + q.text(2);
        // Rows are ordered by seq; the other writer's 6 m³ order survives under "01".
        QCOMPARE(got, (QStringList{"01 두번째 고객 6", "02 첫번째 고객 9"}));
    }

    // Remaining is the new quantity less what the database says was shipped, never below zero. For
    // example, 15.5 - 12 gives 3.5, 10 - 12 gives 0, and 10.3 - 4.1 is expected to be exactly 6.2.
    void changeComputesTheRemainderFromTheStoredShipment_data() {
        QTest::addColumn<double>("shipped");
        QTest::addColumn<double>("newQuantity");
        QTest::addColumn<double>("remaining");
        QTest::newRow("less than shipped") << 12.0 << 10.0 << 0.0;
        QTest::newRow("exactly shipped") << 12.0 << 12.0 << 0.0;
        QTest::newRow("more than shipped") << 12.0 << 15.5 << 3.5;
        QTest::newRow("decimals stay exact") << 4.1 << 10.3 << 6.2;
        QTest::newRow("nothing shipped") << 0.0 << 7.0 << 7.0;
    }
    void changeComputesTheRemainderFromTheStoredShipment() {
        QFETCH(double, shipped);
        QFETCH(double, newQuantity);
        QFETCH(double, remaining);
        QVERIFY(orders().insert(order()).ok);
        ship(db(), "01", shipped);
        // This sets dispatch-owned columns that the order on screen knows nothing about. The
        // update must keep them as stored.
        db().exec("update r_suju set v_ccount = '2', v_ftime = '07:10', v_state = 'ING'");
        // The screen still holds the order as it was loaded, before the shipment.
        Order o = order("새이름", newQuantity);
        o.seq = "01";
        o.vat = "N";
        // The update must take the name, quantity and vat from the screen, keep the shipped
        // quantity and the dispatch columns from the database, and recompute only the remainder.
        QVERIFY(orders().update(o).ok);
        Query q = db().query(
            "select v_inout, order_m3, v_outorder, v_reorder, vat, v_ccount, v_ftime, v_state "
            "from r_suju");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("새이름"));
        QCOMPARE(q.number(1), newQuantity);
        QCOMPARE(q.number(2), shipped);
        QCOMPARE(q.number(3), remaining);
        QCOMPARE(q.text(4), QString("N"));
        QCOMPARE(q.text(5) + " " + q.text(6) + " " + q.text(7), QString("2 07:10 ING"));
    }

    // Seq "05" was never stored, so the update fails with kGone and does not create the row.
    void changingADeletedOrderSaysSo() {
        Order o = order();
        o.seq = "05";
        const OrderOutcome r = orders().update(o);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString(OrderService::kGone));
        QCOMPARE(db().scalar("select count(*) from r_suju").toInt(), 0);
    }

    // A ticket alone refuses the delete, even before any quantity is recorded as shipped.
    void deleteIsRefusedOnceAnythingShipped_data() {
        QTest::addColumn<double>("shipped");
        QTest::addColumn<int>("tickets");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("untouched") << 0.0 << 0 << true;
        QTest::newRow("shipped quantity") << 6.0 << 0 << false;
        QTest::newRow("a ticket without quantity yet") << 0.0 << 1 << false;
        QTest::newRow("both") << 12.0 << 2 << false;
    }
    void deleteIsRefusedOnceAnythingShipped() {
        QFETCH(double, shipped);
        QFETCH(int, tickets);
        QFETCH(bool, deleted);
        QVERIFY(orders().insert(order()).ok);
        QVERIFY(orders().insert(order("다른 고객")).ok);
        ship(db(), "01", shipped);
        // A ticket names its order by order date (o_fdate) and seq (o_scode). Its own shipping
        // date is o_date.
        for (int i = 1; i <= tickets; ++i)
            db().insert("cholha", {{"o_ccode", QString("T%1").arg(i)},
                                   {"o_fdate", kDay},
                                   {"o_scode", "01"},
                                   {"o_date", kDay},
                                   {"o_outorder", 6.0}});
        // A ticket of another date's order "01" is not this order's.
        db().insert("cholha", {{"o_ccode", "X"}, {"o_fdate", "2026-12-11"}, {"o_scode", "01"}});
        // Transport prices for both orders, so the test can check that only the deleted order's
        // prices go.
        for (const char* seq : {"01", "02"})
            db().insert("cont_carry",
                        {{"ilja", kDay}, {"seq", seq}, {"gubun", "대당"}, {"danga", 30000.0}});

        // On success the order row and its cont_carry rows both go; on refusal both stay.
        const OrderOutcome r = orders().remove(kDay, "01");
        QCOMPARE(r.ok, deleted);
        const int left = db().scalar("select count(*) from r_suju where seq = '01'").toInt();
        const int prices = db().scalar("select count(*) from cont_carry where seq = '01'").toInt();
        QCOMPARE(left, deleted ? 0 : 1);
        QCOMPARE(prices, deleted ? 0 : 1);
        if (!deleted) {
            // The refusal message starts with kShipped and gives the ticket count. That count can
            // be 0 when only quantity was shipped, and it does not include ticket X from the other
            // date.
            QVERIFY(r.message.startsWith(OrderService::kShipped));
            QVERIFY(r.message.contains(QString("출하전표 %1장").arg(tickets)));
        }
        // The other order and its transport prices stay.
        QCOMPARE(db().scalar("select count(*) from r_suju where seq = '02'").toInt(), 1);
        QCOMPARE(db().scalar("select count(*) from cont_carry where seq = '02'").toInt(), 1);
    }

    // Worked through the rows: 61234 × 95% is 58172.3. Unit "0" rounds it to 58172, "1" cuts it to
    // 58170, "10" to 58100 and "100" to 58000. With 포함 at 100%, 50000 becomes 55000. 무시 keeps
    // 50000 whatever the rate. Class L takes kwanDanga. An unknown unit keeps currentPrice. A
    // nonzero last order of the same customer, site and product overrides the computed price.
    void proposedPrice_data() {
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("julsa");
        QTest::addColumn<double>("saDanga");
        QTest::addColumn<double>("lastPrice");  // -1: no earlier order
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("fromLast");
        QTest::newRow("별도 95% unit 10")
            << "S"
            << "별도" << 95.0 << "10" << 60000.0 << -1.0 << 57000.0 << false;
        QTest::newRow("별도 95% unit 10 cut")
            << "S"
            << "별도" << 95.0 << "10" << 61234.0 << -1.0 << 58100.0 << false;
        QTest::newRow("별도 95% unit 0 rounds")
            << "S"
            << "별도" << 95.0 << "0" << 61234.0 << -1.0 << 58172.0 << false;
        QTest::newRow("별도 unit 1 cuts to tens")
            << "T"
            << "별도" << 95.0 << "1" << 61234.0 << -1.0 << 58170.0 << false;
        QTest::newRow("별도 unit 100 cuts to thousands")
            << "S"
            << "별도" << 95.0 << "100" << 61234.0 << -1.0 << 58000.0 << false;
        QTest::newRow("포함 100% unit 0")
            << "S"
            << "포함" << 100.0 << "0" << 50000.0 << -1.0 << 55000.0 << false;
        QTest::newRow("무시 ignores the rate")
            << "S"
            << "무시" << 80.0 << "10" << 50000.0 << -1.0 << 50000.0 << false;
        QTest::newRow("관수2 government price")
            << "L"
            << "포함" << 95.0 << "10" << 60000.0 << -1.0 << 58500.0 << false;
        QTest::newRow("unknown unit keeps the typed price")
            << "S"
            << "별도" << 95.0 << "5" << 60000.0 << -1.0 << 1234.0 << false;
        QTest::newRow("last price wins")
            << "S"
            << "별도" << 95.0 << "10" << 60000.0 << 63500.0 << 63500.0 << true;
        QTest::newRow("a zero last price is no price")
            << "S"
            << "별도" << 95.0 << "10" << 60000.0 << 0.0 << 57000.0 << false;
    }
    void proposedPrice() {
        QFETCH(QString, klass);
        QFETCH(QString, vat);
        QFETCH(double, rate);
        QFETCH(QString, julsa);
        QFETCH(double, saDanga);
        QFETCH(double, lastPrice);
        QFETCH(double, price);
        QFETCH(bool, fromLast);
        // With lastPrice at -1 no history rows are written, so the only earlier order is the other
        // site's.
        if (lastPrice >= 0) {
            // An older order at another price and the latest one.
            db().insert("r_suju", {{"ilja", "2026-10-01"},
                                   {"seq", "03"},
                                   {"grcd", "A001"},
                                   {"code", "001"},
                                   {"remi_code", "0101"},
                                   {"danga", 40000.0}});
            // This row is later than the 40000 order, so the expected last price is its danga.
            db().insert("r_suju", {{"ilja", "2026-11-20"},
                                   {"seq", "01"},
                                   {"grcd", "A001"},
                                   {"code", "001"},
                                   {"remi_code", "0101"},
                                   {"danga", lastPrice}});
        }
        // Another site's order of the product is not this site's last price.
        db().insert("r_suju", {{"ilja", "2026-12-01"},
                               {"seq", "01"},
                               {"grcd", "A001"},
                               {"code", "002"},
                               {"remi_code", "0101"},
                               {"danga", 99000.0}});
        OrderPriceInput in;
        in.grcd = "A001";
        in.code = "001";
        in.remi_code = "0101";
        in.customerClass = klass;
        in.vatCaption = vat;
        in.rate = money::Exact::fromDouble(rate);
        in.julsa = julsa;
        // kwanDanga is expected only in the class L row, and currentPrice only in the unknown-unit
        // row.
        in.kwanDanga = 58500;
        in.saDanga = money::Exact::fromDouble(saDanga);
        in.currentPrice = 1234;
        const OrderPriceProposal p = orders().proposePrice(in);
        QCOMPARE(p.danga.toDouble(), price);
        QCOMPARE(p.fromLastOrder, fromLast);
    }

    void governmentQuantityCap_data() {
        QTest::addColumn<qint64>("unshipped");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<double>("result");
        QTest::newRow("over: 16.67 rounds to 17")
            << qint64(1000000) << 60000.0 << 20.0 << true << 17.0;
        QTest::newRow("within") << qint64(1300000) << 60000.0 << 20.0 << false << 20.0;
        QTest::newRow("exactly the amount") << qint64(1200000) << 60000.0 << 20.0 << false << 20.0;
        QTest::newRow("half goes to even") << qint64(150000) << 60000.0 << 20.0 << true << 2.0;
        QTest::newRow("spent contract gives 0, never negative")
            << qint64(-500000) << 60000.0 << 5.0 << true << 0.0;
        QTest::newRow("zero price, spent contract") << qint64(-1) << 0.0 << 5.0 << true << 0.0;
    }
    void governmentQuantityCap() {
        QFETCH(qint64, unshipped);
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(bool, reduced);
        QFETCH(double, result);
        // capQuantity is static and needs no database. It divides the unshipped amount by the
        // price and caps the quantity there. For example, 1000000 / 60000 is 16.67, which rounds
        // to 17; 150000 / 60000 is 2.5, which goes to 2. A spent contract gives 0, even at price
        // 0.
        const QuantityCap c = OrderService::capQuantity(unshipped, money::Exact::fromDouble(price),
                                                        money::Exact::fromDouble(quantity));
        QCOMPARE(c.reduced, reduced);
        QCOMPARE(c.quantity.toDouble(), result);
    }

    // The drop-downs list each value in use once, in order, without empty ones.
    void valuesInUseAreListedOnce() {
        const QVariant none;
        // The list holds an empty string, a null and a repeated 조강 to check that blanks are
        // dropped and duplicates merged.
        const QVariantList cements = {"포틀랜드1종", "조강", "", none, "조강", "고로슬래그"};
        for (int i = 0; i < int(cements.size()); ++i)
            db().insert("r_suju", {{"ilja", i % 2 ? kDay : QString("2019-03-02")},
                                   {"seq", codes::zero_pad(QString::number(i + 1), 2)},
                                   {"cement", cements[i]},
                                   {"gravel", "보통콘크리트"},
                                   {"con", ""}});
        // The expected order is ascending by text.
        QCOMPARE(orders().valuesInUse(OrderTextList::Cement),
                 (QStringList{"고로슬래그", "조강", "포틀랜드1종"}));
        QCOMPARE(orders().valuesInUse(OrderTextList::Gravel), QStringList{"보통콘크리트"});
        // Japum is never set and con is always empty, so both lists come back empty.
        QCOMPARE(orders().valuesInUse(OrderTextList::Japum), QStringList());
        QCOMPARE(orders().valuesInUse(OrderTextList::Con), QStringList());
    }

    // Quantities of the private panel add up exactly: 0.1 + 0.2 m³ is 0.3 m³.
    void privatePanelSumsExactly() {
        // kum is hap / 11 × 10 and vatkum is hap / 11. That gives 6000 + 600 and 12000 + 1200, and
        // each row's parts sum back to its hap.
        for (const auto& [seq, m3, hap] :
             {std::tuple{"01", 0.1, 6600.0}, std::tuple{"02", 0.2, 13200.0}})
            db().insert("r_mast", {{"ilja", kDay},
                                   {"seq", seq},
                                   {"grcd", "A001"},
                                   {"code", "001"},
                                   {"remi_code", "0101"},
                                   {"standard", "25-24-150"},
                                   {"kind", "레미콘"},
                                   {"m3", m3},
                                   {"kum", hap / 11 * 10},
                                   {"vatkum", hap / 11},
                                   {"hap", hap}});
        // Both rows are the same product, so they merge into one row whose m³ sum must print as
        // exactly "0.3".
        const std::vector<ProductSales> p = OrderPanels(db()).privateSummary("A001", "001");
        QCOMPARE(int(p.size()), 1);
        QCOMPARE(p[0].m3.toString(), QString("0.3"));
        QCOMPARE(p[0].hap, qint64(19800));
        QCOMPARE(p[0].kum + p[0].vatkum, qint64(19800));
    }

    // Contract lines priced 100, 100, 110 against booked sales.
    void governmentPanelLaysLinesAgainstSales() {
        // Adds one contract line for K001 site 001 and standard 25-24-150, valid from d1 to d2,
        // for amount m³ at cost per m³.
        auto line = [&](const QString& d1, const QString& d2, double amount, double cost,
                        const QString& num) {
            db().insert("r_hyun_order", {{"saup", "01"},
                                         {"grcd", "K001"},
                                         {"code", "001"},
                                         {"standard", "25-24-150"},
                                         {"demand1", d1},
                                         {"demand2", d2},
                                         {"order_num", num},
                                         {"amount", amount},
                                         {"cost", cost}});
        };
        line("2026-01-01", "2026-03-31", 100, 100, "N1");
        line("2026-04-01", "2026-06-30", 50, 100, "N2");
        // The last line is open-ended, so the August sales fall under it.
        line("2026-07-01", "9999-12-31", 30, 110, "N3");
        // Product 0101 maps to the standard and kind used by the sales rows. The detail's kind
        // "레미콘" is checked against this.
        db().insert("r_size", {{"remi_code", "0101"},
                               {"ilja", "2026-01-01"},
                               {"standard", "25-24-150"},
                               {"kind", "레미콘"},
                               {"gubun", "0"}});
        // Books one sales row. kum and hap are the same, so no VAT is split out.
        auto sale = [&](const QString& ilja, const QString& seq, const QString& standard, double m3,
                        double hap) {
            db().insert("r_mast", {{"ilja", ilja},
                                   {"seq", seq},
                                   {"grcd", "K001"},
                                   {"code", "001"},
                                   {"remi_code", "0101"},
                                   {"standard", standard},
                                   {"kind", "레미콘"},
                                   {"m3", m3},
                                   {"kum", hap},
                                   {"hap", hap}});
        };
        sale("2026-02-01", "01", "25-24-150", 60, 6000);
        sale("2026-05-01", "01", "25-24-150", 40, 4000);
        sale("2026-08-01", "01", "25-24-150", 10, 1100);
        sale("2026-08-02", "01", "25-21-120", 5, 450);  // no contract line for this standard
        // An amount carried from before the contract lines. It shows up in the summary and in
        // contractAmounts(true), but not in the per-line unshipped amount.
        db().insert("r_misu",
                    {{"grcd", "K001"}, {"code", "001"}, {"ilja", "2025-12"}, {"kum", 700.0}});

        OrderPanels panels(db());
        const std::vector<ContractRow> d = panels.governmentDetail("K001", "001", "25-24-150");
        QCOMPARE(int(d.size()), 3);
        // First line: 100 x 100, 40 unshipped. Same price: 50 x 100, carry 40 + 50 - 40 = 50.
        // New price: (110 - 100) x the carried 50, unshipped 50 + 30 - 10 = 70.
        QCOMPARE(d[0].hap, qint64(10000));
        QCOMPARE(d[0].michul.toString(), QString("40"));
        QCOMPARE(d[1].hap, qint64(5000));
        QCOMPARE(d[1].michul.toString(), QString("50"));
        QCOMPARE(d[2].hap, qint64(500));
        QCOMPARE(d[2].michul.toString(), QString("70"));
        QCOMPARE(d[2].chul.toString(), QString("10"));
        QCOMPARE(d[0].kind, QString("레미콘"));

        // The per-standard row is expected to keep the first line's demand1 and the last line's
        // cost, number and demand2. Its hap is shipped 11100 plus 70 unshipped × 110 = 18800. The
        // unmatched standard appears as its own row of shipped sales only.
        const GovernmentSummary s = panels.governmentSummary("K001", "001");
        QCOMPARE(int(s.rows.size()), 2);
        const ContractRow& c = s.rows[0];
        QCOMPARE(c.standard, QString("25-24-150"));
        QCOMPARE(c.amount.toString(), QString("180"));
        QCOMPARE(c.chul.toString(), QString("110"));
        QCOMPARE(c.chulkum, qint64(11100));
        QCOMPARE(c.michul.toString(), QString("70"));
        QCOMPARE(c.cost.toString(), QString("110"));
        QCOMPARE(c.order_num, QString("N3"));
        QCOMPARE(c.demand1, QString("2026-01-01"));
        QCOMPARE(c.demand2, QString("9999-12-31"));
        QCOMPARE(c.hap, qint64(11100 + 70 * 110));
        QCOMPARE(s.rows[1].standard, QString("25-21-120"));
        QCOMPARE(s.rows[1].chulkum, qint64(450));
        // The contract total adds the carried 700, but unshipped is 18800 - 11550 = 7250 and
        // leaves it out.
        QCOMPARE(s.amounts.contract, qint64(700 + 18800));
        QCOMPARE(s.amounts.shipped, qint64(11550));
        QCOMPARE(s.amounts.unshipped, qint64(18800 - 11550));

        // With false, the contract is the plain sum of amount × cost: 10000 + 5000 + 3300 = 18300.
        // With true, the carried 700 is added, giving 19000.
        const ContractAmounts picked = panels.contractAmounts("K001", "001", false);
        QCOMPARE(picked.contract, qint64(100 * 100 + 50 * 100 + 30 * 110));
        QCOMPARE(picked.shipped, qint64(11550));
        QCOMPARE(picked.unshipped, qint64(18300 - 11550));
        QCOMPARE(panels.contractAmounts("K001", "001", true).contract, qint64(19000));

        // The private view groups by standard, so there are two rows; their m³ adds up to 60 + 40
        // + 10 + 5 = 115.
        const std::vector<ProductSales> p = panels.privateSummary("K001", "001");
        QCOMPARE(int(p.size()), 2);
        QCOMPARE((p[0].m3 + p[1].m3).toString(), QString("115"));
    }
};

// The service tests need no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestOrderService)
#include "test_order_service.moc"
