#pragma once

#include <QDateTime>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// "[차량운행현황]" (TFrm_CarPrint1): every truck that ran in the month up to the date, with its
// runs and quantity of the day (0 when it did not run that day) and of the month to date, from
// the dispatching program's shipment table.
report::ReportDocument vehicleRunsReport(Database& db, const Session& session, const QString& date,
                                         const QString& pictureFolder = {},
                                         const QDateTime& printedAt = {}, bool sheet = false);

// `report vehicle-runs --date D`.
report::ReportDefinition vehicleRunsDefinition();

}  // namespace mixdesk
