/*
 * Checks the salesperson hand-over against a freshly seeded database for each test. init builds a
 * TestDatabase and seeds two salespeople with their sites, books and receipts. Each test then runs
 * SalespersonHandOver from 001 to 002 and counts rows in the history table hyun_status and in the
 * six tables listed in kRewritten. The tests check a full hand-over, four refused inputs, and a
 * database failure part-way through that must leave every table unchanged.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "staff/salesperson_handover.h"
#include "staff/staff_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::test;

namespace {

// Salesperson 001 holds K001/001 and K001/002, 002 holds K002/001; every book and receipt
// table carries the site's salesperson.
void seed(Database& db) {
    // Both codes go into youngup under saup "01", so either one can be named as the old or the new
    // salesperson.
    for (const auto& [code, man] : {std::pair{"001", "김영업"}, std::pair{"002", "이영업"}})
        db.insert("youngup", {{"saup", "01"}, {"code", code}, {"man", man}});
    StaffBooks b{db};
    // Each tuple is grcd, site code and salesperson code, so K001 gives 001 two sites and K002
    // gives 002 one.
    const std::tuple<const char*, const char*, const char*> sites[] = {
        {"K001", "001", "001"}, {"K001", "002", "001"}, {"K002", "001", "002"}};
    for (const auto& [grcd, code, man] : sites) {
        // The site row goes to r_hyunjang, which is why that table is counted among the rewritten
        // ones.
        b.site(grcd, code, "K", "H", man);
        for (const char* book : {"r_mast", "tax_mast", "jo_mast"})
            b.sale("2026-03-10", grcd, code, "K", 1, 1100, man, book);
        for (const char* receipts : {"r_ipkum", "tax_ipkum"})
            b.receipt("2026-03-11", grcd, code, "K", {.hyun = 500}, man, receipts);
    }
}

// The table and the condition are pasted into the SQL text, so they may only come from the
// literals in this file.
int count(Database& db, const QString& table, const QString& where) {
    return db.scalar("select count(*) from " + table + " where " + where).toInt();
}

// r_ipkum is fifth in this list, which failureLeavesEverythingAsBefore relies on when it makes
// updates of that table fail.
const char* const kRewritten[] = {"r_hyunjang", "r_mast",  "tax_mast",
                                  "jo_mast",    "r_ipkum", "tax_ipkum"};

}  // namespace

class TestHandOver : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb_;
    Database& db() { return tdb_->db(); }

private slots:
    // Each test starts from a new database, so rows written by one test never reach the next.
    void init() {
        tdb_ = std::make_unique<TestDatabase>();
        seed(db());
    }
    void cleanup() { tdb_.reset(); }

    void handsOverEverySiteOfTheSalesperson() {
        // The arguments are the old code, the new code and the date that is written into the
        // history.
        const HandOverOutcome o = SalespersonHandOver(db()).run("001", "002", "2026-04-01");
        QVERIFY2(o.ok(), qPrintable(o.refusal));
        // Only 001's two K001 sites are handed over; 002's own site K002 is not counted.
        QCOMPARE(o.sites, 2);
        // One history row per site records the old salesperson's code and name under the hand-over
        // date.
        QCOMPARE(count(db(), "hyun_status",
                       "saup = 'AA' and ilja = '2026-04-01' and grcd = 'K001' and man_code = "
                       "'001' and man_name = '김영업' and code in ('001', '002')"),
                 2);
        // No history row is written for the new salesperson's existing site.
        QCOMPARE(count(db(), "hyun_status", "1 = 1"), 2);
        for (const char* t : kRewritten) {
            QCOMPARE(count(db(), t, "man_code = '001'"), 0);
            // 3 is the two rows taken over from 001 plus the one that 002 already had.
            QCOMPARE(count(db(), t, "man_code = '002'"), 3);
            // The K001 rows also take the new salesperson's name, not just the code.
            QCOMPARE(count(db(), t, "grcd = 'K001' and man_name = '이영업'"), 2);
        }
    }

    void refusals_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("date");
        QTest::newRow("same salesperson") << "001"
                                          << "001"
                                          << "2026-04-01";
        QTest::newRow("unknown new") << "001"
                                     << "009"
                                     << "2026-04-01";
        QTest::newRow("unknown old") << "009"
                                     << "001"
                                     << "2026-04-01";
        QTest::newRow("bad date") << "001"
                                  << "002"
                                  << "2026-13-01";
    }
    void refusals() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, date);
        // A refusal is reported through ok() and not thrown.
        QVERIFY(!SalespersonHandOver(db()).run(from, to, date).ok());
        // Refused input must write nothing: there is no history row, and 001 still holds both site
        // rows.
        QCOMPARE(count(db(), "hyun_status", "1 = 1"), 0);
        QCOMPARE(count(db(), "r_hyunjang", "man_code = '001'"), 2);
    }

    // A failure in the middle (the fifth rewrite) leaves the history and every table as before.
    void failureLeavesEverythingAsBefore() {
        // The trigger syntax depends on the backend; PostgreSQL needs a trigger function before
        // the trigger can be created.
        if (db().backend() == Backend::Sqlite) {
            db().exec(
                "create trigger no_receipts before update on r_ipkum "
                "begin select raise(abort, 'locked'); end");
        } else {
            db().exec(
                "create function no_receipts() returns trigger language plpgsql as "
                "$$ begin raise exception 'locked'; end $$");
            db().exec(
                "create trigger no_receipts before update on r_ipkum for each row "
                "execute function no_receipts()");
        }
        // A database error is thrown out of run as DbError rather than turned into a refusal.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 SalespersonHandOver(db()).run("001", "002", "2026-04-01"));
        QCOMPARE(count(db(), "hyun_status", "1 = 1"), 0);
        // After the failure all six tables still show 001 on both of its rows, so the rewrites
        // that had already run were undone as well.
        for (const char* t : kRewritten) QCOMPARE(count(db(), t, "man_code = '001'"), 2);
    }
};

QTEST_GUILESS_MAIN(TestHandOver)
#include "test_handover.moc"
