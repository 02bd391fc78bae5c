#pragma once

#include <QDateTime>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// "매출채권현황 (조달계약)" (Tqr_kwanlist_f): for each government site and standard under
// contract, the contracted quantity against what was shipped and invoiced up to the date, and
// the month's shipments and invoices.
report::ReportDocument governmentContractsReport(Database& db, const Session& session,
                                                 const QString& date,
                                                 const QDateTime& printedAt = {},
                                                 bool sheet = false);

// `report government-contracts --date D` (no data level: the contracts are the government's).
report::ReportDefinition governmentContractsDefinition();

}  // namespace mixdesk
