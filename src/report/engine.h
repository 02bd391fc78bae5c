#pragma once

#include "report/document.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk::report {

// Lays the rows out on pages: page header and column header on every page, group headers and
// footers on key changes, details with the row rule, the summary after the last record, the
// page footer at the bottom of every page (its room is kept free), page counts filled last.
// A report without rows still prints its headers, summary and footer.
ReportDocument layOut(const Layout& layout, const Rows& rows);

}  // namespace mixdesk::report
