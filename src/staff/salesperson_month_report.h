#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include "core/session.h"
#include "report/document.h"
#include "report/layout.h"
#include "report/registry.h"
#include "report/rows.h"
#include "staff/target_service.h"

namespace mixdesk {
class Database;
}

namespace mixdesk::reports {

// "[담당자별 목표 및 달성현황]": targets and actuals of every salesperson in one month.
class SalespersonMonthReport {
public:
    SalespersonMonthReport(Database& db, const Session& session) : db_(db), session_(session) {}

    static report::Rows rows(const std::vector<TargetLine>& lines);
    report::Layout layout(const QString& month, const std::vector<TargetLine>& lines,
                          const QImage& approval) const;
    // The month's lines from the books; `printedAt` defaults to now.
    report::ReportDocument build(const QString& month, const QImage& approval = {},
                                 const QDateTime& printedAt = {}) const;

private:
    Database& db_;
    const Session& session_;
};

// `report salesperson-month --month YYYY-MM [--level P|Q|R]`.
report::ReportDefinition salespersonMonthDefinition();

}  // namespace mixdesk::reports
