/*
 * Registers the salesperson-month and daily-performance reports, in that order, whenever the
 * report command's registration calls registerStaffReports.
 */
#include "cli/printing.h"
#include "report/registry.h"
#include "staff/daily_performance_report.h"
#include "staff/salesperson_month_report.h"

namespace mixdesk::cli {

void registerStaffReports() {
    report::registerReport(reports::salespersonMonthDefinition());
    report::registerReport(reports::dailyPerformanceDefinition());
}

}  // namespace mixdesk::cli
