#pragma once

#include <QString>

#include "report/document.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

class Database;
struct Session;

// "[레미콘 출하 예정표]" (`Tqr_suju_f1`): the orders of one delivery date by number, with the
// private, government and grand totals of the ordered quantity.
struct OrderScheduleTotals {
    double privateM3 = 0;     // 사급: customers other than K, under the data level
    double governmentM3 = 0;  // 관급: K customers
};

report::Layout orderScheduleLayout(const Session& session, const QString& date,
                                   const OrderScheduleTotals& totals, const QString& isoNumber,
                                   const QString& pictureFolder);
report::Rows orderScheduleRows(Database& db, const QString& date);
OrderScheduleTotals orderScheduleTotals(Database& db, const Session& session, const QString& date);
// The whole printout; sets the session's ISO document code to 1, whose number it prints.
report::ReportDocument orderSchedule(Database& db, Session& session, const QString& date,
                                     const QString& pictureFolder);

}  // namespace mixdesk
