/*
 * Builds the landscape daily sales report of one date. rows() reads the day's lines of the
 * session's book within its login level, and totals() sums government (class K) and private lines
 * for the day, the month to date and the year to date. layout() turns those totals into named
 * layout variables, and the summary block prints those variables. build() and the registered
 * command join the three steps through report::layOut. The totals must exist before layout() runs,
 * because layout() stores them. Only the day's 합계 line is computed from the printed rows instead.
 */
#include "books/daily_sales_report.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/level_filter.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"

namespace mixdesk::reports {

using report::Decimal;

namespace {

// Columns of the landscape sheet (x, width in mm from the left margin).
struct Col {
    // Left edge and width of one column, in millimetres from the left margin.
    double x, w;
};
// 규격 is headed once across kProduct and kStandard (100 to 136 mm). kVat has no heading of its own;
// its detail field carries the title 구분.
constexpr Col kCustomer{0, 48}, kSite{48, 52}, kProduct{100, 12}, kStandard{112, 24}, kM3{136, 20},
    kDanga{156, 18}, kVat{175, 6}, kKum{181, 27}, kVatkum{208, 23}, kHap{231, 27}, kMan{260, 17};
// Height of one detail or summary line; the 5 mm fields sit 0.25 mm down inside it.
constexpr double kLine = 5.5;

// Indexed by period 0 to 2 in the order of DailySalesTotals::Period (Day, Month, Year).
const char* const kPeriodKeys[] = {"day", "month", "year"};

// Builds the variable name shared by setTotals() and the summary band, e.g. key(1, "gov", "kum")
// gives "month.gov.kum".
QString key(int period, const char* side, const char* column) {
    return QString("%1.%2.%3").arg(kPeriodKeys[period], side, column);
}

void setTotals(report::Layout& l, int period, const char* side, const SalesTotals& t) {
    l.setVariable(key(period, side, "m3"), QVariant::fromValue(t.m3));
    l.setVariable(key(period, side, "kum"), QVariant::fromValue(t.kum));
    l.setVariable(key(period, side, "vatkum"), QVariant::fromValue(t.vatkum));
    l.setVariable(key(period, side, "hap"), QVariant::fromValue(t.hap));
}

// Used only for the month and year "all" lines, which add the government and private totals.
SalesTotals operator+(const SalesTotals& a, const SalesTotals& b) {
    return {a.m3 + b.m3, a.kum + b.kum, a.vatkum + b.vatkum, a.hap + b.hap};
}

}  // namespace

// The level fragment is spliced right after the date condition, and its parameters follow the date
// in the same order as their placeholders.
report::Rows DailySalesReport::rows(const QString& date) const {
    const SqlCondition level = levelCondition(session_.login_level);
    return report::Rows::fromQuery(db_,
                                   "select * from " + salesTable(session_.book_kind) +
                                       " where ilja = ?" + level.sql +
                                       " order by kawn_sa, grcd_name, code, remi_code",
                                   QVariantList{date} + level.params);
}

// Coalesce makes an empty selection sum to zero rather than null. The double read back is rounded
// to 2 places for m3 and to whole units for the money columns. With no result row, the defaults
// stay zero.
SalesTotals DailySalesReport::sum(const QString& where, const QVariantList& params) const {
    Query q = db_.query(
        "select coalesce(sum(m3), 0), coalesce(sum(kum), 0), "
        "coalesce(sum(vatkum), 0), coalesce(sum(hap), 0) from " +
            salesTable(session_.book_kind) + " where " + where,
        params);
    SalesTotals t;
    if (q.next()) {
        t.m3 = Decimal::fromDouble(q.number(0), 2);
        t.kum = Decimal::fromDouble(q.number(1), 0);
        t.vatkum = Decimal::fromDouble(q.number(2), 0);
        t.hap = Decimal::fromDouble(q.number(3), 0);
    }
    return t;
}

DailySalesTotals DailySalesReport::totals(const QString& date) const {
    // Bounded on both ends, so the key on ilja serves them whatever the years of history.
    const QString periods[] = {"ilja = ?", "ilja >= ? and ilja <= ?", "ilja >= ? and ilja <= ?"};
    // date.left(7) keeps "YYYY-MM" and date.left(4) keeps "YYYY". The month therefore runs from
    // day 01 to the date, and the year from January 1 to the date, both inclusive.
    const QVariantList periodParams[] = {
        {date}, {date.left(7) + "-01", date}, {date.left(4) + "-01-01", date}};
    const SqlCondition level = levelCondition(session_.login_level);
    // Level R sees no government figures at all.
    const bool government = session_.login_level != Session::kLevelR;
    // For level R the government entries are never queried and keep their zero defaults.
    DailySalesTotals t;
    for (int p = 0; p < 3; ++p) {
        // The government sum takes no level condition; only the private side is limited to the
        // data level.
        if (government)
            t.government[size_t(p)] =
                sum("kawn_sa = ? and " + periods[p], QVariantList{"K"} + periodParams[p]);
        // Parameters go "K", then the level parameters, then the period bounds, matching the order
        // of the placeholders in the string.
        t.privateSector[size_t(p)] = sum("kawn_sa <> ?" + level.sql + " and " + periods[p],
                                         QVariantList{"K"} + level.params + periodParams[p]);
    }
    return t;
}

report::Layout DailySalesReport::layout(const QString& date, const DailySalesTotals& totals,
                                        const QImage& approval) const {
    report::Layout l;
    l.title = "판매일보";
    l.setLandscape();
    const double w = l.bodyWidth();

    report::Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 3, w, 10, "[ 판   매   일   보 ]").size(18).bold().center();
    h.text(0, 17, 22, 5, "품     명 :");
    h.variable(22, 17, 80, 5, "japuml");
    h.text(0, 23, 22, 5, "판 매 일 :");
    h.variable(22, 23, 80, 5, "iljal");
    // The approval picture is printed on the first page only.
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);
    // These names match the two header variables above.
    l.setVariable("japuml", session_.cur_japum);
    l.setVariable("iljal", report::longDate(date));

    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    const std::pair<Col, const char*> heads[] = {
        {kCustomer, "거래처"},
        {kSite, "현    장"},
        {{kProduct.x, kStandard.x + kStandard.w - kProduct.x}, "규격"},
        {kM3, "판매량"},
        {kDanga, "단가"},
        {kKum, "금액"},
        {kVatkum, "세액"},
        {kHap, "합계"},
        {kMan, "담당자"}};
    for (const auto& [col, text] : heads) c.text(col.x, 1.5, col.w, 5, text).center().bold();

    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kCustomer.x, 0.25, kCustomer.w, 5, "grcd_name");
    d.field(kSite.x, 0.25, kSite.w, 5, "code_name");
    d.field(kProduct.x, 0.25, kProduct.w, 5, "remi_code").titled("코드");
    d.field(kStandard.x, 0.25, kStandard.w, 5, "standard").titled("규격");
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga", "#,##0").right();
    d.field(kVat.x, 0.25, kVat.w, 5, "vat").center().titled("구분");
    d.field(kKum.x, 0.25, kKum.w, 5, "kum", "#,##0").right();
    d.field(kVatkum.x, 0.25, kVatkum.w, 5, "vatkum", "#,##0").right();
    d.field(kHap.x, 0.25, kHap.w, 5, "hap", "#,##0").right();
    d.field(kMan.x, 0.25, kMan.w, 5, "man_name");
    l.rowRule.every = 3;  // the header sets the counter to 1: rules under lines 2, 5, 8, ...

    // The day's 합계 line sums the printed lines; its total is supply plus VAT.
    l.sum("m3", "m3", 2);
    // The day's 합계 is not summed from the hap field; it is computed further down as kum plus
    // vatkum.
    l.sum("kum", "kum", 0);
    l.sum("vatkum", "vatkum", 0);

    for (int p = 0; p < 3; ++p) {
        setTotals(l, p, "gov", totals.government[size_t(p)]);
        setTotals(l, p, "pri", totals.privateSector[size_t(p)]);
        // The day's "all" line is computed from the printed lines, so only the month and year need
        // stored "all" variables.
        if (p > 0)
            setTotals(l, p, "all", totals.government[size_t(p)] + totals.privateSector[size_t(p)]);
    }

    report::Band& s = l.summary;
    // 2 mm top, nine lines of 5.5 mm, two 1.5 mm gaps between blocks and 1 mm bottom: 55.5 mm.
    s.height = 2 + 9 * kLine + 2 * 1.5 + 1;
    s.line(0, 0.5, w, 0.5);
    const char* blocks[] = {"[일 계]", "[월 계]", "[년 계]"};
    const std::pair<const char*, const char*> lines[] = {
        {"gov", "[관    수]"}, {"pri", "[민    수]"}, {"all", "[합    계]"}};
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 3; ++k) {
            // Block p holds lines k = 0 to 2, with a 1.5 mm gap after each block. For example, the
            // month's 합계 (p = 1, k = 2) sits at 2 + 5 × 5.5 + 1.5 = 31 mm.
            const double y = 2 + (p * 3 + k) * kLine + p * 1.5;
            if (k == 0) s.text(kCustomer.x, y, 30, 5, blocks[p]).bold();
            s.text(kSite.x, y, 30, 5, lines[k].second).bold();
            // The day's 합계 line reads the running sums of the printed rows instead of stored
            // variables.
            const bool printedLines = p == 0 && k == 2;
            if (printedLines) {
                s.computed(
                     kM3.x, y, kM3.w, 5,
                     [](const report::Context& x) { return QVariant::fromValue(x.sum("m3")); },
                     "#,##0.00")
                    .right();
                s.computed(
                     kKum.x, y, kKum.w, 5,
                     [](const report::Context& x) { return QVariant::fromValue(x.sum("kum")); },
                     "#,##0")
                    .right();
                s.computed(
                     kVatkum.x, y, kVatkum.w, 5,
                     [](const report::Context& x) { return QVariant::fromValue(x.sum("vatkum")); },
                     "#,##0")
                    .right();
                s.computed(
                     kHap.x, y, kHap.w, 5,
                     [](const report::Context& x) {
                         return QVariant::fromValue(x.sum("kum") + x.sum("vatkum"));
                     },
                     "#,##0")
                    .right();
                // Skips the stored-variable fields, which would otherwise print over the computed
                // ones.
                continue;
            }
            const char* side = lines[k].first;
            s.variable(kM3.x, y, kM3.w, 5, key(p, side, "m3"), "%.2n").right();
            s.variable(kKum.x, y, kKum.w, 5, key(p, side, "kum"), "%.0n").right();
            s.variable(kVatkum.x, y, kVatkum.w, 5, key(p, side, "vatkum"), "%.0n").right();
            s.variable(kHap.x, y, kHap.w, 5, key(p, side, "hap"), "%.0n").right();
        }
    }

    report::addCommonPageFooter(l,
                                {session_.cur_saup_name, iso_number(db_, session_.iso_doc_code)});
    return l;
}

// An invalid printedAt leaves the layout's own print time in place.
report::ReportDocument DailySalesReport::build(const QString& date, const QImage& approval,
                                               const QDateTime& printedAt) const {
    report::Layout l = layout(date, totals(date), approval);
    if (printedAt.isValid()) l.printedAt = printedAt;
    return report::layOut(l, rows(date));
}

// The handler applies the book and level options before any query runs, because rows(), totals()
// and the layout all read the session's book_kind and login_level.
report::ReportDefinition dailySalesDefinition() {
    return {"daily-sales",
            "--date YYYY-MM-DD [--book sales|tax|union|purchase] [--level P|Q|R]",
            {"--date", "--book", "--level"},
            {},
            [](report::ReportRequest& r) {
                const QString date = report::dayOption(r);
                report::bookOption(r, {"sales", "tax", "union", "purchase"});
                report::applyLevelOption(r);
                const DailySalesReport report(r.db, r.session);
                report::Layout l = report.layout(
                    date, report.totals(date), report::approvalPicture(r.settings.pictureFolder()));
                // When a sheet is asked for, the engine collects the laid-out values as well.
                l.collectSheet = r.wantSheet;
                return report::layOut(l, report.rows(date));
            }};
}

}  // namespace mixdesk::reports
