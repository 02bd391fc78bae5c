#pragma once

#include <QDateTime>
#include <QImage>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// What the period reports of the sales and receipts books are asked for. The session gives the
// data level, the business place, the product name and the ISO document.
struct PeriodReportRequest {
    QString from, to;  // 'yyyy-mm-dd', both included
    QString code;      // salesperson (receipts by salesperson) or product code; empty: all
    QImage approval;
    QDateTime printedAt;  // invalid: now
    bool sheet = false;
};

// "[일자별 원재료 사용 현황]" (Tqr_size_f2): by day and product, the quantity sold and the
// materials of the product's current mix; a product without one is listed as "배합없음".
report::ReportDocument materialUsageReport(Database& db, const Session& session,
                                           const PeriodReportRequest& request);
// "[어음 입금 현황]" (Tqr_ipkumilbo_f2): every receipt with a bill amount.
report::ReportDocument billsReceivedReport(Database& db, const Session& session,
                                           const PeriodReportRequest& request);
// "[담당자별 입금 현황]" (Tqr_dam_ipkum_f): receipts by salesperson, each on his own pages.
report::ReportDocument receiptsBySalespersonReport(Database& db, const Session& session,
                                                   const PeriodReportRequest& request);
// "[규격별 판매 현황]" (Tqr_sizemast_F): sales by standard, product name and customer class.
report::ReportDocument salesByStandardReport(Database& db, const Session& session,
                                             const PeriodReportRequest& request);

// `report material-usage|bills-received|receipts-by-salesperson|sales-by-standard`.
std::vector<report::ReportDefinition> periodReportDefinitions();

}  // namespace mixdesk
