/*
 * Turns an aging list into report rows and lays out a landscape receivables sheet over them.
 * agingRows flattens each AgingRow into named columns. agingLayout builds the page header, column
 * header, detail band and group footer, which read those same column names ("man", "ul1",
 * "misuul1", "sunsuul1", "dsp1" to "dsp5"), so a rename on one side must be made on the other.
 * buildAgingReport calls buildAging, then the layout, then report::layOut, in that order.
 * agingDefinition parses the command-line options into an AgingRequest and hands it to
 * buildAgingReport.
 */
#include "aging/aging_report.h"

#include "core/dates.h"
#include "core/iso.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"

namespace mixdesk::aging {

namespace {

// Horizontal position and width of one printed column, in the layout's units.
struct Col {
    double x, w;
};
// The columns tile the row: kMisu ends at 123 + 25 = 148, where the month columns begin, and kLast
// starts at 258, where the fifth month column ends.
constexpr Col kNo{0, 8}, kCustomer{11, 44}, kSite{55, 50}, kMan{105, 18}, kMisu{123, 25},
    kLast{258, 19};
constexpr double kMonthX = 148, kMonthW = 22;  // M1 ... M4, then 이전금액
constexpr double kLine = 5.5;

// Month column i sits right after column i - 1. For example, i = 0 gives x 148 and i = 4 gives x
// 148 + 4 * 22 = 236, which ends at 258, where kLast begins.
Col monthCol(int i) {
    return {kMonthX + i * kMonthW, kMonthW};
}

// An unset amount becomes a null variant, so its cell prints empty rather than 0. A set amount
// becomes a double so the numeric formats of the fields apply to it.
QVariant amount(const Amount& a) {
    return a ? QVariant(double(*a)) : QVariant();
}

// Row column names of the five buckets: index 0 is M1 and index 4 is the oldest bucket. The same
// names serve as detail fields and as sum names in the layout.
const char* const kDsp[] = {"dsp1", "dsp2", "dsp3", "dsp4", "dsp5"};

}  // namespace

// Only index 0 (M1) of ul, misuul and sunsuul is exported, but all five dsp buckets are. The
// values appended must stay in the order of the column names given to Rows.
report::Rows agingRows(const AgingList& list) {
    report::Rows rows({"salesperson_code", "salesperson", "grcd", "grcd_name", "code", "code_name",
                       "man", "ul1", "misuul1", "sunsuul1", "dsp1", "dsp2", "dsp3", "dsp4", "dsp5",
                       "lastdate"});
    rows.reserve(int(list.rows.size()));
    for (const AgingRow& r : list.rows)
        rows.append({r.salesperson_code, r.salesperson, r.grcd, r.grcd_name, r.code, r.code_name,
                     r.man, amount(r.ul[0]), amount(r.misuul[0]), amount(r.sunsuul[0]),
                     amount(r.dsp[0]), amount(r.dsp[1]), amount(r.dsp[2]), amount(r.dsp[3]),
                     amount(r.dsp[4]), r.lastdate});
    return rows;
}

report::Layout agingLayout(Database& db, const Session& session, AgingKind kind,
                           const QString& month, const AgingList& list, const QImage& approval) {
    const bool bySalesperson = kind == AgingKind::BySalesperson;
    report::Layout l;
    l.title = bySalesperson ? "담당자별 월별 미수 현황" : "거래처별 월별 미수 현황";
    l.setLandscape();
    const double w = l.bodyWidth();

    report::Band& h = l.pageHeader;
    // Kind 2 needs the extra height for the salesperson line at y 23.
    h.height = bySalesperson ? 30 : 24;
    h.text(0, 3, w, 10, bySalesperson ? "[담당자별 미수 발생현황]" : "[거래처별 미수 발생현황]")
        .size(16)
        .bold()
        .center();
    // From the 'yyyy-mm' month, left(4) takes the year and mid(5, 2) takes the two month digits.
    const std::pair<double, QString> period[] = {{0, "기      간 :"}, {22, month.left(4)},
                                                 {32, "년"},          {37, month.mid(5, 2)},
                                                 {43, "월"},          {48, "월분"}};
    // The label at x 0 is 22 wide, so the values start at 22. Every other piece is 10 wide.
    for (const auto& [x, t] : period) h.text(x, 17, x == 0 ? 22 : 10, 5, t);
    if (bySalesperson) {
        h.text(0, 23, 22, 5, "담  당  자 :");
        h.field(22, 23, 60, 5, "salesperson").titled("담당자");
    }
    // Kind 2 prints the stamp again on the first page of every salesperson.
    report::addApprovalPicture(
        l, approval,
        bySalesperson ? report::ImageWhen::FirstPageOfGroup : report::ImageWhen::FirstPage);

    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    std::vector<std::pair<Col, QString>> heads = {{kNo, "번호"},
                                                  {kCustomer, "거래처"},
                                                  {kSite, "현    장"},
                                                  {kMan, "담당자"},
                                                  {kMisu, "미수금"}};
    // The first four headings are the month numbers of M1 to M4. The fifth column is headed 이전금액
    // because the oldest bucket holds everything open at the end of M5.
    for (int i = 0; i < 4; ++i)
        heads.push_back({monthCol(i), list.months[size_t(i)].mid(5, 2) + "월"});
    heads.push_back({monthCol(4), "이전금액"});
    heads.push_back({kLast, "최종일"});
    for (const auto& [col, text] : heads) c.text(col.x, 1.5, col.w, 5, text).center().bold();

    // One group: the whole list for kind 1, each salesperson for kind 2.
    report::Group& g = l.addGroup(
        "man", bySalesperson ? report::fieldValue("salesperson_code")
                             : report::Value([](const report::Context&) { return QVariant(1); }));
    g.newPageAfter = bySalesperson;
    // The running count and every sum are tied to group "man", so they restart with each group,
    // and thus with each salesperson for kind 2.
    l.count("no", "man");
    l.sum("misuul1", "misuul1", 0, "man");
    l.sum("sunsuul1", "sunsuul1", 0, "man");
    for (const char* d : kDsp) l.sum(d, d, 0, "man");

    report::Band& d = l.detail;
    d.height = kLine;
    // The row number is the running count "no", not a row field.
    d.computed(kNo.x, 0.25, kNo.w, 5, [](const report::Context& x) {
         return QVariant(x.count("no"));
     }).right();
    d.field(kCustomer.x, 0.25, kCustomer.w, 5, "grcd_name");
    d.field(kSite.x, 0.25, kSite.w, 5, "code_name");
    // The site's own salesperson; kind 2's sheet also carries the salesperson of the page.
    d.field(kMan.x, 0.25, kMan.w, 5, "man").titled(bySalesperson ? "현장 담당자" : "담당자");
    d.field(kMisu.x, 0.25, kMisu.w, 5, "ul1", "#,##0.##").right();
    for (int i = 0; i < 5; ++i) {
        const Col col = monthCol(i);
        d.field(col.x, 0.25, col.w, 5, kDsp[i], "#,##0.##").right();
    }
    d.field(kLast.x, 0.25, kLast.w, 5, "lastdate").center();
    l.rowRule.every = 3;  // the header sets the counter to 1: rules under lines 2, 5, 8, ...

    report::Band& f = g.footer;
    // Room for two footer lines of 5.5 each plus 2: 13 in all.
    f.height = 2 * kLine + 2;
    f.line(0, 0.5, w, 0.5);
    // Each item captures its own sum name by value, so the closure reads that sum when the footer
    // prints.
    auto sumItem = [&f](double x, double y, double width, const QString& name) {
        f.computed(
             x, y, width, 5,
             [name](const report::Context& ctx) { return QVariant::fromValue(ctx.sum(name)); },
             "#,##0")
            .right();
    };
    // The first footer line holds the receivable total and the five bucket totals. The second
    // holds only the credit total.
    f.text(kCustomer.x, 1.5, kCustomer.w, 5, "미수금 합계").bold();
    sumItem(kMisu.x, 1.5, kMisu.w, "misuul1");
    for (int i = 0; i < 5; ++i) sumItem(monthCol(i).x, 1.5, kMonthW, kDsp[i]);
    f.text(kCustomer.x, 1.5 + kLine, kCustomer.w, 5, "선수금 합계").bold();
    sumItem(kMisu.x, 1.5 + kLine, kMisu.w, "sunsuul1");

    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    return l;
}

// printedAt is applied only when valid, so a default QDateTime leaves the layout's own print time
// in place.
report::ReportDocument buildAgingReport(Database& db, const Session& session,
                                        const AgingRequest& request, const QImage& approval,
                                        const QDateTime& printedAt, bool sheet) {
    const AgingList list = buildAging(db, session, request);
    report::Layout l = agingLayout(db, session, request.kind, request.month, list, approval);
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, agingRows(list));
}

report::ReportDefinition agingDefinition() {
    // Report name, usage text, accepted options and the builder that runs for a parsed request.
    return {"aging",
            "--month YYYY-MM [--by customer|salesperson] [--level P|Q|R]",
            {"--month", "--by", "--level"},
            {},
            [](report::ReportRequest& r) {
                AgingRequest a;
                a.month = report::monthOption(r);
                // --by defaults to customer. Any other value than the two accepted ones stops the
                // report with ReportOptionError.
                const QString by = r.option("--by", "customer");
                if (by != "customer" && by != "salesperson")
                    throw report::ReportOptionError("--by is customer or salesperson");
                a.kind = by == "customer" ? AgingKind::ByCustomer : AgingKind::BySalesperson;
                // The level is read from the session only after applyLevelOption has been given
                // the request, so these two lines keep their order.
                report::applyLevelOption(r);
                a.level = r.session.login_level;
                // An empty QDateTime is passed, so the print time is left to the layout.
                return buildAgingReport(r.db, r.session, a,
                                        report::approvalPicture(r.settings.pictureFolder()), {},
                                        r.wantSheet);
            }};
}

}  // namespace mixdesk::aging
