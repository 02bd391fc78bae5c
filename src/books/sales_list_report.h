#pragma once

#include <QDateTime>
#include <QImage>

#include "books/sales_list.h"
#include "core/session.h"
#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;

// The printed period list "[거래처별 판매 현황]" (Tqr_mastilbo_f2): the book's rows of the period
// by date, each date closed by "소  계" and "누  계", and the government, private and total
// sums of the period.
report::ReportDocument salesPeriodReport(Database& db, const Session& session,
                                         const SalesListRequest& request,
                                         const QImage& approval = {},
                                         const QDateTime& printedAt = {}, bool sheet = false);

// The printed customer or product list (Tqr_custmast_f): the list with its summary lines on
// grey, "[거래처별 판매 현황]" or "[규격별 판매 현황]".
report::ReportDocument salesGroupedReport(Database& db, const Session& session,
                                          const SalesListRequest& request,
                                          const QImage& approval = {},
                                          const QDateTime& printedAt = {}, bool sheet = false);

// `report sales-period|sales-by-customer|sales-by-product --book B --from D --to D
// [--level P|Q|R]`.
std::vector<report::ReportDefinition> salesListDefinitions();

}  // namespace mixdesk
