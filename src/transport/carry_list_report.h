#pragma once

#include <QDateTime>
#include <QImage>
#include <vector>

#include "report/document.h"
#include "report/registry.h"
#include "transport/transport_costs.h"

namespace mixdesk {

class Database;
struct Session;

// "[차량 운반비 현황]" (Tqr_carry_list_f, A4 landscape): the transport-cost list as shown, its
// "합계" and "총 합 계" lines boxed.
report::ReportDocument carryListReport(Database& db, const Session& session, const QString& from,
                                       const QString& to,
                                       const std::vector<transport::CarryRow>& rows,
                                       const QImage& approval = {}, const QDateTime& printedAt = {},
                                       bool sheet = false);

// `report transport-costs --from D --to D [--vehicle CODE]`.
report::ReportDefinition transportCostsDefinition();

}  // namespace mixdesk
