/*
 * Builds the layouts of four shipment printouts on the report engine. Each function starts from
 * `header`, which sets the title, margins, period line, approval picture, column captions and page
 * footer and returns the body width. It then binds a detail band to named row fields and declares
 * named counts and sums on the layout. Group footers and the summary read those values back
 * through the Context by the same names. The layouts hold no rows: the caller runs them over rows
 * carrying the fields each layout names.
 */
#include "orders/shipment_report.h"

#include "report/formats.h"
#include "report/frame.h"

namespace mixdesk {

namespace {

using report::Band;
using report::Context;

// Title, period, approval picture and the column headings over a rule; returns the body width.
double header(report::Layout& l, const ShipmentPrintFrame& f, const QString& title,
              const QString& period, report::ImageWhen pictureWhen,
              std::initializer_list<report::ColumnCaption> columns) {
    l.title = title;
    // Margins are set before `bodyWidth` is read, so the title, the rules and the returned width
    // all span the space between them.
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();
    Band& h = l.pageHeader;
    // Height 36 holds the title at y 2, the period at y 22 and, below them, the captions that
    // `addColumnCaptions` places.
    h.height = 36;
    h.text(0, 2, w, 10, title).bold().size(16).center();
    h.text(0, 22, 100, 5, period);
    // `pictureWhen` decides where the approval picture prints. The truck and trips layouts pass
    // EveryPage; the two customer layouts pass FirstPage.
    report::addApprovalPicture(l, report::approvalPicture(f.pictureFolder), pictureWhen);
    report::addColumnCaptions(h, w, 28, 35, columns);
    // Every page footer carries the frame's company and ISO number. An empty ISO number is passed
    // through as it stands.
    report::addCommonPageFooter(l, {f.company, f.isoNumber});
    return w;
}

// The frame's two dates as given, joined by ">>". The trips layout does not use this; it prints
// firstDate alone.
QString period(const ShipmentPrintFrame& f) {
    return "일자 : " + f.firstDate + ">>" + f.lastDate;
}

// Gives a named counter as the QVariant that a computed item returns, so the item's mask (for
// example "#,##0") formats it.
QVariant countOf(const Context& c, const char* name) {
    return c.count(name);
}

}  // namespace

report::Layout shipmentsByTruckLayout(const ShipmentPrintFrame& f) {
    report::Layout l;
    const double w = header(l, f, "[차량별 출하현황]", period(f), report::ImageWhen::EveryPage,
                            {{0, 28, "출 하    일 자"},
                             {29, 20, "시간"},
                             {50, 28, "차량코드"},
                             {79, 25, "기 사 명"},
                             {105, 30, "운반회사"},
                             {136, 22, "운반비"},
                             {159, 31, "수   량"}});
    // One 6 mm line per row. Each field's x and width repeat its caption's, so values sit under
    // their headings; S_Sum is shown with two places.
    Band& d = l.detail;
    d.height = 6;
    d.field(0, 0.5, 28, 5, "O_Date").center();
    d.field(29, 0.5, 20, 5, "O_Otime").center();
    d.field(50, 0.5, 28, 5, "O_carnum").center();
    d.field(79, 0.5, 25, 5, "name").center();
    d.field(105, 0.5, 30, 5, "name_1").center();
    d.field(136, 0.5, 22, 5, "gubun").center();
    d.field(159, 0.5, 31, 5, "S_Sum", "#,##0.00").right();

    // Counters and sums passed the scope "truck" feed this group's footer. The unscoped ones cover
    // every row and feed the summary. The 2 matches the two places of S_Sum's mask.
    report::Group& g = l.addGroup("truck", "O_carnum");
    l.count("truck_count", "truck");
    l.sum("truck_sum", "S_Sum", 2, "truck");
    l.count("all_count");
    l.sum("all_sum", "S_Sum", 2);
    g.footer.height = 8;
    g.footer.line(0, 0.5, w, 0.5);
    g.footer.text(50, 1.5, 40, 5, "[ 합  계 ]").bold();
    // The truck's line count prints at x 105, under 운반회사, and its summed quantity at x 159, under
    // 수   량.
    g.footer
        .computed(
            105, 1.5, 30, 5, [](const Context& c) { return countOf(c, "truck_count"); }, "#,##0")
        .right();
    g.footer
        .computed(
            159, 1.5, 31, 5,
            [](const Context& c) { return report::formatNumber(c.sum("truck_sum"), "#,##0.00"); })
        .right();
    // Repeats the group footer over all trucks, reading the unscoped all_count and all_sum.
    Band& s = l.summary;
    s.height = 9;
    s.line(0, 0.5, w, 0.5);
    s.text(50, 2, 40, 5, "[ 총  합  계 ]").bold();
    s.computed(
         105, 2, 30, 5, [](const Context& c) { return countOf(c, "all_count"); }, "#,##0")
        .right();
    s.computed(159, 2, 31, 5, [](const Context& c) {
         return report::formatNumber(c.sum("all_sum"), "#,##0.00");
     }).right();
    return l;
}

// The column names are exactly the fields `truckTripsLayout` binds, so a caller fills this table
// and runs that layout over it.
report::Rows truckTripRows() {
    return report::Rows({"o_carnum", "name", "il_count", "il_m3", "ul_count", "ul_m3"});
}

report::Layout truckTripsLayout(const ShipmentPrintFrame& f) {
    report::Layout l;
    const double w =
        header(l, f, "[차량운행현황]", "일자 : " + f.firstDate, report::ImageWhen::EveryPage,
               {{0, 12, "순번"},
                {13, 28, "차량번호"},
                {42, 25, "기 사 명"},
                {68, 22, "운행횟수"},
                {91, 25, "수   량"},
                {117, 22, "누계횟수"},
                {140, 25, "누계수량"},
                {166, 24, "비   고"}});
    // An unscoped counter, read in the detail band as each line's sequence number under 순번.
    l.count("no");
    Band& d = l.detail;
    d.height = 6;
    d.computed(0, 0.5, 12, 5, [](const Context& c) { return countOf(c, "no"); }).center();
    d.field(13, 0.5, 28, 5, "o_carnum").center();
    d.field(42, 0.5, 25, 5, "name").center();
    d.field(68, 0.5, 22, 5, "il_count", "#,##0").right();
    d.field(91, 0.5, 25, 5, "il_m3", "#,##0.0").right();
    d.field(117, 0.5, 22, 5, "ul_count", "#,##0").right();
    d.field(140, 0.5, 25, 5, "ul_m3", "#,##0.0").right();
    // The sums take the field names themselves. Counts keep 0 places; cubic metres keep 2 but
    // print with one.
    l.sum("il_count", "il_count", 0);
    l.sum("il_m3", "il_m3", 2);
    l.sum("ul_count", "ul_count", 0);
    l.sum("ul_m3", "ul_m3", 2);
    Band& s = l.summary;
    s.height = 9;
    s.line(0, 0.5, w, 0.5);
    s.text(13, 2, 50, 5, "[ 총  합  계 ]").bold();
    // Gives the summary's four sums their name, column and mask. The summary items are laid out in
    // a loop over this table.
    const struct {
        const char* name;
        double x, width;
        const char* mask;
    } sums[] = {{"il_count", 68, 22, "#,##0"},
                {"il_m3", 91, 25, "#,##0.0"},
                {"ul_count", 117, 22, "#,##0"},
                {"ul_m3", 140, 25, "#,##0.0"}};
    for (const auto& sum : sums) {
        // The strings are copied into QStrings and captured by value, because the lambdas are
        // called while the report runs, after this function and its local table are gone.
        const QString n = sum.name, mask = sum.mask;
        s.computed(sum.x, 2, sum.width, 5, [n, mask](const Context& c) {
             return report::formatNumber(c.sum(n), mask);
         }).right();
    }
    return l;
}

// The day and month totals arrive as finished strings in `t` and print as plain text; only the
// line number is computed by the engine.
report::Layout shipmentsByCustomerLayout(const ShipmentPrintFrame& f,
                                         const CustomerShipmentTotals& t) {
    report::Layout l;
    const double w = header(l, f, "[거래처별 출하 현황]", period(f), report::ImageWhen::FirstPage,
                            {{0, 10, "No."},
                             {11, 40, "거래처"},
                             {52, 45, "현 장 명"},
                             {98, 22, "규  격"},
                             {121, 16, ""},
                             {138, 20, "출하량"},
                             {159, 14, "차량대수"},
                             {174, 16, "메  모"}});
    l.count("no");
    Band& d = l.detail;
    d.height = 6;
    d.computed(0, 0.5, 10, 5, [](const Context& c) { return countOf(c, "no"); }).center();
    d.field(11, 0.5, 40, 5, "V_INOUT");
    d.field(52, 0.5, 45, 5, "V_STATION");
    d.field(98, 0.5, 22, 5, "V_RULE").center();
    d.field(121, 0.5, 16, 5, "kind").center();
    d.field(138, 0.5, 20, 5, "OUT_", "#,##0.00").right();
    d.field(159, 0.5, 14, 5, "out_count", "#,##0").right();
    // The memo runs from x 174 to the right edge of the body, whatever width `bodyWidth` returned.
    d.field(174, 0.5, w - 174, 5, "memo");
    Band& s = l.summary;
    s.height = 16;
    s.line(0, 0.5, w, 0.5);
    // Two summary rows, at y 2 and y 9, fit in the band height of 16. Each row prints its label
    // and then the government, private and total figures as label/value pairs.
    const struct {
        double y;
        const char* label;
        QString government, privateSum, total;
    } lines[] = {{2, "[ 일     계 ]", t.dayGovernment, t.dayPrivate, t.dayTotal},
                 {9, "[ 월     계 ]", t.monthGovernment, t.monthPrivate, t.monthTotal}};
    for (const auto& line : lines) {
        s.text(11, line.y, 35, 5, line.label).bold();
        s.text(52, line.y, 16, 5, "관 수 :");
        s.text(68, line.y, 28, 5, line.government).right();
        s.text(100, line.y, 16, 5, "민 수 :");
        s.text(116, line.y, 28, 5, line.privateSum).right();
        s.text(148, line.y, 16, 5, "합  계 :");
        s.text(164, line.y, w - 164, 5, line.total).right();
    }
    return l;
}

report::Layout shipmentJournalLayout(const ShipmentPrintFrame& f) {
    report::Layout l;
    const double w = header(l, f, "[거래처별 출하일지]", period(f), report::ImageWhen::FirstPage,
                            {{0, 36, "거래처 명"},
                             {37, 38, "현장 명"},
                             {76, 20, "규  격"},
                             {97, 14, ""},
                             {112, 18, "수  량"},
                             {131, 20, "차량 번호"},
                             {152, 38, "시    간"}});
    // The group key joins customer and site with the unit separator 0x1f. Without it, customer
    // "AB" with site "C" and customer "A" with site "BC" would both give "ABC" and merge into one
    // group.
    report::Group& g = l.addGroup("site", [](const Context& c) {
        return QVariant(c.text("V_INOUT") + '\x1f' + c.text("V_STATION"));
    });
    // Each customer and site group ends its page, so the next group starts on a fresh one.
    g.newPageAfter = true;
    // This counter is scoped to the site group, so it restarts with each group. The first line
    // reads 1, which `firstOfGroup` tests and the every-fifth rule divides (5, 10, ...).
    l.count("in_group", "site");
    l.sum("group_sum", "O_OUTORDER", 2, "site");
    l.count("all_count");
    l.sum("all_sum", "O_OUTORDER", 2);
    // The names print on the first line of each customer and site only.
    const auto firstOfGroup = [](const Context& c) { return c.count("in_group") == 1; };
    Band& d = l.detail;
    d.height = 6;
    d.field(0, 0.5, 36, 5, "V_INOUT").showIf(firstOfGroup);
    d.field(37, 0.5, 38, 5, "V_STATION").showIf(firstOfGroup);
    d.field(76, 0.5, 20, 5, "V_RULE").center();
    d.field(97, 0.5, 14, 5, "kind").center();
    d.field(112, 0.5, 18, 5, "O_OUTORDER", "#,##0.00").right();
    d.field(131, 0.5, 20, 5, "O_carnum").center();
    // The date and time whole: a day takes 18 mm at the report's size.
    d.field(152, 0.5, 19, 5, "O_Date").center();
    d.field(171, 0.5, 19, 5, "O_OTIME").center();
    // A separator under every fifth line of a customer and site.
    d.line(0, 6, w, 6).showIf([](const Context& c) { return c.count("in_group") % 5 == 0; });
    g.footer.height = 8;
    g.footer.line(0, 0.5, w, 0.5);
    g.footer.text(37, 1.5, 38, 5, "[ 소     계 ]").bold();
    g.footer
        .computed(
            112, 1.5, 18, 5,
            [](const Context& c) { return report::formatNumber(c.sum("group_sum"), "#,##0.00"); })
        .right();
    // The group's line count, with 대 appended, prints under the truck number column; a group of 7
    // lines prints "7대".
    g.footer
        .computed(131, 1.5, 20, 5,
                  [](const Context& c) { return QString::number(c.count("in_group")) + "대"; })
        .right();
    Band& s = l.summary;
    s.height = 9;
    s.line(0, 0.5, w, 0.5);
    // The summary totals the quantity and line count over all groups, read from the unscoped
    // all_sum and all_count.
    s.text(37, 2, 38, 5, "[ 누     계 ]").bold();
    s.computed(112, 2, 18, 5, [](const Context& c) {
         return report::formatNumber(c.sum("all_sum"), "#,##0.00");
     }).right();
    s.computed(131, 2, 20, 5, [](const Context& c) {
         return QString::number(c.count("all_count")) + "대";
     }).right();
    return l;
}

}  // namespace mixdesk
