#pragma once

#include <QDateTime>
#include <QImage>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// "[일일 미수금 현황]" (Tqr_misu_f1): every site with its own receivable ('000' rows of merged
// customers included) that the data level shows, with its balance before the day, the day's
// sales and receipts and the balance after them; a site without any of these is left out.
report::ReportDocument dailyReceivablesReport(Database& db, const Session& session,
                                              const QString& date, const QImage& approval = {},
                                              const QDateTime& printedAt = {}, bool sheet = false);

// `report daily-receivables --date D [--level P|Q|R]`.
report::ReportDefinition dailyReceivablesDefinition();

// The options every daily report takes: checks --date and --level, sets the request's level
// and returns the date. Throws ReportOptionError.
QString dailyReportDate(report::ReportRequest& r);

}  // namespace mixdesk
