#pragma once

#include <QString>
#include <vector>

#include "core/money.h"
#include "masters/customer_service.h"

namespace mixdesk {

class Database;

// One contract line of a government site (`r_hyun_order`), as the grids show it: a product's
// lines summed (upper grid) or one period's line (lower grid), laid against the sales booked.
// Quantities and prices are exact; amounts are whole won, a quantity times a price rounded half
// to even.
struct ContractRow {
    QString kind, standard, order_num, demand1, demand2, delivery, memo;
    money::Exact amount;  // 계약량
    money::Exact cost;    // 단가
    qint64 hap = 0;       // 금액
    money::Exact chul;    // 출하량
    qint64 chulkum = 0;   // 출하금액
    money::Exact michul;  // 미출하량
    qint64 booked = 0;    // the booked sales amount (hap) of the shipped quantity
};

// The upper grid: one row per contracted product and per product sold without a contract line.
struct ContractSummary {
    std::vector<ContractRow> rows;
    money::Exact amount;  // sum of 계약량
    qint64 hap = 0;       // 총  금  액 of the site screen
    qint64 chulkum = 0;   // 출하금액 of the site screen
};

// What a new or changed line stores.
struct ContractLine {
    QString grcd, code, standard, order_num, demand1, delivery, memo;
    money::Exact amount, cost;
};

inline constexpr const char* kContractOpenEnd = "9999-12-31";
// Where the first line's shipped quantity starts: what was shipped before its period counts.
inline constexpr const char* kContractBeginning = "0000-00-00";

// The contract lines of a site, per product and period. The lines of one product form
// consecutive periods; only the latest is open ("9999-12-31"). A line's shipped quantity is
// what the site got of the product in its period, both ends included; the first line also counts
// what was shipped before its period began.
class ContractLines {
public:
    explicit ContractLines(Database& db) : db_(db) {}

    // The stored lines of one product, by demand1, each with its shipped quantity and booked
    // sales amount.
    std::vector<ContractRow> lines(const QString& grcd, const QString& code,
                                   const QString& standard);
    // The lower grid: the lines with the price rule. A line priced like the one before is
    // amount x cost; a new price is the difference on the quantity still to ship, carried from
    // line to line.
    std::vector<ContractRow> detail(const QString& grcd, const QString& code,
                                    const QString& standard);
    // Quantity shipped to the site of the product from one day to another, both included.
    money::Exact shipped(const QString& grcd, const QString& code, const QString& standard,
                         const QString& from, const QString& to);
    // The rule of detail() over lines in memory (the screen's preview of a line being entered).
    static void applyPriceRule(std::vector<ContractRow>& rows);
    // The upper grid.
    ContractSummary summary(const QString& grcd, const QString& code);

    // The government unit price of a product at a date: the latest price row on or before it,
    // only KS rows when asked; 0 when there is none.
    money::Exact governmentPrice(const QString& standard, const QString& date, bool ksOnly);

    // Saves a new line, open to "9999-12-31". The product's open line, if any, is closed on the
    // day before the new line's demand1 in the same transaction: a refused or failed save leaves
    // it open.
    MasterOutcome add(const QString& saup, const ContractLine& line);
    // Changes order number, quantity, price, due date and memo of the stored line.
    MasterOutcome change(const ContractLine& line);
    // Deletes one line; the line before it takes over its period, so the periods stay
    // consecutive and the latest stays open. Returns the lines left of the product.
    int removeLine(const QString& grcd, const QString& code, const QString& standard,
                   const QString& demand1);
    // Deletes every line of the product.
    void removeProduct(const QString& grcd, const QString& code, const QString& standard);

private:
    Database& db_;
};

}  // namespace mixdesk
