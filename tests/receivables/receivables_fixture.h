#pragma once

#include <cmath>
#include <tuple>

#include "core/database.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// A sale line of the sales book with its amounts; VAT is a tenth of the total.
inline void sale(Database& db, const QString& grcd, const QString& code, const QString& misu,
                 const QString& ilja, const QString& seq, double hap,
                 const QString& standard = "25-24-150", double m3 = 1.0) {
    TestPlant(db).sale({.ilja = ilja,
                        .seq = seq,
                        .grcd = grcd,
                        .code = code,
                        .remiCode = "0101",
                        .codeName = "현장" + code,
                        .kind = "레미콘",
                        .standard = standard,
                        .m3 = m3,
                        .danga = std::round(hap / 1.1 / m3),
                        .kum = std::round(hap / 1.1),
                        .hap = hap,
                        .misu = misu,
                        .manCode = "101",
                        .manName = "김영업"});
}

// A receipt: cash, and a bill with its maturity when `au` is not 0.
inline void receipt(Database& db, const QString& grcd, const QString& code, const QString& ilja,
                    const QString& jun, double hyun, double au = 0, const QString& lastDate = {},
                    double gi = 0, double lee = 0) {
    TestPlant(db).receipt({.ilja = ilja,
                           .jun = jun,
                           .grcd = grcd,
                           .code = code,
                           .hyun = hyun,
                           .au = au,
                           .gi = gi,
                           .hal = 0.0,
                           .dea = 0.0,
                           .lee = lee,
                           .hapKum = hyun + au + gi,  // interest is no payment
                           .more = {{"last_date", lastDate}}});
}

inline void site(Database& db, const QString& grcd, const QString& grcdName, const QString& code,
                 const QString& name, const QString& misu, const QString& man = "101") {
    TestPlant(db).site({.grcd = grcd,
                        .code = code,
                        .name = name,
                        .grcdName = grcdName,
                        .grcode = grcd + code,
                        .misu = misu,
                        .kawnSa = "S",
                        .manCode = man,
                        .manName = "김영업",
                        .rate = 95.0});
}

// Two customers whose every figure as of 2026-03-31 is worked out by hand in the tests:
//   A001 001 (H): initial balance 100,000 in 2025-01; a 2025-03-31 sale of 1,000,000 (just
//     outside the 365 days); 2025 closed at 1,100,000; sales 330,000 (01-10) and 110,000
//     (03-20), 55,000 after the date (04-05); receipts cash 100,000 + bill 200,000 due 05-31
//     (02-15) and a bill 50,000 already due 03-25 (03-05).
//   A001 002 (H): no sales, one receipt of 10,000 (02-01): an advance.
//   B001 001 (G): one sale of 22,000 (03-01), carried on B001 000, which received 2,000 (03-10).
inline void seedStatisticsPlant(Database& db) {
    TestPlant plant(db);
    plant.company({.name = "한빛레미콘", .japum = "레미콘"});
    for (const auto& [grcd, name, misu] :
         {std::tuple{"A001", "한빛건설", "H"}, std::tuple{"B001", "동해건설", "G"}})
        plant.customer({.grcd = grcd,
                        .name = name,
                        .kawnSa = "S",
                        .misu = misu,
                        .vat = "V",
                        .daepyo = "홍길동",
                        .address1 = "서울 강남구",
                        .address2 = "1번지",
                        .more = {{"post", "06236"}}});
    site(db, "A001", "한빛건설", "001", "강남 오피스텔", "H");
    site(db, "A001", "한빛건설", "002", "판교 사옥", "H");
    site(db, "B001", "동해건설", "000", "현장통합", "T");
    site(db, "B001", "동해건설", "001", "울산 공장", "G");
    plant.initialBalance("A001", "001", "2025-01", 100000)
        .closingRow("A001", "001", "2025-13", 1100000);
    sale(db, "A001", "001", "H", "2025-03-31", "01", 1000000);
    sale(db, "A001", "001", "H", "2026-01-10", "01", 330000);
    sale(db, "A001", "001", "H", "2026-03-20", "01", 110000);
    sale(db, "A001", "001", "H", "2026-04-05", "01", 55000);
    receipt(db, "A001", "001", "2026-02-15", "001", 100000, 200000, "2026-05-31");
    receipt(db, "A001", "001", "2026-03-05", "001", 0, 50000, "2026-03-25");
    receipt(db, "A001", "002", "2026-02-01", "001", 10000);
    sale(db, "B001", "001", "G", "2026-03-01", "02", 22000);
    receipt(db, "B001", "000", "2026-03-10", "002", 2000);
}

}  // namespace mixdesk::test
