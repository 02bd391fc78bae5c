#pragma once

#include <QString>
#include <array>

#include "core/database.h"

namespace mixdesk::test {

// A sale line of a book: m3 x danga plus 10 % VAT.
inline void sale(Database& db, const QString& table, const QString& ilja, const QString& seq,
                 const QString& grcd, const QString& code, const QString& codeName,
                 const QString& standard, double m3, double danga, const QString& misu = "H",
                 const QString& kawnSa = "S") {
    const double kum = m3 * danga, vat = kum / 10;
    db.insert(table, {{"saup", "01"},
                      {"ilja", ilja},
                      {"ul", ilja.left(7)},
                      {"yun", ilja.left(4)},
                      {"seq", seq},
                      {"grcd", grcd},
                      {"grcd_name", grcd + "상사"},
                      {"code", code},
                      {"code_name", codeName},
                      {"remi_code", "0101"},
                      {"kind", "레미콘"},
                      {"standard", standard},
                      {"m3", m3},
                      {"danga", danga},
                      {"kum", kum},
                      {"vatkum", vat},
                      {"hap", kum + vat},
                      {"misu", misu},
                      {"kawn_sa", kawnSa}});
}

// A receipt: cash, bill, other, discount, transfer.
inline void receipt(Database& db, const QString& table, const QString& ilja, const QString& jun,
                    const QString& grcd, const QString& code, const QString& codeName,
                    std::array<double, 5> amounts) {
    db.insert(table, {{"saup", "01"},
                      {"ilja", ilja},
                      {"ul", ilja.left(7)},
                      {"yun", ilja.left(4)},
                      {"jun", jun},
                      {"grcd", grcd},
                      {"code", code},
                      {"code_name", codeName},
                      {"hyun", amounts[0]},
                      {"au", amounts[1]},
                      {"gi", amounts[2]},
                      {"hal", amounts[3]},
                      {"dea", amounts[4]},
                      {"hap_kum", amounts[0] + amounts[1] + amounts[2] + amounts[3] + amounts[4]}});
}

inline void site(Database& db, const QString& grcd, const QString& grcdName, const QString& code,
                 const QString& name, const QString& misu, const QString& kawnSa = "S",
                 const QString& manCode = "001", const QString& manName = "김담당") {
    db.insert("r_hyunjang", {{"saup", "01"},
                             {"grcd", grcd},
                             {"grcd_name", grcdName},
                             {"code", code},
                             {"name", name},
                             {"grcode", grcd + code},
                             {"misu", misu},
                             {"kawn_sa", kawnSa},
                             {"man_code", manCode},
                             {"man_name", manName}});
}

inline void customer(Database& db, const QString& grcd, const QString& name,
                     const QString& kawnSa = "S") {
    db.insert("customer", {{"saup", "01"},
                           {"grcd", grcd},
                           {"name", name},
                           {"saupja", "123-45-67890"},
                           {"daepyo", "홍길동"},
                           {"address1", "서울시 "},
                           {"address2", "중구"},
                           {"kawn_sa", kawnSa}});
}

// The plant of the statement tests: A001 with sites 001 and 002 (kept on their own), B001 keeping
// its receivable on "000" for the merged sites 001 and 002, an initial balance in 2026-01.
inline void seedStatementPlant(Database& db) {
    db.insert("enrol", {{"saup", "01"},
                        {"name", "한빛레미콘"},
                        {"saupja", "999-99-99999"},
                        {"daepyo", "김사장"},
                        {"japum", "레미콘"}});
    customer(db, "A001", "가나건설");
    customer(db, "B001", "다라산업");
    site(db, "A001", "가나건설", "001", "가현장", "H");
    site(db, "A001", "가나건설", "002", "나현장", "H", "S", "002", "이담당");
    site(db, "B001", "다라산업", "000", "다라산업", "T");
    site(db, "B001", "다라산업", "001", "다현장", "G");
    site(db, "B001", "다라산업", "002", "라현장", "G");
    db.insert("r_misu", {{"saup", "01"},
                         {"grcd", "A001"},
                         {"code", "001"},
                         {"ilja", "2026-01"},
                         {"kum", 500000.0}});
    db.insert("youngup", {{"saup", "01"}, {"code", "001"}, {"man", "김담당"}});
    db.insert("youngup", {{"saup", "01"}, {"code", "002"}, {"man", "이담당"}});
}

}  // namespace mixdesk::test
