/*
 * Tests TransportCosts on a fresh database seeded before each test. close() prices a period's
 * tickets into carprice, each truck either per load or by dividing a daily rate among its tickets.
 * It returns a status, the number of rows written, the loads priced 0, and a list that ends in a
 * total. save, list, remove and nextSeq handle rows entered by hand. The same closing is also run
 * through the CLI's transport-close, including two runs at once. stored() reads carprice back in a
 * fixed order, so each test compares the whole table.
 */
#include <QTest>
#include <memory>
#include <stdexcept>

#include "core/database.h"
#include "support/test_database.h"
#include "transport/transport_costs.h"
#include "transport_fixture.h"

using namespace mixdesk;
using transport::ClosingRequest;
using transport::ClosingResult;
using transport::TransportCosts;

namespace {
// Two consecutive days: a closing of one day must leave the other's rows alone, and a ticket
// shipped on kNextDay may belong to an order of kDay.
const QString kDay = "2026-11-02";
const QString kNextDay = "2026-11-03";
const QString kTruckA = "11-1001-1";   // class A
const QString kTruckA2 = "11-1002-1";  // class A
const QString kTruckB = "11-1003-1";   // class B
}  // namespace

// The transport-cost closing into carprice and the list of its rows, on the real database.
class TestTransportCosts : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    // Valid only between init and cleanup, which make and drop the database around each test.
    Database& db() { return tdb->db(); }

    // carprice as "vehicle|date|number|amount", by vehicle, date and number.
    QStringList stored() {
        // Sorting by length(seq) before seq orders numbers stored as text by value, so "9" comes
        // before "10".
        Query q = db().query(
            "select car_num_1, ilja, seq, carry_kum from carprice "
            "order by car_num_1, ilja, length(seq), seq");
        QStringList out;
        while (q.next())
            out << QString("%1|%2|%3|%4")
                       .arg(q.text(0), q.text(1), q.text(2))
                       .arg(qint64(q.number(3)));
        return out;
    }

    // Only the period is set; perLoad, byDay, replace and progress keep their defaults.
    ClosingRequest period(const QString& from, const QString& to) {
        ClosingRequest r;
        r.from = from;
        r.to = to;
        return r;
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedTransportPlant(db());
    }
    void cleanup() { tdb.reset(); }

    // The daily rate's shares and the run's numbers over both lists.
    void closingCases_data() {
        QTest::addColumn<int>("perLoadTickets");  // truck A, on an order at distance 10
        QTest::addColumn<int>("dayTickets");      // truck B
        // -1 becomes std::nullopt at the byDay assignment below.
        QTest::addColumn<qint64>("rate");         // -1: no rate for class B
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("zeroLoads");
        const QString b = kTruckB + "|" + kDay + "|";
        const QString a = kTruckA + "|" + kDay + "|";
        // 100000 / 3 = 33333 with a remainder of 1, and the remainder goes to the first ticket:
        // 33334, 33333, 33333.
        QTest::newRow("three tickets at 100,000")
            << 0 << 3 << qint64(100000) << QStringList{b + "1|33334", b + "2|33333", b + "3|33333"}
            << 0;
        // 10 / 4 = 2 with a remainder of 2, and the first ticket takes the whole remainder: 4, 2,
        // 2, 2, not one extra each.
        QTest::newRow("four tickets at 10")
            << 0 << 4 << qint64(10) << QStringList{b + "1|4", b + "2|2", b + "3|2", b + "4|2"} << 0;
        // Without a rate, each ticket is written at 0 and listed as a zero load.
        QTest::newRow("class without a rate")
            << 0 << 2 << qint64(-1) << QStringList{b + "1|0", b + "2|0"} << 2;
        // The numbers run on across both lists: the per-load tickets are 1 and 2 at 50000 each,
        // and the day tickets are 3 and 4 with 90000 / 2 = 45000 each.
        QTest::newRow("run counter across both lists")
            << 2 << 2 << qint64(90000)
            << QStringList{a + "1|50000", a + "2|50000", b + "3|45000", b + "4|45000"} << 0;
    }
    void closingCases() {
        QFETCH(int, perLoadTickets);
        QFETCH(int, dayTickets);
        QFETCH(qint64, rate);
        QFETCH(QStringList, expected);
        QFETCH(int, zeroLoads);
        // One order, at distance 10, which every ticket of the case refers to.
        test::addOrder(db(), kDay, "01", 10);
        for (int i = 0; i < perLoadTickets; ++i)
            test::addTicket(db(), QString("A%1").arg(i), kTruckA, kDay, "01", kDay,
                            QString("08:%1:00").arg(10 + i));
        for (int i = 0; i < dayTickets; ++i)
            test::addTicket(db(), QString("B%1").arg(i), kTruckB, kDay, "01", kDay,
                            QString("09:%1:00").arg(10 + i));
        ClosingRequest r = period(kDay, kDay);
        r.perLoad = {kTruckA};
        r.byDay = {{kTruckB, rate < 0 ? std::nullopt : std::optional<qint64>(rate)}};
        const ClosingResult res = TransportCosts(db()).close(r);
        QCOMPARE(res.status, ClosingResult::Done);
        // written counts every ticket, the ones priced 0 included.
        QCOMPARE(res.written, perLoadTickets + dayTickets);
        QCOMPARE(stored(), expected);
        QCOMPARE(int(res.zeroLoads.size()), zeroLoads);
        // The list ends with the total of everything written.
        qint64 sum = 0;
        // Field 3 of each "vehicle|date|number|amount" string is the amount.
        for (const QString& e : expected) sum += e.section('|', 3).toLongLong();
        QCOMPARE(res.list.back().label, transport::kTotal);
        QCOMPARE(res.list.back().carry_kum, sum);
    }

    // How one per-load ticket is priced, and which ones are listed as priced 0 for lack of a price.
    void perLoadPricing_data() {
        QTest::addColumn<QString>("truck");
        // Written as "date/seq" and split into the ticket's order date and order number below.
        QTest::addColumn<QString>("orderDate");  // the ticket's order; shipped on kNextDay
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("zeroReason");
        QTest::addColumn<QString>("site");
        // Orders on kDay: 01 at distance 10, 02 at 15 (no price), 03 and 04 without a distance;
        // 03 has a price for class A only. On kNextDay the order 01 is priced otherwise.
        QTest::newRow("distance price") << kTruckA << kDay + "/01" << qint64(50000) << ""
                                        << "현장01";
        QTest::newRow("distance without a price")
            << kTruckA << kDay + "/02" << qint64(0) << "거리 단가 없음"
            << "현장02";
        QTest::newRow("order price of the class") << kTruckA << kDay + "/03" << qint64(70000) << ""
                                                  << "현장03";
        QTest::newRow("no order price for the class")
            << kTruckB << kDay + "/03" << qint64(0) << "수주 운반단가 없음"
            << "현장03";
        QTest::newRow("order without any price")
            << kTruckA << kDay + "/04" << qint64(0) << "수주 운반단가 없음"
            << "현장04";
        QTest::newRow("ticket without an order")
            << kTruckA << kDay + "/09" << qint64(0) << "수주 없음"
            << "";
        // The ticket belongs to kNextDay's own order 01 and is priced by that order's 20000, not
        // by the distance of kDay's order 01.
        QTest::newRow("after midnight, priced by its own order")
            << kTruckA << kNextDay + "/01" << qint64(20000) << ""
            << "다음날01";
    }
    void perLoadPricing() {
        QFETCH(QString, truck);
        QFETCH(QString, orderDate);
        QFETCH(qint64, amount);
        QFETCH(QString, zeroReason);
        QFETCH(QString, site);
        test::addOrder(db(), kDay, "01", 10, "현장01");
        test::addOrder(db(), kDay, "02", 15, "현장02");
        // A distance of 0 means the order has no distance, which leaves only an order price to go
        // by.
        test::addOrder(db(), kDay, "03", 0, "현장03");
        test::addOrder(db(), kDay, "04", 0, "현장04");
        test::addOrderPrice(db(), kDay, "03", "A", 70000);
        test::addOrder(db(), kNextDay, "01", 0, "다음날01");
        test::addOrderPrice(db(), kNextDay, "01", "A", 20000);
        test::addOrderPrice(db(), kNextDay, "01", "B", 20000);
        // The ticket of kNextDay's order left at 08:00; the other left after midnight.
        const QString od = orderDate.section('/', 0, 0), os = orderDate.section('/', 1);
        // Every ticket ships on kNextDay, the only day closed. Tickets of kDay's orders leave at
        // 00:30.
        test::addTicket(db(), "T1", truck, od, os, kNextDay,
                        od == kNextDay ? "08:00:00" : "00:30:00");
        ClosingRequest r = period(kNextDay, kNextDay);
        r.perLoad = {truck};
        const ClosingResult res = TransportCosts(db()).close(r);
        QCOMPARE(res.status, ClosingResult::Done);
        QCOMPARE(stored(), QStringList{QString("%1|%2|1|%3").arg(truck, kNextDay).arg(amount)});
        // code_name holds the site of the ticket's order, and stays empty when the ticket has no
        // order.
        QCOMPARE(db().scalar("select code_name from carprice").toString(), site);
        if (zeroReason.isEmpty()) {
            QVERIFY(res.zeroLoads.empty());
        } else {
            QCOMPARE(int(res.zeroLoads.size()), 1);
            const transport::ZeroLoad& z = res.zeroLoads.front();
            QCOMPARE(z.car, truck);
            QCOMPARE(z.date, kNextDay);
            QCOMPARE(z.orderDate + "/" + z.orderSeq, orderDate);
            QCOMPARE(z.reason, zeroReason);
        }
    }

    // A closed period is replaced only when asked; other periods keep their rows.
    void replacementIsAskedFor() {
        test::addOrder(db(), kDay, "01", 10);
        test::addOrder(db(), kNextDay, "01", 20);
        test::addTicket(db(), "T1", kTruckA, kDay, "01", kDay, "08:00:00");
        test::addTicket(db(), "T2", kTruckA, kNextDay, "01", kNextDay, "08:00:00");
        TransportCosts costs(db());
        ClosingRequest r = period(kDay, kNextDay);
        r.perLoad = {kTruckA};
        // Closing both days writes the two tickets as numbers 1 and 2.
        QCOMPARE(costs.close(r).written, 2);
        const QStringList before = stored();

        // Changes carry code '10', so a closing that really rewrites kDay's row gives a different
        // amount.
        db().exec("update carry set dis_kum = 55000 where code = '10'");
        ClosingRequest again = period(kDay, kDay);
        again.perLoad = {kTruckA};
        const ClosingResult asked = costs.close(again);
        // The period overlaps one already closed: without replace, close only asks and leaves the
        // table as it was.
        QCOMPARE(asked.status, ClosingResult::NeedsReplace);
        QCOMPARE(asked.message, QString("갱신하시겠습니까?"));
        QCOMPARE(stored(), before);

        again.replace = true;
        // Only kDay is rewritten: its row keeps number 1 with the new 55000, and kNextDay's row
        // stays untouched.
        QCOMPARE(costs.close(again).written, 1);
        QCOMPARE(stored(), (QStringList{kTruckA + "|" + kDay + "|1|55000",
                                        kTruckA + "|" + kNextDay + "|2|65000"}));
    }

    // A daily rate beyond what the double columns hold exactly is refused, nothing replaced.
    void aDailyRatePastTheRangeIsRefused() {
        test::addOrder(db(), kDay, "01", 10);
        test::addTicket(db(), "T1", kTruckA, kDay, "01", kDay, "08:00:00");
        TransportCosts costs(db());
        ClosingRequest r = period(kDay, kDay);
        r.perLoad = {kTruckA};
        QCOMPARE(costs.close(r).written, 1);
        const QStringList before = stored();
        ClosingRequest byDay = period(kDay, kDay);
        // kMaxAmount + 1 prints as 9007199254740992 in the expected message, so kMaxAmount is
        // 9007199254740991.
        byDay.byDay = {{kTruckA, money::kMaxAmount + 1}};
        // replace is set so that the rate check, not the replace prompt, is what stops the
        // closing.
        byDay.replace = true;
        const ClosingResult res = costs.close(byDay);
        QCOMPARE(res.status, ClosingResult::Refused);
        QCOMPARE(res.message, money::rangeRefusal(kTruckA, "9007199254740992"));
        QCOMPARE(stored(), before);
    }

    // A failure in the middle of a replacing closing leaves the period's old rows.
    void failureLeavesOldRows() {
        test::addOrder(db(), kDay, "01", 10);
        for (int i = 0; i < 3; ++i)
            test::addTicket(db(), QString("T%1").arg(i), kTruckA, kDay, "01", kDay,
                            QString("08:0%1:00").arg(i));
        TransportCosts costs(db());
        ClosingRequest r = period(kDay, kDay);
        r.perLoad = {kTruckA};
        // The first closing writes three rows, which the replacement below is meant to swap out.
        costs.close(r);
        const QStringList before = stored();
        QCOMPARE(before.size(), 3);

        // Changes the price so that a completed replacement would leave different amounts than
        // before.
        db().exec("update carry set dis_kum = 1 where code = '10'");
        r.replace = true;
        // Throws once two of the new rows are done. The DbError must leave close(), and the table
        // must still hold the three old rows, so the deletion and the inserts are undone together.
        r.progress = [](int done, int) {
            if (done == 2) throw DbError("insert into carprice", "disk full");
        };
        QVERIFY_THROWS_EXCEPTION(DbError, costs.close(r));
        QCOMPARE(stored(), before);
    }

    // The searched list: a "합계" after each vehicle and "총 합 계"; hand rows numbered on.
    void listSubtotalsAndHandRows() {
        TransportCosts costs(db());
        // Builds a hand row of one load, 6 tons and distance 10. The amount tested below comes
        // from danga and add.
        auto row = [](const QString& car, const QString& ilja, qint64 danga, qint64 add) {
            transport::CarryRow r;
            r.ilja = ilja;
            r.car_num_1 = car;
            r.cont = 1;
            r.ton = 6;
            r.ton_dist = 10;
            r.ton_danga = danga;
            r.add_kum = add;
            return r;
        };
        // An empty string from save means the row was stored.
        QCOMPARE(costs.save(row(kTruckB, kDay, 40000, 0), true), QString());
        QCOMPARE(costs.save(row(kTruckA, kNextDay, 50000, 5000), true), QString());
        QCOMPARE(costs.save(row(kTruckA, kDay, 50000, 0), true), QString());
        // Numbers go on by value, past the text order of "9" and "10".
        db().exec("update carprice set seq = '10' where ilja = ? and car_num_1 = ?",
                  {kDay, kTruckA});
        db().exec("update carprice set seq = '9' where ilja = ? and car_num_1 = ?",
                  {kDay, kTruckB});
        // The next number follows the largest number of the day taken as a value: 10 + 1 = 11.
        QCOMPARE(costs.nextSeq(kDay), QString("11"));
        // A row without a vehicle is refused with this message and not stored; the list below has
        // only three rows.
        QCOMPARE(costs.save(row("", kDay, 1, 0), true),
                 QString("자료가 모두 입력되지 않았읍니다."));

        // Rows come grouped by vehicle with a subtotal after each group and the grand total last;
        // carry_kum is danga plus add_kum here, as in 50000 + 5000 = 55000.
        const std::vector<transport::CarryRow> list = costs.list(kDay, kNextDay);
        QStringList shown;
        for (const transport::CarryRow& r : list)
            shown << QString("%1|%2|%3|%4|%5|%6")
                         .arg(r.isSummary() ? r.label : r.car_num_1, r.ilja)
                         .arg(r.cont)
                         .arg(r.ton.toString())
                         .arg(r.add_kum)
                         .arg(r.carry_kum);
        QCOMPARE(shown,
                 (QStringList{kTruckA + "|" + kDay + "|1|6|0|50000",
                              kTruckA + "|" + kNextDay + "|1|6|5000|55000",
                              "합계||2|12|5000|105000", kTruckB + "|" + kDay + "|1|6|0|40000",
                              "합계||1|6|0|40000", "총 합 계||3|18|5000|145000"}));
        // The hand row was saved without car_num, yet the list shows one for it.
        QCOMPARE(list[1].car_num, QString("1001"));

        // One vehicle's list; deleting a row by its key.
        QCOMPARE(int(costs.list(kDay, kNextDay, kTruckB).size()), 3);
        // Deletes kTruckB's row, numbered "9" above, after which only one entry is left.
        costs.remove(kDay, "9");
        QCOMPARE(int(costs.list(kDay, kNextDay, kTruckB).size()), 1);
    }

    // A day truck given twice, one without loads in the period (a typing error) and a rate
    // past the money bound refuse the closing; nothing is written.
    void dayTrucksChecked_data() {
        // Each entry is given to --day-truck in the form vehicle=rate.
        QTest::addColumn<QStringList>("dayTrucks");
        QTest::addColumn<QString>("named");
        QTest::newRow("twice") << QStringList{kTruckB + "=100000", kTruckB + "=100000"}
                               << "일당 차량이 두 번 지정되었습니다: " + kTruckB;
        QTest::newRow("mistyped") << QStringList{"11-1003-7=100000"}
                                  << "기간 중 운반이 없는 차량입니다: 11-1003-7";
        // The same value the previous test refuses, here given through the CLI.
        QTest::newRow("rate past the bound")
            << QStringList{kTruckB + "=9007199254740992"} << "금액이 너무 큽니다";
    }
    void dayTrucksChecked() {
        QFETCH(QStringList, dayTrucks);
        QFETCH(QString, named);
        test::addOrder(db(), kDay, "01", 10);
        test::addTicket(db(), "T1", kTruckA, kDay, "01", kDay, "08:00:00");
        test::addTicket(db(), "T2", kTruckB, kDay, "01", kDay, "08:20:00");
        QStringList args{"transport-close", "--from", kDay, "--to", kDay};
        for (const QString& t : dayTrucks) args << "--day-truck" << t;
        // Each case must be refused with exit code 2, and carprice must stay empty.
        const test::CliResult r = test::runCli(tdb->url(), args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QCOMPARE(stored(), QStringList{});
    }

    // Two clerks close the same period at once: one closes it, the other is asked to replace
    // it; with --replace both finish and the period holds one closing.
    void twoClerksClose() {
        test::addOrder(db(), kDay, "01", 10);
        // Even i go to kTruckB and odd i to kTruckA, so each truck has 15 tickets.
        for (int i = 0; i < 30; ++i)
            test::addTicket(db(), QString("T%1").arg(i), i % 2 ? kTruckA : kTruckB, kDay, "01",
                            kDay, QString("08:%1:00").arg(10 + i));
        const QStringList close{"transport-close", "--from",           kDay, "--to", kDay,
                                "--day-truck",     kTruckB + "=150000"};
        // Three rounds, each on an empty table, to try the race several times.
        for (int round = 0; round < 3; ++round) {
            db().exec("delete from carprice");
            const auto rs = test::runCliTogether(tdb->url(), {close, close});
            QStringList codes;
            for (const test::CliResult& r : rs) {
                codes << QString::number(r.exitCode);
                if (r.exitCode == 2)
                    QVERIFY2(r.err.contains("갱신하시겠습니까?"), qPrintable(r.err));
            }
            codes.sort();
            // Sorted, so either order passes: exactly one run closes and the other is asked to
            // replace.
            QCOMPARE(codes, (QStringList{"0", "2"}));
            // One closing's 30 rows, not two closings' worth.
            QCOMPARE(stored().size(), 30);
        }
        for (const test::CliResult& r : test::runCliTogether(
                 tdb->url(), {close + QStringList{"--replace"}, close + QStringList{"--replace"}}))
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(stored().size(), 30);
        // kTruckB's 15 tickets together hold the daily rate exactly once.
        QCOMPARE(db().scalar("select sum(carry_kum) from carprice where car_num_1 = ?", {kTruckB})
                     .toLongLong(),
                 qint64(150000));
    }

    void cliClosesAndReports() {
        test::addOrder(db(), kDay, "01", 10);
        test::addOrder(db(), kDay, "02", 0);
        test::addTicket(db(), "T1", kTruckA, kDay, "01", kDay, "08:00:00");
        test::addTicket(db(), "T2", kTruckA2, kDay, "02", kDay, "08:10:00");
        test::addTicket(db(), "T3", kTruckB, kDay, "01", kDay, "08:20:00");
        test::addTicket(db(), "T4", kTruckB, kDay, "01", kDay, "09:20:00");
        // 100001 / 2 = 50000 with a remainder of 1, so kTruckB's first ticket gets 50001 and the
        // second 50000.
        const QStringList close{"transport-close", "--from",           kDay, "--to", kDay,
                                "--day-truck",     kTruckB + "=100001"};
        test::CliResult r = test::runCli(tdb->url(), close);
        QCOMPARE(r.exitCode, 0);
        // stdout gives the count written, then one comma-separated line per zero load: vehicle,
        // day, order date, order number and reason. kTruckA2's order 02 has neither a distance nor
        // an order price.
        QCOMPARE(r.out, QString("4\n%1,%2,%2,02,수주 운반단가 없음\n").arg(kTruckA2, kDay));
        QCOMPARE(
            stored(),
            (QStringList{kTruckA + "|" + kDay + "|1|50000", kTruckA2 + "|" + kDay + "|2|0",
                         kTruckB + "|" + kDay + "|3|50001", kTruckB + "|" + kDay + "|4|50000"}));
        r = test::runCli(tdb->url(), close);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("갱신하시겠습니까?"), qPrintable(r.err));
        r = test::runCli(tdb->url(), close + QStringList{"--replace"});
        QCOMPARE(r.exitCode, 0);

        // An impossible day, a day truck without "=rate" and a reversed range are all refused with
        // exit code 2.
        for (const QStringList& bad :
             {QStringList{"transport-close", "--from", kDay, "--to", "2026-11-31"},
              QStringList{"transport-close", "--from", kDay, "--to", kDay, "--day-truck", "X"},
              QStringList{"transport-close", "--from", kNextDay, "--to", kDay}}) {
            r = test::runCli(tdb->url(), bad);
            QCOMPARE(r.exitCode, 2);
        }

        // Filtered to kTruckB, the report must show the thousands-separated sum 50001 + 50000 and
        // nothing of kTruckA.
        r = test::runCli(tdb->url(), {"report", "transport-costs", "--from", kDay, "--to", kDay,
                                      "--vehicle", kTruckB, "--text"});
        QCOMPARE(r.exitCode, 0);
        for (const char* text : {"[차량 운반비 현황]", "2026-11-02 부터 2026-11-02 까지", "11-02",
                                 "합계", "총 합 계", "100,001"})
            QVERIFY2(r.out.contains(QString(text)), text);
        QVERIFY(!r.out.contains(kTruckA));
    }
};

QTEST_GUILESS_MAIN(TestTransportCosts)
#include "test_transport_costs.moc"
