#pragma once

#include <QDateTime>
#include <QImage>

#include "books/receipts_list.h"
#include "core/session.h"
#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;

// The daily receipts report "[ 입   금   일   보 ]" (Tqr_ipkumilbo_f3) of one book and date:
// the day's receipts within the data level and the day, month and year totals of government,
// private and both. Its 입금액 is cash, bill, deposit and transfer (discount and income are not).
report::ReportDocument dailyReceiptsReport(Database& db, const Session& session, BookKind book,
                                           const QString& date, const QImage& approval = {},
                                           const QDateTime& printedAt = {}, bool sheet = false);

// The printed period list "[일자별 입금 현황]" (Tqr_ipkumilbo_f1): the receipts by date, each
// date closed by "[소   계]" and "[누   계]", and the government, private and total sums.
report::ReportDocument receiptsPeriodReport(Database& db, const Session& session,
                                            const ReceiptListRequest& request,
                                            const QImage& approval = {},
                                            const QDateTime& printedAt = {}, bool sheet = false);

// The printed customer list "[거래처별 입금 현황]" (Tqr_custipkum_f): the list with its summary
// lines on grey.
report::ReportDocument receiptsCustomerReport(Database& db, const Session& session,
                                              const ReceiptListRequest& request,
                                              const QImage& approval = {},
                                              const QDateTime& printedAt = {}, bool sheet = false);

// `report daily-receipts --date D`, `report receipts-period|receipts-by-customer --from D --to D`,
// each with [--book sales|tax] [--level P|Q|R].
std::vector<report::ReportDefinition> receiptsReportDefinitions();

}  // namespace mixdesk
