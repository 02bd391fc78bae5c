/*
 * Seeds the statement tests' database through TestPlant with one sale or receipt row in a named
 * book table, a site, a customer, or a whole plant built from these. Each helper wraps a new
 * TestPlant over the caller's Database, so every row lands in the database the test later queries.
 * seedStatementPlant writes the company and the customers before their sites. It then adds the
 * opening balance and the salespersons that the sites' manager codes refer to.
 */
#pragma once

#include <QString>
#include <array>

#include "core/database.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// A sale line of a book: m3 x danga plus 10 % VAT.
inline void sale(Database& db, const QString& table, const QString& ilja, const QString& seq,
                 const QString& grcd, const QString& code, const QString& codeName,
                 const QString& standard, double m3, double danga, const QString& misu = "H",
                 const QString& kawnSa = "S") {
    // The table argument picks the book; the tests use r_mast, jo_mast and tax_mast. remiCode,
    // kind and the customer name built from grcd are fixed. For example, 6 m3 at 50,000 gives
    // 300,000, or 330,000 with VAT, which is the figure the statement tests expect.
    TestPlant(db).sale({.table = table,
                        .ilja = ilja,
                        .seq = seq,
                        .grcd = grcd,
                        .code = code,
                        .remiCode = "0101",
                        .grcdName = grcd + "상사",
                        .codeName = codeName,
                        .kind = "레미콘",
                        .standard = standard,
                        .m3 = m3,
                        .danga = danga,
                        .misu = misu,
                        .kawnSa = kawnSa});
}

// A receipt: cash, bill, other, discount, transfer.
inline void receipt(Database& db, const QString& table, const QString& ilja, const QString& jun,
                    const QString& grcd, const QString& code, const QString& codeName,
                    std::array<double, 5> amounts) {
    // The five amounts map in order onto hyun, au, gi, hal and dea. The site name goes in as an
    // extra code_name column.
    TestPlant(db).receipt({.table = table,
                           .ilja = ilja,
                           .jun = jun,
                           .grcd = grcd,
                           .code = code,
                           .hyun = amounts[0],
                           .au = amounts[1],
                           .gi = amounts[2],
                           .hal = amounts[3],
                           .dea = amounts[4],
                           .more = {{"code_name", codeName}}});
}

// grcode is the two codes joined, so A001 with 002 gives A001002. misu is the site's own letter,
// and the manager defaults to salesperson 001.
inline void site(Database& db, const QString& grcd, const QString& grcdName, const QString& code,
                 const QString& name, const QString& misu, const QString& kawnSa = "S",
                 const QString& manCode = "001", const QString& manName = "김담당") {
    TestPlant(db).site({.grcd = grcd,
                        .code = code,
                        .name = name,
                        .grcdName = grcdName,
                        .grcode = grcd + code,
                        .misu = misu,
                        .kawnSa = kawnSa,
                        .manCode = manCode,
                        .manName = manName});
}

// Every customer gets the same registration number, representative and address; the pre-printed
// statement test looks for this registration number.
inline void customer(Database& db, const QString& grcd, const QString& name,
                     const QString& kawnSa = "S") {
    TestPlant(db).customer({.grcd = grcd,
                            .name = name,
                            .kawnSa = kawnSa,
                            .saupja = "123-45-67890",
                            .daepyo = "홍길동",
                            .address1 = "서울시 ",
                            .address2 = "중구"});
}

// The plant of the statement tests: A001 with sites 001 and 002 (kept on their own), B001 keeping
// its receivable on "000" for the merged sites 001 and 002, an initial balance in 2026-01.
inline void seedStatementPlant(Database& db) {
    TestPlant plant(db);
    plant.company(
        {.name = "한빛레미콘", .saupja = "999-99-99999", .daepyo = "김사장", .japum = "레미콘"});
    customer(db, "A001", "가나건설");
    customer(db, "B001", "다라산업");
    site(db, "A001", "가나건설", "001", "가현장", "H");
    site(db, "A001", "가나건설", "002", "나현장", "H", "S", "002", "이담당");
    site(db, "B001", "다라산업", "000", "다라산업", "T");
    site(db, "B001", "다라산업", "001", "다현장", "G");
    site(db, "B001", "다라산업", "002", "라현장", "G");
    // 500,000 is brought in on A001 001, the figure the statement and CLI tests read back.
    plant.initialBalance("A001", "001", "2026-01", 500000);
    // salesperson returns the plant, so the two calls chain. Codes 001 and 002 match the manCode
    // values given to the sites above.
    plant.salesperson({.code = "001", .man = "김담당"})
        .salesperson({.code = "002", .man = "이담당"});
}

}  // namespace mixdesk::test
