/*
 * Tests the initial-balance service against a test database. Each test starts from a cleared and
 * re-seeded plant, calls save, remove, list or storedMonth on a fresh InitialBalanceService, and
 * checks both the returned MasterOutcome and the r_misu rows left behind. Confirmation is passed
 * as a callable that receives the question and returns whether to go on. Going by the assertions,
 * the seeded balances all belong to 2026-01 and include A001/001 with an amount of 50000.
 */
#include <QTest>
#include <memory>

#include "masters/initial_balance_service.h"
#include "support/test_database.h"
#include "test_customer_fixture.h"

using namespace mixdesk;

namespace {
// Confirmation that agrees to every question, for tests where what is asked does not matter.
const Confirm yes = [](const QString&) { return true; };
}

class TestInitialBalanceService : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> tdb_;
    Database& db() { return tdb_->db(); }

private slots:
    // The database is created once for the whole case, while init empties and re-seeds it before
    // every test function, so no test sees rows another one wrote.
    void initTestCase() { tdb_ = std::make_unique<test::TestDatabase>(); }
    void init() {
        // Clearing must come before seeding, or the seed would clash with rows left by the
        // previous test.
        test::clearAll(db());
        test::seedPlant(db());
    }

    void refused_data() {
        QTest::addColumn<QString>("grcd");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // The rows are grouped by the refusal they expect; the first three each leave one field
        // empty.
        const QString fill = "데이타를 모두 입력하시오.";
        // The month field holding only its input mask counts as not filled in, not as a malformed
        // month.
        QTest::newRow("month mask only") << "A001"
                                         << "001"
                                         << "    -  "
                                         << "100" << fill;
        QTest::newRow("no customer") << ""
                                     << "001"
                                     << "2026-01"
                                     << "100" << fill;
        QTest::newRow("no site") << "A001"
                                 << ""
                                 << "2026-01"
                                 << "100" << fill;
        const QString month = "년도를 바르게 입력하시오. (yyyy-mm)";
        QTest::newRow("month 13") << "A001"
                                  << "001"
                                  << "2026-13"
                                  << "100" << month;
        // Unlike the mask-only row, this month has a digit typed but one missing, so it gets the
        // month message instead of the fill-in one.
        QTest::newRow("half a month") << "A001"
                                      << "001"
                                      << "2026-1 "
                                      << "100" << month;
        const QString amount = "금액을 숫자로 입력하시오.";
        QTest::newRow("letters") << "A001"
                                 << "001"
                                 << "2026-01"
                                 << "12a" << amount;
        QTest::newRow("empty amount") << "A001"
                                      << "001"
                                      << "2026-01"
                                      << "" << amount;
        // Only whole amounts pass: 10.5 is refused here, while 12000.00 is accepted in amounts.
        QTest::newRow("fraction of a won") << "A001"
                                           << "001"
                                           << "2026-01"
                                           << "10.5" << amount;
        const QString site = "미수를 가진 현장이 아닙니다.";
        // B001 is a known customer, yet site 001 is refused with the same message as the unknown
        // site 009 below.
        QTest::newRow("site carried on 000") << "B001"
                                             << "001"
                                             << "2026-01"
                                             << "100" << site;
        QTest::newRow("unknown site") << "A001"
                                      << "009"
                                      << "2026-01"
                                      << "100" << site;
        // The stored balances are all dated 2026-01, so any other month is refused and the message
        // names the month already stored.
        QTest::newRow("other month than stored")
            << "A001"
            << "001"
            << "2026-02"
            << "100"
            << "초기잔액 년도는 2026-01 입니다.\r 같은 년도로 입력하시오.";
    }

    void refused() {
        QFETCH(QString, grcd);
        QFETCH(QString, code);
        QFETCH(QString, month);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        // Comparing both the 50000 rows and all rows with this count shows that a refused save
        // neither inserts, replaces nor deletes anything.
        const int before = test::count(db(), "r_misu", "kum = 50000");
        const MasterOutcome o =
            InitialBalanceService(db()).save({"01", grcd, code, month, amount}, yes);
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QCOMPARE(o.message, message);
        QCOMPARE(test::count(db(), "r_misu", "kum = 50000"), before);
        QCOMPARE(test::count(db(), "r_misu", "1 = 1"), before);
    }

    void amounts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // Typed text is normalised before storing: thousands separators are dropped, surrounding
        // spaces trimmed and a leading minus kept, so "-5,000" is stored as -5000.
        QTest::newRow("separators") << "1,234,567" << 1234567.0;
        QTest::newRow("spaces around") << " 800 " << 800.0;
        QTest::newRow("advance received") << "-5,000" << -5000.0;
        QTest::newRow("zero decimals") << "12000.00" << 12000.0;
    }

    void amounts() {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        // Emptying r_misu first means the month 2026-03 does not clash with a stored month and no
        // existing row triggers the replace question.
        db().exec("delete from r_misu");
        QVERIFY(
            InitialBalanceService(db()).save({"01", "B001", "000", "2026-03", typed}, yes).ok());
        QCOMPARE(db().scalar("select kum from r_misu where grcd = 'B001' and code = '000' and "
                             "ilja = '2026-03' and saup = '01'")
                     .toDouble(),
                 stored);
    }

    void storedRowIsReplacedOnlyAfterYes() {
        InitialBalanceService service(db());
        QStringList asked;
        // Builds a confirmation that records every question in asked and returns ok; ok is
        // captured by value because the inner lambda outlives the call to answer.
        auto answer = [&](bool ok) {
            return [&asked, ok](const QString& q) {
                asked << q;
                return ok;
            };
        };
        const InitialBalanceEntry e{"01", "A001", "001", "2026-01", "70,000"};
        // Answering no cancels the save after exactly one question and leaves the stored 50000 in
        // place.
        QCOMPARE(service.save(e, answer(false)).status, MasterOutcome::Status::Cancelled);
        QCOMPARE(asked, QStringList{"자료가 이미 존재합니다.\r 갱신하시겠습니까?"});
        QCOMPARE(test::count(db(), "r_misu", "grcd = 'A001' and code = '001' and kum = 50000"), 1);
        QVERIFY(service.save(e, answer(true)).ok());
        // After yes the existing row is replaced rather than a second one being added, so the
        // count stays at 1.
        QCOMPARE(test::count(db(), "r_misu", "grcd = 'A001' and code = '001'"), 1);
        QCOMPARE(test::count(db(), "r_misu", "grcd = 'A001' and code = '001' and kum = 70000"), 1);
    }

    // A second clerk (a second connection) deletes the row while the first one is asked
    // whether to replace it: the save says so and stores nothing, the deletion as well.
    void rowDeletedByAnotherClerkMeanwhile() {
        // A second connection to the same test database, standing in for another clerk.
        std::unique_ptr<Database> other = tdb_->openAnother();
        InitialBalanceService service(db());
        // The row disappears between the service's check for it and its write, because the
        // confirmation runs in between.
        auto deleteFirst = [&other](const QString&) {
            other->exec("delete from r_misu where grcd = 'A001' and code = '001'");
            return true;
        };
        const MasterOutcome o =
            service.save({"01", "A001", "001", "2026-01", "70,000"}, deleteFirst);
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QCOMPARE(o.message, QString(kRowGoneOnSave));
        // Nothing is written in place of the deleted row.
        QCOMPARE(test::count(db(), "r_misu", "grcd = 'A001' and code = '001'"), 0);

        // Removing the row that is now gone is refused with its own message rather than being
        // reported as done.
        const MasterOutcome removed = service.remove("A001", "001", "2026-01", yes);
        QCOMPARE(removed.status, MasterOutcome::Status::Refused);
        QCOMPARE(removed.message, QString(kRowGoneOnDelete));
    }

    void listShowsNamesAndOrphans() {
        // Deleting C001's sites leaves its balance without a site; list still returns it with an
        // empty site name, hence the double space in its expected line.
        db().exec("delete from r_hyunjang where grcd = 'C001'");
        const std::vector<InitialBalance> rows = InitialBalanceService(db()).list();
        QStringList seen;
        for (const InitialBalance& b : rows)
            seen << b.grcd + "/" + b.code + " " + b.customerName + " " + b.siteName + " " + b.ilja;
        // Rows come back ordered by customer and then site code.
        QCOMPARE(
            seen,
            (QStringList{"A001/001 가나건설 일산현장 2026-01", "A001/002 가나건설 파주현장 2026-01",
                         "B001/000 조달청 현장통합 2026-01", "B001/002 조달청 도로현장 2026-01",
                         "C001/001 마바산업  2026-01", "D001/000 다라상사 현장통합 2026-01",
                         "D001/001 다라상사 상가현장 2026-01"}));
        // storedMonth reports the single month the seeded balances share.
        QCOMPARE(InitialBalanceService(db()).storedMonth(), QString("2026-01"));
    }

    void deleteAsksFirst() {
        InitialBalanceService service(db());
        // When the question is answered no, the removal is cancelled and both A001 rows stay.
        QCOMPARE(
            service.remove("A001", "001", "2026-01", [](const QString&) { return false; }).status,
            MasterOutcome::Status::Cancelled);
        QCOMPARE(test::count(db(), "r_misu", "grcd = 'A001'"), 2);
        // After yes only site 001 goes, and A001's other site 002 is kept.
        QVERIFY(service.remove("A001", "001", "2026-01", yes).ok());
        QCOMPARE(test::count(db(), "r_misu", "grcd = 'A001'"), 1);
        QCOMPARE(test::count(db(), "r_misu", "grcd = 'A001' and code = '002'"), 1);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestInitialBalanceService)
#include "test_initial_balance_service.moc"
