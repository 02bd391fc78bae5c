#pragma once

#include <QDateTime>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// "레 미 콘    판 매 일 지" (Tqr_ilji_f): one page of the day's, month's and year's sales and
// receipts of government and private customers, and the receivables and prepayments of the
// day, on the sales book. With `sheet` the figures come as a table for the spreadsheet.
report::ReportDocument dailyJournalReport(Database& db, const Session& session, const QString& date,
                                          const QDateTime& printedAt = {}, bool sheet = false);

// `report daily-journal --date D [--level P|Q|R]`.
report::ReportDefinition dailyJournalDefinition();

}  // namespace mixdesk
