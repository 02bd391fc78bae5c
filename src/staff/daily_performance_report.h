#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include "core/session.h"
#include "report/document.h"
#include "report/layout.h"
#include "report/registry.h"
#include "staff/daily_performance.h"

namespace mixdesk {
class Database;
}

namespace mixdesk::reports {

// "일 일 영 업 실 적 현 황": one A4 page of the day's sales and receipts by sector, the month's
// targets and achievement, the balances brought in and the receivables after the day.
class DailyPerformanceReport {
public:
    DailyPerformanceReport(Database& db, const Session& session) : db_(db), session_(session) {}

    // `dateText` is printed after "작업 일자:" as the screen's date field shows it (empty before
    // a date was chosen, with every figure zero).
    report::Layout layout(const DailyPerformance& figures, const PerformanceExtras& extras,
                          const QString& dateText, const QImage& approval) const;
    // The printed figures as spreadsheet rows: section, line, values.
    static report::Sheet sheet(const DailyPerformance& figures, const PerformanceExtras& extras);
    // Figures and extras of `date` from the books; `printedAt` defaults to now.
    report::ReportDocument build(const QString& date, const QImage& approval = {},
                                 const QDateTime& printedAt = {}) const;

private:
    Database& db_;
    const Session& session_;
};

// `report daily-performance --date YYYY-MM-DD [--level P|Q|R]`.
report::ReportDefinition dailyPerformanceDefinition();

}  // namespace mixdesk::reports
