#pragma once

#include <QString>
#include <vector>

#include "core/money.h"

namespace mixdesk {

class Database;

// Which book the shipped quantities come from: the sales book or the tax book.
enum class ShipmentBook { Sales = 0, Tax = 1 };

// One customer's contracts against its shipments up to a cut-off day.
struct ContractShipmentRequest {
    QString grcd;  // empty: no customer chosen, no rows
    QString day;   // cut-off 'yyyy-mm-dd', included
    bool siteRange = false;
    QString fromSite, toSite;  // site codes, both included, when siteRange
    ShipmentBook book = ShipmentBook::Sales;
};

// One site and standard. A contracted row sets the lines that start on or before the day
// against what was shipped by then; a row of a product shipped without a contract carries only
// the shipment (and its KS product code).
struct ContractShipmentRow {
    QString grcd, gr_name, hyun_code, hyun_name;
    QString re_code;  // only on rows without a contract
    QString standard;
    bool contracted = true;
    money::Exact amount;  // 계약량: the lines' quantities
    money::Exact danga;   // the latest line's price
    QString delivery;     // the latest line's due date
    money::Exact chul_m3;
    qint64 chul_kum = 0;
    QString choijong;      // last shipment day, empty when nothing was shipped
    money::Exact mi_chul;  // amount - chul_m3, negative when more was shipped
    qint64 tot_kum = 0;    // chul_kum + R(mi_chul x danga)
};

// The rows in print order: per site (by site code and name) its contracted standards, then the
// products it got without a contract. A site is walked only when it has a contract line that
// starts on or before the day (with its standard among the products); a site that got only
// products without a contract is not listed. A product without a contract is listed when its
// standard finds exactly one KS-certified product, as the KS product lookup does; whether the
// site got it is judged over all its sales, its sums stop at the day.
std::vector<ContractShipmentRow> contractShipment(Database& db,
                                                  const ContractShipmentRequest& request);

// The lowest customer code that has a contract line; empty when there is none.
QString firstContractCustomer(Database& db);

}  // namespace mixdesk
