#pragma once

#include <QDateTime>

#include "receivables/ledger.h"
#include "receivables/overview_report.h"
#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {
class Settings;
}

namespace mixdesk::receivables {

// The ledger grid and the product grid as sheets (written with kSheetHeadingRow): at most 12
// columns, numbers as numbers and the rest as text.
report::ReportDocument ledgerSheet(const Ledger& ledger);
report::ReportDocument productSheet(const std::vector<ProductSum>& products);

// The ledger page printed on the ledger layout of the transaction statements (site column on).
report::ReportDocument ledgerPrintout(Database& db, const Session& session,
                                      const Settings& settings, const LedgerAccount& account,
                                      const QDateTime& printedAt = {});

// `report customer-ledger --customer GRCD --site CODE [--book sales|tax] [--as-of YYYY-MM-DD]`.
report::ReportDefinition customerLedgerDefinition();

}  // namespace mixdesk::receivables
