#pragma once

#include <QDateTime>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// The shipment printouts of a period of order dates (a ticket belongs to its order's date, so
// a load that left after midnight counts for the day it was ordered). None filters by level.
struct ShipmentPeriod {
    QString from, to;  // 'yyyy-mm-dd', order dates
    QString pictureFolder;
    QDateTime printedAt;  // invalid: now
    bool sheet = false;
};

// "[거래처별 출하일지]" (TF_PrnID): every ticket, by customer and site, a page each.
report::ReportDocument shipmentJournalReport(Database& db, const Session& session,
                                             const ShipmentPeriod& period);
// "[거래처별 출하 현황]" (TF_PrnOut): quantity and loads per customer, site, standard and memo,
// with the period's and the month's (to the first date) government and private totals.
report::ReportDocument shipmentsByCustomerReport(Database& db, const Session& session,
                                                 const ShipmentPeriod& period);
// "[차량별 출하현황]" (TFrm_CarPrint): every ticket by truck, with the driver and company.
report::ReportDocument shipmentsByTruckReport(Database& db, const Session& session,
                                              const ShipmentPeriod& period);

// `report shipment-journal|shipments-by-customer|shipments-by-truck --from D --to D`.
std::vector<report::ReportDefinition> periodShipmentDefinitions();

}  // namespace mixdesk
