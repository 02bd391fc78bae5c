// Two writers on one database at the same moment: clerks saving orders on one date, and two
// dispatching programs shipping one date's orders.
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <memory>
#include <mutex>
#include <thread>

#include "core/database.h"
#include "core/session.h"
#include "orders/order_service.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Every order in both tests is on this one date, so the writers compete for its numbers and
// shipments.
const QString kDay = "2026-12-12";

// A valid approved order for customer A001, site 001 at 60,000 per m³; only v_inout and the
// quantity vary.
Order order(const QString& name, double m3) {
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
    o.v_okno = "OK";
    return o;
}

// The child gets the parent's environment with PGPASSWORD copied to MIXDESK_DB_PASSWORD when set,
// and MIXDESK_CONFIG set to a path under the temporary directory that this test never creates.
QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.contains("PGPASSWORD")) env.insert("MIXDESK_DB_PASSWORD", env.value("PGPASSWORD"));
    env.insert("MIXDESK_CONFIG", QDir::tempPath() + "/mixdesk-test-none.ini");
    return env;
}

}  // namespace

class TestConcurrentWrites : public QObject {
    Q_OBJECT

private slots:
    // Each clerk has its own connection; every save reads the next number and writes it while
    // the other clerk does the same.
    void twoClerksSaveOnOneDate() {
        test::TestDatabase tdb;
        // 45 saves per clerk, 90 in all.
        constexpr int kEach = 45;
        // Guards numbers and failures, which both threads append to.
        std::mutex lock;
        QStringList numbers, failures;
        const auto clerk = [&](const QString& name) {
            try {
                // Each thread opens and owns its own connection, which closes when the lambda
                // returns.
                std::unique_ptr<Database> db = tdb.openAnother();
                Session session;
                session.cur_saup = "01";
                OrderService orders(*db, session);
                for (int i = 0; i < kEach; ++i) {
                    const OrderOutcome r = orders.insert(order(name, 6));
                    // The lock is taken only after the insert, so the saves themselves overlap and
                    // only the appends are serialized.
                    const std::lock_guard<std::mutex> g(lock);
                    if (r.ok)
                        numbers << r.seq;
                    else
                        failures << r.message;
                }
            } catch (const DbError& e) {
                const std::lock_guard<std::mutex> g(lock);
                failures << e.userMessage();
            }
        };
        std::thread a(clerk, "가"), b(clerk, "나");
        a.join();
        b.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(" | ")));
        QCOMPARE(numbers.size(), 2 * kEach);
        // A set of the same size as the list shows that no sequence number was handed out twice.
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 2 * kEach);
        QCOMPARE(tdb.db().scalar("select count(*) from r_suju where ilja = ?", {kDay}).toInt(),
                 2 * kEach);
    }

    // Two dispatching programs ship the same date at once: both run to the end, every ticket
    // has its own number and the orders carry exactly what their tickets carry.
    void twoDispatchersShipOneDate() {
        test::TestDatabase tdb;
        Session session;
        session.cur_saup = "01";
        OrderService orders(tdb.db(), session);
        // Four orders of 60 m³ each, 240 m³ in all.
        for (const char* name : {"가", "나", "다", "라"})
            QVERIFY(orders.insert(order(name, 60)).ok);
        // Four trucks of 3 m³, coded 70-1001-1 through 70-1004-1.
        for (int i = 1; i <= 4; ++i)
            tdb.db().insert("car_code", {{"saup", "01"},
                                         {"code", QString("70-100%1-1").arg(i)},
                                         {"name", "기사"},
                                         {"m3", 3}});
        std::vector<std::unique_ptr<QProcess>> sims;
        // Both simulators are started before either is waited on, so they ship the date at the
        // same time with different seeds.
        for (const char* seed : {"1", "2"}) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(childEnvironment());
            p->start(MIXDESK_DISPATCH_SIM_PATH,
                     {"--db", tdb.url(), "--date", kDay, "--seed", seed});
            sims.push_back(std::move(p));
        }
        int loads = 0;
        for (auto& p : sims) {
            // Each gets up to 120 seconds, and a nonzero exit shows the child's standard error.
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            const QStringList lines =
                QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            // The last non-empty output line ends in " loads", and its first word is that
            // simulator's count, summed over both.
            QVERIFY(lines.last().endsWith(" loads"));
            loads += lines.last().section(' ', 0, 0).toInt();
        }
        Database& db = tdb.db();
        QCOMPARE(db.scalar("select count(*) from cholha").toInt(), loads);
        // As many distinct ticket numbers as tickets, so no number repeats across the two
        // programs.
        QCOMPARE(db.scalar("select count(distinct o_ccode) from cholha").toInt(), loads);
        // 240 m³ in 3 m³ loads is 80 loads when every order ships in full.
        QVERIFY(loads >= 80);
        // For each order of the date, column 3 sums o_outorder over the tickets that match its
        // date and seq.
        Query q = db.query(
            "select s.seq, s.v_outorder, s.v_reorder, (select sum(o_outorder) from cholha c "
            "where c.o_fdate = s.ilja and c.o_scode = s.seq) from r_suju s where s.ilja = ?",
            {kDay});
        int orderCount = 0;
        while (q.next()) {
            ++orderCount;
            // What the order records as shipped equals what its tickets carry, at least the 60
            // ordered, and nothing is left to ship.
            QCOMPARE(q.number(1), q.number(3));
            QVERIFY(q.number(1) >= 60);
            QCOMPARE(q.number(2), 0.0);
        }
        QCOMPARE(orderCount, 4);
    }
};

QTEST_GUILESS_MAIN(TestConcurrentWrites)
#include "test_concurrent_writes.moc"
