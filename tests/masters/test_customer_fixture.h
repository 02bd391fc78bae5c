/*
 * Seeds and inspects a small test plant for the customer and site tests. seedPlant writes the
 * plant, two sales reps, four customers and the sites in kPlantSites inside one transaction
 * committed at the end, together with their sales, order, invoice, contract and receipt rows.
 * count and clearAll read and empty the tables between tests. cascadeColumns, cascadeRow and
 * checkCascade form a data-driven pattern: the _data function declares the columns and adds rows,
 * and the test function fetches one row, runs the action and compares the count.
 */
#pragma once

// A small plant for the customer and site tests: four customers, their sites and one row per
// site in every book, receipt table, invoice table, order table and contract table.
//
//   A001 가나건설 민수1 현장별: sites 001 일산현장, 002 파주현장
//   B001 조달청   관수1 현장통합: '000', 001 학교현장 (G), 002 도로현장 (H)
//   D001 다라상사 민수1 현장통합: '000', 001 상가현장 (H)
//   C001 마바산업 민수1 현장별: site 001 공장현장 (never touched by the tests)

#include <QString>
#include <QTest>
#include <QVariantList>

#include "core/database.h"
#include "core/schema.h"

namespace mixdesk::test {

// Builds the SQL by pasting table and where together; only params are bound, so where must be a
// literal condition written by the test.
inline int count(Database& db, const QString& table, const QString& where,
                 const QVariantList& params = {}) {
    return db.scalar("select count(*) from " + table + " where " + where, params).toInt();
}

inline void clearAll(Database& db) {
    // Deletes the rows of every table the schema lists, leaving the tables themselves in place.
    for (const schema::Table& t : schema::tables()) db.exec("delete from " + t.name);
}

// Rows of a cascade table: after `action`, `table` holds `expected` rows matching `where`.
inline void cascadeColumns() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("expected");
}

// The row name joins action, table and condition, so each row of a cascade test reads as what it
// checks.
inline void cascadeRow(const char* action, const char* table, const QString& where, int expected) {
    QTest::addRow("%s: %s %s", action, table, qPrintable(where))
        << QString(action) << QString(table) << where << expected;
}

// The test of a cascade row: runs the action on the seeded plant and counts.
template <class Perform>
void checkCascade(Database& db, Perform perform) {
    QFETCH(QString, action);
    QFETCH(QString, table);
    QFETCH(QString, where);
    QFETCH(int, expected);
    // The action runs before the count, so where sees the tables as the action left them.
    perform(action);
    QCOMPARE(count(db, table, where), expected);
}

struct PlantSite {
    const char* grcd;
    const char* custName;
    const char* kawn_sa;
    const char* code;
    const char* name;
    const char* misu;  // H, G or T
};

// Eight sites; code '000' marks the whole-customer site, which receives no sales rows in
// seedPlant.
inline const PlantSite kPlantSites[] = {
    {"A001", "가나건설", "S", "001", "일산현장", "H"},
    {"A001", "가나건설", "S", "002", "파주현장", "H"},
    {"B001", "조달청", "K", "000", "현장통합", "T"},
    {"B001", "조달청", "K", "001", "학교현장", "G"},
    {"B001", "조달청", "K", "002", "도로현장", "H"},
    {"D001", "다라상사", "S", "000", "현장통합", "T"},
    {"D001", "다라상사", "S", "001", "상가현장", "H"},
    {"C001", "마바산업", "S", "001", "공장현장", "H"},
};

inline void seedPlant(Database& db) {
    Transaction tx(db);
    db.insert("enrol", {{"saup", "01"}, {"name", "시험공장"}});
    db.insert("youngup", {{"saup", "01"}, {"code", "001"}, {"man", "김영업"}});
    db.insert("youngup", {{"saup", "01"}, {"code", "100"}, {"man", "관급담당"}});
    const struct {
        const char *grcd, *name, *kawn_sa, *misu;
    } customers[] = {{"A001", "가나건설", "S", "H"},
                     {"B001", "조달청", "K", "G"},
                     {"D001", "다라상사", "S", "G"},
                     {"C001", "마바산업", "S", "H"}};
    // cust_set is the code's letter and cust_seq the rest, so A001 is stored as A and 001.
    for (const auto& c : customers)
        db.insert("customer", {{"saup", "01"},
                               {"cust_set", QString(c.grcd).left(1)},
                               {"cust_seq", QString(c.grcd).mid(1)},
                               {"grcd", c.grcd},
                               {"name", c.name},
                               {"kawn_sa", c.kawn_sa},
                               {"misu", c.misu},
                               {"vat", "V"},
                               {"julsa", "0"}});
    int n = 0;
    for (const PlantSite& s : kPlantSites) {
        ++n;
        // seq is the site's place in kPlantSites, padded to two digits: the third site gets 03,
        // and it numbers every book, order and invoice row of that site.
        const QString seq = QString("%1").arg(n, 2, 10, QChar('0'));
        const bool whole = QString(s.code) == "000";
        // B001's sites go to rep 100, every other site to rep 001, both seeded above.
        const QString man = QString(s.grcd) == "B001" ? "100" : "001";
        const QString manName = man == "100" ? "관급담당" : "김영업";
        db.insert("r_hyunjang", {{"saup", "01"},
                                 {"grcd", s.grcd},
                                 {"grcd_name", s.custName},
                                 {"code", s.code},
                                 {"name", s.name},
                                 {"grcode", QString(s.grcd) + s.code},
                                 {"man_code", man},
                                 {"man_name", manName},
                                 {"order_nul", 100.0},
                                 {"misu", s.misu},
                                 {"kawn_sa", s.kawn_sa}});
        const RowValues site = {{"grcd", s.grcd},      {"grcd_name", s.custName},
                                {"code", s.code},      {"code_name", s.name},
                                {"man_code", man},     {"man_name", manName},
                                {"kawn_sa", s.kawn_sa}};
        // Only sites with a code other than '000' get one row in each of the four books, one
        // order, one row in each invoice table and one contract line; A001, with two such sites,
        // thus holds two jo_tax rows.
        if (!whole) {
            for (const char* book : {"r_mast", "tax_mast", "jo_mast", "in_mast"}) {
                RowValues row = {{"saup", "01"},  {"ilja", "2026-01-05"}, {"ul", "2026-01"},
                                 {"yun", "2026"}, {"seq", seq},           {"misu", s.misu},
                                 {"m3", 6.0},     {"hap", 330000.0}};
                // The site columns are appended after the book's own columns, so each book row
                // carries the customer, site and rep names too.
                row.insert(row.end(), site.begin(), site.end());
                db.insert(book, row);
            }
            db.insert("r_suju", {{"ilja", "2026-01-05"},
                                 {"seq", seq},
                                 {"saup", "01"},
                                 {"grcd", s.grcd},
                                 {"v_inout", s.custName},
                                 {"code", s.code},
                                 {"v_station", s.name},
                                 {"order_m3", 6.0}});
            for (const char* inv : {"tax", "jo_tax"})
                db.insert(inv, {{"ilja", "2026-01-31"},
                                {"kawn", "01"},
                                {"ho", seq},
                                {"grcd", s.grcd},
                                {"grcd_name", s.custName},
                                {"code", s.code},
                                {"code_name", s.name}});
            db.insert("r_hyun_order", {{"saup", "01"},
                                       {"grcd", s.grcd},
                                       {"code", s.code},
                                       {"standard", "25-240-15"},
                                       {"demand1", "2026-01-01"},
                                       {"amount", 100.0}});
        }
        // Receipts and initial balances live where the receivable is carried.
        if (QString(s.misu) != "G") {
            // Sites whose misu is H or T, the '000' sites included, get a receipt in both receipt
            // tables and an initial balance; B001's site 001 (G) gets none.
            for (const char* book : {"r_ipkum", "tax_ipkum"}) {
                RowValues row = {{"saup", "01"},     {"ilja", "2026-01-10"}, {"ul", "2026-01"},
                                 {"yun", "2026"},    {"jun", seq},           {"misu", s.misu},
                                 {"hyun", 100000.0}, {"hap_kum", 100000.0}};
                row.insert(row.end(), site.begin(), site.end());
                db.insert(book, row);
            }
            db.insert("r_misu", {{"saup", "01"},
                                 {"grcd", s.grcd},
                                 {"code", s.code},
                                 {"ilja", "2026-01"},
                                 {"kum", 50000.0}});
        }
    }
    tx.commit();
}

}  // namespace mixdesk::test
