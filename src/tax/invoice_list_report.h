#pragma once

#include <QDateTime>
#include <vector>

#include "report/document.h"
#include "report/registry.h"
#include "tax/invoice_service.h"

namespace mixdesk {

// The printout of the invoice list (Tqr_taxlist_f): the listed invoices in the list's order,
// with the sums of their supply, VAT and total. The ISO number is left blank.
report::ReportDocument invoiceListReport(const std::vector<Invoice>& invoices,
                                         const QString& company, const QString& pictureFolder,
                                         const QDateTime& printedAt = {});

// `report invoice-list --book tax|union --from D --to D [--by date|number|customer
// --customer G --site C]`.
report::ReportDefinition invoiceListDefinition();

}  // namespace mixdesk
