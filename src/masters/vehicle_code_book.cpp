#include "masters/vehicle_code_book.h"

#include "core/database.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/rows.h"

namespace mixdesk {

// Lays out and fills the printed vehicle code book. vehicleCodeBookLayout describes a page with an
// underlined title, column heads, one detail line per truck, and a footer with the print time, the
// session's business name and the page number. vehicleCodeBook feeds that layout every car_code
// row ordered by code.
report::Layout vehicleCodeBookLayout(const Session& session) {
    using report::Band;
    report::Layout l;
    l.title = "차량 코드집";
    l.setMargins(15, 10, 15, 10);
    const double w = l.bodyWidth();

    Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 0, w, 9, "차량 코드집").bold().size(16).center();
    h.line(w / 2 - 25, 9, w / 2 + 25, 9).pen(0.4);  // the title is underlined
    h.text(0, 14, w, 5, "*자.  타-0:자사, 1:타사, 2:진입").size(8);
    h.line(0, 21, w, 21);
    h.text(10, 23, 30, 5, "차량코드").center();
    h.text(45, 23, 35, 5, "기사명").center();
    h.text(85, 23, 25, 5, "적재량").center();
    h.text(115, 23, 35, 5, "차량번호").center();
    h.text(155, 23, 25, 5, "자.타").center();
    h.line(0, 29, w, 29);

    Band& d = l.detail;
    d.height = 6;
    // Registers the counter whose current value the first detail column prints.
    l.count("no");
    d.computed(0, 0.5, 9, 5, [](const report::Context& c) { return c.count("no"); }).right();
    d.field(10, 0.5, 30, 5, "SCODE").center();
    d.field(45, 0.5, 35, 5, "NAME").center();
    // Load capacity is right-aligned with thousands separators, so 12000 prints as "12,000".
    d.field(85, 0.5, 25, 5, "M3", "#,##0").right();
    d.field(115, 0.5, 35, 5, "CODE").center();
    d.field(155, 0.5, 25, 5, "COMPANY").center();
    // The page header sets the counter to 1, so the 2nd, 5th, 8th... line of a page is ruled.
    l.rowRule.every = 3;
    l.rowRule.start = 1;

    Band& f = l.pageFooter;
    f.height = 9;
    f.line(0, 1, w, 1);
    f.printDateTime(0, 3, 60, 5, "출력일자 : ").size(8);
    // The footer's centre text is the session's business name.
    f.text(w / 2 - 40, 3, 80, 5, session.cur_saup_name).bold().size(10).center();
    f.pageNumber(w - 30, 3, 30, 5, "페이지 : ").size(8).right();
    return l;
}

report::ReportDocument vehicleCodeBook(Database& db, const Session& session) {
    const report::Rows rows = report::Rows::fromQuery(
        db, "select code, scode, name, m3, company from car_code order by code");
    return report::layOut(vehicleCodeBookLayout(session), rows);
}

}  // namespace mixdesk
