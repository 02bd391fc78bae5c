/*
 * Builds the vehicle transport-cost printout on A4 landscape and its command-line report
 * definition. kCols drives both the column-header captions and the detail fields, so toRows must
 * append its values in kCols order, followed by the summary flag. toRows flattens each CarryRow,
 * blanking the day and vehicle on summary lines and putting the summary label in the customer
 * column. carryListReport sets up the header, the approval picture, the boxed summary lines and
 * the common footer, then hands the rows to report::layOut.
 */
#include "transport/carry_list_report.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

namespace {

// x and w are millimetres from the left edge of the body. An empty mask prints the value
// left-aligned as it is, and a mask formats it as a right-aligned number.
struct Col {
    double x, w;
    const char* head;
    const char* field;
    const char* mask;
};
// A4 landscape body: 277 mm.
constexpr Col kCols[] = {
    {0, 13, "일자", "day", ""},
    {13, 24, "차량", "car", ""},
    {37, 40, "거래처명", "grcd_name", ""},
    {77, 44, "현장명", "code_name", ""},
    {121, 18, "적재량", "ton", "#,##0.00"},
    {139, 11, "거리", "ton_dist", "#,##0"},
    {150, 17, "단가", "ton_danga", "#,##0"},
    {167, 11, "횟수", "cont", "#,##0"},
    {178, 11, "구분", "cont_dist", ""},
    {189, 17, "단가", "cont_danga", "#,##0"},
    {206, 12, "일횟수", "ildang", "#,##0"},
    {218, 17, "단가", "il_danga", "#,##0"},
    {235, 18, "추가금", "add_kum", "#,##0"},
    {253, 24, "운반비", "carry_kum", "#,##0"},
};
// Each detail line is 6 mm high, and the summary box uses the same height.
constexpr double kLine = 6;

// The column list is the fourteen kCols fields plus summary, and each append below must list its
// values in that same order.
report::Rows toRows(const std::vector<transport::CarryRow>& list) {
    QStringList columns;
    for (const Col& c : kCols) columns << c.field;
    columns << "summary";
    report::Rows rows(columns);
    rows.reserve(int(list.size()));
    for (const transport::CarryRow& r : list) {
        const bool s = r.isSummary();
        // mid(5, 5) keeps the month and day of a 'yyyy-mm-dd' date, e.g. "yyyy-03-15" prints as
        // "03-15".
        rows.append({s ? QString() : r.ilja.mid(5, 5), s ? QString() : r.car_num_1,
                     s ? r.label : r.grcd_name, r.code_name, r.ton.toDouble(), double(r.ton_dist),
                     double(r.ton_danga), double(r.cont), r.cont_dist, double(r.cont_danga),
                     double(r.ildang), double(r.il_danga), double(r.add_kum), double(r.carry_kum),
                     s});
    }
    return rows;
}

}  // namespace

report::ReportDocument carryListReport(Database& db, const Session& session, const QString& from,
                                       const QString& to,
                                       const std::vector<transport::CarryRow>& rows,
                                       const QImage& approval, const QDateTime& printedAt,
                                       bool sheet) {
    report::Layout l;
    l.title = "차량 운반비 현황";
    l.setLandscape();
    l.setMargins(10, 10, 10, 15);
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 5, w, 10, "[차량 운반비 현황]").size(18).bold().center();
    h.text(0, 22, 24, 5, "기      간 :");
    h.text(24, 22, 120, 5, from + " 부터 " + to + " 까지");
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);
    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    for (const Col& col : kCols) c.text(col.x, 1.5, col.w, 5, col.head).center().bold();

    report::Band& d = l.detail;
    d.height = kLine;
    // The paper has no silver: subtotal and total lines are boxed instead.
    d.box(0, 0, w, kLine).showIf([](const report::Context& x) {
        return x.field("summary").toBool();
    });
    for (const Col& col : kCols) {
        auto& item = d.field(col.x, 0.5, col.w, 5, col.field, col.mask);
        // Masked columns hold numbers, so they are right-aligned to line up their digits.
        if (*col.mask) item.right();
    }
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    // An invalid printedAt leaves the layout's own printing time in place.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, toRows(rows));
}

report::ReportDefinition transportCostsDefinition() {
    return {"transport-costs",
            "--from YYYY-MM-DD --to YYYY-MM-DD [--vehicle CODE] (차량 운반비 현황)",
            {"--from", "--to", "--vehicle"},
            {},
            [](report::ReportRequest& r) {
                // The period comes from --from and --to, and --vehicle narrows the list.
                const auto [from, to] = report::periodOptions(r);
                transport::TransportCosts costs(r.db);
                // The request's wantSheet decides whether a sheet is collected, and printedAt is
                // left invalid.
                return carryListReport(
                    r.db, r.session, from, to, costs.list(from, to, r.option("--vehicle")),
                    report::approvalPicture(r.settings.pictureFolder()), {}, r.wantSheet);
            }};
}

}  // namespace mixdesk
