// The plant's dispatching program speaking dialect 1 on a Firebird database while a clerk
// works in it from another process.
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "../books/sales_fixture.h"
#include "books/sales_service.h"
#include "core/database.h"
#include "core/firebird.h"
#include "core/schema.h"
#include "core/session.h"
#include "orders/order_service.h"
#include "orders/shipment_inquiry.h"

using namespace mixdesk;

namespace {

const QString kDay = "2026-12-12";

Order order(double m3) {
    Order o;
    o.ilja = kDay;
    o.grcd = "A001";
    o.v_inout = "한빛건설";
    o.code = "001";
    o.v_station = "강남 오피스텔";
    o.remi_code = "0101";
    o.v_rule = "25-24-150";
    o.order_m3 = money::Exact::fromDouble(m3);
    o.danga = 60000;
    o.vat = "V";
    return o;
}

struct Run {
    int exitCode = -1;
    QStringList tickets;
    int loads = -1;
    QString err;
};

Run finish(QProcess& p) {
    Run r;
    p.waitForFinished(300000);
    r.exitCode = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    for (const QString& line :
         QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(" loads"))
            r.loads = line.section(' ', 0, 0).toInt();
        else
            r.tickets << line.section(' ', 0, 0);
    }
    return r;
}

}  // namespace

class TestDialect1Dispatcher : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString url;

    void startDispatcher(QProcess& p, const QString& seed) {
        p.start(MIXDESK_DISPATCH_SIM_PATH, {"--dialect1", "--db", url, "--date", kDay, "--seed",
                                            seed, "--config", dir.filePath("none.ini")});
        QVERIFY(p.waitForStarted());
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        DbUrl probe;
        QString error;
        if (!DbUrl::parse("firebird:/tmp/probe.fdb", &probe, &error))
            QSKIP("this build has no Firebird backend");
        // The program's engine folder (Classic), which isql-fb and the stand-in share.
        firebird::prepareEmbedded();

        const QString path = dir.filePath("plant.fdb");
        QProcess isql;
        isql.start(QStandardPaths::findExecutable("isql-fb"), {"-q", "-b"});
        isql.write(QString("SET SQL DIALECT 1;\nCREATE DATABASE '%1' USER 'SYSDBA' DEFAULT "
                           "CHARACTER SET UTF8;\n")
                       .arg(path)
                       .toUtf8());
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(60000));
        QVERIFY2(isql.exitCode() == 0, isql.readAllStandardError().constData());
        url = "firebird:" + path;
    }

    // The dispatcher ships every load while the clerk saves and changes orders, looks at the
    // inquiry and closes the day's shipments over and over: neither side sees a lock error,
    // every ticket the dispatcher printed is stored, and each order carries what its tickets do.
    void shipsBesideAClerk() {
        std::unique_ptr<Database> db = Database::open(url);
        schema::migrate(*db);
        test::seedSalesPlant(*db);
        for (int i = 1; i <= 4; ++i)
            db->insert("car_code", {{"saup", "01"},
                                    {"code", QString("70-100%1-1").arg(i)},
                                    {"name", "기사"},
                                    {"m3", 3}});
        Session session;
        session.cur_saup = "01";
        OrderService orders(*db, session);
        for (int i = 0; i < 10; ++i) QVERIFY(orders.insert(order(30)).ok);

        QProcess plant;
        startDispatcher(plant, "5");
        QStringList clerkErrors;
        // The clerk adds and enlarges orders in the first rounds only: the dispatcher then runs
        // out of concrete however fast the clerk's rounds are.
        int rounds = 0, added = 0;
        ShipmentInquiry inquiry(*db);
        SalesBook book(*db, session, BookKind::Sales);
        // QProcess learns of the exit only when asked to wait: this loop runs no event loop.
        while (plant.state() != QProcess::NotRunning && !plant.waitForFinished(0)) {
            try {
                if (added < 5) {
                    const OrderOutcome saved = orders.insert(order(6));
                    if (saved.ok)
                        ++added;
                    else
                        clerkErrors << saved.message;
                }
                std::optional<Order> first = orders.find(kDay, "01");
                QVERIFY(first);
                if (rounds < 5) first->order_m3 = first->order_m3 + money::Exact::fromDouble(1);
                first->memo = QString("변경 %1").arg(rounds);
                const OrderOutcome changed = orders.update(*first);
                if (!changed.ok) clerkErrors << changed.message;
                inquiry.orders(kDay, kDay, ShipmentInquiry::Filter::All);
                const SalesBook::ShipmentClosing closing = book.closeShipments(kDay, true);
                if (closing.status != SalesBook::ShipmentClosing::Done)
                    clerkErrors << closing.message;
            } catch (const DbError& e) {
                clerkErrors << e.userMessage();
            }
            ++rounds;
        }
        const Run beside = finish(plant);
        QVERIFY2(beside.exitCode == 0, qPrintable(beside.err));
        QVERIFY2(clerkErrors.isEmpty(), qPrintable(clerkErrors.join(" | ")));
        // The clerk worked while the dispatcher shipped.
        QVERIFY2(rounds >= 2, qPrintable(QString::number(rounds)));
        QVERIFY(beside.loads >= 100);

        // What the clerk added at the end is shipped by a second run.
        QProcess rest;
        startDispatcher(rest, "6");
        const Run after = finish(rest);
        QVERIFY2(after.exitCode == 0, qPrintable(after.err));

        const QStringList printed = beside.tickets + after.tickets;
        QCOMPARE(printed.size(), beside.loads + after.loads);
        QStringList stored;
        Query q = db->query("select o_ccode from cholha order by o_ccode");
        while (q.next()) stored << q.text(0);
        QStringList sortedPrinted = printed;
        sortedPrinted.sort();
        QCOMPARE(stored, sortedPrinted);

        // The inquiry's refresh: every order shipped in full, its tickets listed.
        const ShipmentInquiry::OrderList list =
            inquiry.orders(kDay, kDay, ShipmentInquiry::Filter::All);
        QCOMPARE(int(list.orders.size()), 10 + added);
        int listed = 0;
        for (const OrderProgress& o : list.orders) {
            money::Exact onTickets;
            for (const Ticket& t : inquiry.tickets(o.ilja, o.seq)) {
                onTickets = onTickets + t.o_outorder;
                ++listed;
            }
            QVERIFY2(o.v_outorder == onTickets, qPrintable(o.seq));
            QVERIFY2(o.v_reorder.isZero(), qPrintable(o.seq));
            QVERIFY2(!(o.v_outorder < o.order_m3), qPrintable(o.seq));
        }
        QCOMPARE(listed, int(stored.size()));
        QVERIFY(list.totals.shipped == list.totals.ordered);

        // The closing after the last load books exactly what was shipped.
        QCOMPARE(book.closeShipments(kDay, true).status, SalesBook::ShipmentClosing::Done);
        QCOMPARE(db->scalar("select sum(m3) from r_mast where ilja = ?", {kDay}).toDouble(),
                 list.totals.shipped.toDouble());
    }
};

QTEST_GUILESS_MAIN(TestDialect1Dispatcher)
#include "test_dialect1_dispatcher.moc"
