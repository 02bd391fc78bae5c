/*
 * Seeds the plant the tax tests run against, and writes single sales rows with amounts computed
 * the same way each time. seedTaxPlant writes the company, customers A001 and B001, and five sites
 * whose misu code tells where each receivable is kept. bookRow looks up the site's name and misu
 * in r_hyunjang, so the site must already be seeded before a row is booked for it.
 */
#pragma once

#include "core/database.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// A customer whose receivable of sites 001 and 002 is kept on its customer row ("000", misu
// 'G'), and site 003 kept on its own (misu 'H'); a second customer B001 with site 001.
inline void seedTaxPlant(Database& db) {
    // Uses the default business place "01" for every row.
    TestPlant plant(db);
    plant.company({.name = "한빛레미콘", .japum = "레미콘"})
        .customer({.grcd = "A001",
                   .name = "한빛건설",
                   .kawnSa = "S",
                   .vat = "V",
                   .saupja = "123-45-67890",
                   .daepyo = "김대표",
                   .address1 = "서울시 강남구 ",
                   .address2 = "1번지",
                   .more = {{"uptae", "건설"}, {"jongmok", "토목"}}})
        .customer({.grcd = "B001", .name = "대한토건", .kawnSa = "S", .vat = "V"});
    // The site code "000" with misu 'T' is A001's combined row; sites 001 and 002 ('G') keep their
    // balance there.
    const struct {
        const char *grcd, *code, *name, *misu;
    } sites[] = {{"A001", "000", "현장통합", "T"},
                 {"A001", "001", "강남 오피스텔", "G"},
                 {"A001", "002", "서초 아파트", "G"},
                 {"A001", "003", "판교 사옥", "H"},
                 {"B001", "001", "수원 공장", "H"}};
    // The grcode of each site joins customer and site, e.g. "A001" + "001" gives "A001001".
    for (const auto& s : sites)
        plant.site({.grcd = s.grcd,
                    .code = s.code,
                    .name = s.name,
                    .grcode = QString(s.grcd) + s.code,
                    .misu = s.misu,
                    .kawnSa = "S",
                    .manCode = "101",
                    .manName = "김영업"});
}

// A sales row of `table` with its amounts by the V rule.
inline void bookRow(Database& db, const QString& table, const QString& ilja, const QString& seq,
                    const QString& grcd, const QString& code, const QString& standard, double m3,
                    double danga, const QString& taxIlja = {}, const QString& taxSeq = {}) {
    // VAT is a tenth of kum, truncated toward zero by the integer cast: 4 m3 × 60001 gives kum
    // 240004 and VAT 24000.
    const double kum = m3 * danga;
    const double vat = double(qint64(kum / 10));
    Query q =
        db.query("select name, misu from r_hyunjang where grcd = ? and code = ?", {grcd, code});
    // The site row supplies the line's site name and its misu code.
    q.next();
    // Since kum and vatkum are both given, TestPlant only derives hap = kum + vatkum. An empty
    // taxIlja passes QVariant() for both tax columns, which removes them so the schema decides,
    // and taxSeq is then ignored.
    TestPlant(db).sale({.table = table,
                        .ilja = ilja,
                        .seq = seq,
                        .grcd = grcd,
                        .code = code,
                        .remiCode = "0101",
                        .grcdName = grcd == "A001" ? "한빛건설" : "대한토건",
                        .codeName = q.text(0),
                        .kind = "레미콘",
                        .standard = standard,
                        .m3 = m3,
                        .danga = danga,
                        .kum = kum,
                        .vatkum = vat,
                        .vat = "V",
                        .misu = q.text(1),
                        .kawnSa = "S",
                        .more = {{"tax_ilja", taxIlja.isEmpty() ? QVariant() : QVariant(taxIlja)},
                                 {"tax_seq", taxIlja.isEmpty() ? QVariant() : QVariant(taxSeq)}}});
}

}  // namespace mixdesk::test
