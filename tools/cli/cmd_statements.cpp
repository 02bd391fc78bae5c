// `mixdesk-cli report statement|sales-statement|ledger-statement|monthly-*|price-by-standard`:
// the documents sent to customers and the monthly sales-and-receipts printouts.
#include "report/registry.h"
#include "statements/monthly_report.h"
#include "statements/statement_report.h"

namespace mixdesk::cli {

namespace {

bool registerAll() {
    for (report::ReportDefinition& d : statements::statementDefinitions())
        report::registerReport(std::move(d));
    for (report::ReportDefinition& d : statements::monthlyDefinitions())
        report::registerReport(std::move(d));
    return true;
}

const bool registered = registerAll();

}  // namespace
}  // namespace mixdesk::cli
