/*
 * Turns the contract-versus-shipment rows into report records and lays them out as a landscape
 * printout grouped by customer and site, with sums per site and for the whole report.
 * contractShipmentDefinition reads the command-line options into a ContractShipmentRequest, and
 * contractShipmentReport passes it on: contractShipment fetches the rows, contractShipmentRows
 * turns them into records, contractShipmentLayout builds the bands, and report::layOut joins the
 * two. The column table places headings, detail fields and sums alike. kSums is shared by the sum
 * registrations and sumLine, and each sum name is a prefix plus a field.
 */
#include "masters/contract_shipment_report.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"

namespace mixdesk {

using report::Decimal;

namespace {

// Left offset and width of one printed column, in the units the bands take for positions.
struct Col {
    double x, w;
};
// Most columns start where the previous one ends: kSite at 0+40=40, kStandard at 40+40=80. The
// last one, kLast, ends at 259+18=277.
constexpr Col kCustomer{0, 40}, kSite{40, 40}, kStandard{80, 34}, kAmount{114, 20}, kDanga{134, 16},
    kTotal{150, 24}, kShipped{174, 20}, kShippedKum{194, 24}, kLeft{218, 20}, kDelivery{240, 18},
    kLast{259, 18};
// Height of a detail line and of a site group header.
constexpr double kLine = 5.5;
// Quantities are kept to thousandths (as summed) and printed to hundredths.
constexpr int kQuantityPlaces = 3;
// Unit prices are kept to hundredths, although the detail prints them with "#,##0".
constexpr int kPricePlaces = 2;

// Keeping three places lets the sums add thousandths, while the "#,##0.00" masks print only two.
QVariant quantity(const money::Exact& v) {
    return QVariant::fromValue(Decimal::fromExact(v, kQuantityPlaces));
}

// Whole won with no decimal places.
QVariant won(qint64 v) {
    return QVariant::fromValue(Decimal{v, 0});
}

// The five sums of a group footer and of the summary, under their columns.
struct Summed {
    // Row field that is summed; it is also the suffix of the sum's name.
    const char* field;
    Col col;
    const char* mask;
    // Precision the sum is kept at: three places for the quantity columns and zero for the won
    // columns.
    int places;
};
// Both contractShipmentLayout and sumLine walk this one table, so a new entry gets a sum
// registered and printed in both the site footer and the summary.
constexpr Summed kSums[] = {{"amount", kAmount, "#,##0.00", kQuantityPlaces},
                            {"tot_kum", kTotal, "#,##0", 0},
                            {"chul_m3", kShipped, "#,##0.00", kQuantityPlaces},
                            {"chul_kum", kShippedKum, "#,##0", 0},
                            {"mi_chul", kLeft, "#,##0.00", kQuantityPlaces}};

// Puts the caption in the site column and one right-aligned cell per kSums entry, each reading the
// sum named prefix+field, for example "site_chul_m3". The prefix must be the one the layout used
// when it registered the sums.
void sumLine(report::Band& b, const QString& caption, const QString& prefix) {
    b.text(kSite.x, 1, kSite.w, 5, caption).bold();
    for (const Summed& s : kSums) {
        const QString name = prefix + s.field;
        // The name is captured by value because the lambda is called at layout time, long after
        // this loop has ended.
        b.computed(
             s.col.x, 1, s.col.w, 5,
             [name](const report::Context& c) { return QVariant::fromValue(c.sum(name)); }, s.mask)
            .right();
    }
}

}  // namespace

// The column list and each appended value list must stay in the same order and have the same 14
// entries.
report::Rows contractShipmentRows(const std::vector<ContractShipmentRow>& rows) {
    report::Rows out({"grcd", "gr_name", "hyun_code", "hyun_name", "re_code", "standard", "amount",
                      "danga", "tot_kum", "chul_m3", "chul_kum", "mi_chul", "delivery",
                      "choijong"});
    out.reserve(int(rows.size()));
    for (const ContractShipmentRow& r : rows) {
        // A contracted row fills every column. A row with no contract keeps only its identifying
        // fields plus the shipped quantity and shipped amount, and its other columns are null.
        if (r.contracted)
            out.append({r.grcd, r.gr_name, r.hyun_code, r.hyun_name, r.re_code, r.standard,
                        quantity(r.amount),
                        QVariant::fromValue(Decimal::fromExact(r.danga, kPricePlaces)),
                        won(r.tot_kum), quantity(r.chul_m3), won(r.chul_kum), quantity(r.mi_chul),
                        r.delivery, r.choijong});
        else
            out.append({r.grcd, r.gr_name, r.hyun_code, r.hyun_name, r.re_code, r.standard,
                        QVariant(), QVariant(), QVariant(), quantity(r.chul_m3), won(r.chul_kum),
                        QVariant(), QVariant(), QVariant()});
    }
    return out;
}

// Builds the page header, column headings, site group with header and footer, detail line, summary
// and common footer. The rows are supplied separately.
report::Layout contractShipmentLayout(const Session& session, const QString& day,
                                      const QImage& approval) {
    report::Layout l;
    l.title = "계약량 대 출하량";
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    // Width of the body between the 10-unit margins. Rules and centred titles span this width.
    const double w = l.bodyWidth();

    report::Band& h = l.pageHeader;
    // Height 30 fits the title at 3 to 13, the product line at 17 and the day line at 23.
    h.height = 30;
    h.text(0, 3, w, 10, "[계약량 대 출하량]").size(18).bold().center();
    h.text(2, 17, 22, 5, "품       명 :");
    h.text(24, 17, 80, 5, session.cur_japum);
    h.text(2, 23, 22, 5, "일       자 :");
    h.text(24, 23, 40, 5, day);
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);

    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    // Each heading uses the same Col as its detail field, so it sits exactly above its values.
    const std::pair<Col, const char*> heads[] = {
        {kCustomer, "거래처명"}, {kSite, "현장명"},          {kStandard, "규격"},
        {kAmount, "계약량"},     {kDanga, "단가"},           {kTotal, "금액"},
        {kShipped, "출하량"},    {kShippedKum, "출하 금액"}, {kLeft, "미출하량"},
        {kDelivery, "납기일"},   {kLast, "최종일"}};
    for (const auto& [col, text] : heads) c.text(col.x, 1.5, col.w, 5, text).center().bold();

    // A site's group: the customer code followed by the site code.
    report::Group& g = l.addGroup("site", [](const report::Context& x) {
        // The separator keeps keys apart that would otherwise run together. Customer "A1" with
        // site "23" and customer "A12" with site "3" would both give "A123" without it.
        return QVariant(x.text("grcd") + QChar(0x1f) + x.text("hyun_code"));
    });
    g.header.height = kLine;
    // The customer column is split into a 10-wide code and a 30-wide name. The site column below
    // is split into 8 and 32.
    g.header.field(kCustomer.x, 0.25, 10, 5, "grcd").titled("거래처코드");
    g.header.field(kCustomer.x + 10, 0.25, kCustomer.w - 10, 5, "gr_name").titled("거래처명");
    g.header.field(kSite.x, 0.25, 8, 5, "hyun_code").titled("현장코드");
    g.header.field(kSite.x + 8, 0.25, kSite.w - 8, 5, "hyun_name").titled("현장명");
    // A site whose lines run onto the next page is named again there.
    g.repeatHeader = true;
    // "(계속)" appears only when the header is repeated on a following page.
    g.header.text(kStandard.x, 0.25, kStandard.w, 5, "(계속)").showIf([](const report::Context& x) {
        return x.continued();
    });
    // Each field is registered twice. The "site_" sum is scoped to the "site" group, and the
    // "all_" sum covers the whole report.
    for (const Summed& s : kSums) {
        l.sum(QString("site_") + s.field, s.field, s.places, "site");
        l.sum(QString("all_") + s.field, s.field, s.places);
    }

    report::Band& d = l.detail;
    d.height = kLine;
    // The standard column holds the standard's code in its first 10 units and its name in the
    // rest.
    d.field(kStandard.x, 0.25, 10, 5, "re_code").titled("규격코드");
    d.field(kStandard.x + 10, 0.25, kStandard.w - 10, 5, "standard");
    d.field(kAmount.x, 0.25, kAmount.w, 5, "amount", "#,##0.00").right();
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga", "#,##0").right();
    d.field(kTotal.x, 0.25, kTotal.w, 5, "tot_kum", "#,##0").right();
    d.field(kShipped.x, 0.25, kShipped.w, 5, "chul_m3", "#,##0.00").right();
    d.field(kShippedKum.x, 0.25, kShippedKum.w, 5, "chul_kum", "#,##0").right();
    d.field(kLeft.x, 0.25, kLeft.w, 5, "mi_chul", "#,##0.00").right();
    d.field(kDelivery.x, 0.25, kDelivery.w, 5, "delivery").center();
    d.field(kLast.x, 0.25, kLast.w, 5, "choijong").center();

    report::Band& f = g.footer;
    // The extra 2 leaves room for the rule at 0.5 above the sums, which start at 1.
    f.height = kLine + 2;
    f.line(kSite.x, 0.5, w, 0.5);
    sumLine(f, "[현장 합계]", "site_");

    report::Band& s = l.summary;
    s.height = kLine + 3;
    // Two rules, at 0.5 and 1, set the grand total apart from the site footers.
    s.line(0, 0.5, w, 0.5);
    s.line(0, 1, w, 1);
    sumLine(s, "[전체 합계]", "all_");

    // The ISO line is left empty on this printout.
    report::addCommonPageFooter(l, {session.cur_saup_name, {}});
    return l;
}

report::ReportDocument contractShipmentReport(Database& db, const Session& session,
                                              const ContractShipmentRequest& request,
                                              const QImage& approval, const QDateTime& printedAt,
                                              bool sheet) {
    // Builds a fresh layout for each call, so the request's day and the session's product and
    // business name appear on it.
    report::Layout l = contractShipmentLayout(session, request.day, approval);
    // An invalid (default) printedAt keeps the layout's own printing time.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, contractShipmentRows(contractShipment(db, request)));
}

// Gives the report's name, its usage text, the options it accepts and a handler that turns the
// parsed options into a document.
report::ReportDefinition contractShipmentDefinition() {
    return {"contract-shipment",
            "--customer G --date YYYY-MM-DD [--book sales|tax] [--from-site S1 --to-site S2]",
            {"--customer", "--date", "--book", "--from-site", "--to-site"},
            {},
            [](report::ReportRequest& r) {
                ContractShipmentRequest q;
                q.grcd = r.option("--customer");
                // A customer is required. The day and book come from the shared option helpers.
                if (q.grcd.isEmpty()) throw report::ReportOptionError("--customer is required");
                q.day = report::dayOption(r);
                q.book = ShipmentBook(report::bookOption(r, {"sales", "tax"}));
                q.fromSite = r.option("--from-site");
                q.toSite = r.option("--to-site");
                // The two site bounds go together: either both are given or neither is. A range is
                // used only when both are present.
                if (q.fromSite.isEmpty() != q.toSite.isEmpty())
                    throw report::ReportOptionError("--from-site and --to-site go together");
                q.siteRange = !q.fromSite.isEmpty();
                // An unknown customer code is refused as an option error before any report data is
                // read.
                if (!r.db.exists("select 1 from customer where grcd = ?", {q.grcd}))
                    throw report::ReportOptionError(QString("unknown customer '%1'").arg(q.grcd));
                return contractShipmentReport(r.db, r.session, q,
                                              report::approvalPicture(r.settings.pictureFolder()),
                                              {}, r.wantSheet);
            }};
}

}  // namespace mixdesk
