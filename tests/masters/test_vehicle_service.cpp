/*
 * Tests VehicleService and TransportCompanyService directly against a fresh test database for each
 * test, with session.cur_saup set to 01. add, change and rename return an empty string on success
 * and a refusal message otherwise, and the tests compare these with the services' constants. The
 * cases cover the masked vehicle code, padding of short numbers and company codes, and the
 * defaults add writes. They also cover what change leaves untouched, the proposal of the next
 * company code, and that removing a company or a vehicle leaves the rows of other tables in place.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "masters/transport_company_service.h"
#include "masters/vehicle_service.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {
// Builds a valid truck with m3 6, weight 12500, company 01 and class A; only the code, the short
// number and the name vary, and the short number is passed unpadded.
Vehicle truck(const QString& code, const QString& scode = "12", const QString& name = "김기사") {
    Vehicle v;
    v.code = code;
    v.scode = scode;
    v.name = name;
    v.m3 = 6;
    v.wight = 12500;
    v.carco = "01";
    v.company = "지입";
    v.gubun = "A";
    return v;
}
}  // namespace

// Trucks and transport companies: the codes the shipment tickets and transport costs refer to.
class TestVehicleService : public QObject {
    Q_OBJECT

private:
    // Created in init and dropped in cleanup, so each test starts from an empty database.
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }
    // A new service is built on each call over the same connection and session; the tests rely
    // only on what is stored.
    VehicleService vehicles() { return VehicleService(db(), session); }
    TransportCompanyService companies() { return TransportCompanyService(db(), session); }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        session.cur_saup = "01";
    }
    void cleanup() { tdb.reset(); }

    // Only a code with every position of the two-four-one digit mask filled is taken; blanks, a
    // missing last digit, missing dashes and letters are all refused.
    void vehicleCodeMustFillTheMask_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("complete");
        QTest::newRow("full") << "12-3456-7" << true;
        QTest::newRow("nothing typed") << "--" << false;
        QTest::newRow("blanks of the mask") << "12-34  - " << false;
        QTest::newRow("last digit missing") << "12-3456-" << false;
        QTest::newRow("without dashes") << "123456789" << false;
        QTest::newRow("letters") << "1a-3456-7" << false;
    }
    void vehicleCodeMustFillTheMask() {
        QFETCH(QString, code);
        QFETCH(bool, complete);
        // Because add returns an empty string on success, isEmpty must equal complete, and the row
        // count confirms that a refused code stores nothing.
        QCOMPARE(vehicles().add(truck(code)).isEmpty(), complete);
        QCOMPARE(db().scalar("select count(*) from car_code").toInt(), complete ? 1 : 0);
    }

    void addStoresTheRowWithRunningDefaults() {
        // The short number 5 is stored as 0005, and saup is taken from the session as 01.
        Vehicle v = truck("12-3456-7", "5");
        v.sudang = "1";
        v.c_bool = "N";
        QVERIFY(vehicles().add(v).isEmpty());
        Query q = db().query(
            "select saup, scode, name, m3, wight, carco, company, gubun, sudang, c_bool, c_otime, "
            "c_msum, c_dsum, c_state from car_code where code = '12-3456-7'");
        QVERIFY(q.next());
        QStringList got;
        // The 14 columns are read in the order of the select; c_otime 00:00 and c_msum, c_dsum and
        // c_state 0 come from add, not from the Vehicle.
        for (int i = 0; i < 14; ++i) got << q.value(i).toString();
        QCOMPARE(got, (QStringList{"01", "0005", "김기사", "6", "12500", "01", "지입", "A", "1",
                                   "N", "00:00", "0", "0", "0"}));
        // A second truck with the same code is refused and the first is left as it was.
        QCOMPARE(vehicles().add(truck("12-3456-7", "9", "박기사")),
                 QString(VehicleService::kDuplicate));
        QCOMPARE(db().scalar("select name from car_code").toString(), QString("김기사"));
    }

    void addRefusesAnEmptyDriver() {
        // A name of one space counts as empty: kEmpty is returned and nothing is stored.
        QCOMPARE(vehicles().add(truck("12-3456-7", "1", " ")), QString(VehicleService::kEmpty));
        QCOMPARE(db().scalar("select count(*) from car_code").toInt(), 0);
    }

    void changeKeepsTheCodeAndOtherTables() {
        QVERIFY(vehicles().add(truck("12-3456-7")).isEmpty());
        QVERIFY(vehicles().add(truck("12-3456-8", "3")).isEmpty());
        // Sets running state on both trucks and a shipment ticket refers to the first, so the test
        // can see what change and remove leave alone.
        db().exec("update car_code set c_state = '2', c_otime = '10:15'");
        db().insert("cholha", {{"o_ccode", "T1"}, {"o_carnum", "12-3456-7"}});
        Vehicle v = truck("12-3456-7", "77", "이기사");
        v.sudang = "1";
        v.c_bool = "N";
        v.gubun = "B";
        // The short number 77 is padded to 0077, which is why list, sorted by short number, puts
        // the second truck first.
        QVERIFY(vehicles().change(v).isEmpty());
        const auto list = vehicles().list();
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].code, QString("12-3456-8"));  // by short number: 0003 before 0077
        QCOMPARE(list[1].scode, QString("0077"));
        QCOMPARE(list[1].name, QString("이기사"));
        QCOMPARE(list[1].sudang, QString("1"));
        QCOMPARE(list[1].c_bool, QString("N"));
        // The dispatching program's running state is not touched by an edit.
        QCOMPARE(db().scalar("select c_otime from car_code where code = '12-3456-7'").toString(),
                 QString("10:15"));
        // The distinct classes in use, sorted: A from the untouched truck and B from the changed
        // one.
        QCOMPARE(vehicles().costClasses(), (QStringList{"A", "B"}));
        vehicles().remove("12-3456-7");
        QCOMPARE(db().scalar("select count(*) from car_code").toInt(), 1);
        // Removing the truck deletes only its car_code row; the ticket in cholha stays.
        QCOMPARE(db().scalar("select count(*) from cholha").toInt(), 1);
    }

    // Each row gives the typed code and the code stored, where an empty stored value means the
    // code is refused with kBadCode.
    void companyCodes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("one digit") << "7"
                                   << "07";
        QTest::newRow("two digits") << "42"
                                    << "42";
        QTest::newRow("last") << "99"
                              << "99";
        QTest::newRow("three digits refused, not truncated") << "123"
                                                             << "";
        QTest::newRow("zero") << "00"
                              << "";
        QTest::newRow("letters") << "a1"
                                 << "";
    }
    void companyCodes() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QString refusal = companies().add({typed, "대한운수"});
        // A refusal is empty exactly when a stored code is expected.
        QCOMPARE(refusal.isEmpty(), !stored.isEmpty());
        if (stored.isEmpty()) {
            QCOMPARE(refusal, QString(TransportCompanyService::kBadCode));
            QCOMPARE(db().scalar("select count(*) from car_cust").toInt(), 0);
        } else {
            QCOMPARE(db().scalar("select code from car_cust").toString(), stored);
            QCOMPARE(db().scalar("select saup from car_cust").toString(), QString("01"));
        }
    }

    // The proposal is one past the highest stored code: none gives 01, 01 and 07 give 08, 09 gives
    // 10; with 99 stored nothing is proposed, even though 06 is free.
    void companyProposal_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("proposed");  // empty: nothing left
        QTest::newRow("first") << QStringList{} << "01";
        QTest::newRow("after 01 and 07") << QStringList{"01", "07"} << "08";
        QTest::newRow("after 09") << QStringList{"09"} << "10";
        QTest::newRow("past 99") << QStringList{"05", "99"} << "";
    }
    void companyProposal() {
        QFETCH(QStringList, stored);
        QFETCH(QString, proposed);
        for (const QString& c : stored) QVERIFY(companies().add({c, "업체"}).isEmpty());
        // value_or turns the empty optional of the last row into an empty string.
        QCOMPARE(companies().proposeCode().value_or(QString()), proposed);
    }

    void companyDuplicateRenameAndDelete() {
        QVERIFY(companies().add({"01", "대한운수"}).isEmpty());
        // 1 pads to 01 and meets the stored code, so kDuplicate is returned.
        QCOMPARE(companies().add({"1", "민국운수"}), QString(TransportCompanyService::kDuplicate));
        QVERIFY(companies().rename({"01", "한국운수"}).isEmpty());
        QCOMPARE(companies().find("01")->name, QString("한국운수"));
        QVERIFY(vehicles().add(truck("12-3456-7")).isEmpty());  // company 01
        companies().remove("01");
        QVERIFY(companies().list().empty());
        // The company is removed while a vehicle still refers to it, and the vehicle keeps carco
        // 01.
        QCOMPARE(db().scalar("select carco from car_code").toString(), QString("01"));
    }
};

QTEST_GUILESS_MAIN(TestVehicleService)
#include "test_vehicle_service.moc"
