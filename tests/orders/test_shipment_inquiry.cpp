/*
 * Checks ShipmentInquiry against a small fixed set of orders in r_suju and delivery tickets in
 * cholha, which init rebuilds before each test function and cleanup drops. The orders report is
 * checked for its sequence order, its three totals and its information line under several filters.
 * Tickets are looked up by the order's date and sequence, not by the day they left. Trips of one
 * truck are listed with their count, total and average. Customer and site texts containing % and _
 * check that search values are matched as plain text.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "orders/shipment_inquiry.h"
#include "support/test_database.h"

using namespace mixdesk;

// The office's inquiry of orders against tickets and of truck trips.
class TestShipmentInquiry : public QObject {
    Q_OBJECT

private:
    // init recreates it for each test function and cleanup releases it, so no test sees rows that
    // another test added.
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }

    // Writes one order. The remaining quantity is derived: 20 ordered and 12 shipped stores 8, and
    // a shipped amount above the order is stored as 0 remaining, not as a negative.
    void order(const QString& ilja, const QString& seq, const QString& customer,
               const QString& site, const QString& product, double m3, double shipped) {
        db().insert("r_suju", {{"ilja", ilja},
                               {"seq", seq},
                               {"v_inout", customer},
                               {"v_station", site},
                               {"remi_code", product},
                               {"order_m3", m3},
                               {"v_outorder", shipped},
                               {"v_reorder", std::max(0.0, m3 - shipped)}});
    }
    // Writes one ticket. fdate and seq name the order it belongs to, while date is the day it
    // left, so a ticket can belong to an earlier day's order, as T2 does.
    void ticket(const QString& no, const QString& fdate, const QString& seq, const QString& date,
                const QString& time, double m3, const QString& truck) {
        db().insert("cholha", {{"o_ccode", no},
                               {"o_fdate", fdate},
                               {"o_scode", seq},
                               {"o_date", date},
                               {"o_otime", time},
                               {"o_outorder", m3},
                               {"o_carnum", truck},
                               {"o_hogi", "1"},
                               {"o_count", "1"}});
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        // Orders are keyed by date and sequence. The names with % and _ hold characters that a
        // LIKE pattern would treat as wildcards.
        order("2026-12-11", "01", "한빛건설", "강남", "0101", 20, 12);
        order("2026-12-12", "01", "한빛%건설", "역삼_1", "0102", 10.5, 4.25);
        order("2026-12-12", "02", "가람건설", "판교", "0101", 6, 6);
        order("2026-12-13", "01", "가람건설", "판교", "0101", 99, 0);
        // T1 and T2 both belong to the 11th's order 01, but T2 left on the 12th. T4 is the only
        // trip of the second truck.
        ticket("T1", "2026-12-11", "01", "2026-12-11", "07:10:00", 6, "70-1001-1");
        ticket("T2", "2026-12-11", "01", "2026-12-12", "07:20:00", 6, "70-1001-1");
        ticket("T3", "2026-12-12", "01", "2026-12-12", "08:00:00", 4.25, "70-1001-1");
        ticket("T4", "2026-12-12", "02", "2026-12-12", "09:00:00", 6, "71-1002-2");
    }
    void cleanup() { tdb.reset(); }

    void ordersAndTotals_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QString>("information");
        // On the 12th alone the ordered total is 10.5 + 6 = 16.5, the shipped total 4.25 + 6 =
        // 10.25 and the remaining total 6.25 + 0 = 6.25. Sequence 02 of 가람건설 comes before 01 of
        // 한빛%건설, and filter 7 expects no information line.
        QTest::newRow("one day: by customer and site")
            << "2026-12-12"
            << "2026-12-12" << 7 << QString() << QStringList{"02", "01"} << "16.5 10.25 6.25"
            << QString();
        // The 11th's order comes first. Ordered is 20 + 10.5 + 6 = 36.5, shipped 12 + 4.25 + 6 =
        // 22.25 and remaining 8 + 6.25 + 0 = 14.25.
        QTest::newRow("several days: by date first")
            << "2026-12-11"
            << "2026-12-12" << 7 << QString() << QStringList{"01", "02", "01"} << "36.5 22.25 14.25"
            << QString();
        // The three 0101 orders give 20 + 6 + 99 = 125 ordered, 12 + 6 + 0 = 18 shipped and 8 + 0
        // + 99 = 107 remaining, with the unshipped 99 included.
        QTest::newRow("product code")
            << "2026-12-11"
            << "2026-12-13" << 3 << "0101" << QStringList{"01", "02", "01"} << "125 18 107"
            << "규격코드별 : 2026-12-11 부터 2026-12-13 까지 날짜의 조회입니다.";
        // If % were a wildcard, 한빛건설 on the 11th would match as well, so only the 12th's 01 is
        // expected.
        QTest::newRow("customer name with % is plain text")
            << "2026-12-11"
            << "2026-12-13" << 1 << "한빛%건설" << QStringList{"01"} << "10.5 4.25 6.25"
            << "거래처별 : 2026-12-11 부터 2026-12-13 까지 날짜의 조회입니다.";
        // An empty result still gives zero totals and an information line.
        QTest::newRow("a wildcard alone matches nothing")
            << "2026-12-11"
            << "2026-12-13" << 2 << "%" << QStringList{} << "0 0 0"
            << "현장별 : 2026-12-11 부터 2026-12-13 까지 날짜의 조회입니다.";
        // Sequence 01 on the 11th and the 12th gives 20 + 10.5 ordered, 12 + 4.25 shipped and 8 +
        // 6.25 remaining.
        QTest::newRow("order number")
            << "2026-12-11"
            << "2026-12-12" << 0 << "01" << QStringList{"01", "01"} << "30.5 16.25 14.25"
            << "수주별 : 2026-12-11 부터 2026-12-12 까지 날짜의 조회입니다.";
    }
    void ordersAndTotals() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, filter);
        QFETCH(QString, value);
        QFETCH(QStringList, orders);
        QFETCH(QString, totals);
        QFETCH(QString, information);
        ShipmentInquiry inquiry(db());
        // The int column is cast straight to the enum, so each row's value must be one of its
        // enumerators.
        const ShipmentInquiry::OrderList list =
            inquiry.orders(from, to, ShipmentInquiry::Filter(filter), value);
        QStringList seqs;
        for (const OrderProgress& o : list.orders) seqs << o.seq;
        QCOMPARE(seqs, orders);
        // The totals are compared as text, so the expected values are written without trailing
        // zeros, as 125 and 0.
        QCOMPARE(QString("%1 %2 %3")
                     .arg(list.totals.ordered.toString(), list.totals.shipped.toString(),
                          list.totals.remaining.toString()),
                 totals);
        QCOMPARE(list.information, information);
    }

    // tickets is keyed by the order's date and sequence. The query for the 12th's 01 therefore
    // finds only T3, even though T2 also left that day, and an order with no tickets gives an
    // empty list. choices lists each sequence and product of the range once, in order.
    void ticketsBelongToTheirOrderDate() {
        ShipmentInquiry inquiry(db());
        // The 11th's order "01" has two tickets, one of them shipped on the 12th.
        std::vector<Ticket> t = inquiry.tickets("2026-12-11", "01");
        QCOMPARE(int(t.size()), 2);
        QCOMPARE(t[0].o_ccode, QString("T2"));  // newest departure first
        QCOMPARE(t[1].o_ccode, QString("T1"));
        t = inquiry.tickets("2026-12-12", "01");
        QCOMPARE(int(t.size()), 1);
        QCOMPARE(t[0].o_outorder.toString(), QString("4.25"));
        QVERIFY(inquiry.tickets("2026-12-13", "01").empty());
        QCOMPARE(ShipmentInquiry::selectionText("01", "2026-12-12"),
                 QString("수주코드 : 01     날짜 : 2026-12-12를 선택"));
        const ShipmentInquiry::Choices c = inquiry.choices("2026-12-12", "2026-12-12");
        QCOMPARE(c.seqs, (QStringList{"01", "02"}));
        QCOMPARE(c.products, (QStringList{"0101", "0102"}));
    }

    // Trips are taken by departure date from the 12th to the 13th, so T1 of the 11th is left out.
    // The totals are the count, the total m3 and the average, here 2, 6 + 4.25 = 10.25 and 10.25 /
    // 2 = 5.125.
    void truckTrips_data() {
        QTest::addColumn<QString>("truck");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("tickets");
        QTest::addColumn<QString>("totals");
        QTest::newRow("truck over the dates")
            << "70-1001-1" << QString() << QString() << QStringList{"T2", "T3"} << "2 10.25 5.125";
        // Customer and site are matched from their start, with % taken literally: 한빛%건설 begins
        // with 한빛%, but 한빛건설 does not.
        QTest::newRow("customer beginning")
            << "70-1001-1"
            << "한빛%" << QString() << QStringList{"T3"} << "1 4.25 4.25";
        QTest::newRow("site beginning, _ is plain text")
            << "70-1001-1" << QString() << "역삼_" << QStringList{"T3"} << "1 4.25 4.25";
        // As a wildcard, _ would match any one character. Taken literally, no site begins with it.
        QTest::newRow("underscore matches no other letter")
            << "70-1001-1" << QString() << "_" << QStringList{} << "0 0 0";
        // With no trips all three totals are 0, the average included.
        QTest::newRow("no trips") << "99-9999-9" << QString() << QString() << QStringList{}
                                  << "0 0 0";
    }
    void truckTrips() {
        QFETCH(QString, truck);
        QFETCH(QString, customer);
        QFETCH(QString, site);
        QFETCH(QStringList, tickets);
        QFETCH(QString, totals);
        const TripList l =
            ShipmentInquiry(db()).trips(truck, "2026-12-12", "2026-12-13", customer, site);
        QStringList got;
        for (const Trip& t : l.trips) got << t.o_ccode;
        QCOMPARE(got, tickets);
        // The count is a plain number, while the total and the average go through toString.
        QCOMPARE(QString("%1 %2 %3").arg(l.count).arg(l.total.toString(), l.average.toString()),
                 totals);
    }
};

QTEST_GUILESS_MAIN(TestShipmentInquiry)
#include "test_shipment_inquiry.moc"
