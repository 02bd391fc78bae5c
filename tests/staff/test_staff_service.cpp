/*
 * Tests SalespersonService and TargetService directly against a TestDatabase, with no screen or
 * process between. SalespersonService proposes codes, adds, changes and removes salespeople, and
 * carries a rename into the books. TargetService saves monthly targets and plan rows and builds
 * year, month and plan lines that pair each target with actuals summed from the books. The
 * session's data level decides which customer classes those sums include. Amounts and quantities
 * go through money::Exact, and values past money::kMaxAmount throw money::OutOfRange.
 */
#include <QTest>

#include "core/passwords.h"
#include "staff/salesperson_service.h"
#include "staff/staff_fixture.h"
#include "staff/target_service.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::test;
using money::Exact;

namespace {

// Without a name, the person is called "사람" followed by the code, for example 사람001.
void addPerson(Database& db, const QString& code, const QString& man = {}) {
    db.insert("youngup", {{"saup", "01"},
                          {"code", code},
                          {"man", man.isEmpty() ? "사람" + code : man},
                          {"man_status", "정상"}});
}

// Dereferences the parse result unchecked, so it is only given valid literals.
Exact qty(const char* text) {
    return *Exact::parse(text);
}

}  // namespace

class StaffServiceTest : public QObject {
    Q_OBJECT
private slots:
    void proposesNextSalesCode_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("proposal");  // empty: none left
        QTest::newRow("empty table") << QStringList{} << "001";
        // Codes 111 and 610 are skipped when the next code is proposed.
        QTest::newRow("only the password rows") << QStringList{"111", "610"} << "001";
        QTest::newRow("below the password rows")
            << QStringList{"001", "004", "111", "610"} << "005";
        // Codes of 100 and above do not count, so 007 leads to 008.
        QTest::newRow("the public desk is not staff")
            << QStringList{"007", "100", "301", "501"} << "008";
        // With 099 taken, nothing is left to propose.
        QTest::newRow("range used up") << QStringList{"099", "111"} << "";
    }
    void proposesNextSalesCode() {
        QFETCH(QStringList, codes);
        QFETCH(QString, proposal);
        TestDatabase t;
        for (const QString& c : codes) addPerson(t.db(), c);
        const Session s = staffSession();
        QCOMPARE(SalespersonService(t.db(), s).proposeCode().value_or(QString()), proposal);
    }

    // The new name reaches the six tables of the code, and nothing else: another code, the in_
    // book and the assignment history keep theirs.
    void renameRewritesTheSixTables() {
        TestDatabase t;
        Database& db = t.db();
        addPerson(db, "005", "옛이름");
        addPerson(db, "006", "남이름");
        StaffBooks b{db};
        for (const QString& man : QStringList{"005", "006"}) {
            // The sites are A005 and A006, while all the sales go to A001.
            b.site("A00" + man.right(1), "001", "S", "H", man);
            for (const char* table : {"r_mast", "tax_mast", "jo_mast", "in_mast"})
                b.sale("2026-03-02", "A001", "001", "S", 1, 1100, man, table);
            for (const char* table : {"r_ipkum", "tax_ipkum"})
                b.receipt("2026-03-02", "A001", "001", "S", {.hyun = 1}, man, table);
            // History rows carry their own name, 담당 followed by the code, which the rename must
            // leave alone.
            db.insert(
                "hyun_status",
                {{"grcd", "A001"}, {"code", "001"}, {"man_code", man}, {"man_name", "담당" + man}});
        }
        const Session s = staffSession();
        SalespersonService service(db, s);
        // An empty string means success, and the empty password keeps the old one.
        QCOMPARE(service.change({"005", "새이름", "퇴사"}, {}), QString());

        QCOMPARE(*service.find("005"), (Salesperson{"005", "새이름", "퇴사"}));
        for (const char* table :
             {"r_hyunjang", "r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum"}) {
            // Each of the six tables has exactly one row for 005, and it carries the new name.
            QCOMPARE(db.scalar(QString("select count(*) from %1 where man_code = '005' and "
                                       "man_name = '새이름'")
                                   .arg(table))
                         .toInt(),
                     1);
            // No other code's row picks up the new name.
            QCOMPARE(
                db.scalar(QString("select count(*) from %1 where man_name = '새이름'").arg(table))
                    .toInt(),
                1);
        }
        // The in_mast book and the history keep their old names.
        for (const char* table : {"in_mast", "hyun_status"})
            QCOMPARE(
                db.scalar(QString("select count(*) from %1 where man_name = '새이름'").arg(table))
                    .toInt(),
                0);
    }

    void deleteLeavesTheBooks() {
        TestDatabase t;
        Database& db = t.db();
        addPerson(db, "005");
        StaffBooks b{db};
        b.site("A001", "001", "S", "H", "005");
        b.sale("2026-03-02", "A001", "001", "S", 1, 1100, "005");
        const Session s = staffSession();
        // Removing deletes only the youngup row.
        SalespersonService(db, s).remove("005");
        QCOMPARE(db.scalar("select count(*) from youngup").toInt(), 0);
        // The books keep the name StaffBooks wrote under 005.
        QCOMPARE(db.scalar("select man_name from r_mast where man_code = '005'").toString(),
                 QString("담당005"));
        QCOMPARE(db.scalar("select man_name from r_hyunjang where man_code = '005'").toString(),
                 QString("담당005"));
    }

    // Stored as a hash; an empty password on a change keeps the old one; the login's length
    // rule holds; a new code that exists is refused.
    void passwordsAndRefusals() {
        TestDatabase t;
        Database& db = t.db();
        const Session s = staffSession();
        SalespersonService service(db, s);
        // Code "7" is stored as 007.
        QCOMPARE(service.add({"7", "홍길동", {}}, "ab12"), QString());
        const QString stored = db.scalar("select pass from youngup where code = '007'").toString();
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verifyLogin(db, "홍길동", "ab12"));

        QCOMPARE(service.change({"007", "홍길동", "정상"}, {}), QString());
        QVERIFY(passwords::verifyLogin(db, "홍길동", "ab12"));
        // A non-empty password replaces the old one.
        QCOMPARE(service.change({"007", "홍길동", "정상"}, "zz9"), QString());
        QVERIFY(!passwords::verifyLogin(db, "홍길동", "ab12"));
        QVERIFY(passwords::verifyLogin(db, "홍길동", "zz9"));

        // A password the login rule rejects returns the text of passwords::refusal, and the stored
        // password stays as it was.
        QCOMPARE(service.change({"007", "홍길동", "정상"}, "123456"), passwords::refusal("123456"));
        QVERIFY(passwords::verifyLogin(db, "홍길동", "zz9"));
        // The duplicate check uses the padded code.
        QCOMPARE(service.add({"007", "다른이", {}}, {}), QString(SalespersonService::kDuplicate));
        QCOMPARE(service.add({"", "다른이", {}}, {}), QString(SalespersonService::kEmpty));
        QCOMPARE(service.find("007")->man, QString("홍길동"));
    }

    // A month without a target shows 0 targets and 0 % beside its actuals; collections leave
    // income out; a target is inserted once and replaced after.
    void salespersonYear() {
        TestDatabase t;
        Database& db = t.db();
        addPerson(db, "001");
        StaffBooks b{db};
        b.sale("2026-03-02", "A001", "001", "S", 2.25, 220000);
        b.sale("2026-03-31", "A001", "001", "S", 1.5, 110000);
        b.sale("2026-04-01", "A001", "001", "S", 4, 440000);
        // This sale belongs to 002 and is left out of 001's sums.
        b.sale("2026-03-05", "A001", "001", "S", 9, 990000, "002");
        b.receipt("2026-03-10", "A001", "001", "S",
                  {.hyun = 1000, .au = 200, .gi = 30, .hal = 4, .dea = 5, .lee = 60000});
        const Session s = staffSession();
        TargetService service(db, s);
        // saveTarget returns false when it inserts and true when it replaces.
        QVERIFY(!service.saveTarget("2026-04", "001", {qty("8"), 500, 880000}));
        QVERIFY(service.targetExists("2026-04", "001"));
        QVERIFY(service.saveTarget("2026-04", "001", {qty("16"), 500, 880000}));
        QCOMPARE(db.scalar("select count(*) from damdang").toInt(), 1);
        // Past what the double columns hold exactly: refused, the stored target kept.
        QVERIFY_THROWS_EXCEPTION(
            money::OutOfRange,
            service.saveTarget("2026-04", "001", {qty("16"), 500, money::kMaxAmount + 1}));
        QVERIFY_THROWS_EXCEPTION(
            money::OutOfRange,
            service.savePlan("2026-04", {qty("1"), -money::kMaxAmount - 1, 0}, {qty("1"), 0, 0}));
        // The thrown saves wrote nothing: the target keeps 880,000, and yejung has no row.
        QCOMPARE(db.scalar("select pankum from damdang").toDouble(), 880000.0);
        QCOMPARE(db.scalar("select count(*) from yejung").toInt(), 0);

        const std::vector<TargetLine> year = service.year("001", "2026");
        // One line for each month of the year.
        QCOMPARE(int(year.size()), 12);
        const TargetLine& march = year[2];
        QCOMPARE(march.key, QString("03"));
        QCOMPARE(march.target, Target{});
        // 2.25 + 1.5 gives 3.75 m3, and 220,000 + 110,000 gives 330,000. Collection 1,239 is 1000
        // + 200 + 30 + 4 + 5; the 60,000 in lee is left out.
        QCOMPARE(march.actual, (Actual{qty("3.75"), 330000, 1239}));
        // With no target, the percent is zero instead of a division by zero.
        QCOMPARE(march.ul1(), Exact());
        const TargetLine& april = year[3];
        QCOMPARE(april.actual, (Actual{qty("4"), 440000, 0}));
        // 4 m3 of the 16 m3 target is 25, and 440,000 of 880,000 is 50. Nothing was collected
        // against the 500 target, so ul2 is 0.
        QCOMPARE(april.ul1(), qty("25"));
        QCOMPARE(april.ul3(), qty("50"));
        QCOMPARE(april.ul2(), Exact());
        // The year's totals add March and April.
        QCOMPARE(totalActual(year), (Actual{qty("7.75"), 770000, 1239}));
    }

    void dataLevels_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<qint64>("salesperson");  // 001's sales in March
        QTest::addColumn<qint64>("privateSector");
        QTest::addColumn<qint64>("publicSector");
        // Classes: K 1,000  L 20,000  S 300,000  T 4,000,000.
        QTest::newRow("P hides class T") << "P" << qint64(321000) << qint64(320000) << qint64(1000);
        QTest::newRow("Q shows all") << "Q" << qint64(4321000) << qint64(4320000) << qint64(1000);
        // Under R only the T sale counts for the salesperson and the private sector; the public
        // sector still shows K.
        QTest::newRow("R only class T, public sector unfiltered")
            << "R" << qint64(4000000) << qint64(4000000) << qint64(1000);
    }
    // The salesperson's sums and the private sector follow the level; a class L customer counts
    // under the private sector, and the public sector is never filtered.
    void dataLevels() {
        QFETCH(QString, level);
        QFETCH(qint64, salesperson);
        QFETCH(qint64, privateSector);
        QFETCH(qint64, publicSector);
        TestDatabase t;
        Database& db = t.db();
        addPerson(db, "001");
        StaffBooks b{db};
        b.sale("2026-03-02", "K001", "001", "K", 1, 1000);
        b.sale("2026-03-02", "L001", "001", "L", 1, 20000);
        b.sale("2026-03-02", "S001", "001", "S", 1, 300000);
        b.sale("2026-03-02", "T001", "001", "T", 1, 4000000);
        // The session's data level is the only thing that varies between rows.
        const Session s = staffSession(level);
        TargetService service(db, s);
        QCOMPARE(service.year("001", "2026")[2].actual.pankum, salesperson);
        const std::vector<TargetLine> month = service.month("2026-03");
        QCOMPARE(int(month.size()), 1);
        QCOMPARE(month[0].actual.pankum, salesperson);
        const PlanMonth march = service.plan("2026")[2];
        QCOMPARE(march.priActual.pankum, privateSector);
        QCOMPARE(march.govActual.pankum, publicSector);
    }

    // The month overview lists the codes up to '100' only, each with its own target.
    void monthOverviewAndPlan() {
        TestDatabase t;
        Database& db = t.db();
        // 111 and 610 are left out of the month overview, while 100 is included.
        for (const char* code : {"001", "002", "100", "111", "610"}) addPerson(db, code);
        const Session s = staffSession();
        TargetService service(db, s);
        service.saveTarget("2026-05", "002", {qty("12.5"), 100, 200});
        QStringList codes;
        for (const TargetLine& l : service.month("2026-05")) codes << l.key;
        QCOMPARE(codes, (QStringList{"001", "002", "100"}));
        // Each salesperson carries only its own target; 002's sits at index 1.
        QCOMPARE(service.month("2026-05")[1].target, (Target{qty("12.5"), 100, 200}));

        // A month that holds only the private row gets its public row on the next save.
        db.insert("yejung", {{"saup", "01"}, {"ilja", "2026-05"}, {"gubun", "S"}, {"m3", 1.0}});
        // The first target is saved as the public row and the second as the private one, so the
        // save adds the missing public row to May.
        service.savePlan("2026-05", {qty("3"), 30, 300}, {qty("4.5"), 40, 400});
        const PlanMonth may = service.plan("2026")[4];
        QCOMPARE(may.gov, (Target{qty("3"), 30, 300}));
        QCOMPARE(may.pri, (Target{qty("4.5"), 40, 400}));
        // After the save, May has one public row and one private row.
        QCOMPARE(db.scalar("select count(*) from yejung").toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(StaffServiceTest)
#include "test_staff_service.moc"
