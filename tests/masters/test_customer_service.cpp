/*
 * Checks CustomerService against the small seeded plant, using one test database that init clears
 * and reseeds before each test. cascade_data gives, for each action, the number of rows a table
 * must hold under a condition afterwards; cascade hands each action to perform, which loads the
 * customer and its whole-site row, edits them and saves through change (or calls remove). snapshot
 * records every table's row count and the customer and site classes, so a cancelled or refused
 * change can be shown to leave the database as it was. The concurrency tests use a second
 * connection that changes rows from inside the confirm callback, between the question and the
 * write.
 */
#include <QTest>
#include <memory>

#include "masters/customer_service.h"
#include "support/test_database.h"
#include "test_customer_fixture.h"

using namespace mixdesk;

namespace {
// Answers every question with yes, so a change carries on past any confirmation it asks for.
const Confirm yes = [](const QString&) { return true; };

// Row counts of every table, and the classes of the customers: what a cancelled or refused
// change must leave exactly as it was.
QStringList snapshot(Database& db) {
    QStringList out;
    // One "name=count" entry per table from schema::tables, so a row added or removed anywhere
    // makes the two snapshots differ.
    for (const schema::Table& t : schema::tables())
        out << t.name + "=" + db.scalar("select count(*) from " + t.name).toString();
    // Ordered by grcd so that two snapshots line up entry by entry; the columns are joined with no
    // separator and compared as one string per row.
    Query q = db.query("select grcd, name, misu, kawn_sa from customer order by grcd");
    while (q.next()) out << q.text(0) + q.text(1) + q.text(2) + q.text(3);
    // Site rows are ordered by grcd and then code, and include misu and man_code, so a switched
    // site class or salesperson shows up in the comparison.
    Query s =
        db.query("select grcd, code, grcd_name, misu, man_code from r_hyunjang order by 1, 2");
    while (s.next()) out << s.text(0) + s.text(1) + s.text(2) + s.text(3) + s.text(4);
    return out;
}
}  // namespace

class TestCustomerService : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> tdb_;
    // tdb_ is created once in initTestCase and kept for the whole class; init empties it rather
    // than replacing it.
    Database& db() { return tdb_->db(); }

    // Turns an action string of the form "verb grcd" into an edit and saves it with change; for
    // example, "rename A001" loads A001 and sets its name. "delete A001" is the one action that
    // calls remove instead.
    void perform(const QString& action) {
        CustomerService service(db());
        if (action == "delete A001") {
            service.remove("A001");
            return;
        }
        // The customer code is the second space-separated word, for example "A001" in "to-whole
        // A001".
        const QString grcd = action.section(' ', 1, 1);
        Customer c = *service.find(grcd);
        // A customer without a whole-site row gets a default-constructed WholeCustomerSite, so the
        // edits below still have a value to fill.
        WholeCustomerSite whole = service.wholeSite(grcd).value_or(WholeCustomerSite{});
        if (action.startsWith("rename")) c.name = "새가나건설";
        if (action.startsWith("class")) c.kawn_sa = "T";
        if (action.startsWith("to-whole")) {
            c.misu = "G";
            // These values are the ones that cascade_data's to-whole row checks for: salesperson
            // 001 and order_nul 95 on site 000.
            whole = {"001", "김영업", "02-111", "010-222", "시공사", "메모", 95};
        }
        if (action.startsWith("to-per-site")) c.misu = "H";
        // Changes only the salesperson of the existing whole-site row and keeps its other fields
        // as loaded.
        if (action.startsWith("salesperson")) {
            whole.man_code = "001";
            whole.man_name = "김영업";
        }
        const MasterOutcome o = service.change(c, whole, yes);
        // If the change fails, QVERIFY2 shows the service's own message.
        QVERIFY2(o.ok(), qPrintable(o.message));
    }

private slots:
    void initTestCase() { tdb_ = std::make_unique<test::TestDatabase>(); }
    void init() {
        test::clearAll(db());
        test::seedPlant(db());
    }

    // Each row names an action, a table, a where clause and the count of matching rows expected
    // after the action. For example, "rename A001" must leave 2 r_hyunjang rows with the new
    // grcd_name, while in_mast still holds 2 rows with the old name and C001's r_mast row is
    // untouched.
    void cascade_data() {
        test::cascadeColumns();
        const QString renamed = "grcd = 'A001' and grcd_name = '새가나건설'";
        const auto row = test::cascadeRow;
        row("rename A001", "customer", "grcd = 'A001' and name = '새가나건설'", 1);
        for (const char* t : {"r_hyunjang", "r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum",
                              "tax", "jo_tax"})
            row("rename A001", t, renamed, 2);
        // r_suju carries the customer name in v_inout rather than in grcd_name.
        row("rename A001", "r_suju", "grcd = 'A001' and v_inout = '새가나건설'", 2);
        row("rename A001", "in_mast", "grcd = 'A001' and grcd_name = '가나건설'", 2);
        row("rename A001", "r_mast", "grcd = 'C001' and grcd_name = '마바산업'", 1);

        for (const char* t :
             {"r_hyunjang", "r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum"})
            row("class A001", t, "grcd = 'A001' and kawn_sa = 'T'", 2);
        row("class A001", "r_mast", "grcd = 'C001' and kawn_sa = 'S'", 1);

        // Switching A001 to 'G' creates a site 000 named 현장통합 with misu 'T' and grcode A001000
        // (grcd followed by 000), and it also marks A001's other sites 'H'.
        row("to-whole A001", "r_hyunjang",
            "grcd = 'A001' and code = '000' and name = '현장통합' and misu = 'T' and "
            "grcode = 'A001000' and man_code = '001' and order_nul = 95 and kawn_sa = 'S' and "
            "grcd_name = '가나건설'",
            1);
        row("to-whole A001", "customer", "grcd = 'A001' and misu = 'G'", 1);
        row("to-whole A001", "r_hyunjang", "grcd = 'A001' and code <> '000' and misu = 'H'", 2);

        // Switching D001 to per-site removes every code 000 row from these four tables, keeps site
        // 001 in each of them, and leaves B001's 000 receipts alone.
        for (const char* t : {"r_hyunjang", "r_ipkum", "tax_ipkum", "r_misu"})
            row("to-per-site D001", t, "grcd = 'D001' and code = '000'", 0);
        for (const char* t : {"r_hyunjang", "r_ipkum", "tax_ipkum", "r_misu", "r_mast"})
            row("to-per-site D001", t, "grcd = 'D001' and code = '001'", 1);
        row("to-per-site D001", "customer", "grcd = 'D001' and misu = 'H'", 1);
        row("to-per-site D001", "r_ipkum", "grcd = 'B001' and code = '000'", 1);

        // The salesperson follows only the code 000 receipts and sites 000 and 001. Site 002 keeps
        // salesperson 100.
        for (const char* t : {"r_ipkum", "tax_ipkum"}) {
            row("salesperson B001", t,
                "grcd = 'B001' and code = '000' and man_code = '001' and man_name = '김영업'", 1);
            row("salesperson B001", t, "grcd = 'B001' and code = '002' and man_code = '100'", 1);
        }
        row("salesperson B001", "r_hyunjang",
            "grcd = 'B001' and code in ('000', '001') and man_code = '001'", 2);
        row("salesperson B001", "r_hyunjang", "grcd = 'B001' and code = '002' and man_code = '100'",
            1);

        // The delete clears A001 from these tables but keeps its 2 rows each in jo_tax and
        // in_mast, and leaves customer C001 in place.
        for (const char* t : {"r_hyun_order", "r_mast", "tax_mast", "jo_mast", "r_ipkum",
                              "tax_ipkum", "tax", "r_misu", "r_suju", "r_hyunjang", "customer"})
            row("delete A001", t, "grcd = 'A001'", 0);
        row("delete A001", "jo_tax", "grcd = 'A001'", 2);
        row("delete A001", "in_mast", "grcd = 'A001'", 2);
        for (const char* t : {"customer", "r_hyunjang", "r_mast", "tax", "r_suju"})
            row("delete A001", t, "grcd = 'C001'", 1);
    }

    void cascade() {
        // Runs each action from cascade_data through perform, then checks the expected row count.
        test::checkCascade(db(), [this](const QString& action) { perform(action); });
    }

    // The name edit made alongside the refused switch must not be saved either. The question is
    // asked exactly once, and a false answer gives Cancelled with an unchanged snapshot.
    void perSiteSwitchAsksAndCancelChangesNothing() {
        const QStringList before = snapshot(db());
        CustomerService service(db());
        Customer c = *service.find("D001");
        c.misu = "H";
        c.name = "다른이름";
        QStringList asked;
        const MasterOutcome o =
            service.change(c, *service.wholeSite("D001"), [&](const QString& q) {
                asked << q;
                return false;
            });
        QCOMPARE(o.status, MasterOutcome::Status::Cancelled);
        QCOMPARE(
            asked,
            QStringList{"000 : 현장통합 코드로 입금된 자료가 모두 삭제됩니다. \r 삭제하겠습니까?"});
        QCOMPARE(snapshot(db()), before);
    }

    // Another clerk (a second connection) deletes the customer while this one is asked about
    // the switch: the change says so and deletes nothing of what the switch would remove.
    void customerDeletedWhileAsked() {
        // A separate connection, so its delete happens outside the service's own work on db().
        std::unique_ptr<Database> other = tdb_->openAnother();
        CustomerService service(db());
        Customer c = *service.find("D001");
        c.misu = "H";
        // The delete runs inside the confirm callback, after the question and before the switch is
        // written.
        const MasterOutcome o = service.change(c, *service.wholeSite("D001"), [&](const QString&) {
            other->exec("delete from customer where grcd = 'D001'");
            return true;
        });
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QCOMPARE(o.message, QString(kRowGoneOnSave));
        // The site 000 row that the switch would delete is still there.
        QCOMPARE(test::count(db(), "r_hyunjang", "grcd = 'D001' and code = '000'"), 1);
        // Once the row is gone, remove reports a deleted row with its own message.
        QCOMPARE(service.remove("D001").message, QString(kRowGoneOnDelete));
    }

    // A site switched to 'G' by another clerk while this one was asked: the switch that would
    // strand its receivable is refused, as it would have been before the question.
    void siteSwitchedToWholeWhileAsked() {
        std::unique_ptr<Database> other = tdb_->openAnother();
        const QStringList before = snapshot(db());
        CustomerService service(db());
        Customer c = *service.find("D001");
        c.misu = "H";
        const MasterOutcome o = service.change(c, *service.wholeSite("D001"), [&](const QString&) {
            // Between the question and the write, a site is set to 'G', which the switch to
            // per-site must refuse.
            other->exec("update r_hyunjang set misu = 'G' where grcd = 'D001' and code = '001'");
            return true;
        });
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QVERIFY(o.message.startsWith("현장통합으로 등록된 현장이 있습니다."));
        // Resets the site to 'H' because snapshot includes site misu; the comparison below then
        // shows that the refused change wrote nothing.
        other->exec("update r_hyunjang set misu = 'H' where grcd = 'D001' and code = '001'");
        QCOMPARE(snapshot(db()), before);
    }

    // B001 has a site carrying 'G', so the switch is refused before any question is asked. The
    // message must name site 001 학교현장 and must not name 도로현장.
    void perSiteSwitchRefusedWhileSitesCarryG() {
        const QStringList before = snapshot(db());
        CustomerService service(db());
        Customer c = *service.find("B001");
        c.misu = "H";
        bool asked = false;
        const MasterOutcome o = service.change(c, *service.wholeSite("B001"), [&](const QString&) {
            asked = true;
            return true;
        });
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QVERIFY2(o.message.contains("001 학교현장"), qPrintable(o.message));
        QVERIFY(!o.message.contains("도로현장"));
        QVERIFY(!asked);
        QCOMPARE(snapshot(db()), before);
    }

    // Only the memo changes and an empty whole-site is passed, so no copied field differs and
    // r_mast keeps the name set directly in the table.
    void unchangedSaveSkipsCascades() {
        // Copies edited elsewhere stay as they are when nothing that is copied changed.
        db().exec("update r_mast set grcd_name = '옛이름' where grcd = 'A001'");
        CustomerService service(db());
        Customer c = *service.find("A001");
        c.memo = "메모만";
        QVERIFY(service.change(c, {}, yes).ok());
        QCOMPARE(test::count(db(), "r_mast", "grcd = 'A001' and grcd_name = '옛이름'"), 2);
        QCOMPARE(test::count(db(), "customer", "grcd = 'A001' and memo = '메모만'"), 1);
    }

    // The next number for a letter is the highest stored sequence plus one. Gaps are not reused,
    // so after 005 and 999 nothing is free even though 006 to 998 are unused.
    void numbering_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("refused");
        QTest::newRow("first of a letter") << QStringList{} << "001" << false;
        QTest::newRow("last plus one, gaps kept") << QStringList{"001", "007"} << "008" << false;
        QTest::newRow("up to 999") << QStringList{"998"} << "999" << false;
        QTest::newRow("no free number") << QStringList{"005", "999"} << "" << true;
    }

    void numbering() {
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        for (const QString& seq : stored)
            db().insert("customer", {{"cust_set", "E"}, {"cust_seq", seq}, {"grcd", "E" + seq}});
        // The letter is passed in lowercase and still finds the rows stored under 'E'; the refusal
        // names it in uppercase.
        const CustomerService::NextNumber n = CustomerService(db()).nextNumber("e");
        QCOMPARE(n.number, expected);
        QCOMPARE(!n.refusal.isEmpty(), refused);
        if (refused) QCOMPARE(n.refusal, QString("'E' 코드는 더 이상 등록할 번호가 없습니다."));
    }

    // Set "a" with sequence 001 makes the code A001, which the seeded plant already holds. The
    // insert is refused with clearCode set, the stored name stays as it was, and the table still
    // holds its 4 seeded customers.
    void insertNeverOverwritesAStoredCode() {
        CustomerService service(db());
        Customer c;
        c.saup = "01";
        c.cust_set = "a";
        c.cust_seq = "001";
        c.name = "덮어쓰기";
        const MasterOutcome o = service.insert(c, {});
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QCOMPARE(o.message, QString("코드가 이미 존재합니다.\r 다시 입력하시오."));
        QVERIFY(o.clearCode);
        QCOMPARE(service.find("A001")->name, QString("가나건설"));
        QCOMPARE(test::count(db(), "customer", "1 = 1"), 4);
    }

    // A lowercase set "f" with sequence 001 is stored as cust_set 'F' and grcd F001. A 'G'
    // customer also gets its site 000, with grcode F001000 and the whole-site values given here.
    void insertWholeCustomerCreatesItsSite000() {
        CustomerService service(db());
        Customer c;
        c.saup = "01";
        c.cust_set = "f";
        c.cust_seq = "001";
        c.name = "새관급";
        c.kawn_sa = "L";
        c.misu = "G";
        c.vat = "N";
        QVERIFY(service.insert(c, {"100", "관급담당", "02-1", "02-2", "건설사", "메", 100}).ok());
        QCOMPARE(test::count(db(), "customer",
                             "grcd = 'F001' and cust_set = 'F' and kawn_sa = 'L' and misu = 'G' "
                             "and vat = 'N' and saup = '01'"),
                 1);
        QCOMPARE(test::count(db(), "r_hyunjang",
                             "grcd = 'F001' and code = '000' and name = '현장통합' and misu = 'T' "
                             "and grcode = 'F001000' and man_code = '100' and grcd_name = '새관급' "
                             "and kawn_sa = 'L' and order_nul = 100 and build = '건설사'"),
                 1);
    }

    // "%_" finds only the one name that contains those characters, so they are not treated as
    // wildcards. The empty text returns all 5 customers, the 4 seeded ones plus G001.
    void searchTakesTypedTextLiterally() {
        db().insert("customer", {{"grcd", "G001"}, {"name", "100%_건설"}});
        CustomerService service(db());
        QCOMPARE(int(service.search("%_").size()), 1);
        QCOMPARE(int(service.search("건설").size()), 2);
        QCOMPARE(int(service.search("").size()), 5);
    }

    void failureMidCascadeRollsBackEverything() {
        // Uses its own database so that dropping a table does not affect tdb_, which the other
        // tests share.
        test::TestDatabase other;
        test::seedPlant(other.db());
        // The last cascade step (orders) fails: nothing of the change may stay.
        other.db().exec("drop table r_suju");
        CustomerService service(other.db());
        Customer c = *service.find("A001");
        c.name = "새가나건설";
        // The rename reaches the dropped r_suju and throws DbError. The customer row and every
        // copied name then still hold the old value.
        QVERIFY_THROWS_EXCEPTION(DbError, service.change(c, {}, yes));
        QCOMPARE(service.find("A001")->name, QString("가나건설"));
        for (const char* t : {"r_hyunjang", "r_mast", "r_ipkum", "tax"})
            QCOMPARE(test::count(other.db(), t, "grcd = 'A001' and grcd_name = '가나건설'"), 2);
        // remove fails the same way and leaves A001's customer and r_mast rows in place.
        QVERIFY_THROWS_EXCEPTION(DbError, service.remove("A001"));
        QCOMPARE(test::count(other.db(), "r_mast", "grcd = 'A001'"), 2);
        QCOMPARE(test::count(other.db(), "customer", "grcd = 'A001'"), 1);
    }
};

// Runs without a GUI, since only the service and the database are tested.
QTEST_GUILESS_MAIN(TestCustomerService)
#include "test_customer_service.moc"
