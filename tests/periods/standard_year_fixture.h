#pragma once

#include <QString>

#include "core/database.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// A sales row of `table` (r_mast or tax_mast) with the amounts as given.
inline void yearSale(Database& db, const QString& table, const QString& ilja,
                     const QString& standard, const QString& kawnSa, double m3, double kum,
                     double vatkum, double hap) {
    static int seq = 0;
    TestPlant(db).sale({.table = table,
                        .ilja = ilja,
                        .seq = QString::number(++seq % 90 + 10),
                        .grcd = "A001",
                        .code = "001",
                        .remiCode = "0101",
                        .grcdName = "한빛건설",
                        .codeName = "강남 오피스텔",
                        .kind = "레미콘",
                        .standard = standard,
                        .m3 = m3,
                        .kum = kum,
                        .vatkum = vatkum,
                        .hap = hap,
                        .misu = "H",
                        .kawnSa = kawnSa});
}

inline void ksProduct(Database& db, const QString& remi, const QString& standard,
                      const QString& ks = "KS") {
    TestPlant(db).product({.remiCode = remi, .standard = standard, .more = {{"rul_ks", ks}}});
}

// One year of 25-24-150 in the sales book: March to every class, November to S in two rows;
// around it rows that must not count (other years, another standard, the tax book).
inline void seedStandardYear(Database& db) {
    TestPlant(db).company({.name = "한빛레미콘", .japum = "레미콘"});
    ksProduct(db, "0101", "25-24-150");
    ksProduct(db, "0202", "25-30-150");
    const QString s = "25-24-150";
    yearSale(db, "r_mast", "2026-03-02", s, "K", 10, 500000, 50000, 550000);
    yearSale(db, "r_mast", "2026-03-31", s, "L", 2.5, 120000, 12000, 132000);
    yearSale(db, "r_mast", "2026-03-15", s, "S", 1.25, 60000, 6000, 66000);
    yearSale(db, "r_mast", "2026-03-16", s, "T", 3, 150000, 15000, 165000);
    yearSale(db, "r_mast", "2026-11-01", s, "S", 0.1, 5000, 500, 5500);
    yearSale(db, "r_mast", "2026-11-30", s, "S", 0.2, 10000, 1000, 11000);
    yearSale(db, "r_mast", "2025-12-31", s, "K", 7, 700000, 70000, 770000);
    yearSale(db, "r_mast", "2027-01-01", s, "K", 8, 800000, 80000, 880000);
    yearSale(db, "r_mast", "2026-03-10", "25-30-150", "K", 9, 900000, 90000, 990000);
    yearSale(db, "tax_mast", "2026-05-20", s, "K", 4, 200000, 20000, 220000);
}

}  // namespace mixdesk::test
