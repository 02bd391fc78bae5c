#include "orders/order_schedule_report.h"

#include "core/database.h"
#include "core/iso.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/frame.h"

namespace mixdesk {

report::Layout orderScheduleLayout(const Session& session, const QString& date,
                                   const OrderScheduleTotals& totals, const QString& isoNumber,
                                   const QString& pictureFolder) {
    using report::Band;
    report::Layout l;
    l.title = "[레미콘 출하 예정표]";
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();

    Band& h = l.pageHeader;
    h.height = 42;
    h.text(0, 2, w, 10, "[레미콘 출하 예정표]").bold().size(18).center();
    h.text(0, 18, 25, 5, "품        명 :");
    h.text(26, 18, 60, 5, session.cur_japum);
    h.text(0, 25, 25, 5, "출하예정일 :");
    h.text(26, 25, 40, 5, date);
    report::addApprovalPicture(l, report::approvalPicture(pictureFolder),
                               report::ImageWhen::FirstPage);
    h.line(0, 33, w, 33);
    const struct {
        double x, width;
        const char* title;
    } heads[] = {{0, 10, "순번"},     {11, 40, "거래처명"},  {52, 44, "현장명"},
                 {97, 20, "규  격"},  {118, 18, "수주량"},   {137, 22, "연락처"},
                 {160, 15, "담당자"}, {176, w - 176, "메모"}};
    for (const auto& c : heads) h.text(c.x, 35, c.width, 5, c.title).center();
    h.line(0, 41, w, 41);

    Band& d = l.detail;
    d.height = 10;
    d.field(0, 0.5, 10, 5, "SEQ").center();
    d.field(11, 0.5, 40, 5, "v_inout");
    d.field(52, 0.5, 44, 5, "v_station");
    d.field(97, 0.5, 20, 5, "v_rule").center();
    d.field(118, 0.5, 18, 5, "ORDER_M3", "#,##0.00").right();
    d.field(137, 0.5, 22, 5, "ground_tel");
    d.field(160, 0.5, 15, 5, "MAN").center();
    d.field(160, 5, 15, 5, "time_").center();
    d.field(176, 0.5, w - 176, 5, "MEMO");
    // The page header sets the counter to 1: the 2nd, 5th, 8th... line of a page is ruled.
    l.rowRule.every = 3;
    l.rowRule.start = 1;

    Band& s = l.summary;
    s.height = 12;
    s.line(0, 1, w, 1);
    s.text(0, 4, 20, 5, "[합계]").bold();
    s.text(30, 4, 20, 5, "[사급] :");
    s.text(50, 4, 30, 5, report::formatNumber(totals.privateM3, "#,##0.00")).right();
    s.text(85, 4, 20, 5, "[관급] : ");
    s.text(105, 4, 30, 5, report::formatNumber(totals.governmentM3, "#,##0.00")).right();
    s.text(140, 4, 22, 5, "[총합계] :");
    s.text(162, 4, 28, 5, report::formatNumber(totals.privateM3 + totals.governmentM3, "#,##0.00"))
        .right();

    report::addCommonPageFooter(l, {session.cur_saup_name, isoNumber});
    return l;
}

report::Rows orderScheduleRows(Database& db, const QString& date) {
    // Orders print even when their site or salesperson row is gone.
    return report::Rows::fromQuery(
        db,
        "select s.seq, s.v_inout, s.v_station, s.v_rule, s.order_m3, h.ground_tel, y.man, "
        "s.time_, s.memo from r_suju s left join r_hyunjang h on h.grcd = s.grcd and "
        "h.code = s.code left join youngup y on y.code = h.man_code where s.ilja = ? "
        "order by s.seq",
        {date});
}

OrderScheduleTotals orderScheduleTotals(Database& db, const Session& session, const QString& date) {
    QString level;
    if (session.login_level == Session::kLevelP) level = " and c.kawn_sa <> 'T'";
    if (session.login_level == Session::kLevelR) level = " and c.kawn_sa = 'T'";
    const QString from =
        "select coalesce(sum(s.order_m3), 0) from r_suju s join customer c on c.grcd = s.grcd "
        "where s.ilja = ? and ";
    OrderScheduleTotals t;
    t.privateM3 = db.scalar(from + "c.kawn_sa <> 'K'" + level, {date}).toDouble();
    t.governmentM3 = db.scalar(from + "c.kawn_sa = 'K'", {date}).toDouble();
    return t;
}

report::ReportDocument orderSchedule(Database& db, Session& session, const QString& date,
                                     const QString& pictureFolder) {
    session.iso_doc_code = 1;
    const report::Layout l =
        orderScheduleLayout(session, date, orderScheduleTotals(db, session, date),
                            iso_number(db, session.iso_doc_code), pictureFolder);
    return report::layOut(l, orderScheduleRows(db, date));
}

}  // namespace mixdesk
