#include "books/vehicle_runs_report.h"

#include "books/daily_receivables_report.h"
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

struct Col {
    double x, w;
    const char* head;
};
// A4 portrait body: 190 mm.
constexpr Col kNo{0, 14, "순번"}, kCar{14, 30, "차량번호"}, kName{44, 30, "기 사 명"},
    kDayCount{74, 20, "운행횟수"}, kDayM3{94, 24, "수   량"}, kMonthCount{118, 20, "누계횟수"},
    kMonthM3{138, 26, "누계수량"}, kNote{164, 26, "비   고"};
constexpr double kLine = 6;

}  // namespace

report::ReportDocument vehicleRunsReport(Database& db, const Session& session, const QString& date,
                                         const QImage& approval, const QDateTime& printedAt,
                                         bool sheet) {
    // One grouped pass over the month to the date; a truck without a vehicle row still counts.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select c.o_carnum, coalesce(max(k.name), '') as name, "
        "sum(case when c.o_fdate = ? then 1 else 0 end) as il_count, "
        "coalesce(sum(case when c.o_fdate = ? then c.o_outorder else 0 end), 0) as il_m3, "
        "count(*) as ul_count, coalesce(sum(c.o_outorder), 0) as ul_m3 "
        "from cholha c left join car_code k on k.code = c.o_carnum "
        "where c.o_fdate >= ? and c.o_fdate <= ? group by c.o_carnum order by c.o_carnum",
        {date, date, date.left(7) + "-01", date});

    report::Layout l;
    l.title = "차량운행현황";
    l.setMargins(10, 10, 10, 15);
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 5, w, 10, "[차량운행현황]").size(18).bold().center();
    h.text(0, 22, 60, 5, "일자 : " + date);
    report::addApprovalPicture(l, approval, report::ImageWhen::EveryPage);
    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    for (const Col& col : {kNo, kCar, kName, kDayCount, kDayM3, kMonthCount, kMonthM3, kNote})
        c.text(col.x, 1.5, col.w, 5, col.head).center().bold();

    l.count("no");
    report::Band& d = l.detail;
    d.height = kLine;
    d.computed(kNo.x, 0.5, kNo.w, 5, [](const report::Context& x) {
         return QVariant(x.count("no"));
     }).center();
    d.field(kCar.x, 0.5, kCar.w, 5, "o_carnum").center().titled("차량번호");
    d.field(kName.x, 0.5, kName.w, 5, "name").center().titled("기사명");
    d.field(kDayCount.x, 0.5, kDayCount.w, 5, "il_count").center().titled("운행횟수");
    d.field(kDayM3.x, 0.5, kDayM3.w, 5, "il_m3", "#,##0.0").right().titled("수량");
    d.field(kMonthCount.x, 0.5, kMonthCount.w, 5, "ul_count").center().titled("누계횟수");
    d.field(kMonthM3.x, 0.5, kMonthM3.w, 5, "ul_m3", "#,##0.0").right().titled("누계수량");

    const std::pair<const char*, int> sums[] = {
        {"il_count", 0}, {"il_m3", 1}, {"ul_count", 0}, {"ul_m3", 1}};
    for (const auto& [f, places] : sums) l.sum(QString("t_") + f, f, places);
    report::Band& s = l.summary;
    s.height = kLine + 2;
    s.line(0, 0.5, w, 0.5);
    s.text(kCar.x, 1.5, kCar.w + kName.w, 5, "[ 총  합  계 ]").bold().center();
    const std::pair<Col, const char*> totals[] = {{kDayCount, "t_il_count"},
                                                  {kDayM3, "t_il_m3"},
                                                  {kMonthCount, "t_ul_count"},
                                                  {kMonthM3, "t_ul_m3"}};
    for (const auto& [col, name] : totals) {
        const QString n = name;
        const bool count = n.endsWith("count");
        auto& item = s.computed(
            col.x, 1.5, col.w, 5,
            [n](const report::Context& x) { return QVariant::fromValue(x.sum(n)); },
            count ? "#,##0" : "#,##0.0");
        if (count)
            item.center();
        else
            item.right();
    }
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, rows);
}

report::ReportDefinition vehicleRunsDefinition() {
    return {"vehicle-runs",
            "--date YYYY-MM-DD [--level P|Q|R] (차량운행현황)",
            {"--date", "--level"},
            {},
            [](report::ReportRequest& r) {
                const QString date = dailyReportDate(r);
                return vehicleRunsReport(r.db, r.session, date,
                                         report::approvalPicture(r.settings.pictureFolder()), {},
                                         r.wantSheet);
            }};
}

}  // namespace mixdesk
