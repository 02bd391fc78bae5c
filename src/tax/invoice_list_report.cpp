/*
 * Builds the printed summary of a list of invoices and registers the command-line report that
 * searches invoices and prints that summary. invoiceListReport copies each invoice into a row
 * table. It then describes a framed page header with captions and the approval picture, a detail
 * band read from the rows by field name, and a summary band with three running sums, and hands the
 * layout and the rows to report::layOut. invoiceListDefinition checks the options, runs
 * InvoiceService::search with them and passes the found invoices, in the search's order, to
 * invoiceListReport.
 */
#include "tax/invoice_list_report.h"

#include "core/dates.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/frame.h"
#include "report/rows.h"
#include "tax/etax_invoices.h"

namespace mixdesk {

report::ReportDocument invoiceListReport(const std::vector<Invoice>& invoices,
                                         const QString& company, const QString& pictureFolder,
                                         const QDateTime& printedAt) {
    // The row columns are given in the same order as the values of each append below; etax holds
    // the text etaxStateText gives for the invoice.
    report::Rows rows(
        {"kawn", "ho", "ilja", "grcd_name", "code_name", "hap_kum", "hap_vatkum", "hap", "etax"});
    for (const Invoice& i : invoices)
        rows.append({i.kawn, i.ho, i.ilja, i.grcd_name, i.code_name, double(i.hap_kum),
                     double(i.hap_vatkum), double(i.hap), etaxStateText(i)});
    report::Layout l;
    l.title = "세금계산서 합계표";
    l.setMargins(10, 10, 10, 10);
    // An invalid printedAt, the default, leaves the layout's own printed time untouched.
    if (printedAt.isValid()) l.printedAt = printedAt;
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.frame = true;
    h.height = 32;
    h.text(0, 4, w, 10, "[세금계산서 합계표]").bold().size(16).center();
    report::addApprovalPicture(l, report::approvalPicture(pictureFolder),
                               report::ImageWhen::FirstPage);
    // Captions sit at y 24 inside the 32 mm header band, and each x and width matches a detail
    // field below, e.g. 일 자 at 17 with width 22 like ILJA.
    report::addColumnCaptions(h, w, 24, 0,
                              {{0, 16, "책번호"},
                               {17, 22, "일 자"},
                               {40, 30, "거래처"},
                               {71, 26, "현장"},
                               {98, 22, "공급가액"},
                               {121, 18, "세액"},
                               {140, 20, "합계"},
                               {161, 29, "전자발행"}});

    report::Band& d = l.detail;
    d.height = 6;
    // The book number prints as KAWN right-aligned in the first 7 mm, a bold dash, then HO, so
    // kawn 3 and ho 12 read as 3-12.
    d.field(0, 0.5, 7, 5, "KAWN").right();
    d.text(7, 0.5, 2, 5, "-").bold().center();
    d.field(9, 0.5, 7, 5, "HO");
    d.field(17, 0.5, 22, 5, "ILJA").center();
    d.field(40, 0.5, 30, 5, "GRCD_NAME");
    d.field(71, 0.5, 26, 5, "CODE_NAME");
    // Small enough for "승인" and the 24 digits of the approval number.
    d.field(161, 0.5, 29, 5, "ETAX").size(6);
    report::Band& s = l.summary;
    s.height = 8;
    s.line(0, 0.5, w, 0.5);
    s.text(40, 2, 30, 5, "합  계").bold();
    const struct {
        const char* name;
        double x, width;
    } sums[] = {{"HAP_KUM", 98, 22}, {"HAP_VATKUM", 121, 18}, {"HAP", 140, 20}};
    // Each money column gets a detail field formatted #,##0, a running sum with the column's own
    // name, and a summary cell at the same x and width that formats that sum.
    for (const auto& x : sums) {
        const QString n = x.name;
        d.field(x.x, 0.5, x.width, 5, n, "#,##0").right();
        l.sum(n, n, 0);
        // The closure keeps its own copy of the name because it runs when the document is laid
        // out, after this loop is done.
        s.computed(x.x, 2, x.width, 5, [n](const report::Context& c) {
             return report::formatNumber(c.sum(n), "#,##0");
         }).right();
    }
    report::addCommonPageFooter(l, {company, {}});
    return report::layOut(l, rows);
}

report::ReportDefinition invoiceListDefinition() {
    return {"invoice-list",
            "--book tax|union --from YYYY-MM-DD --to YYYY-MM-DD [--by date|number|customer "
            "--customer G --site C] (세금계산서 조회 목록)",
            {"--book", "--from", "--to", "--by", "--customer", "--site"},
            {},
            [](report::ReportRequest& r) {
                // The value bookOption returns for tax or union is cast straight to BookKind.
                const auto book = BookKind(report::bookOption(r, {"tax", "union"}, {}));
                InvoiceSearch s;
                std::tie(s.from, s.to) = report::periodOptions(r);
                // The index of --by in kinds becomes the InvoiceSearch::By value, so this list
                // must stay in the enum's order; number is the default.
                const QString by = r.option("--by", "number");
                const QStringList kinds = {"date", "number", "customer"};
                if (!kinds.contains(by))
                    throw report::ReportOptionError("--by is date, number or customer");
                s.by = InvoiceSearch::By(kinds.indexOf(by));
                s.grcd = r.option("--customer");
                s.code = r.option("--site");
                // The customer and site filters only go with --by customer, so --by date --site C
                // is refused.
                if (s.by != InvoiceSearch::Customer && !(s.grcd + s.code).isEmpty())
                    throw report::ReportOptionError("--customer and --site need --by customer");
                if (s.by == InvoiceSearch::Customer && s.grcd.isEmpty())
                    throw report::ReportOptionError("--by customer needs --customer");
                InvoiceService invoices(r.db, book);
                // The session's current business name is printed in the page footer, and printedAt
                // stays at its default.
                return invoiceListReport(invoices.search(s), r.session.cur_saup_name,
                                         r.settings.pictureFolder());
            }};
}

}  // namespace mixdesk
