/*
 * Builds the printed monthly report of each salesperson's targets and actuals. rows() turns the
 * TargetLines into a row set whose columns follow kCols. layout() places headers, detail fields
 * and totals at the same kCols positions. build() and the command-line definition both fetch the
 * month's lines from TargetService, build the layout and pass it with the rows to report::layOut.
 */
#include "staff/salesperson_month_report.h"

#include "core/dates.h"
#include "core/iso.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "staff/staff_numbers.h"

namespace mixdesk::reports {

namespace {

// Gives a column's field name, its left edge and width in millimetres, and its number mask. An
// empty mask marks a text column.
struct Col {
    const char* field;
    double x, w;
    const char* mask;
};
// Landscape body 277 mm: code, name, three targets, six actuals.
constexpr Col kCols[] = {
    {"man_code", 0, 16, ""},       {"damdang", 16, 34, ""},      {"yem3", 50, 25, "#,##0.00"},
    {"yepankum", 75, 28, "#,##0"}, {"yekum", 103, 28, "#,##0"},  {"m3", 131, 25, "#,##0.00"},
    {"ul1", 156, 15, "##0.0"},     {"pankum", 171, 30, "#,##0"}, {"ul3", 201, 15, "##0.0"},
    {"kum", 216, 30, "#,##0"},     {"ul2", 246, 15, "##0.0"}};
constexpr double kLine = 6;

QVariant dec(const report::Decimal& d) {
    return QVariant::fromValue(d);
}

}  // namespace

// The values must be appended in kCols order. ul1 follows the quantity, ul3 follows the sales
// amount and ul2 follows the collection amount. Each percentage is rounded to one decimal.
report::Rows SalespersonMonthReport::rows(const std::vector<TargetLine>& lines) {
    QStringList columns;
    for (const Col& c : kCols) columns << c.field;
    report::Rows rows(columns);
    for (const TargetLine& l : lines)
        rows.append({l.key, l.name, dec(decimalOf(l.target.m3, 2)), dec(decimalOf(l.target.pankum)),
                     dec(decimalOf(l.target.kum)), dec(decimalOf(l.actual.m3, 2)),
                     dec(decimalOf(l.ul1(), 1)), dec(decimalOf(l.actual.pankum)),
                     dec(decimalOf(l.ul3(), 1)), dec(decimalOf(l.actual.kum)),
                     dec(decimalOf(l.ul2(), 1))});
    return rows;
}

report::Layout SalespersonMonthReport::layout(const QString& month,
                                              const std::vector<TargetLine>& lines,
                                              const QImage& approval) const {
    report::Layout l;
    l.title = "담당자별 목표 및 달성현황";
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();

    report::Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 3, w, 10, "[담당자별 목표 및 달성현황]").size(18).bold().center();
    // For a month of "2024-03", left(4) gives "2024" and mid(5, 2) gives "03".
    h.text(0, 20, 100, 5, "기       간 : " + month.left(4) + " / " + month.mid(5, 2) + "월분");
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);

    report::Band& c = l.columnHeader;
    c.height = 13;
    c.line(0, 0, w, 0);
    c.line(0, 13, w, 13);
    // The middle rule spans only the numeric columns, from kCols[2] to the right edge, so the code
    // and name headings stay undivided.
    c.line(kCols[2].x, 6.5, w, 6.5);
    c.text(kCols[0].x, 4, kCols[0].w, 5, "코  드").center().bold();
    c.text(kCols[1].x, 4, kCols[1].w, 5, "담 당 자").center().bold();
    // The target group spans 131 − 50 = 81 mm, covering the three target columns. The achievement
    // group fills the rest of the width.
    c.text(kCols[2].x, 1, kCols[5].x - kCols[2].x, 5, "목     표").center().bold();
    c.text(kCols[5].x, 1, w - kCols[5].x, 5, "달    성").center().bold();
    const char* heads[] = {"수   량",   "판매 금액", "수금 금액", "수   량", " % ",
                           "판매 금액", "% ",        "수금 금액", "% "};
    // Heading i is placed over kCols[i + 2], covering the nine numeric columns.
    for (int i = 0; i < 9; ++i)
        c.text(kCols[i + 2].x, 7.5, kCols[i + 2].w, 5, heads[i]).center().bold();

    report::Band& d = l.detail;
    d.height = kLine;
    for (const Col& col : kCols) {
        report::Item& item = d.field(col.x, 0.5, col.w, 5, col.field, col.mask);
        // Masked numeric fields are right-aligned, and the code and name are centred.
        if (*col.mask)
            item.right();
        else
            item.center();
    }
    l.rowRule.every = 3;

    const Target t = totalTarget(lines);
    const Actual a = totalActual(lines);
    report::Band& s = l.summary;
    s.height = 10;
    s.line(0, 1, w, 1);
    s.text(kCols[1].x, 3, kCols[1].w, 5, "[합      계]").center().bold();
    // The percentage columns kCols[6], [8] and [10] get no total.
    const std::pair<const Col*, report::Decimal> totals[] = {
        {&kCols[2], decimalOf(t.m3, 2)},  {&kCols[3], decimalOf(t.pankum)},
        {&kCols[4], decimalOf(t.kum)},    {&kCols[5], decimalOf(a.m3, 2)},
        {&kCols[7], decimalOf(a.pankum)}, {&kCols[9], decimalOf(a.kum)}};
    // A total with two decimals (the quantity) is formatted with "%.2n", and the money totals with
    // "%.0n".
    for (const auto& [col, value] : totals)
        s.text(col->x, 3, col->w, 5,
               report::formatNumber(value, value.decimals == 2 ? "%.2n" : "%.0n"))
            .right();

    report::addCommonPageFooter(l,
                                {session_.cur_saup_name, iso_number(db_, session_.iso_doc_code)});
    return l;
}

report::ReportDocument SalespersonMonthReport::build(const QString& month, const QImage& approval,
                                                     const QDateTime& printedAt) const {
    const std::vector<TargetLine> lines = TargetService(db_, session_).month(month);
    report::Layout l = layout(month, lines, approval);
    // An invalid printedAt leaves the layout's own printing time in place.
    if (printedAt.isValid()) l.printedAt = printedAt;
    return report::layOut(l, rows(lines));
}

report::ReportDefinition salespersonMonthDefinition() {
    return {"salesperson-month",
            "--month YYYY-MM [--level P|Q|R]",
            {"--month", "--level"},
            {},
            [](report::ReportRequest& r) {
                // The month comes from --month. The level option is applied to the request before
                // the report object is built.
                const QString month = report::monthOption(r);
                report::applyLevelOption(r);
                const SalespersonMonthReport report(r.db, r.session);
                const std::vector<TargetLine> lines = TargetService(r.db, r.session).month(month);
                report::Layout l = report.layout(
                    month, lines, report::approvalPicture(r.settings.pictureFolder()));
                // collectSheet follows the request's wantSheet.
                l.collectSheet = r.wantSheet;
                return report::layOut(l, SalespersonMonthReport::rows(lines));
            }};
}

}  // namespace mixdesk::reports
