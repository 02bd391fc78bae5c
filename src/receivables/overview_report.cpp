/*
 * Builds the overview as a spreadsheet document and offers it as the report receivables-overview,
 * which can only be produced as a spreadsheet.
 */
#include "receivables/overview_report.h"

namespace mixdesk::receivables {

report::ReportDocument overviewSheet(const Overview& overview) {
    report::ReportDocument doc;
    doc.title = "거래처 종합 현황";
    for (const OverviewColumn& c : overviewColumns()) {
        doc.sheet.headings << c.heading;
        // One mask per heading: the contract rate with one decimal, other numbers with none, and
        // an empty mask for text columns.
        doc.sheet.masks << (c.number ? (c.heading == "계약율" ? "%.1n" : "%.0n") : QString());
    }
    for (const OverviewRow& r : overview.rows) doc.sheet.rows.push_back(overviewCells(r));
    return doc;
}

report::ReportDefinition overviewDefinition() {
    report::ReportDefinition d;
    d.name = "receivables-overview";
    d.usage = "(--xlsx FILE only)";
    d.build = [](report::ReportRequest& r) {
        // A request for anything but a sheet is refused before the database is read.
        if (!r.wantSheet)
            throw report::ReportOptionError(
                "receivables-overview is a spreadsheet: use --xlsx FILE");
        return overviewSheet(loadOverview(r.db));
    };
    return d;
}

}  // namespace mixdesk::receivables
