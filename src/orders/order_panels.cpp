/*
 * Computes the read-only amounts of the order screen's panels from the site's sales, opening
 * balance and contract lines. Won are doubles rounded half-even; quantities are summed by the
 * database as whole thousandths and divided back to exact m³. governmentSummary takes the
 * ContractLines summary and rebuilds its shipped and unshipped amounts from the booked sales,
 * while contractAmounts works from r_mast and r_hyun_order directly.
 */
#include "orders/order_panels.h"

#include "core/database.h"
#include "core/money.h"

namespace mixdesk {

namespace {

using money::Exact;

Exact ex(double v) {
    return Exact::fromDouble(v);
}

// Whole won read from a column or a sum of one (sums of whole numbers are exact in a double).
qint64 won(double v) {
    return Exact::fromDouble(v).roundHalfEven();
}

// Quantities are summed by the database as whole thousandths of a m³, so the sum is exact.
constexpr const char* kM3Sum = "coalesce(sum(round(m3 * 1000)), 0)";
Exact fromThousandths(double v) {
    // Dividing by 1000 restores the quantity, so a sum of 12345 reads as exactly 12.345 m³.
    return *Exact::fromDouble(v).dividedBy(1000);
}

}  // namespace

qint64 OrderPanels::openingBalance(const QString& grcd, const QString& code) {
    // The site's r_misu kum total, which is 0 when it has no rows.
    return won(db_.scalar("select coalesce(sum(kum), 0) from r_misu where grcd = ? and code = ?",
                          {grcd, code})
                   .toDouble());
}

// The site screen's contract lines, with the order screen's amounts: what was shipped at the
// booked sales amounts.
GovernmentSummary OrderPanels::governmentSummary(const QString& grcd, const QString& code) {
    GovernmentSummary out;
    ContractSummary s = ContractLines(db_).summary(grcd, code);
    qint64 hapSum = 0, shippedSum = 0;
    for (ContractRow& r : s.rows) {
        r.chulkum = r.booked;
        // Only rows with a demand1 add to the contract: the booked sales plus the unshipped
        // quantity at cost. Booked 1,000,000 with 10 m³ unshipped at 70,000 gives a hap of
        // 1,700,000; rows without a demand1 still count as shipped.
        if (!r.demand1.isEmpty()) {
            r.hap = r.chulkum + (r.michul * r.cost).roundHalfEven();
            hapSum += r.hap;
        }
        shippedSum += r.chulkum;
    }
    out.rows = std::move(s.rows);
    out.amounts.contract = openingBalance(grcd, code) + hapSum;
    out.amounts.shipped = shippedSum;
    // The contract figure includes the opening balance but unshipped does not, so contract minus
    // shipped differs from unshipped by that balance.
    out.amounts.unshipped = hapSum - shippedSum;
    return out;
}

std::vector<ContractRow> OrderPanels::governmentDetail(const QString& grcd, const QString& code,
                                                       const QString& standard) {
    std::vector<ContractRow> out = ContractLines(db_).detail(grcd, code, standard);
    for (ContractRow& r : out) r.chulkum = r.booked;
    return out;
}

ContractAmounts OrderPanels::contractAmounts(const QString& grcd, const QString& code,
                                             bool withOpeningBalance) {
    ContractAmounts a;
    a.shipped = won(db_.scalar("select coalesce(sum(hap), 0) from r_mast where grcd = ? and "
                               "code = ?",
                               {grcd, code})
                        .toDouble());
    a.contract = withOpeningBalance ? openingBalance(grcd, code) : 0;
    Query q = db_.query("select amount, cost from r_hyun_order where grcd = ? and code = ?",
                        {grcd, code});
    while (q.next()) a.contract += (ex(q.number(0)) * ex(q.number(1))).roundHalfEven();
    // When withOpeningBalance is set, the opening balance is carried into unshipped here as well.
    a.unshipped = a.contract - a.shipped;
    return a;
}

std::vector<ProductSales> OrderPanels::privateSummary(const QString& grcd, const QString& code) {
    Query q = db_.query(
        QString("select remi_code, standard, kind, %1, coalesce(sum(kum), 0), "
                "coalesce(sum(vatkum), 0), coalesce(sum(hap), 0) from r_mast where grcd = ? and "
                "code = ? group by remi_code, standard, kind order by remi_code, standard, kind")
            .arg(kM3Sum),
        {grcd, code});
    std::vector<ProductSales> out;
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.text(2), fromThousandths(q.number(3)),
                       won(q.number(4)), won(q.number(5)), won(q.number(6))});
    return out;
}

}  // namespace mixdesk
