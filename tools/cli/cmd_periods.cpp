// `mixdesk-cli report material-usage|bills-received|receipts-by-salesperson|sales-by-standard`:
// the period reports of the sales and receipts books.
#include "periods/period_reports.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = [] {
    for (report::ReportDefinition& d : periodReportDefinitions())
        report::registerReport(std::move(d));
    return true;
}();

}  // namespace

}  // namespace mixdesk::cli
