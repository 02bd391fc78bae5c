#pragma once

#include <QString>

#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

// The four shipment printouts. The reports that fill them supply the rows (a query or an
// in-memory table with the fields named here), the dates and, for TF_PrnOut, the totals.
struct ShipmentPrintFrame {
    QString company;    // the business place name printed in the page footer
    QString isoNumber;  // the ISO document number, empty for none
    QString pictureFolder;
    QString firstDate;
    QString lastDate;
};

// `TFrm_CarPrint` "[차량별 출하현황]": fields O_Date, O_Otime, O_carnum, name, name_1, gubun,
// S_Sum; grouped by O_carnum with count and sum per truck and in total.
report::Layout shipmentsByTruckLayout(const ShipmentPrintFrame& frame);

// `TFrm_CarPrint1` "[차량운행현황]" of one date (firstDate): fields o_carnum, name, il_count,
// il_m3, ul_count, ul_m3, with their sums.
report::Layout truckTripsLayout(const ShipmentPrintFrame& frame);
// The empty in-memory table the trips printout runs over.
report::Rows truckTripRows();

// `TF_PrnOut` "[거래처별 출하 현황]": fields V_INOUT, V_STATION, V_RULE, kind, OUT_, out_count,
// memo. The summary prints the day's and month's government, private and total figures.
struct CustomerShipmentTotals {
    QString dayGovernment, dayPrivate, dayTotal;
    QString monthGovernment, monthPrivate, monthTotal;
};
report::Layout shipmentsByCustomerLayout(const ShipmentPrintFrame& frame,
                                         const CustomerShipmentTotals& totals);

// `TF_PrnID` "[거래처별 출하일지]": fields V_INOUT, V_STATION, V_RULE, kind, O_OUTORDER,
// O_carnum, O_Date, O_OTIME; one group per customer and site, each on its own page.
report::Layout shipmentJournalLayout(const ShipmentPrintFrame& frame);

}  // namespace mixdesk
