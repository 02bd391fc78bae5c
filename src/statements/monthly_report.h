#pragma once

#include <QDateTime>
#include <QImage>

#include "report/document.h"
#include "report/registry.h"
#include "statements/monthly_service.h"

namespace mixdesk::statements {

// The printout of a monthly request: Tqr_mastipkum_f1 (kinds 1 and 2), Tqr_kwan_sa_f (3) or
// Tqr_geugouc_f (5); `printedAt` defaults to now.
report::ReportDocument monthlyReport(Database& db, const Session& session,
                                     const MonthlyRequest& request, const QImage& approval = {},
                                     const QDateTime& printedAt = {}, bool sheet = false);

// `report monthly-by-customer`, `monthly-by-salesperson`, `monthly-by-sector`,
// `price-by-standard`.
std::vector<report::ReportDefinition> monthlyDefinitions();

}  // namespace mixdesk::statements
