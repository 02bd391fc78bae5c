#pragma once

#include <QStringList>

#include "report/document.h"
#include "report/registry.h"
#include "tax/invoice_service.h"

namespace mixdesk {

class Database;
class Settings;
struct Session;

namespace invoice_print {

// The form name of the invoice paper in the settings: print/tax_invoice_offset_x, _offset_y.
inline constexpr const char* kForm = "tax_invoice";

// The characters of a whole-won amount in `boxes` boxes, right-aligned (last character in the
// units box); boxes beyond the number's length stay empty.
QStringList boxes(qint64 amount, int boxes);
// The blank-box count (공란수): 11 minus the number of characters of the supply total.
int blankCount(qint64 supply);

}  // namespace invoice_print

// The invoice (Tqr_tax_f2) on the pre-printed two-copy paper, both copies from the same
// values: the buyer from `customer`, the supplier's product text from enrol. The settings'
// offsets move every item; without settings nothing moves.
report::ReportDocument invoicePaper(Database& db, const Invoice& inv,
                                    const Settings* settings = nullptr);

// What the statement prints of the buyer (the screen's fields).
struct StatementBuyer {
    QString saupja, name, daepyo, address, uptae, jongmok;
};

// "&8.명세서": the transaction statement of the rows carrying the invoice's mark, followed by
// their summary by standard and price. An empty remark reads "현장통합" and asks for the site
// column on each row (session.statement_site_column).
report::ReportDocument invoiceStatement(Database& db, Session& session, BookKind book,
                                        const Invoice& inv, const StatementBuyer& buyer);

// `report invoice` and `report invoice-statement` (--book --date --kawn --ho).
std::vector<report::ReportDefinition> invoiceReportDefinitions();

}  // namespace mixdesk
