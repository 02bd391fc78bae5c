/*
 * Builds the landscape manufacturing cost statement from costStatement()'s result, which gives one
 * line per standard plus totals and notes. rowOf turns each line into a row of a report::Rows
 * table whose column names are the field names that the detail band reads. The page header, column
 * header, detail and summary bands are all placed with the same position constants, so headings
 * and figures line up, and then report::layOut renders the layout over the rows.
 * costStatementDefinition exposes the same builder as a command-line report, reading the month
 * period and level options from the request.
 */
#include "costs/cost_statement_report.h"

#include "core/dates.h"
#include "core/iso.h"
#include "core/session.h"
#include "core/settings.h"
#include "costs/cost_statement.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

using report::Decimal;

namespace {

// Left edges and widths of the standard and m3 columns. The material columns begin at kFirst = 31,
// which is where the m3 column ends (18 + 13).
constexpr double kStandardX = 0, kStandardW = 18, kM3X = 18, kM3W = 13;
// Material column k sits at 31 + 12k, so fourteen columns end at 31 + 168 = 199, the left edge of
// the first right-hand column.
constexpr double kFirst = 31, kWidth = 12;  // fourteen material columns
struct Col {
    const char* field;
    const char* head;
    double x, w;
};
// Right-hand cost columns, each as field name, heading, left edge and width. Each x is the
// previous x plus its width (199 + 17 = 216, 216 + 15 = 231, and so on), so they follow the
// material columns without a gap.
constexpr Col kRight[] = {{"materials", "원재료계", 199, 17},
                          {"nomu", "노무비", 216, 15},
                          {"kyungbi", "경 비", 231, 15},
                          {"cost", "제조원가", 246, 17},
                          {"unit", "제조단가", 263, 14}};
constexpr double kFont = 6.5;
constexpr double kMaterialFont = 5.5;  // eight-digit amounts fit the narrow material columns

// The material's name as the printout's column blocks show it: sand 3 is the fourth gravel.
QString materialName(size_t k) {
    const QString column = kUsageMaterials[k];
    if (column == "sand_3") return "자갈4";
    const QString number = column.right(1);
    if (column.startsWith("cement")) return "시멘트" + number;
    if (column.startsWith("sand")) return "모래" + number;
    if (column.startsWith("gravel")) return "자갈" + number;
    if (column.startsWith("water")) return "물" + number;
    return "혼화제" + number;
}

// Values come in the order of the columns list in costStatementReport: standard, nomix, m3, every
// quantity, every amount, then the kRight fields. Quantities and m3 become two-decimal Decimals,
// and amounts stay whole won. Both lists must change together.
QVariantList rowOf(const CostStatementLine& l) {
    QVariantList v = {l.standard, l.noMix, QVariant::fromValue(Decimal::fromExact(l.m3, 2))};
    for (const money::Exact& q : l.quantities) v << QVariant::fromValue(Decimal::fromExact(q, 2));
    for (qint64 a : l.amounts) v << a;
    v << l.materials << l.nomu << l.kyungbi << l.cost() << l.unitCost();
    return v;
}

// One standard on two lines: quantities (kg) above their amounts (won); the cost columns
// between them.
void lineItems(report::Band& b, double y) {
    auto small = [](report::Item& i) -> report::Item& { return i.size(kFont); };
    // The standard sits on the upper line. 배합없음 appears below it only when the row's nomix is
    // true. m3 and the right-hand columns sit at y + 2, centred across both lines.
    small(b.field(kStandardX, y, kStandardW, 4, "standard")).center();
    small(b.text(kStandardX, y + 4, kStandardW, 4, "배합없음"))
        .center()
        .showIf([](const report::Context& c) { return c.field("nomix").toBool(); });
    small(b.field(kM3X, y + 2, kM3W, 4, "m3", "#,##0.00")).right();
    for (size_t k = 0; k < kUsageMaterials.size(); ++k) {
        const double x = kFirst + double(k) * kWidth;
        // Quantity k goes in the upper 4 mm and its amount in the lower 4 mm, at x = 31 + 12k; for
        // example, k = 2 sits at x = 55. The "#,##0" format prints the two-decimal quantities
        // without decimals.
        b.field(x, y, kWidth, 4, QString("q%1").arg(k), "#,##0")
            .size(kMaterialFont)
            .right()
            .heading = materialName(k) + " (kg)";
        b.field(x, y + 4, kWidth, 4, QString("a%1").arg(k), "#,##0")
            .size(kMaterialFont)
            .right()
            .heading = materialName(k) + " (원)";
    }
    for (const Col& c : kRight) small(b.field(c.x, y + 2, c.w, 4, c.field, "#,##0")).right();
}

// Whole won with zero decimals and thousands separators, e.g. 1234567 gives "1,234,567".
QString won(qint64 v) {
    return report::formatNumber(Decimal{v, 0}, "#,##0");
}

}  // namespace

report::ReportDocument costStatementReport(Database& db, const Session& session,
                                           const CostStatementRequest& r) {
    const CostStatement s = costStatement(db, r.from, r.to, session.login_level);
    // These names must match the fields used by lineItems and the value order of rowOf: q0.. and
    // a0.. both follow the kUsageMaterials index k.
    QStringList columns = {"standard", "nomix", "m3"};
    for (size_t k = 0; k < kUsageMaterials.size(); ++k) columns << QString("q%1").arg(k);
    for (size_t k = 0; k < kUsageMaterials.size(); ++k) columns << QString("a%1").arg(k);
    for (const Col& c : kRight) columns << c.field;
    report::Rows rows(columns);
    for (const CostStatementLine& l : s.lines) rows.append(rowOf(l));

    report::Layout l;
    l.title = "레미콘 제조 원가 명세서";
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    // Eleven-digit period totals of a busy plant in the 12 mm material columns.
    l.smallestFigure = 4;
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 30;
    h.frame = true;
    h.text(0, 3, w, 10, "[레미콘 제조 원가 명세서]").size(18).bold().center();
    h.text(2, 17, 22, 5, "품       명 :");
    h.text(24, 17, 80, 5, session.cur_japum);
    h.text(2, 23, 22, 5, "기       간 :");
    h.text(24, 23, 18, 5, r.from);
    h.text(42, 23, 14, 5, "월부터");
    h.text(57, 23, 18, 5, r.to);
    h.text(75, 23, 14, 5, "월까지");
    // The approval picture is drawn on the first page only.
    report::addApprovalPicture(l, r.approval, report::ImageWhen::FirstPage);

    report::Band& c = l.columnHeader;
    c.height = 16;
    c.line(0, 0, w, 0);
    // Two rules split the material heading into three tiers: the overall title (0 to 5.3), the
    // group names (5.3 to 10.6) and the numbers within each group (10.6 to 16).
    c.line(kFirst, 5.3, kFirst + 14 * kWidth, 5.3);
    c.line(kFirst, 10.6, kFirst + 14 * kWidth, 10.6);
    c.line(0, 16, w, 16);
    c.text(kStandardX, 5.5, kStandardW, 5, "규격").center().bold();
    c.text(kM3X, 5.5, kM3W, 5, "생산량").center().bold();
    c.text(kFirst, 0.3, 14 * kWidth, 5, "원 재 료 비 내 역 (kg / 원)").center().bold();
    // The group counts add up to the fourteen columns (3+2+4+2+3) and must follow the
    // kUsageMaterials order. For example, 자갈 starts at x = 31 + 5·12 = 91 and spans four columns.
    const std::pair<const char*, int> blocks[] = {
        {"시멘트", 3}, {"모   래", 2}, {"자   갈", 4}, {"물", 2}, {"혼화제", 3}};
    double x = kFirst;
    for (const auto& [name, n] : blocks) {
        c.text(x, 5.6, n * kWidth, 5, name).center().bold().size(8);
        for (int i = 1; i <= n; ++i)
            c.text(x + (i - 1) * kWidth, 10.9, kWidth, 5, QString::number(i)).center().size(8);
        x += n * kWidth;
    }
    for (const Col& col : kRight) c.text(col.x, 5.5, col.w, 5, col.head).center().bold();

    report::Band& d = l.detail;
    d.height = 9;
    lineItems(d, 0.5);
    d.line(0, 9, w, 9).dashed = true;

    // The totals line, then what the statement could not place on a standard.
    report::Band& sum = l.summary;
    // One note line per unspread month, plus one shared line for all months without costs. For
    // example, two unspread months with some months lacking costs give notes = 3 and a height of
    // 11 + 15 = 26.
    const int notes = int(s.unspread.size()) + (s.monthsWithoutCosts.isEmpty() ? 0 : 1);
    sum.height = 11 + 5.0 * notes;
    sum.line(0, 0.3, w, 0.3);
    auto small = [](report::Item& i) -> report::Item& { return i.size(kFont); };
    const CostStatementLine& t = s.total;
    sum.text(kStandardX, 1, kStandardW, 4, "[합    계]").center().bold().size(kFont + 0.5);
    // The total figures are formatted once here and captured as fixed text by computed items, so
    // the summary prints s.total's values as the statement gives them.
    auto value = [&](double x0, double y0, double w0, const QString& text) {
        small(sum.computed(x0, y0, w0, 4, [text](const report::Context&) { return text; }))
            .right()
            .bold();
    };
    value(kM3X, 3, kM3W, report::formatNumber(Decimal::fromExact(t.m3, 2), "#,##0.00"));
    for (size_t k = 0; k < kUsageMaterials.size(); ++k) {
        const double x0 = kFirst + double(k) * kWidth;
        // Figures of the data, so that a wide total may print smaller.
        const auto figure = [&sum, x0](double y0, const QString& text) {
            sum.computed(x0, y0, kWidth, 4, [text](const report::Context&) { return text; })
                .size(kMaterialFont)
                .right()
                .bold();
        };
        figure(1, report::formatNumber(Decimal::fromExact(t.quantities[k], 2), "#,##0"));
        figure(5, won(t.amounts[k]));
    }
    // This order matches kRight (materials, nomu, kyungbi, cost, unit), so totals[i] lands under
    // heading i.
    const qint64 totals[] = {t.materials, t.nomu, t.kyungbi, t.cost(), t.unitCost()};
    for (size_t i = 0; i < std::size(kRight); ++i)
        value(kRight[i].x, 3, kRight[i].w, won(totals[i]));
    // Notes start below the two total lines and are spaced 5 apart, filling exactly the height
    // reserved in sum.height.
    double y = 11;
    for (const UnspreadMonth& u : s.unspread) {
        sum.text(2, y, w - 4, 4.5,
                 QString("* %1월 : 생산량이 없어 노무비 %2원, 경 비 %3원을 배부하지 못함 "
                         "(위 합계에 포함되지 않음)")
                     .arg(u.month, won(u.nomu), won(u.kyungbi)))
            .size(8);
        y += 5;
    }
    if (!s.monthsWithoutCosts.isEmpty())
        sum.text(2, y, w - 4, 4.5,
                 "* 원가 단가가 입력되지 않은 월 (원재료비 0으로 계산) : " +
                     s.monthsWithoutCosts.join(", "))
            .size(8);

    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    // Only a valid printedAt replaces the layout's own print time.
    if (r.printedAt.isValid()) l.printedAt = r.printedAt;
    l.collectSheet = r.sheet;
    return report::layOut(l, rows);
}

// Gives the report name, the usage text and the accepted options. The handler reads the month
// period, applies the level option, and then builds the statement with the approval picture, no
// fixed print time and the requested sheet flag.
report::ReportDefinition costStatementDefinition() {
    return {
        "manufacturing-cost",
        "--from YYYY-MM --to YYYY-MM [--level P|Q|R] (원가계산)",
        {"--from", "--to", "--level"},
        {},
        [](report::ReportRequest& r) {
            const auto [from, to] = report::monthPeriodOptions(r);
            report::applyLevelOption(r);
            return costStatementReport(
                r.db, r.session,
                {from, to, report::approvalPicture(r.settings.pictureFolder()), {}, r.wantSheet});
        }};
}

}  // namespace mixdesk
