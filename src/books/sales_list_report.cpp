/*
 * Builds the two printed sales lists and offers them as command-line reports. Both printouts share
 * one landscape page header (title, product text, period, approval picture) and one detail band
 * whose fields are bound by name to the columns that toRows produces. The period report reads the
 * book's plain rows in date order. It groups them by day with a subtotal and a running total, and
 * closes with government, private and overall lines that periodTotals computes beforehand and
 * hands to the layout as variables. The grouped report prints buildSalesList's rows with their
 * summary lines, which it marks with a grey background picture.
 */
#include "books/sales_list_report.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

namespace {

using report::Decimal;

// Left edge and width in millimetres on the body; header, detail and sum lines all use the same
// Col, so each head sits over its field.
struct Col {
    double x, w;
};
// Height of one printed line in millimetres; the detail band, the day footer and the summary band
// step down by it.
constexpr double kLine = 6;
// A4 landscape body: 277 mm.
constexpr Col kDay{0, 13}, kCustomer{13, 40}, kSite{53, 44}, kProduct{97, 11}, kStandard{108, 20},
    kKind{128, 18}, kM3{146, 18}, kDanga{164, 16}, kVat{180, 7}, kKum{187, 24}, kVatkum{211, 20},
    kHap{231, 24}, kMemo{255, 22};

// Column names of the report rows, in the order in which toRows appends values; field(), sum() and
// x.field("summary") find values by these names, so a name added here needs a value at the same
// position in toRows.
const char* kFields[] = {"ilja",   "grcd_name", "code_name", "remi_code", "standard",
                         "kind",   "m3",        "cost",      "vat",       "kum",
                         "vatkum", "hap",       "memo",      "summary"};

// Title, product text, period, approval stamp and the column heads shared by both printouts.
void header(report::Layout& l, const Session& session, const SalesListRequest& r,
            const QString& title, const QImage& approval, report::ImageWhen when) {
    l.setLandscape();
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 3, w, 10, title).size(18).bold().center();
    h.text(0, 17, 24, 5, "품      명 : ");
    h.text(24, 17, 80, 5, session.cur_japum);
    h.text(0, 23, 24, 5, "판매기간 : ");
    h.text(24, 23, 120, 5, r.from + " 부터 " + r.to + " 까지");
    // The period report passes FirstPage here and the grouped report EveryPage.
    report::addApprovalPicture(l, approval, when);

    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    // The product head spans both the code and the standard columns: x 97 and width 108 + 20 - 97
    // = 31 mm, so one head covers remi_code and standard, and the kind column gets an empty head.
    const std::pair<Col, const char*> heads[] = {
        {kDay, "일자"},      {kCustomer, "거래처"},
        {kSite, "현    장"}, {{kProduct.x, kStandard.x + kStandard.w - kProduct.x}, "규   격"},
        {kKind, ""},         {kM3, "판 매 량"},
        {kDanga, "단가"},    {kKum, "금액"},
        {kVatkum, "세액"},   {kHap, "합계"},
        {kMemo, "비 고"}};
    for (const auto& [col, text] : heads) c.text(col.x, 1.5, col.w, 5, text).center().bold();
}

// Every field sits 0.5 mm below the top of the 6 mm line; quantity uses two decimals and the money
// columns whole numbers.
void detail(report::Band& d) {
    d.height = kLine;
    d.field(kDay.x, 0.5, kDay.w, 5, "ilja").titled("일자");
    d.field(kCustomer.x, 0.5, kCustomer.w, 5, "grcd_name");
    d.field(kSite.x, 0.5, kSite.w, 5, "code_name");
    d.field(kProduct.x, 0.5, kProduct.w, 5, "remi_code").titled("코드");
    d.field(kStandard.x, 0.5, kStandard.w, 5, "standard").titled("규격");
    d.field(kKind.x, 0.5, kKind.w, 5, "kind").titled("종류");
    d.field(kM3.x, 0.5, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kDanga.x, 0.5, kDanga.w, 5, "cost", "#,##0").right().titled("단가");
    d.field(kVat.x, 0.5, kVat.w, 5, "vat").center().titled("구분");
    d.field(kKum.x, 0.5, kKum.w, 5, "kum", "#,##0").right();
    d.field(kVatkum.x, 0.5, kVatkum.w, 5, "vatkum", "#,##0").right();
    d.field(kHap.x, 0.5, kHap.w, 5, "hap", "#,##0").right();
    d.field(kMemo.x, 0.5, kMemo.w, 5, "memo");
}

// Four sums on one line of a band, named prefix + m3|kum|vatkum|hap.
void sumLine(report::Band& b, double y, const QString& label, const QString& prefix,
             const QString& m3Mask, const QString& moneyMask) {
    // The label goes in the site column, so it lines up under the site names of the detail lines.
    b.text(kSite.x, y, kSite.w, 5, label).bold();
    const std::pair<Col, const char*> cols[] = {
        {kM3, "m3"}, {kKum, "kum"}, {kVatkum, "vatkum"}, {kHap, "hap"}};
    for (const auto& [col, f] : cols) {
        const QString name = prefix + f;
        // The value is read at print time from the layout sum of that name, so prefix + column
        // must match a sum registered with l.sum; for example "d_" + "kum" gives "d_kum".
        b.computed(
             col.x, y, col.w, 5,
             [name](const report::Context& x) { return QVariant::fromValue(x.sum(name)); },
             QString(f) == "m3" ? m3Mask : moneyMask)
            .right();
    }
}

// Quantity carries two decimal places and the money amounts none, matching the masks of the
// summary band.
struct Totals {
    Decimal m3{0, 2}, kum{0, 0}, vatkum{0, 0}, hap{0, 0};
};

// The government and private sums of the period, from the listed rows (within the level).
std::pair<Totals, Totals> periodTotals(const std::vector<SalesListRow>& rows) {
    // Index 0 holds government and index 1 private; a row with neither flag adds to neither.
    money::Exact m3[2];
    qint64 kum[2] = {0, 0}, vatkum[2] = {0, 0}, hap[2] = {0, 0};
    for (const SalesListRow& r : rows) {
        if (!r.government && !r.privateSector) continue;
        const int k = r.government ? 0 : 1;
        // Quantities are added as exact values and rounded to two places only once below, so
        // rounding per row cannot build up.
        m3[k] = m3[k] + r.m3;
        kum[k] += r.kum;
        vatkum[k] += r.vatkum;
        hap[k] += r.hap;
    }
    Totals t[2];
    for (int k = 0; k < 2; ++k)
        t[k] = {Decimal::fromExact(m3[k], 2), {kum[k], 0}, {vatkum[k], 0}, {hap[k], 0}};
    return {t[0], t[1]};
}

void setTotals(report::Layout& l, const QString& prefix, const Totals& t) {
    // The summary band reads these back with s.variable under the same names.
    l.setVariable(prefix + "m3", QVariant::fromValue(t.m3));
    l.setVariable(prefix + "kum", QVariant::fromValue(t.kum));
    l.setVariable(prefix + "vatkum", QVariant::fromValue(t.vatkum));
    l.setVariable(prefix + "hap", QVariant::fromValue(t.hap));
}

// Summary lines get a null cost so their price cell prints empty; the amounts are converted to
// double for the report engine.
report::Rows toRows(const std::vector<SalesListRow>& list) {
    QStringList columns;
    for (const char* f : kFields) columns << f;
    report::Rows rows(columns);
    rows.reserve(int(list.size()));
    for (const SalesListRow& r : list)
        rows.append({r.ilja, r.grcd_name, r.code_name, r.remi_code, r.standard, r.kind,
                     r.m3.toDouble(), r.summary ? QVariant() : QVariant(r.cost.toDouble()), r.vat,
                     double(r.kum), double(r.vatkum), double(r.hap), r.memo, r.summary});
    return rows;
}

// The footer carries the company name and the document number that iso_number looks up for the
// session's iso_doc_code.
void footer(report::Layout& l, Database& db, const Session& session) {
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
}

}  // namespace

// The kind is forced to Period whatever r.kind says, so the rows come in the date order that the
// "day" group on ilja relies on; r itself still gives the header its period.
report::ReportDocument salesPeriodReport(Database& db, const Session& session,
                                         const SalesListRequest& r, const QImage& approval,
                                         const QDateTime& printedAt, bool sheet) {
    SalesListRequest byDate = r;
    byDate.kind = SalesListKind::Period;
    const std::vector<SalesListRow> plain = salesListRows(db, byDate);

    report::Layout l;
    l.title = "기간별 판매 현황";
    header(l, session, r, "[거래처별 판매 현황]", approval, report::ImageWhen::FirstPage);
    detail(l.detail);
    l.rowRule.every = 3;
    const double w = l.bodyWidth();

    report::Group& g = l.addGroup("day", "ilja");
    // Each amount gets two sums: "d_" restarts with every day group, and "r_" has no group, so it
    // runs across the whole report and gives the running total.
    for (const char* f : {"m3", "kum", "vatkum", "hap"}) {
        const int places = QString(f) == "m3" ? 2 : 0;
        l.sum(QString("d_") + f, f, places, "day");
        l.sum(QString("r_") + f, f, places);
    }
    // A dashed rule plus two sum lines: 2 × 6 + 1 = 13 mm.
    g.footer.height = 2 * kLine + 1;
    g.footer.line(0, 0.3, w, 0.3).dash();
    sumLine(g.footer, 1, "소  계", "d_", "#,##0.00", "#,##0");
    sumLine(g.footer, 1 + kLine, "누  계", "r_", "#,##0.00", "#,##0");

    // These totals are computed from the same rows outside the engine because they are split by
    // class, which the day sums are not.
    const auto [gov, pri] = periodTotals(plain);
    // The overall line is the two classes added together, so a row of neither class counts in the
    // running total but not on this line.
    Totals all{gov.m3 + pri.m3, gov.kum + pri.kum, gov.vatkum + pri.vatkum, gov.hap + pri.hap};
    setTotals(l, "gov_", gov);
    setTotals(l, "pri_", pri);
    setTotals(l, "all_", all);
    report::Band& s = l.summary;
    // Three lines below a 2 mm gap: 2 + 3 × 6 = 20 mm.
    s.height = 2 + 3 * kLine;
    s.line(0, 0.5, w, 0.5);
    const std::pair<const char*, const char*> lines[] = {
        {"gov_", "[관    수]"}, {"pri_", "[민    수]"}, {"all_", "[합    계]"}};
    for (int k = 0; k < 3; ++k) {
        const double y = 2 + k * kLine;
        s.text(kSite.x, y, kSite.w, 5, lines[k].second).bold();
        const QString p = lines[k].first;
        s.variable(kM3.x, y, kM3.w, 5, p + "m3", "%.2n").right();
        s.variable(kKum.x, y, kKum.w, 5, p + "kum", "%.0n").right();
        s.variable(kVatkum.x, y, kVatkum.w, 5, p + "vatkum", "%.0n").right();
        s.variable(kHap.x, y, kHap.w, 5, p + "hap", "%.0n").right();
    }
    footer(l, db, session);
    // A default, invalid printedAt leaves the layout's own print time in place.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, toRows(plain));
}

// The request's kind only chooses the titles here; buildSalesList receives it unchanged and
// supplies the rows with their summary lines.
report::ReportDocument salesGroupedReport(Database& db, const Session& session,
                                          const SalesListRequest& r, const QImage& approval,
                                          const QDateTime& printedAt, bool sheet) {
    report::Layout l;
    const bool byProduct = r.kind == SalesListKind::Product;
    l.title = byProduct ? "규격별 판매 현황" : "거래처별 판매 현황";
    header(l, session, r, byProduct ? "[규격별 판매 현황]" : "[거래처별 판매 현황]", approval,
           report::ImageWhen::EveryPage);
    // Summary lines print on grey: a grey picture under the line's texts.
    QImage grey(1, 1, QImage::Format_RGB32);
    grey.fill(QColor(0xC8, 0xC8, 0xC8));
    l.detail.image(0, 0, l.bodyWidth(), kLine, grey).showIf([](const report::Context& x) {
        return x.field("summary").toBool();
    });
    detail(l.detail);
    footer(l, db, session);
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, toRows(buildSalesList(db, r)));
}

std::vector<report::ReportDefinition> salesListDefinitions() {
    // applyLevelOption runs before login_level is read, so a --level option reaches the request
    // through the session.
    auto request = [](report::ReportRequest& rr, SalesListKind kind) {
        SalesListRequest r;
        r.kind = kind;
        r.book = BookKind(report::bookOption(rr, {"sales", "tax", "union", "purchase"}));
        std::tie(r.from, r.to) = report::periodOptions(rr);
        report::applyLevelOption(rr);
        r.level = rr.session.login_level;
        return r;
    };
    const QString usage = "--from D --to D [--book sales|tax|union|purchase] [--level P|Q|R]";
    const QStringList options = {"--from", "--to", "--book", "--level"};
    // All three entries parse their options the same way; the period list goes to
    // salesPeriodReport and the customer and product lists to salesGroupedReport, each with no
    // print time given.
    return {
        {"sales-period",
         usage + " (기간별 판매 현황)",
         options,
         {},
         [request](report::ReportRequest& rr) {
             const SalesListRequest r = request(rr, SalesListKind::Period);
             return salesPeriodReport(rr.db, rr.session, r,
                                      report::approvalPicture(rr.settings.pictureFolder()), {},
                                      rr.wantSheet);
         }},
        {"sales-by-customer",
         usage + " (거래처별 판매 현황)",
         options,
         {},
         [request](report::ReportRequest& rr) {
             const SalesListRequest r = request(rr, SalesListKind::Customer);
             return salesGroupedReport(rr.db, rr.session, r,
                                       report::approvalPicture(rr.settings.pictureFolder()), {},
                                       rr.wantSheet);
         }},
        {"sales-by-product",
         usage + " (규격별 판매 현황)",
         options,
         {},
         [request](report::ReportRequest& rr) {
             const SalesListRequest r = request(rr, SalesListKind::Product);
             return salesGroupedReport(rr.db, rr.session, r,
                                       report::approvalPicture(rr.settings.pictureFolder()), {},
                                       rr.wantSheet);
         }},
    };
}

}  // namespace mixdesk
