#pragma once

#include "core/database.h"
#include "core/passwords.h"

namespace mixdesk::test {

// A small plant for the sales books: one private customer (S, V, truncation "0") with a site
// at a 95 % contract rate, one government customer (K) with a site, one product, and the
// approval ('111') and supervisor ('610') passwords.
inline void seedSalesPlant(Database& db) {
    // Hashing is slow on purpose; every test reuses the same two hashes.
    static const QString boss = passwords::hash("boss");
    static const QString super = passwords::hash("super");
    db.insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
    db.insert("customer", {{"saup", "01"},
                           {"grcd", "A001"},
                           {"name", "한빛건설"},
                           {"kawn_sa", "S"},
                           {"misu", "H"},
                           {"vat", "V"},
                           {"julsa", "0"}});
    db.insert("customer", {{"saup", "01"},
                           {"grcd", "G001"},
                           {"name", "서울시청"},
                           {"kawn_sa", "K"},
                           {"misu", "H"},
                           {"vat", "V"},
                           {"julsa", "0"}});
    db.insert("r_hyunjang", {{"saup", "01"},
                             {"grcd", "A001"},
                             {"grcd_name", "한빛건설"},
                             {"code", "001"},
                             {"name", "강남 오피스텔"},
                             {"grcode", "A001001"},
                             {"man_code", "101"},
                             {"man_name", "김영업"},
                             {"order_nul", 95.0},
                             {"misu", "G"},
                             {"kawn_sa", "S"}});
    db.insert("r_hyunjang", {{"saup", "01"},
                             {"grcd", "G001"},
                             {"grcd_name", "서울시청"},
                             {"code", "001"},
                             {"name", "시청 별관"},
                             {"grcode", "G001001"},
                             {"man_code", "102"},
                             {"man_name", "이영업"},
                             {"order_nul", 100.0},
                             {"misu", "H"},
                             {"kawn_sa", "K"}});
    db.insert("r_size", {{"saup", "01"},
                         {"remi_code", "0101"},
                         {"ilja", "2026-01-01"},
                         {"kind", "레미콘"},
                         {"standard", "25-24-150"},
                         {"gubun", "0"},
                         {"kwan_danga", 60000.0},
                         {"sa_danga", 70000.0}});
    db.insert("youngup", {{"saup", "01"}, {"code", "111"}, {"man", "사장"}, {"pass", boss}});
    db.insert("youngup", {{"saup", "01"}, {"code", "610"}, {"man", "관리자"}, {"pass", super}});
}

// The customer-level site "000" of the private customer, whose site "001" is carried on it
// ('G'): its receipts are booked here.
inline void addWholeCustomerSite(Database& db) {
    db.insert("r_hyunjang", {{"saup", "01"},
                             {"grcd", "A001"},
                             {"grcd_name", "한빛건설"},
                             {"code", "000"},
                             {"name", "현장통합"},
                             {"grcode", "A001000"},
                             {"man_code", "101"},
                             {"man_name", "김영업"},
                             {"misu", "T"},
                             {"kawn_sa", "S"}});
}

// Receipt "02" of `ilja` on A001's "000" as an older, unchecked writer stored it: cash of
// 2^63 - 1 won (beyond what a double holds exactly) and a deposit of 3,000.
inline void storeReceiptOutOfRange(Database& db, const QString& ilja) {
    db.insert("r_ipkum", {{"saup", "01"},
                          {"ilja", ilja},
                          {"ul", ilja.left(7)},
                          {"yun", ilja.left(4)},
                          {"jun", "02"},
                          {"grcd", "A001"},
                          {"code", "000"},
                          {"hyun", 9223372036854775807.0},
                          {"gi", 3000.0},
                          {"hap_kum", 9223372036854775807.0},
                          {"misu", "T"},
                          {"kawn_sa", "S"},
                          {"man_code", "101"}});
}

// A stored row of a book with only its key and amounts (other books, orders, earlier data).
inline void storeRow(Database& db, const QString& table, const QString& ilja, const QString& seq,
                     const QString& grcd = "A001") {
    db.insert(table, {{"saup", "01"},
                      {"ilja", ilja},
                      {"ul", ilja.left(7)},
                      {"yun", ilja.left(4)},
                      {"seq", seq},
                      {"grcd", grcd},
                      {"code", "001"},
                      {"remi_code", "0101"},
                      {"m3", 1.0},
                      {"danga", 1000.0},
                      {"vat", "V"},
                      {"kum", 1000.0},
                      {"vatkum", 100.0},
                      {"hap", 1100.0},
                      {"kawn_sa", "S"}});
}

}  // namespace mixdesk::test
