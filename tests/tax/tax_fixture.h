#pragma once

#include "core/database.h"

namespace mixdesk::test {

// A customer whose receivable of sites 001 and 002 is kept on its customer row ("000", misu
// 'G'), and site 003 kept on its own (misu 'H'); a second customer B001 with site 001.
inline void seedTaxPlant(Database& db) {
    db.insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
    db.insert("customer", {{"saup", "01"},
                           {"grcd", "A001"},
                           {"name", "한빛건설"},
                           {"saupja", "123-45-67890"},
                           {"daepyo", "김대표"},
                           {"address1", "서울시 강남구 "},
                           {"address2", "1번지"},
                           {"uptae", "건설"},
                           {"jongmok", "토목"},
                           {"kawn_sa", "S"},
                           {"vat", "V"}});
    db.insert(
        "customer",
        {{"saup", "01"}, {"grcd", "B001"}, {"name", "대한토건"}, {"kawn_sa", "S"}, {"vat", "V"}});
    const struct {
        const char *grcd, *code, *name, *misu;
    } sites[] = {{"A001", "000", "현장통합", "T"},
                 {"A001", "001", "강남 오피스텔", "G"},
                 {"A001", "002", "서초 아파트", "G"},
                 {"A001", "003", "판교 사옥", "H"},
                 {"B001", "001", "수원 공장", "H"}};
    for (const auto& s : sites)
        db.insert("r_hyunjang", {{"saup", "01"},
                                 {"grcd", s.grcd},
                                 {"code", s.code},
                                 {"name", s.name},
                                 {"grcode", QString(s.grcd) + s.code},
                                 {"man_code", "101"},
                                 {"man_name", "김영업"},
                                 {"misu", s.misu},
                                 {"kawn_sa", "S"}});
}

// A sales row of `table` with its amounts by the V rule.
inline void bookRow(Database& db, const QString& table, const QString& ilja, const QString& seq,
                    const QString& grcd, const QString& code, const QString& standard, double m3,
                    double danga, const QString& taxIlja = {}, const QString& taxSeq = {}) {
    const double kum = m3 * danga;
    const double vat = double(qint64(kum / 10));
    Query q =
        db.query("select name, misu from r_hyunjang where grcd = ? and code = ?", {grcd, code});
    q.next();
    RowValues v = {{"saup", "01"},
                   {"ilja", ilja},
                   {"ul", ilja.left(7)},
                   {"yun", ilja.left(4)},
                   {"seq", seq},
                   {"grcd", grcd},
                   {"grcd_name", grcd == "A001" ? "한빛건설" : "대한토건"},
                   {"code", code},
                   {"code_name", q.text(0)},
                   {"remi_code", "0101"},
                   {"kind", "레미콘"},
                   {"standard", standard},
                   {"m3", m3},
                   {"danga", danga},
                   {"vat", "V"},
                   {"kum", kum},
                   {"vatkum", vat},
                   {"hap", kum + vat},
                   {"misu", q.text(1)},
                   {"kawn_sa", "S"}};
    if (!taxIlja.isEmpty()) {
        v.push_back({"tax_ilja", taxIlja});
        v.push_back({"tax_seq", taxSeq});
    }
    db.insert(table, v);
}

}  // namespace mixdesk::test
