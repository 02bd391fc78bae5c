#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/money.h"
#include "periods/material_usage.h"

namespace mixdesk {

class Database;

// One standard of the statement (or the totals line).
struct CostStatementLine {
    QString standard;
    money::Exact m3;     // production: the quantity sold
    bool noMix = false;  // some of its sales had no current mix: their materials are 0
    // Material quantities (kg) and amounts (won), in the order of kUsageMaterials.
    std::array<money::Exact, kUsageMaterials.size()> quantities{};
    std::array<qint64, kUsageMaterials.size()> amounts{};
    qint64 materials = 0;  // 원재료계
    qint64 nomu = 0;
    qint64 kyungbi = 0;
    qint64 cost() const { return materials + nomu + kyungbi; }  // 제조원가
    // 제조단가: the cost per m3 rounded to won; 0 without production.
    qint64 unitCost() const;
};

// A month whose labour and overhead could not be spread: nothing was produced in it.
struct UnspreadMonth {
    QString month;
    qint64 nomu = 0;
    qint64 kyungbi = 0;
};

struct CostStatement {
    QString from, to;                      // 'yyyy-mm'
    std::vector<CostStatementLine> lines;  // by standard
    CostStatementLine total;
    std::vector<UnspreadMonth> unspread;
    QStringList monthsWithoutCosts;  // months with production but no stored unit costs
};

// The manufacturing cost of the sales book's standards over the months `from` to `to`
// ('yyyy-mm', both included) at the data level: per month the material quantities of the
// sales (quantity x current mix) times that month's unit costs, each amount rounded half to
// even; the month's labour and overhead split over its standards by quantity, shares rounded
// down and the remainder to the standard with the largest quantity (ties: the first
// standard). Throws DbError.
CostStatement costStatement(Database& db, const QString& from, const QString& to,
                            const QString& loginLevel);

}  // namespace mixdesk
