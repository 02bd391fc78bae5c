/*
 * Lays out and fills the site code book. siteListLayout describes a landscape page with a two-line
 * column heading, a group header per customer code GRCD and a two-line detail band per site, all
 * placed on the shared column positions kCode to kMemo. siteList runs the site query joined to
 * customer for its name and phone, then lays the rows into that layout. The group breaks on GRCD,
 * so the query's order decides where each customer heading appears.
 */
#include "masters/site_list_report.h"

#include "core/database.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/rows.h"

namespace mixdesk {

namespace {
// Column positions in mm from the left margin (A4 landscape body: 277 mm).
constexpr double kCode = 0, kName = 12, kTel = 72, kMan = 112, kRate = 132, kAgency = 150,
                 kDay = 200, kBuild = 222, kMemo = 252;
}  // namespace

report::Layout siteListLayout(const Session& session) {
    using report::Band;
    report::Layout l;
    l.title = "현 장 코 드 집";
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();

    Band& h = l.pageHeader;
    h.height = 28;
    h.text(0, 0, w, 9, "[현 장 코 드 집]").bold().size(16).center();
    h.line(0, 13, w, 13);
    // Each heading spans from x to right; a two-line heading starts at 14.5 mm with its second
    // line at 20 mm, while a single line sits lower at 17 mm. The last column runs to the body
    // width w.
    const struct {
        double x, right;
        const char *top, *bottom;
    } titles[] = {{kCode, kTel, "현장명", nullptr},
                  {kTel, kMan, "현장전화", "사무실전화"},
                  {kMan, kRate, "담당자", nullptr},
                  {kRate, kAgency, "계약율", nullptr},
                  {kAgency, kDay, "수요기관번호", "수요기관"},
                  {kDay, kBuild, "일자", nullptr},
                  {kBuild, kMemo, "시공자", nullptr},
                  {kMemo, w, "메모", nullptr}};
    for (const auto& t : titles) {
        h.text(t.x, t.bottom ? 14.5 : 17, t.right - t.x, 5, t.top).center();
        if (t.bottom) h.text(t.x, 20, t.right - t.x, 5, t.bottom).center();
    }
    h.line(0, 26, w, 26);

    // One heading per customer: a heading per site name would repeat it over every site. Its
    // values are separate fields so that a spreadsheet gets them as columns.
    report::Group& g = l.addGroup("customer", "GRCD");
    g.header.height = 7;
    g.header.text(0, 1, 17, 5, "거래처명 :").bold();
    g.header.field(17, 1, 10, 5, "GRCD").bold().titled("거래처코드");
    g.header.field(27, 1, 85, 5, "CUSTOMER_NAME").bold().titled("거래처명");
    g.header.field(112, 1, 40, 5, "CUSTOMER_TEL").bold().titled("거래처전화");
    // Sites running onto the next page stand under their customer's heading there too.
    g.repeatHeader = true;
    g.header.text(w - 20, 1, 20, 5, "(계속)").right().showIf([](const report::Context& c) {
        return c.continued();
    });

    Band& d = l.detail;
    d.height = 10;
    // Fields start one millimetre into their column and end one short of the next: GROUND_TEL sits
    // at 73 mm with width 112 - 72 - 1 = 39 mm.
    d.field(kCode + 1, 0.5, kName - kCode - 1, 4.5, "CODE").titled("현장코드");
    d.field(kName, 0.5, kTel - kName - 1, 4.5, "NAME");
    d.field(kTel + 1, 0.5, kMan - kTel - 1, 4.5, "GROUND_TEL");
    // Second-line fields at 5 mm sit under their first-line partner: OFFICE_TEL under GROUND_TEL,
    // GOVER under GOVER_NUM.
    d.field(kTel + 1, 5, kMan - kTel - 1, 4.5, "OFFICE_TEL");
    d.field(kMan + 1, 0.5, kRate - kMan - 1, 4.5, "MAN_NAME");
    // The rate is right-aligned with one decimal, its box ending two millimetres before kAgency.
    d.field(kRate, 0.5, kAgency - kRate - 2, 4.5, "ORDER_NUL", "#,##0.0").right();
    d.field(kAgency + 1, 0.5, kDay - kAgency - 1, 4.5, "GOVER_NUM");
    d.field(kAgency + 1, 5, kDay - kAgency - 1, 4.5, "GOVER");
    d.field(kDay, 0.5, kBuild - kDay, 4.5, "ILJA").center();
    d.field(kBuild + 1, 0.5, kMemo - kBuild - 1, 4.5, "BUILD");
    d.field(kMemo + 1, 0.5, w - kMemo - 1, 4.5, "MEMO");

    report::addCommonPageFooter(l, {session.cur_saup_name, {}});
    return l;
}

report::ReportDocument siteList(Database& db, const Session& session, const QString& grcd,
                                bool sheet) {
    // coalesce gives the heading fields empty text rather than null; the inner join leaves out
    // sites whose grcd has no customer row.
    QString sql =
        "select h.grcd, coalesce(c.name, '') as customer_name, coalesce(c.tel, '') as "
        "customer_tel, h.code, h.name, h.office_tel, h.man_code, "
        "h.ground_tel, h.memo, h.order_nul, h.gover, h.gover_num, h.build, h.ilja, h.man_name "
        "from r_hyunjang h join customer c on c.grcd = h.grcd where h.code <> '000' ";
    QVariantList params;
    // An empty grcd adds no filter and params stays empty, so every customer is listed.
    if (!grcd.isEmpty()) {
        sql += "and h.grcd = ? ";
        params << grcd;
    }
    sql += "order by h.kawn_sa, h.grcd_name, h.grcd, h.name, h.code";
    report::Layout l = siteListLayout(session);
    // Set after the layout is built, since siteListLayout leaves collectSheet alone.
    l.collectSheet = sheet;
    return report::layOut(l, report::Rows::fromQuery(db, sql, params));
}

}  // namespace mixdesk
