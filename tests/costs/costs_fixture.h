#pragma once

#include "core/database.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// A sales-book line of product `remi` on day `ilja`.
inline void costSale(Database& db, const QString& ilja, const QString& remi,
                     const QString& standard, double m3, const QString& kawnSa = "S") {
    static int seq = 0;
    TestPlant(db).sale({.ilja = ilja,
                        .seq = QString::number(++seq % 90 + 10),
                        .grcd = "A001",
                        .code = "001",
                        .remiCode = remi,
                        .grcdName = "한빛건설",
                        .codeName = "강남 오피스텔",
                        .kind = "레미콘",
                        .standard = standard,
                        .m3 = m3,
                        .danga = 60000.0,
                        .misu = "H",
                        .kawnSa = kawnSa});
}

// The current mix of a product: cement 1, sand 3 (the fourth gravel), water 1, admixture 1.
inline void costMix(Database& db, const QString& remi, const QString& standard, double cement1,
                    double sand3, double water1, double ad1) {
    TestPlant(db).product(
        {.remiCode = remi,
         .standard = standard,
         .ilja = "2020-01-01",
         .more = {{"cement_1", cement1}, {"sand_3", sand3}, {"water_1", water1}, {"ad_1", ad1}}});
}

// The unit costs of a month, straight into the table.
inline void costRow(Database& db, const QString& month, double cement1, double sand3, double water1,
                    double ad1, double nomu, double kyungbi) {
    db.insert("r_wonga", {{"saup", "01"},
                          {"ilja", month},
                          {"cement_1", cement1},
                          {"sand_3", sand3},
                          {"water_1", water1},
                          {"ad_1", ad1},
                          {"nomu", nomu},
                          {"kyungbi", kyungbi}});
}

// Two standards sold in March 2026, 3 m3 and 7 m3, with the month's costs: labour 1,000,001
// and overhead 999,999 leave a remainder of one won each way.
inline void seedMarch(Database& db) {
    costMix(db, "0001", "25-21-120", 300, 100, 170.5, 1.5);
    costMix(db, "0002", "25-24-150", 350, 0, 0, 2);
    costSale(db, "2026-03-05", "0001", "25-21-120", 3);
    costSale(db, "2026-03-10", "0002", "25-24-150", 4.5);
    costSale(db, "2026-03-20", "0002", "25-24-150", 2.5);
    costRow(db, "2026-03", 95, 13, 0.5, 1.75, 1000001, 999999);
}

}  // namespace mixdesk::test
