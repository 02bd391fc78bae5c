#pragma once

#include <QString>
#include <array>

#include "core/balances.h"
#include "core/money.h"

namespace mixdesk {

class Database;
struct Session;

// Sales of a period: quantity, supply amount, VAT, total.
struct SalesSums {
    money::Exact m3;
    qint64 kum = 0, vatkum = 0, hap = 0;
    SalesSums operator+(const SalesSums& o) const {
        return {m3 + o.m3, kum + o.kum, vatkum + o.vatkum, hap + o.hap};
    }
    bool operator==(const SalesSums&) const = default;
};

// Receipts of a period by kind. `lee` (non-operating income) is shown but never collected.
struct ReceiptSums {
    qint64 hyun = 0, au = 0, gi = 0, hal = 0, dea = 0, lee = 0;
    qint64 other() const { return au + gi + hal + dea; }
    qint64 total() const { return hyun + au + gi + hal + dea; }
    bool operator==(const ReceiptSums&) const = default;
};

// The figures of the daily sales performance of one day D, by sector: 관수 (class K) and 민수
// (every other class, within the data level; 관수 is never restricted).
struct DailyPerformance {
    enum Period { Day, Month, Year };  // D; the month up to D; the year up to D
    QString date;
    std::array<SalesSums, 3> govSales, priSales;
    std::array<ReceiptSums, 3> govReceipts, priReceipts;
    // Receivables after D: the positive balances of the sites with their own balance (misu H)
    // and of the customer rows of grouped sites (misu T); credit balances are not netted.
    qint64 govReceivable = 0, priReceivable = 0;

    SalesSums totalSales(Period p) const { return govSales[p] + priSales[p]; }
    qint64 totalReceipts(Period p) const { return govReceipts[p].total() + priReceipts[p].total(); }
};

// What the printout adds: the month's targets of the plan and the receivables brought in from
// the month before.
struct PerformanceExtras {
    money::Exact targetGov, targetPri;  // m³ of the plan rows 'K' and 'S' of the month
    qint64 govBroughtIn = 0, priBroughtIn = 0;
};

// The rate of the printout: month quantity / target x 100, 0 for a missing target.
money::Exact performanceRate(const money::Exact& month, const money::Exact& target);

// Reads the sales book (r_mast, r_ipkum) only, whatever book another screen chose: the report
// of a day must not depend on the menu command used before it. Receivables come from one
// grouped pass of the balance service over all sites.
class DailyPerformanceService {
public:
    DailyPerformanceService(Database& db, const Session& session) : db_(db), session_(session) {}

    DailyPerformance compute(const QString& date);
    // For the month of `date` ('yyyy-mm-dd').
    PerformanceExtras extras(const QString& date);

    // The positive balances (public, private) of the sites with their own balance and of the
    // customer rows of grouped sites, within the data level, for one balance period.
    std::pair<qint64, qint64> receivables(balances::Span span, const QString& period);

private:
    Database& db_;
    const Session& session_;
};

}  // namespace mixdesk
