#pragma once

#include <QString>
#include <vector>

#include "core/money.h"
#include "masters/contract_lines.h"

namespace mixdesk {

class Database;

// The three amount boxes of the order screen: 계약금액, 출하금액, 미출하금액, in won.
struct ContractAmounts {
    qint64 contract = 0;
    qint64 shipped = 0;
    qint64 unshipped = 0;
};

struct GovernmentSummary {
    std::vector<ContractRow> rows;
    ContractAmounts amounts;  // as shown after a site pick
};

// Sales of a site per product (the private panel).
struct ProductSales {
    QString remi_code, standard, kind;
    money::Exact m3;
    qint64 kum = 0, vatkum = 0, hap = 0;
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
    qint64 openingBalance(const QString& grcd, const QString& code);
    Database& db_;
};

}  // namespace mixdesk
