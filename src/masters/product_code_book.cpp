/*
 * Lays out and fills the product code book, a landscape page. Its header stacks two captions per
 * column and numbers each slot of the cement, sand, gravel, water and additive groups, above a
 * two-line detail band. productCodeBook reads every r_size row ordered by code and date and hands
 * them to the report engine with this layout.
 */
#include "masters/product_code_book.h"

#include "core/database.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/rows.h"

namespace mixdesk {

namespace {
// Column positions in mm from the left margin (A4 landscape body: 277 mm).
constexpr double kCode = 0, kDate = 12, kKind = 34, kMix = 62, kMixW = 13, kWaterW = 11, kAdW = 12;
// Water starts at 62 + 9 × 13 = 179 mm, additives at 179 + 2 × 11 = 201 mm and prices at 201 + 3 ×
// 12 = 237 mm. The two 18 mm price columns therefore end at 273 mm, inside the 277 mm body.
constexpr double kWater = kMix + 9 * kMixW;  // after cement 1-3, sand 1-2, gravel 1-4
constexpr double kAd = kWater + 2 * kWaterW;
constexpr double kPrices = kAd + 3 * kAdW;
constexpr double kPriceW = 18;
}  // namespace

report::Layout productCodeBookLayout(const Session& session) {
    using report::Band;
    report::Layout l;
    l.title = "[레미콘 규격 코드집]";
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();

    Band& h = l.pageHeader;
    h.height = 26;
    h.text(0, 0, w, 8, "[레미콘 규격 코드집]").bold().size(14).center();
    h.line(0, 12, w, 12);
    h.text(kCode, 16, kDate - kCode, 5, "코드").center();
    h.text(kDate, 13, kKind - kDate, 5, "일자").center();
    h.text(kDate, 19, kKind - kDate, 5, "규격").center();
    h.text(kKind, 13, kMix - kKind, 5, "품명").center();
    h.text(kKind, 19, kMix - kKind, 5, "정부물품번호").center();
    struct Group {
        const char* title;
        double x, width;
        int places;
    };
    const Group groups[] = {{"시멘트", kMix, kMixW, 3},
                            {"모래", kMix + 3 * kMixW, kMixW, 2},
                            {"자갈", kMix + 5 * kMixW, kMixW, 4},
                            {"물", kWater, kWaterW, 2},
                            {"혼화제", kAd, kAdW, 3}};
    for (const Group& g : groups) {
        // Each group title spans all its slots, and the slot numbers sit one line below it.
        h.text(g.x, 13, g.width * g.places, 5, g.title).center();
        for (int i = 0; i < g.places; ++i)
            h.text(g.x + i * g.width, 19, g.width, 5, QString::number(i + 1)).center();
    }
    h.text(kPrices, 16, kPriceW, 5, "관급단가").center();
    h.text(kPrices + kPriceW, 16, kPriceW, 5, "사급단가").center();
    h.line(0, 25, w, 25);

    Band& d = l.detail;
    d.height = 10;
    // The detail fields mirror the header's two lines: the top at 0.5 mm and the bottom at 5 mm.
    // Date sits over standard, and name over government number.
    d.field(kCode, 0.5, kDate - kCode, 4.5, "REMI_CODE").center();
    d.field(kDate, 0.5, kKind - kDate, 4.5, "ILJA").center();
    d.field(kDate, 5, kKind - kDate, 4.5, "STANDARD").center();
    d.field(kKind, 0.5, kMix - kKind, 4.5, "kind").center();
    d.field(kKind, 5, kMix - kKind, 4.5, "GOVER_NUM").center();
    // Gravel 4 is printed from sand_3, as on every product list of the plant.
    const char* mix[] = {"CEMENT_1", "CEMENT_2", "CEMENT_3", "SAND_1", "SAND_2",
                         "GRAVEL_1", "GRAVEL_2", "GRAVEL_3", "SAND_3"};
    // Each mix value is 1 mm narrower than its column, leaving a gap before the next right-aligned
    // number.
    for (int i = 0; i < 9; ++i)
        d.field(kMix + i * kMixW, 0.5, kMixW - 1, 4.5, mix[i], "#,##0").right();
    for (int i = 0; i < 2; ++i)
        d.field(kWater + i * kWaterW, 0.5, kWaterW - 1, 4.5, QString("WATER_%1").arg(i + 1),
                "#,##0")
            .right();
    // Additives keep up to two decimals; the other quantities print as whole numbers.
    for (int i = 0; i < 3; ++i)
        d.field(kAd + i * kAdW, 0.5, kAdW - 1, 4.5, QString("AD_%1").arg(i + 1), "#,##0.##")
            .right();
    d.field(kPrices, 0.5, kPriceW - 1, 4.5, "KWAN_DANGA", "#,##0").right();
    d.field(kPrices + kPriceW, 0.5, kPriceW - 1, 4.5, "SA_DANGA", "#,##0").right();
    l.rowRule.every = 3;
    l.rowRule.start = 0;

    report::addCommonPageFooter(l, {session.cur_saup_name, {}});
    return l;
}

report::ReportDocument productCodeBook(Database& db, const Session& session) {
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select remi_code, ilja, standard, kind, gover_num, cement_1, cement_2, cement_3, "
        "sand_1, sand_2, sand_3, gravel_1, gravel_2, gravel_3, water_1, water_2, ad_1, ad_2, "
        "ad_3, kwan_danga, sa_danga from r_size order by remi_code, ilja");
    return report::layOut(productCodeBookLayout(session), rows);
}

}  // namespace mixdesk
