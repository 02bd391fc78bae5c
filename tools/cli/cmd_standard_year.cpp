// `mixdesk-cli report standard-year`: one standard's sales of a year by month and class.
#include "periods/standard_year_report.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = report::registerReport(standardYearDefinition());

}  // namespace

}  // namespace mixdesk::cli
