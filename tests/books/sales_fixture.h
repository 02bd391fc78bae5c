#pragma once

#include "core/database.h"
#include "core/passwords.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// A small plant for the sales books: one private customer (S, V, truncation "0") with a site
// at a 95 % contract rate, one government customer (K) with a site, one product, and the
// approval ('111') and supervisor ('610') passwords.
inline void seedSalesPlant(Database& db) {
    // Hashing is slow on purpose; every test reuses the same two hashes.
    static const QString boss = passwords::hash("boss");
    static const QString super = passwords::hash("super");
    TestPlant(db)
        .company({.name = "한빛레미콘", .japum = "레미콘"})
        .customer({.grcd = "A001",
                   .name = "한빛건설",
                   .kawnSa = "S",
                   .misu = "H",
                   .vat = "V",
                   .julsa = "0"})
        .customer({.grcd = "G001",
                   .name = "서울시청",
                   .kawnSa = "K",
                   .misu = "H",
                   .vat = "V",
                   .julsa = "0"})
        .site({.grcd = "A001",
               .code = "001",
               .name = "강남 오피스텔",
               .grcdName = "한빛건설",
               .grcode = "A001001",
               .misu = "G",
               .kawnSa = "S",
               .manCode = "101",
               .manName = "김영업",
               .rate = 95.0})
        .site({.grcd = "G001",
               .code = "001",
               .name = "시청 별관",
               .grcdName = "서울시청",
               .grcode = "G001001",
               .misu = "H",
               .kawnSa = "K",
               .manCode = "102",
               .manName = "이영업",
               .rate = 100.0})
        .product(
            {.remiCode = "0101", .standard = "25-24-150", .kwanDanga = 60000.0, .saDanga = 70000.0})
        .salesperson({.code = "111", .man = "사장", .pass = boss})
        .salesperson({.code = "610", .man = "관리자", .pass = super});
}

// The customer-level site "000" of the private customer, whose site "001" is carried on it
// ('G'): its receipts are booked here.
inline void addWholeCustomerSite(Database& db) {
    TestPlant(db).site({.grcd = "A001",
                        .code = "000",
                        .name = "현장통합",
                        .grcdName = "한빛건설",
                        .grcode = "A001000",
                        .misu = "T",
                        .kawnSa = "S",
                        .manCode = "101",
                        .manName = "김영업"});
}

// Receipt "02" of `ilja` on A001's "000" as an older, unchecked writer stored it: cash of
// 2^63 - 1 won (beyond what a double holds exactly) and a deposit of 3,000.
inline void storeReceiptOutOfRange(Database& db, const QString& ilja) {
    TestPlant(db).receipt({.ilja = ilja,
                           .jun = "02",
                           .grcd = "A001",
                           .code = "000",
                           .hyun = 9223372036854775807.0,
                           .gi = 3000.0,
                           .hapKum = 9223372036854775807.0,
                           .misu = "T",
                           .kawnSa = "S",
                           .manCode = "101"});
}

// A stored row of a book with only its key and amounts (other books, orders, earlier data).
inline void storeRow(Database& db, const QString& table, const QString& ilja, const QString& seq,
                     const QString& grcd = "A001") {
    TestPlant(db).sale({.table = table,
                        .ilja = ilja,
                        .seq = seq,
                        .grcd = grcd,
                        .code = "001",
                        .remiCode = "0101",
                        .m3 = 1.0,
                        .danga = 1000.0,
                        .kum = 1000.0,
                        .vatkum = 100.0,
                        .hap = 1100.0,
                        .vat = "V",
                        .kawnSa = "S"});
}

}  // namespace mixdesk::test
