/*
 * Builds the printed shipment schedule for one delivery date. orderScheduleLayout places the
 * title, the column heads, a two-line detail band and a totals band on a report::Layout.
 * orderScheduleRows reads the date's orders by number, and orderScheduleTotals sums their ordered
 * quantity by customer class. orderSchedule first fixes the session's ISO document code and
 * computes the totals, because the summary prints them as fixed text. Only then does it build the
 * layout and lay the rows into it.
 */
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
    // Every rule and the last column are sized from w. Changing the margins resizes only the 담당자
    // column, which takes whatever lies past 164.
    const double w = l.bodyWidth();

    Band& h = l.pageHeader;
    h.text(0, 2, w, 10, "[레미콘 출하 예정표]").bold().size(18).center();
    h.text(0, 18, 25, 5, "품        명 :");
    h.text(26, 18, 60, 5, session.cur_japum);
    h.text(0, 25, 25, 5, "출하예정일 :");
    h.text(26, 25, 40, 5, date);
    report::addApprovalPicture(l, report::approvalPicture(pictureFolder),
                               report::ImageWhen::FirstPage);
    h.line(0, 33, w, 33);
    // The memo takes the detail's second line, under the names: in a column of its own beside
    // the telephone it would be cut after a few words.
    const struct {
        double x, width;
        const char* title;
    } heads[] = {{0, 8, "순번"},          {9, 40, "거래처명"}, {50, 46, "현장명"},
                 {97, 18, "규  격"},      {116, 18, "수주량"}, {135, 28, "연락처"},
                 {164, w - 164, "담당자"}};
    for (const auto& c : heads) h.text(c.x, 34.5, c.width, 5, c.title).center();
    h.text(9, 39.5, 125, 5, "메모").center();
    h.line(0, 45, w, 45);
    h.height = 46;

    Band& d = l.detail;
    // The height of 10 holds two 5-unit lines. The first line starts at 0.5, and the second at 5
    // carries time_ under MAN and MEMO across the name columns from 9 to 134.
    d.height = 10;
    d.field(0, 0.5, 8, 5, "SEQ").center();
    d.field(9, 0.5, 40, 5, "v_inout");
    d.field(50, 0.5, 46, 5, "v_station");
    d.field(97, 0.5, 18, 5, "v_rule").center();
    d.field(116, 0.5, 18, 5, "ORDER_M3", "#,##0.00").right();
    d.field(135, 0.5, 28, 5, "ground_tel");
    d.field(164, 0.5, w - 164, 5, "MAN").center();
    d.field(164, 5, w - 164, 5, "time_").center();
    d.field(9, 5, 125, 5, "MEMO");
    // The page header sets the counter to 1: the 2nd, 5th, 8th... line of a page is ruled.
    l.rowRule.every = 3;
    l.rowRule.start = 1;

    Band& s = l.summary;
    s.height = 12;
    s.line(0, 1, w, 1);
    s.text(0, 4, 20, 5, "[합계]").bold();
    s.text(30, 4, 20, 5, "[사급] :");
    // These totals come from orderScheduleTotals, not from the detail rows. The private figure
    // follows the session's level filter, while the listed rows are not filtered.
    s.text(50, 4, 30, 5, report::formatNumber(totals.privateM3, "#,##0.00")).right();
    s.text(85, 4, 20, 5, "[관급] : ");
    s.text(105, 4, 30, 5, report::formatNumber(totals.governmentM3, "#,##0.00")).right();
    s.text(140, 4, 22, 5, "[총합계] :");
    s.text(162, 4, 28, 5, report::formatNumber(totals.privateM3 + totals.governmentM3, "#,##0.00"))
        .right();

    report::addCommonPageFooter(l, {session.cur_saup_name, isoNumber});
    return l;
}

// The left joins keep every order of the date. ground_tel comes from the site, and man comes
// through the site's man_code.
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
    // Only the private sum is narrowed. With kLevelR, a 'T' customer's 10 m3 counts and another
    // private customer's 5 m3 does not. Any other level adds no condition.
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
    // This is set before iso_number reads it, and it changes the caller's session as well.
    session.iso_doc_code = 1;
    const report::Layout l =
        orderScheduleLayout(session, date, orderScheduleTotals(db, session, date),
                            iso_number(db, session.iso_doc_code), pictureFolder);
    return report::layOut(l, orderScheduleRows(db, date));
}

}  // namespace mixdesk
