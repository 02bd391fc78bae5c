#pragma once

// A government customer's contracts and shipments around the cut-off day 2003-03-31.
//
//   K001 조달청 (관수1)
//     001 학교현장  25-24-150: 100 m³ at 50,000 from 2003-01-01, 50 m³ at 52,000 from
//                   2003-03-01, 20 m³ at 55,000 from 2003-04-01 (after the day);
//                   shipped 70 + 50 m³ for 6,100,000 by the day, 10 m³ after it.
//                   99-99-999: a line whose standard is no product.
//                   Without a contract: 25-21-120 (one KS product, shipped before and after
//                   the day), 25-21-12 (two KS products contain it), 25-18-80 (not KS),
//                   40-30-200 (one KS product, shipped only after the day).
//     002 도로현장  25-24-150 from 2003-05-01 only (after the day); 25-21-120 shipped.
//     003 시장현장  no contract; 25-21-120 shipped.
//     004 청사현장  25-21-120: 10 m³ at 60,000, 12 m³ shipped for 720,000 (over-delivered).
//   K002 국방부 (관수2) 001 부대현장 25-24-150: a line of another customer.
//   S001 가나건설 (민수1), a private customer.

#include <QString>

#include "core/database.h"
#include "core/schema.h"

namespace mixdesk::test {

inline const char* bookTable(int book) {
    return book == 1 ? "tax_mast" : "r_mast";
}

inline void contractLine(Database& db, const QString& grcd, const QString& code,
                         const QString& standard, const QString& demand1, const QString& demand2,
                         double amount, double cost, const QString& delivery) {
    db.insert("r_hyun_order", {{"saup", "01"},
                               {"grcd", grcd},
                               {"code", code},
                               {"standard", standard},
                               {"demand1", demand1},
                               {"demand2", demand2},
                               {"amount", amount},
                               {"cost", cost},
                               {"delivery", delivery}});
}

inline void shipment(Database& db, int book, const QString& ilja, const QString& seq,
                     const QString& grcd, const QString& code, const QString& standard, double m3,
                     double hap) {
    db.insert(bookTable(book), {{"ilja", ilja},
                                {"seq", seq},
                                {"grcd", grcd},
                                {"code", code},
                                {"remi_code", "0101"},
                                {"standard", standard},
                                {"kind", "레미콘"},
                                {"kawn_sa", "K"},
                                {"m3", m3},
                                {"kum", hap},
                                {"hap", hap}});
}

// The plant above, its shipments in `book` (0 sales, 1 tax); the other book holds one large
// shipment of the example's product that must never be counted.
inline void seedContracts(Database& db, int book) {
    Transaction tx(db);
    db.insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
    const char* customers[][3] = {
        {"K001", "조달청", "K"}, {"K002", "국방부", "L"}, {"S001", "가나건설", "S"}};
    for (const auto& c : customers)
        db.insert("customer", {{"grcd", c[0]}, {"name", c[1]}, {"kawn_sa", c[2]}});
    const char* sites[][3] = {{"K001", "001", "학교현장"}, {"K001", "002", "도로현장"},
                              {"K001", "003", "시장현장"}, {"K001", "004", "청사현장"},
                              {"K002", "001", "부대현장"}, {"S001", "001", "상가현장"}};
    for (const auto& s : sites)
        db.insert("r_hyunjang", {{"grcd", s[0]}, {"code", s[1]}, {"name", s[2]}, {"kawn_sa", "K"}});
    // Two dated rows of the example's product: one product all the same.
    const char* products[][4] = {
        {"0101", "2003-01-01", "25-24-150", "KS"}, {"0101", "2003-06-01", "25-24-150", "KS"},
        {"0102", "2003-01-01", "25-21-120", "KS"}, {"0106", "2003-01-01", "25-21-12", "KS"},
        {"0103", "2003-01-01", "25-18-80", ""},    {"0107", "2003-01-01", "40-30-200", "KS"}};
    for (const auto& p : products)
        db.insert("r_size", {{"saup", "01"},
                             {"remi_code", p[0]},
                             {"ilja", p[1]},
                             {"kind", "레미콘"},
                             {"standard", p[2]},
                             {"gubun", "0"},
                             {"rul_ks", p[3]}});

    contractLine(db, "K001", "001", "25-24-150", "2003-01-01", "2003-02-28", 100, 50000,
                 "2003-02-28");
    contractLine(db, "K001", "001", "25-24-150", "2003-03-01", "2003-03-31", 50, 52000,
                 "2003-03-31");
    contractLine(db, "K001", "001", "25-24-150", "2003-04-01", "9999-12-31", 20, 55000,
                 "2003-04-30");
    contractLine(db, "K001", "001", "99-99-999", "2003-01-01", "9999-12-31", 5, 1000, "");
    contractLine(db, "K001", "002", "25-24-150", "2003-05-01", "9999-12-31", 30, 52000, "");
    contractLine(db, "K001", "004", "25-21-120", "2003-02-01", "9999-12-31", 10, 60000,
                 "2003-02-28");
    contractLine(db, "K002", "001", "25-24-150", "2003-01-01", "9999-12-31", 40, 51000, "");

    shipment(db, book, "2003-01-15", "01", "K001", "001", "25-24-150", 70, 3500000);
    shipment(db, book, "2003-03-10", "01", "K001", "001", "25-24-150", 50, 2600000);
    shipment(db, book, "2003-04-05", "01", "K001", "001", "25-24-150", 10, 550000);
    shipment(db, book, "2003-02-10", "01", "K001", "001", "25-21-120", 6.5, 390000);
    shipment(db, book, "2003-04-10", "01", "K001", "001", "25-21-120", 3, 180000);
    shipment(db, book, "2003-02-11", "01", "K001", "001", "25-21-12", 4, 200000);
    shipment(db, book, "2003-02-12", "01", "K001", "001", "25-18-80", 5, 250000);
    shipment(db, book, "2003-04-12", "01", "K001", "001", "40-30-200", 8, 480000);
    shipment(db, book, "2003-02-13", "01", "K001", "002", "25-21-120", 7, 420000);
    shipment(db, book, "2003-02-14", "01", "K001", "003", "25-21-120", 9, 540000);
    shipment(db, book, "2003-02-15", "01", "K001", "004", "25-21-120", 12, 720000);
    shipment(db, book, "2003-02-16", "01", "K002", "001", "25-24-150", 1, 51000);
    shipment(db, 1 - book, "2003-02-20", "01", "K001", "001", "25-24-150", 999, 99900000);
    tx.commit();
}

}  // namespace mixdesk::test
