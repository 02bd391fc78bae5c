#pragma once

#include <QString>
#include <vector>

namespace mixdesk {

class Database;

// One row of the government panel: a product of the site's contract lines (summary) or one
// delivery-order line (detail), laid against the booked sales.
struct ContractRow {
    QString kind, standard, order_num, demand1, demand2, delivery, memo;
    double amount = 0;   // 계약량
    double cost = 0;     // 단가
    double hap = 0;      // 금액
    double chul = 0;     // 출하량
    double chulkum = 0;  // 출하금액
    double michul = 0;   // 미출하량
};

// The three amount boxes of the order screen: 계약금액, 출하금액, 미출하금액.
struct ContractAmounts {
    double contract = 0;
    double shipped = 0;
    double unshipped = 0;
};

struct GovernmentSummary {
    std::vector<ContractRow> rows;
    ContractAmounts amounts;  // as shown after a site pick
};

// Sales of a site per product (the private panel).
struct ProductSales {
    QString remi_code, standard, kind;
    double m3 = 0, kum = 0, vatkum = 0, hap = 0;
};

// The information panels of the order screen: a government site's contract lines against the
// sales booked to it, and the sales of any other site per product. Read only.
class OrderPanels {
public:
    explicit OrderPanels(Database& db) : db_(db) {}

    // One row per contracted product (and one per product sold without a contract line), with
    // the amount boxes of a site pick.
    GovernmentSummary governmentSummary(const QString& grcd, const QString& code);
    // The delivery-order lines of one product, the price in force carried from line to line.
    std::vector<ContractRow> governmentDetail(const QString& grcd, const QString& code,
                                              const QString& standard);

    // The amount boxes from the booked sales and the contract lines' amount x cost; with the
    // opening balance when the order was loaded from the day's list, without after a product
    // pick.
    ContractAmounts contractAmounts(const QString& grcd, const QString& code,
                                    bool withOpeningBalance);

    std::vector<ProductSales> privateSummary(const QString& grcd, const QString& code);

private:
    struct Sold {
        double m3 = 0, hap = 0;
    };
    Sold soldBetween(const QString& grcd, const QString& code, const QString& standard,
                     const QString& from, const QString& before);
    double openingBalance(const QString& grcd, const QString& code);
    std::vector<ContractRow> lines(const QString& grcd, const QString& code,
                                   const QString& standard);
    Database& db_;
};

}  // namespace mixdesk
