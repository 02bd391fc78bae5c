#pragma once

#include <QDateTime>
#include <QImage>

#include "aging/aging_service.h"
#include "core/session.h"
#include "report/document.h"
#include "report/layout.h"
#include "report/registry.h"
#include "report/rows.h"

namespace mixdesk::aging {

// The detail records of Tqr_misu_f2, one per listed site; unset amounts are null.
report::Rows agingRows(const AgingList& list);

// Tqr_misu_f2 on A4 landscape: kind 1 one group over the whole list, kind 2 one group per
// salesperson on its own pages with the approval stamp again, running numbers and sums restarted.
report::Layout agingLayout(Database& db, const Session& session, AgingKind kind,
                           const QString& month, const AgingList& list, const QImage& approval);

// The list and its layout together; `printedAt` defaults to now.
report::ReportDocument buildAgingReport(Database& db, const Session& session,
                                        const AgingRequest& request, const QImage& approval = {},
                                        const QDateTime& printedAt = {}, bool sheet = false);

// `report aging --month YYYY-MM [--by customer|salesperson] [--level P|Q|R]`.
report::ReportDefinition agingDefinition();

}  // namespace mixdesk::aging
