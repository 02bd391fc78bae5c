#pragma once

#include <QString>

#include "receivables/overview.h"
#include "report/document.h"
#include "report/registry.h"

namespace mixdesk::receivables {

// The spreadsheets of the overview and the ledger keep the first row free: their headings go
// on row 2 (0-based 1), the rows from row 3.
inline constexpr int kSheetHeadingRow = 1;

// The overview as a sheet (written with kSheetHeadingRow): numbers as numbers and codes, dates
// and names as text.
report::ReportDocument overviewSheet(const Overview& overview);

// `report receivables-overview --xlsx FILE`.
report::ReportDefinition overviewDefinition();

}  // namespace mixdesk::receivables
