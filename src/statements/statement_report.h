#pragma once

#include <QDateTime>

#include "report/document.h"
#include "report/registry.h"
#include "statements/statement_service.h"

namespace mixdesk {
class Settings;
}

namespace mixdesk::statements {

// Where the statement goes ("구분"): the screen, blank paper or the pre-printed statement paper.
enum class Paper { Screen = 0, Blank = 1, Form = 2 };

// The document of the statement screen:
//   kind 1 Tqr_gare_f1 (nothing on pre-printed paper), kind 3 Tqr_gare_f3 (blank paper always),
//   kind 2 Tqr_gare_f2 followed by Tqr_gare_f5, or Tqr_gare_f4 on pre-printed paper.
// `printDate` ('yyyy-mm-dd') is the date of the pre-printed form.
report::ReportDocument statementReport(Database& db, const Session& session,
                                       const Settings& settings, const CustomerStatement& statement,
                                       Paper paper, const QString& printDate = {},
                                       const QDateTime& printedAt = {}, bool sheet = false);

// The whole ledger of a site or customer (wholeLedger), as the customer and site screens print it.
report::ReportDocument ledgerReport(Database& db, const Session& session, const Settings& settings,
                                    const QString& grcd, const QString& code, bool siteColumn);

// `report statement`, `report sales-statement` and `report ledger-statement`.
std::vector<report::ReportDefinition> statementDefinitions();

}  // namespace mixdesk::statements
