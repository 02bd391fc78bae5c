#pragma once

#include <QDateTime>
#include <QImage>
#include <vector>

#include "masters/contract_shipment.h"
#include "report/document.h"
#include "report/layout.h"
#include "report/registry.h"
#include "report/rows.h"

namespace mixdesk {

struct Session;

// The records of Tqr_gae_chul_f, one per row; what a row without a contract leaves out is null.
report::Rows contractShipmentRows(const std::vector<ContractShipmentRow>& rows);

// "[계약량 대 출하량]" (Tqr_gae_chul_f) on A4 landscape: a group per customer and site with
// "[현장 합계]", "[전체 합계]" at the end, the approval picture on the first page only.
report::Layout contractShipmentLayout(const Session& session, const QString& day,
                                      const QImage& approval);

// The rows and the layout together; `printedAt` defaults to now.
report::ReportDocument contractShipmentReport(Database& db, const Session& session,
                                              const ContractShipmentRequest& request,
                                              const QImage& approval = {},
                                              const QDateTime& printedAt = {}, bool sheet = false);

// `report contract-shipment --customer G --date D [--book sales|tax]
// [--from-site S1 --to-site S2]`.
report::ReportDefinition contractShipmentDefinition();

}  // namespace mixdesk
