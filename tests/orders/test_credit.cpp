/*
 * Checks the credit rule applied when OrderService stores an order, the supervisor release in
 * CreditService, the at-risk report and the command-line program. init makes a fresh database and
 * resets the session with cur_saup 01, a first receivable month and a login user. It then plants
 * two customers, their sites, one product at 60,000 and a supervisor whose password is stored
 * hashed. Helpers insert sales, receipts and orders straight into the tables, so the check reads
 * movements that never went through the services. Each insert's outcome carries the approval, OK
 * or NO, and the hold reason, and the tests compare both with what r_suju stores.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"
#include "dispatcher.h"
#include "orders/credit_report.h"
#include "orders/credit_service.h"
#include "orders/order_service.h"
#include "report/output.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// New orders are entered on this day, and the ages in the data rows are counted up to it.
const QString kDay = "2026-12-12";
// Plain password for the checks; plant stores only its hash for supervisor 610.
const QString kSupervisorPassword = "6100";

void addSale(Database& db, const QString& grcd, const QString& code, const QString& misu,
             const QString& day, double hap) {
    // The counter persists across calls and tests, so seq runs 02 to 99 and then wraps: n of 99
    // gives 01.
    static int n = 0;
    db.insert("r_mast", {{"ilja", day},
                         {"ul", day.left(7)},
                         {"yun", day.left(4)},
                         {"seq", QString("%1").arg(++n % 99 + 1, 2, 10, QChar('0'))},
                         {"grcd", grcd},
                         {"code", code},
                         {"misu", misu},
                         {"hap", hap}});
}

void addReceipt(Database& db, const QString& grcd, const QString& code, const QString& day,
                double gi) {
    // The three-digit receipt number keeps rising across calls and tests.
    static int n = 0;
    db.insert("r_ipkum", {{"ilja", day},
                          {"ul", day.left(7)},
                          {"yun", day.left(4)},
                          {"jun", QString("%1").arg(++n, 3, 10, QChar('0'))},
                          {"grcd", grcd},
                          {"code", code},
                          {"gi", gi}});
}

// A stored order of the site with `shipped` of its quantity gone, at 60,000 won plus VAT.
void addOrder(Database& db, const QString& grcd, const QString& code, const QString& day,
              const QString& seq, double m3, double shipped) {
    // The rest still to ship goes into v_reorder: 10 m³ with 4 shipped leaves 6.
    db.insert("r_suju", {{"ilja", day},
                         {"seq", seq},
                         {"grcd", grcd},
                         {"code", code},
                         {"remi_code", "0101"},
                         {"order_m3", m3},
                         {"danga", 60000.0},
                         {"vat", "V"},
                         {"v_okno", "OK"},
                         {"v_outorder", shipped},
                         {"v_reorder", m3 - shipped}});
}

// A negative value means no limit and is bound as a null double, so -1 clears the column.
QVariant limit(qlonglong v) {
    return v < 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(double(v));
}

// Same for days, bound as a null int.
QVariant days(int v) {
    return v < 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(v);
}

// Unlike the stored orders, no v_okno is set, which leaves the approval to the check.
Order newOrder(const QString& grcd, const QString& code, double m3) {
    Order o;
    o.ilja = kDay;
    o.grcd = grcd;
    o.code = code;
    o.v_inout = "한빛건설";
    o.v_station = "강남 오피스텔";
    o.remi_code = "0101";
    o.order_m3 = money::Exact::fromDouble(m3);
    o.danga = 60000;
    o.vat = "V";
    return o;
}

}  // namespace

// Credit control at order entry: the check decides the approval the dispatcher reads, from
// the receivable through the order date, the orders still to ship and the oldest unpaid sale.
class TestCredit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }

    // Customer A001 held per site with its site 001; customer B001 held as a whole with sites
    // 001 and 002 carried on its '000'.
    void plant() {
        db().insert("customer", {{"grcd", "A001"},
                                 {"name", "한빛건설"},
                                 {"misu", "H"},
                                 {"vat", "V"},
                                 {"kawn_sa", "S"},
                                 {"julsa", "0"},
                                 {"rank", "A"}});
        db().insert("customer", {{"grcd", "B001"},
                                 {"name", "통합건설"},
                                 {"misu", "G"},
                                 {"vat", "V"},
                                 {"kawn_sa", "S"},
                                 {"julsa", "0"},
                                 {"rank", "A"}});
        // A001's site 001 and B001's sites 000, 001 and 002; grcode joins grcd and code.
        const struct {
            const char *grcd, *code, *name, *misu;
        } sites[] = {{"A001", "001", "강남 오피스텔", "H"},
                     {"B001", "000", "현장통합", "T"},
                     {"B001", "001", "북부 아파트", "G"},
                     {"B001", "002", "남부 학교", "G"}};
        for (const auto& s : sites)
            db().insert("r_hyunjang", {{"grcd", s.grcd},
                                       {"code", s.code},
                                       {"name", s.name},
                                       {"grcode", QString(s.grcd) + s.code},
                                       {"misu", s.misu},
                                       {"kawn_sa", "S"},
                                       {"order_nul", 100.0}});
        // Product 0101 sells at 60,000 per m³, the price the command line proposes below.
        db().insert("r_size", {{"remi_code", "0101"},
                               {"ilja", "2026-01-01"},
                               {"gubun", "0"},
                               {"standard", "25-24-150"},
                               {"kind", "레미콘"},
                               {"sa_danga", 60000.0},
                               {"kwan_danga", 58000.0}});
        db().insert(
            "youngup",
            {{"code", "610"}, {"man", "관리자"}, {"pass", passwords::hash(kSupervisorPassword)}});
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        // Reset before filling, so no field from the previous test carries over.
        session = {};
        session.cur_saup = "01";
        session.first_misu_date = "2026-01";
        session.login_user = "김영업";
        plant();
    }
    void cleanup() { tdb.reset(); }

    // Each row: the limits of the site and of its customer (-1 none), the movements
    // ("M kum" opening balance, "S day hap" sale, "R day amount" receipt, "O day m3 shipped"
    // another order), the new order's m3 at 60,000 + VAT, and what the check stores.
    void checkDecidesTheApproval_data() {
        QTest::addColumn<qlonglong>("siteLimit");
        QTest::addColumn<int>("siteDays");
        QTest::addColumn<qlonglong>("customerLimit");
        QTest::addColumn<int>("customerDays");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("okno");
        QTest::addColumn<QString>("reason");
        const QStringList sale = {"S 2026-12-01 3000000"};
        // 3,000,000 receivable + 10 m³ x 66,000 = 3,660,000
        QTest::newRow("under the limit") << 10000000LL << -1 << -1LL << -1 << sale << "OK"
                                         << "";
        // A total equal to the limit passes; the limit is inclusive.
        QTest::newRow("at the limit") << 3660000LL << -1 << -1LL << -1 << sale << "OK"
                                      << "";
        QTest::newRow("over the limit")
            << 3659999LL << -1 << -1LL << -1 << sale << "NO"
            << "여신한도 3,659,999원을 1원 초과합니다 (미수 3,000,000원 + 미출하 수주 "
               "660,000원).";
        // Only what is still to ship of the orders from the order date on: 6 m³ of the next
        // day's order; yesterday's leftover and the shipped part do not count.
        QTest::newRow("open orders counted")
            << 4000000LL << -1 << -1LL << -1
            << QStringList{"S 2026-12-01 3000000", "O 2026-12-13 10 4", "O 2026-12-11 10 0"} << "NO"
            << "여신한도 4,000,000원을 56,000원 초과합니다 (미수 3,000,000원 + 미출하 수주 "
               "1,056,000원).";
        // A sale exactly 30 days old passes; the next row's sale, one day older at 31 days, is 1
        // over.
        QTest::newRow("age exactly at the limit")
            << -1LL << 30 << -1LL << -1 << QStringList{"S 2026-11-12 1000000"} << "OK"
            << "";
        QTest::newRow("age over the limit")
            << -1LL << 30 << -1LL << -1 << QStringList{"S 2026-11-11 1000000"} << "NO"
            << "미수 경과일 한도 30일을 1일 초과합니다 (가장 오래된 미수 2026-11-11, 31일).";
        // Receipts pay the oldest sales first: the October sale is paid, December's is not.
        QTest::newRow("old sale paid first")
            << -1LL << 30 << -1LL << -1
            << QStringList{"S 2026-10-01 500000", "S 2026-12-01 800000", "R 2026-12-05 600000"}
            << "OK"
            << "";
        // 400,000 covers only part of the 500,000 sale, so that sale stays the oldest unpaid one,
        // 72 days old and 42 over 30.
        QTest::newRow("old sale partly unpaid")
            << -1LL << 30 << -1LL << -1
            << QStringList{"S 2026-10-01 500000", "S 2026-12-01 800000", "R 2026-12-05 400000"}
            << "NO"
            << "미수 경과일 한도 30일을 42일 초과합니다 (가장 오래된 미수 2026-10-01, 72일).";
        // With only an opening balance in the first receivable month, the oldest unpaid is
        // reported 366 days old, 336 over 30.
        QTest::newRow("opening balance older than the sales read")
            << -1LL << 30 << -1LL << -1 << QStringList{"M 200000"} << "NO"
            << "미수 경과일 한도 30일을 336일 초과합니다 (가장 오래된 미수 2025-12-11 이전, "
               "366일).";
        // The site has no limit, so its customer's applies and gives the same result as a site
        // limit would.
        QTest::newRow("site takes its customer's limit")
            << -1LL << -1 << 3659999LL << -1 << sale << "NO"
            << "여신한도 3,659,999원을 1원 초과합니다 (미수 3,000,000원 + 미출하 수주 "
               "660,000원).";
        // The site's 5,000,000 is used and the customer's 1,000 is ignored.
        QTest::newRow("site's own limit before its customer's")
            << 5000000LL << -1 << 1000LL << -1 << sale << "OK"
            << "";
        // Both reasons go into one hold text, the limit first: 3,660,000 less 1,000,000 is
        // 2,660,000, and 11 days less 5 is 6.
        QTest::newRow("both limits over")
            << 1000000LL << 5 << -1LL << -1 << sale << "NO"
            << "여신한도 1,000,000원을 2,660,000원 초과합니다 (미수 3,000,000원 + 미출하 수주 "
               "660,000원). 미수 경과일 한도 5일을 6일 초과합니다 (가장 오래된 미수 "
               "2026-12-01, 11일).";
        // Without any limit, even a 900,000,000 opening balance passes.
        QTest::newRow("no limit") << -1LL << -1 << -1LL << -1 << QStringList{"M 900000000"} << "OK"
                                  << "";
    }
    void checkDecidesTheApproval() {
        QFETCH(qlonglong, siteLimit);
        QFETCH(int, siteDays);
        QFETCH(qlonglong, customerLimit);
        QFETCH(int, customerDays);
        QFETCH(QStringList, moves);
        QFETCH(QString, okno);
        QFETCH(QString, reason);
        db().exec("update r_hyunjang set credit_limit = ?, credit_days = ? where grcd = 'A001'",
                  {limit(siteLimit), days(siteDays)});
        db().exec("update customer set credit_limit = ?, credit_days = ? where grcd = 'A001'",
                  {limit(customerLimit), days(customerDays)});
        // The extra orders take numbers from 51 up.
        int seq = 50;
        for (const QString& m : moves) {
            const QStringList w = m.split(' ');
            // The opening balance is booked in the session's first receivable month.
            if (w[0] == "M")
                db().insert("r_misu", {{"grcd", "A001"},
                                       {"code", "001"},
                                       {"ilja", "2026-01"},
                                       {"kum", w[1].toDouble()}});
            if (w[0] == "S") addSale(db(), "A001", "001", "H", w[1], w[2].toDouble());
            if (w[0] == "R") addReceipt(db(), "A001", "001", w[1], w[2].toDouble());
            if (w[0] == "O")
                addOrder(db(), "A001", "001", w[1], QString::number(++seq), w[2].toDouble(),
                         w[3].toDouble());
        }
        // Ten m³ at 60,000 plus VAT adds 660,000.
        const OrderOutcome r = OrderService(db(), session).insert(newOrder("A001", "001", 10));
        // A held order is still stored; ok stays true with NO.
        QVERIFY(r.ok);
        QCOMPARE(r.v_okno, okno);
        QCOMPARE(r.hold, reason);
        Query q = db().query("select v_okno, hold_reason from r_suju where ilja = ? and seq = ?",
                             {kDay, r.seq});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), okno);
        QCOMPARE(q.text(1), reason);
    }

    // A merged customer's receivable is on '000': another site's sales and the receipts booked
    // on '000' count, and the orders of every merged site.
    void mergedCustomerCountsAllItsSites() {
        // Only the customer has a limit; B001's sites carry none.
        db().exec("update customer set credit_limit = 2500000 where grcd = 'B001'");
        // 2,300,000 sold on site 002 less 300,000 received on 000 leaves a receivable of
        // 2,000,000.
        addSale(db(), "B001", "002", "G", "2026-12-01", 2300000);
        addReceipt(db(), "B001", "000", "2026-12-05", 300000);
        addOrder(db(), "B001", "002", "2026-12-12", "60", 3, 0);  // 198,000
        OrderService orders(db(), session);
        // 2,000,000 + 198,000 + 4 m³ (264,000) = 2,462,000: within.
        const OrderOutcome within = orders.insert(newOrder("B001", "001", 4));
        QCOMPARE(within.v_okno, QString("OK"));
        // The stored order now counts too: + 1 m³ (66,000) makes 2,528,000.
        const OrderOutcome over = orders.insert(newOrder("B001", "001", 1));
        QCOMPARE(over.v_okno, QString("NO"));
        // Pending is 198,000 + 264,000 + 66,000 = 528,000, so the total of 2,528,000 is 28,000
        // over.
        QCOMPARE(over.hold, QString("여신한도 2,500,000원을 28,000원 초과합니다 (미수 "
                                    "2,000,000원 + 미출하 수주 528,000원)."));
    }

    // A change is checked again without counting the order twice, and only what is still to
    // ship of it; a clerk's own "NO" stays.
    void changeIsCheckedAgain() {
        // The limit is on the site: 700,000.
        db().exec("update r_hyunjang set credit_limit = 700000 where grcd = 'A001'");
        OrderService orders(db(), session);
        const OrderOutcome first = orders.insert(newOrder("A001", "001", 10));  // 660,000
        QCOMPARE(first.v_okno, QString("OK"));
        Order o = newOrder("A001", "001", 11);  // 726,000
        o.seq = first.seq;
        QCOMPARE(orders.update(o).v_okno, QString("NO"));
        // Two of the 11 m³ are marked shipped straight in the table, so the next check counts 9.
        db().exec("update r_suju set v_outorder = 2 where ilja = ? and seq = ?", {kDay, o.seq});
        QCOMPARE(orders.update(o).v_okno, QString("OK"));  // 9 m³ left: 594,000
        // Once the order is approved again, its hold reason is cleared.
        QCOMPARE(orders.find(kDay, o.seq)->hold_reason, QString());
        // A NO set by the clerk stays even though the order fits the limit.
        o.v_okno = "NO";
        QCOMPARE(orders.update(o).v_okno, QString("NO"));
    }

    // The supervisor releases a held order: the password and a reason are needed, the history
    // says who, when and why, and the dispatcher ships the order only once released.
    void releaseLetsTheDispatcherShip() {
        // A 100-won limit holds any order.
        db().exec("update customer set credit_limit = 100 where grcd = 'A001'");
        // One truck, so the dispatcher has something to ship with once the order is released.
        db().insert("car_code",
                    {{"saup", "01"}, {"code", "70-1001-1"}, {"name", "기사"}, {"m3", 6}});
        OrderService orders(db(), session);
        const OrderOutcome held = orders.insert(newOrder("A001", "001", 5));
        QCOMPARE(held.v_okno, QString("NO"));
        dispatch::Dispatcher plant(db(), kDay, 1);
        // While the only order is held, shipOne returns nothing.
        QVERIFY(!plant.shipOne("07:00:00"));

        credit::CreditService credit(db(), session);
        QVERIFY(!credit.checkSupervisorPassword("0000"));
        QVERIFY(credit.checkSupervisorPassword(kSupervisorPassword));
        // A reason of one space is refused with kNoReason: the order stays NO and no release is
        // recorded.
        QCOMPARE(credit.release(kDay, held.seq, " ").message,
                 QString(credit::CreditService::kNoReason));
        QCOMPARE(orders.find(kDay, held.seq)->v_okno, QString("NO"));
        QVERIFY(credit.releases("2000-01-01", "2999-12-31").empty());

        QVERIFY(credit.release(kDay, held.seq, "입금 약속").ok);
        // Once released, the order is no longer held, so a second release is refused with
        // kNotHeld.
        QCOMPARE(credit.release(kDay, held.seq, "다시").message,
                 QString(credit::CreditService::kNotHeld));
        // Releases are stamped with the current date, so a range of today finds this one and a
        // range ending yesterday finds none.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const std::vector<credit::Release> list = credit.releases(today, today);
        QCOMPARE(int(list.size()), 1);
        QCOMPARE(list[0].seq, held.seq);
        // The release records the session's login user and keeps the hold text it lifted.
        QCOMPARE(list[0].man, QString("김영업"));
        QCOMPARE(list[0].reason, QString("입금 약속"));
        QCOMPARE(list[0].hold_reason, held.hold);
        QVERIFY(list[0].released.startsWith(today));
        QVERIFY(
            credit.releases("2000-01-01", QDate::currentDate().addDays(-1).toString("yyyy-MM-dd"))
                .empty());

        // After the release, the same order ships.
        const auto load = plant.shipOne("07:10:00");
        QVERIFY(load);
        QCOMPARE(load->seq, held.seq);
    }

    // The report lists the sites at or over 80 % of their limit or past their maximum age,
    // the riskiest first, with the limit, exposure and oldest unpaid sale.
    void reportListsSitesAtRisk() {
        db().exec("update r_hyunjang set credit_limit = 1000000 where grcd = 'A001'");
        // 790,000 of a 1,000,000 limit is 79 %, below the 80 % threshold.
        addSale(db(), "A001", "001", "H", "2026-12-01", 790000);  // 79 %: not listed yet
        db().exec("update customer set credit_days = 20 where grcd = 'B001'");
        // The sale on B001's site 001 counts on its 000 account, 41 days old against a 20-day
        // limit.
        addSale(db(), "B001", "001", "G", "2026-11-01", 50000);  // 41 days on '000'
        credit::CreditService credit(db(), session);
        std::vector<credit::RiskRow> rows = credit.atRisk(kDay);
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].exposure.account.code, QString("000"));
        QCOMPARE(rows[0].exposure.oldest.date, QString("2026-11-01"));
        QCOMPARE(rows[0].exposure.oldest.days, 41);

        // 9.5 of 10 m³ shipped leaves 0.5 m³ at 66,000, or 33,000, bringing the site to 823,000,
        // which is 82.3 %.
        addOrder(db(), "A001", "001", kDay, "01", 10, 9.5);  // 0.5 m³: 33,000, 82.3 %
        rows = credit.atRisk(kDay);
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].exposure.account.code, QString("000"));  // 41 / 20 days first
        // total adds the receivable and what is still to ship: 790,000 + 33,000.
        QCOMPARE(rows[1].exposure.total(), 823000LL);

        // The report is built with a fixed print time, and documentText flattens it to text for
        // the checks.
        const QString text = report::documentText(
            credit::buildRiskReport(db(), session, kDay, QDateTime(QDate(2026, 12, 12), {})));
        QVERIFY2(text.contains("[여신 위험 현황]"), qPrintable(text));
        QVERIFY2(text.contains("기준일자 : 2026-12-12"), qPrintable(text));
        QVERIFY2(text.contains("강남 오피스텔"), qPrintable(text));
        QVERIFY2(text.contains("823,000"), qPrintable(text));
        QVERIFY2(text.contains("82.3"), qPrintable(text));
        QVERIFY2(text.contains("2026-11-01"), qPrintable(text));
        // The printed report keeps atRisk's order, with the merged account first.
        QVERIFY2(text.indexOf("현장통합") < text.indexOf("강남 오피스텔"), qPrintable(text));
    }

    // Two clerks save at the same moment: the check of each sees the other's order, so only one
    // of them fits the limit.
    void twoClerksShareOneLimit() {
        // 700,000 fits one 10 m³ order at 660,000 but not two at 1,320,000.
        db().exec("update customer set credit_limit = 700000 where grcd = 'A001'");
        const QStringList add = {"order",  "add", "--date",    kDay,   "--customer", "A001",
                                 "--site", "001", "--product", "0101", "--m3",       "10"};
        const std::vector<test::CliResult> r = test::runCliTogether(tdb->url(), {add, add});
        QCOMPARE(r[0].exitCode, 0);
        QCOMPARE(r[1].exitCode, 0);
        // Each program prints seq,approval; the approval is taken from each, and sorting lets
        // either clerk be the one held.
        QStringList outcomes = {r[0].out.trimmed().section(',', 1),
                                r[1].out.trimmed().section(',', 1)};
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"NO", "OK"}));
    }

    // The commands the office's scripts use, run as the real program.
    void commandLine() {
        addSale(db(), "A001", "001", "H", "2026-12-01", 1000000);
        const QString url = tdb->url();
        auto cli = [&url](const QStringList& args, const QString& input = {}) {
            return test::runCli(url, args, input);
        };
        // A wrong password on standard input ends the command with exit code 2 and the
        // kWrongPassword message.
        test::CliResult r =
            cli({"credit", "set", "--customer", "a001", "--limit", "1500000"}, "0000\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(credit::CreditService::kWrongPassword), qPrintable(r.err));
        // A negative limit is refused with exit code 2.
        r = cli({"credit", "set", "--customer", "A001", "--limit", "-5"}, kSupervisorPassword);
        QCOMPARE(r.exitCode, 2);
        r = cli({"credit", "set", "--customer", "A001", "--limit", "1500000"},
                kSupervisorPassword + "\n");
        QCOMPARE(r.exitCode, 0);
        r = cli({"credit", "set", "--customer", "A001", "--site", "001", "--days", "40"},
                kSupervisorPassword + "\n");
        QCOMPARE(r.exitCode, 0);
        // The customer's row has an empty code; fields never set print empty.
        r = cli({"credit", "show"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("grcd,code,name,credit_limit,credit_days\n"
                                "A001,,한빛건설,1500000,\n"
                                "A001,001,강남 오피스텔,,40\n"));

        // The price is proposed from the product: 60,000 + VAT; 7 m³ fit, 1 more does not.
        r = cli({"order", "add", "--date", kDay, "--customer", "A001", "--site", "001", "--product",
                 "0101", "--m3", "7"});
        QCOMPARE(r.exitCode, 0);
        // 1,000,000 + 7 × 66,000 = 1,462,000 fits 1,500,000, so order 01 is approved.
        QCOMPARE(r.out, QString("01,OK\n"));
        r = cli({"order", "add", "--date", kDay, "--customer", "A001", "--site", "001", "--product",
                 "0101", "--m3", "1", "--price", "60000"});
        QCOMPARE(r.exitCode, 0);
        // One more m³ makes 1,528,000, 28,000 over: the order is stored as 02, held, exit code 0,
        // with the reason on standard error.
        QCOMPARE(r.out, QString("02,NO\n"));
        QVERIFY2(r.err.contains("여신한도 1,500,000원을 28,000원 초과합니다"), qPrintable(r.err));
        r = cli({"order", "add", "--date", kDay, "--customer", "A001", "--site", "009", "--product",
                 "0101", "--m3", "1"});
        // Unknown site 009 is refused with exit code 2 and nothing is stored, so the list below
        // has a header and two orders.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(OrderService::kNoSite), qPrintable(r.err));

        r = cli({"order", "release", "--date", kDay, "--seq", "02", "--reason", "현금 입금"},
                "0000\n");
        // A release with the wrong password changes nothing, and order 02 is listed still NO with
        // its quoted reason.
        QCOMPARE(r.exitCode, 2);
        r = cli({"order", "list", "--date", kDay});
        QCOMPARE(r.exitCode, 0);
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[1].startsWith("01,A001,한빛건설,001,강남 오피스텔,0101,7,60000,V,OK,0,7,"),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(",V,NO,0,1,\"여신한도"), qPrintable(lines[2]));

        r = cli({"order", "release", "--date", kDay, "--seq", "02", "--reason", "현금 입금"},
                kSupervisorPassword + "\n");
        QCOMPARE(r.exitCode, 0);
        r = cli({"order", "list", "--date", kDay});
        lines = r.out.split('\n', Qt::SkipEmptyParts);
        // After the release with the right password, order 02 reads OK and its reason field is
        // empty.
        QVERIFY2(lines[2].endsWith(",V,OK,0,1,"), qPrintable(lines[2]));

        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        r = cli({"report", "credit-releases", "--from", today, "--to", today, "--text"});
        QCOMPARE(r.exitCode, 0);
        // The release report lists the reason and the supervisor's name from youngup.
        QVERIFY2(r.out.contains("현금 입금") && r.out.contains("관리자"), qPrintable(r.out));
        r = cli({"report", "credit", "--date", kDay, "--text"});
        QCOMPARE(r.exitCode, 0);
        // The site's exposure is the 1,528,000 of both orders plus the sale.
        QVERIFY2(r.out.contains("1,528,000"), qPrintable(r.out));
        r = cli({"report", "credit", "--date", "2026-13-01", "--text"});
        // A month of 13 is refused with exit code 2.
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCredit)
#include "test_credit.moc"
