/*
 * Tests the dispatcher that ships concrete loads against the day's orders, both in process through
 * dispatch::Dispatcher and as a separate program. Each test gets a fresh TestDatabase in init,
 * which cleanup drops. Orders go in through OrderService as the clerk would save them, trucks go
 * straight into car_code, and shipping runs on a second connection from openAnother. progress()
 * then reads an order's shipment columns from r_suju beside the count and sum of its cholha
 * tickets, so each test can check that the order's totals match the tickets actually stored.
 */
#include <QDir>
#include <QProcess>
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "dispatcher.h"
#include "orders/order_service.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

const QString kDay = "2026-12-12";

// Every order is for kDay at the same customer and site. okno defaults to "OK", which the
// dispatcher ships, while an order saved with "NO" is left unshipped, as order 03 below shows.
Order order(const QString& name, double m3, const QString& okno = "OK") {
    Order o;
    o.ilja = kDay;
    o.grcd = "A001";
    o.v_inout = name;
    o.code = "001";
    o.v_station = "현장";
    o.remi_code = "0101";
    o.order_m3 = money::Exact::fromDouble(m3);
    o.danga = 60000;
    o.vat = "V";
    o.v_okno = okno;
    return o;
}

// The first five fields come from the order row in r_suju, and tickets and onTickets come from
// cholha, so shipped and onTickets can be compared directly.
struct Progress {
    double ordered = 0, shipped = 0, remaining = 0, onTickets = 0;
    int tickets = 0;
    QString count, state;
};

// If no r_suju row matches, ordered, shipped, remaining, count and state keep their zero or empty
// defaults. The ticket query uses count and coalesce aggregates, so it always returns one row and
// t.next() needs no check. Tickets are matched to the order by shipment date and o_scode equal to
// the order's seq.
Progress progress(Database& db, const QString& seq) {
    Progress p;
    Query q = db.query(
        "select order_m3, v_outorder, v_reorder, v_ccount, v_state from r_suju where ilja = ? "
        "and seq = ?",
        {kDay, seq});
    if (q.next()) {
        p.ordered = q.number(0);
        p.shipped = q.number(1);
        p.remaining = q.number(2);
        p.count = q.text(3);
        p.state = q.text(4);
    }
    Query t = db.query(
        "select count(*), coalesce(sum(o_outorder), 0) from cholha where o_fdate = ? and "
        "o_scode = ?",
        {kDay, seq});
    t.next();
    p.tickets = int(t.integer(0));
    p.onTickets = t.number(1);
    return p;
}

// The child program receives PGPASSWORD as MIXDESK_DB_PASSWORD and has MIXDESK_CONFIG pointed at a
// path in the temp folder.
QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.contains("PGPASSWORD")) env.insert("MIXDESK_DB_PASSWORD", env.value("PGPASSWORD"));
    env.insert("MIXDESK_CONFIG", QDir::tempPath() + "/mixdesk-test-none.ini");
    return env;
}

}  // namespace

// The stand-in for the dispatching program, shipping beside the office on its own connection.
class TestDispatchSim : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    // Valid only between init and cleanup, because cleanup resets tdb.
    Database& db() { return tdb->db(); }

    void addTruck(const QString& code, int m3) {
        db().insert("car_code", {{"saup", "01"}, {"code", code}, {"name", "기사"}, {"m3", m3}});
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        session.cur_saup = "01";
    }
    void cleanup() { tdb.reset(); }

    void shipsApprovedOrdersToTheEnd() {
        OrderService orders(db(), session);
        QVERIFY(orders.insert(order("가", 20)).ok);
        QVERIFY(orders.insert(order("나", 7.5)).ok);
        QVERIFY(orders.insert(order("다", 5, "NO")).ok);
        addTruck("70-1001-1", 6);
        addTruck("71-1002-2", 6);
        // The dispatcher writes through its own connection, and the checks below read only through
        // db(), so they see what the plant stored.
        std::unique_ptr<Database> plant = tdb->openAnother();
        dispatch::Dispatcher d(*plant, kDay, 7);
        QStringList times;
        int loads = 0;
        // shipOne returns an empty result once nothing approved is left to ship, which ends the
        // loop. The times step by five minutes with zero padding, so the fourth load is stamped
        // "07:15:00".
        while (const auto l = d.shipOne(QString("07:%1:00").arg(loads * 5, 2, 10, QChar('0')))) {
            ++loads;
            QVERIFY(l->m3 > 0 && l->m3 <= 6);
            // This bounds the loop, so a dispatcher that never stops fails the test instead of
            // hanging it.
            QVERIFY(loads < 20);
        }
        // 20 m3 in four loads (6, 6, 6, 2), 7.5 in two (6, 1.5).
        QCOMPARE(loads, 6);
        const Progress a = progress(db(), "01");
        QCOMPARE(a.shipped, 20.0);
        QCOMPARE(a.remaining, 0.0);
        QCOMPARE(a.onTickets, 20.0);
        QCOMPARE(a.tickets, 4);
        // v_ccount is read as text, so the count of four loads is compared as the string "4".
        QCOMPARE(a.count, QString("4"));
        QCOMPARE(a.state, QString("END"));
        const Progress b = progress(db(), "02");
        QCOMPARE(b.shipped, 7.5);
        QCOMPARE(b.onTickets, 7.5);
        QCOMPARE(b.tickets, 2);
        // An order that is not approved is left alone.
        const Progress c = progress(db(), "03");
        QCOMPARE(c.tickets, 0);
        QCOMPARE(c.remaining, 5.0);
        QCOMPARE(c.state, QString("YES"));
        // Ticket numbers per shipment day, running numbers per order, first and last times.
        QCOMPARE(db().scalar("select min(o_ccode) from cholha").toString(),
                 QString("202612120001"));
        QCOMPARE(db().scalar("select max(o_ccode) from cholha").toString(),
                 QString("202612120006"));
        QCOMPARE(db().scalar("select max(o_count) from cholha where o_scode = '01'").toString(),
                 QString("4"));
        Query q = db().query("select v_ftime, v_ltime from r_suju where seq = '01'");
        QVERIFY(q.next());
        // The first load went out at "07:00:00", and the order keeps only the hours and minutes.
        QCOMPARE(q.text(0), QString("07:00"));
        QVERIFY(q.text(1) > q.text(0));
    }

    // The clerk changes the order between loads with the order as the screen loaded it; the
    // remaining quantity always follows the stored shipment, never the screen's stale copy.
    void orderChangedWhileItShips() {
        OrderService clerk(db(), session);
        QVERIFY(clerk.insert(order("가", 30)).ok);
        addTruck("70-1001-1", 6);
        std::unique_ptr<Database> plant = tdb->openAnother();
        dispatch::Dispatcher d(*plant, kDay, 1);
        // This copy is taken once, before any load, and is never reloaded. Every update below
        // therefore sends shipment figures older than what the plant has stored.
        Order onScreen = *clerk.find(kDay, "01");
        const double changes[] = {25, 20, 19, 16};
        int step = 0;
        for (double m3 : changes) {
            // The loads are stamped 08:00, 08:07, 08:14 and 08:21.
            QVERIFY(d.shipOne(QString("08:%1:00").arg(step * 7, 2, 10, QChar('0'))));
            onScreen.order_m3 = money::Exact::fromDouble(m3);
            onScreen.memo = QString("변경 %1").arg(++step);
            QVERIFY(clerk.update(onScreen).ok);
            const Progress p = progress(db(), "01");
            QCOMPARE(p.ordered, m3);
            QCOMPARE(p.shipped, p.onTickets);
            // For example, after the second change 20 m3 is ordered and 12 m3 has shipped, so 8 m3
            // remains. After the last change 19 m3 has shipped against 16 m3 ordered, and
            // remaining is clamped at 0.
            QCOMPARE(p.remaining, std::max(0.0, m3 - p.shipped));
        }
        // Loads of 6, 6, 6 and the last 1: 19 shipped against 16 ordered, nothing left to ship.
        QCOMPARE(progress(db(), "01").shipped, 19.0);
        QVERIFY(!d.shipOne("09:00:00"));
        // Raising the order again lets the plant ship the difference.
        onScreen.order_m3 = 22;
        QVERIFY(clerk.update(onScreen).ok);
        const auto last = d.shipOne("09:10:00");
        QVERIFY(last);
        QCOMPARE(last->m3, 3.0);
        QCOMPARE(progress(db(), "01").remaining, 0.0);
        // A shipped order cannot be deleted.
        QVERIFY(!clerk.remove(kDay, "01").ok);
    }

    void commandShipsBesideTheProgram() {
        OrderService orders(db(), session);
        QVERIFY(orders.insert(order("가", 10)).ok);
        addTruck("70-1001-1", 6);
        QProcess p;
        p.setProcessEnvironment(childEnvironment());
        // With --loads 1 the program ships exactly one load and prints it as a line that begins
        // with the ticket number, the order seq, the truck and the time.
        p.start(MIXDESK_DISPATCH_SIM_PATH,
                {"--db", tdb->url(), "--date", kDay, "--seed", "3", "--loads", "1"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains("202612120001 01 70-1001-1 07:00:00 6.00 4.00"), qPrintable(out));
        QCOMPARE(progress(db(), "01").shipped, 6.0);

        QProcess bad;
        bad.setProcessEnvironment(childEnvironment());
        // Month 13 is not a valid date, so the program exits with code 2 and names the --date
        // option on stderr. The single ticket from the first run shows that this run shipped
        // nothing.
        bad.start(MIXDESK_DISPATCH_SIM_PATH, {"--db", tdb->url(), "--date", "2026-13-01"});
        QVERIFY(bad.waitForFinished(60000));
        QCOMPARE(bad.exitCode(), 2);
        QVERIFY(QString::fromUtf8(bad.readAllStandardError()).contains("--date"));
        QCOMPARE(progress(db(), "01").tickets, 1);
    }
};

QTEST_GUILESS_MAIN(TestDispatchSim)
#include "test_dispatch_sim.moc"
