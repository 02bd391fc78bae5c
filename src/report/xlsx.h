#pragma once

#include <QString>

#include "report/document.h"

namespace mixdesk::report {

// writeXlsx (report/output.h) with the headings on the 0-based row `headingRow` and the rows
// right below them, for exports whose layout leaves rows above the table.
bool writeXlsxFrom(const ReportDocument& doc, const QString& path, int headingRow,
                   QString* error = nullptr);

}  // namespace mixdesk::report

namespace mixdesk::report {

// The heading row of a named report's spreadsheet (0 unless set), which `mixdesk-cli report NAME
// --xlsx` honours; set once beside the report's registration.
void setXlsxHeadingRow(const QString& reportName, int headingRow);
int xlsxHeadingRow(const QString& reportName);

}  // namespace mixdesk::report
