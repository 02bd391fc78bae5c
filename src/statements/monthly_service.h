#pragma once

#include <QString>
#include <vector>

#include "core/money.h"

namespace mixdesk {
class Database;
struct Session;
}  // namespace mixdesk

namespace mixdesk::statements {

// The printouts of the monthly dialog (report_kind); the cost statement (kind 4) has a dialog of
// its own.
enum class MonthlyKind {
    ByCustomer = 1,
    BySalesperson = 2,
    ByCustomerKind = 3,
    PriceByStandard = 5
};

struct MonthlyRequest {
    MonthlyKind kind = MonthlyKind::ByCustomer;
    QString from, to;  // months 'yyyy-mm', S and E
    int bookKind = 0;  // 0 sales book, 1 tax-invoice book (kinds 1 to 3)
    // The range of customer codes (1), salesperson codes (2), standard names (3) or
    // product codes (5), when switched on.
    bool range = false;
    QString rangeFrom, rangeTo;
    bool skipZero = false;  // "현재잔액이 0이면 출력안함"
};

// One site of reports 1 and 2; amounts in won.
struct SiteMonths {
    QString grcd, grcd_name, code, code_name;
    QString man_code, man;  // the site's salesperson (report 2: the one it is listed under)
    double m3 = 0;
    qint64 kum = 0, vatkum = 0, hap = 0;
    qint64 hyun = 0, au = 0, gi = 0, hal = 0, dae = 0, lee = 0;
    QString last_ilja;    // "mm-dd" of the latest sale over all time
    qint64 dsulmisu = 0;  // balance before the first month
    qint64 tot() const { return hyun + au + gi + hal + dae; }
    qint64 dsmisu() const { return dsulmisu + hap - tot(); }
};

// Reports 1 and 2: the listed sites in print order (report 2 by salesperson code, then as
// report 1), with the balances of the balance service from one grouped pass.
std::vector<SiteMonths> monthlySites(Database& db, const Session& session,
                                     const MonthlyRequest& request);

struct KindSums {
    double m3 = 0;
    qint64 kum = 0, vatkum = 0, hap = 0;
};

// By customer kind: one row per standard and product kind, sums by customer kind K, L, S, T.
struct StandardKinds {
    QString standard, kind;
    KindSums sums[4];
};
std::vector<StandardKinds> salesByCustomerKind(Database& db, const MonthlyRequest& request);

// Union-book prices: the private sales of the union book, and per standard its price figures.
struct PriceLine {
    QString standard, ilja, grcd_name, memo;
    double m3 = 0;
    money::Exact danga;  // the stored unit price, exact for the VAT-included figure
    qint64 hap = 0;
};
struct PriceFigures {
    double m3 = 0;
    qint64 hap = 0;
    money::Exact maxDanga, minDanga;
    qint64 average() const;  // hap / m3, 0 without quantity
};
struct PriceList {
    std::vector<PriceLine> lines;
    std::vector<std::pair<QString, PriceFigures>> figures;  // by standard
};
PriceList pricesByStandard(Database& db, const MonthlyRequest& request);

}  // namespace mixdesk::statements
