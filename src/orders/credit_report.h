#pragma once

#include <QDateTime>

#include "core/session.h"
#include "orders/credit_service.h"
#include "report/document.h"
#include "report/layout.h"
#include "report/registry.h"
#include "report/rows.h"

namespace mixdesk::credit {

// The sites at risk on a day, one record each, the riskiest first.
report::Rows riskRows(const std::vector<RiskRow>& list);
// [여신 위험 현황] on A4 landscape.
report::Layout riskLayout(const Session& session, const QString& day, const QString& isoNumber);
report::ReportDocument buildRiskReport(Database& db, const Session& session, const QString& day,
                                       const QDateTime& printedAt = {}, bool sheet = false);

// The releases of held orders, one record each.
report::Rows releaseRows(const std::vector<Release>& list);
// [여신 보류 해제 내역] on A4 landscape.
report::Layout releaseLayout(const Session& session, const QString& from, const QString& to,
                             const QString& isoNumber);

report::ReportDocument buildReleaseReport(Database& db, const Session& session, const QString& from,
                                          const QString& to, bool sheet = false);

// `report credit --date D` and `report credit-releases --from D --to D`.
report::ReportDefinition riskDefinition();
report::ReportDefinition releasesDefinition();

}  // namespace mixdesk::credit
