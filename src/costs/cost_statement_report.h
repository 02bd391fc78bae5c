#pragma once

#include <QDateTime>
#include <QImage>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

struct CostStatementRequest {
    QString from, to;  // 'yyyy-mm', both included
    QImage approval;
    QDateTime printedAt;  // invalid: now
    bool sheet = false;
};

// "[레미콘 제조 원가 명세서]": per standard of the sales book the production, the material
// quantities and amounts, labour, overhead, the manufacturing cost and the cost per m3; months
// whose labour and overhead could not be spread are listed under the totals.
report::ReportDocument costStatementReport(Database& db, const Session& session,
                                           const CostStatementRequest& request);

// `report manufacturing-cost --from YYYY-MM --to YYYY-MM [--level P|Q|R]`.
report::ReportDefinition costStatementDefinition();

}  // namespace mixdesk
