#pragma once

#include <QDateTime>
#include <QString>

#include "books/sales_service.h"
#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// A tax-book printout of a period. The invoice summary (kind 5) and the issued statements (6)
// filter by the session's login level; the registers list every class.
struct TaxRegisterPeriod {
    QString from, to;               // 'yyyy-mm-dd'
    BookKind book = BookKind::Tax;  // Tax: tax / tax_mast; Union: jo_tax / jo_mast
    QString pictureFolder;
    QDateTime printedAt;  // invalid: now
    bool sheet = false;
};

// Kind 5, "[세금계산서 합계표]" (Tqr_taxhap_f): invoices per customer and site with their
// count and sums.
report::ReportDocument invoiceSummaryReport(Database& db, const Session& session,
                                            const TaxRegisterPeriod& period);
// Kind 6, "[명세서 발행 내역]" (Tqr_taxgare_f): the book rows of each invoice of the period.
report::ReportDocument issuedStatementsReport(Database& db, const Session& session,
                                              const TaxRegisterPeriod& period);
// Kind 10, "규 격 별 집 계 표" (Tqr_taxgare_f1): the invoiced rows by standard, public-sector
// ('K') rows left out.
report::ReportDocument standardSummaryReport(Database& db, const Session& session,
                                             const TaxRegisterPeriod& period);
// Kind 11, "매   출   장": the invoiced rows per invoice, class T first, then S, L, K.
report::ReportDocument salesRegisterReport(Database& db, const Session& session,
                                           const TaxRegisterPeriod& period);
// Kinds 12 and 14, "[세금계산서 발행 대장]" / "[세금계산서 미발행 대장]" (Tqr_mastilbo_f3):
// the sales-book rows of the period that carry an invoice date, or that carry none (NULL).
report::ReportDocument salesBookRegisterReport(Database& db, const Session& session,
                                               const TaxRegisterPeriod& period, bool issued);

// `report tax-summary|tax-statements|tax-by-standard|sales-register|issued-register|
// unissued-register --book tax|union --from D --to D [--level P|Q|R]`.
std::vector<report::ReportDefinition> taxRegisterDefinitions();

}  // namespace mixdesk
