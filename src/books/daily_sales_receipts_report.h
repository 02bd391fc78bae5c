#pragma once

#include <QDateTime>
#include <QImage>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// "판매 및 입금 일보" (Tqr_ilmastipkum_f): the day's sales lines site by site with the site's
// receipts of the day and its balance on the first line, then the day, month and year figures
// of government and private customers and the receivables and prepayments of the day. Always
// on the sales book. Days to a bill's maturity count from printedAt's date.
report::ReportDocument dailySalesReceiptsReport(Database& db, const Session& session,
                                                const QString& date, const QImage& approval = {},
                                                const QDateTime& printedAt = {},
                                                bool sheet = false);

// `report daily-sales-receipts --date D [--level P|Q|R]`.
report::ReportDefinition dailySalesReceiptsDefinition();

}  // namespace mixdesk
