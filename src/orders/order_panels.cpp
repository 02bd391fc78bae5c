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
    return *Exact::fromDouble(v).dividedBy(1000);
}

constexpr const char* kOpenEnd = "9999-12-31";

}  // namespace

OrderPanels::Sold OrderPanels::soldBetween(const QString& grcd, const QString& code,
                                           const QString& standard, const QString& from,
                                           const QString& before) {
    Query q = db_.query(QString("select %1, coalesce(sum(hap), 0) from r_mast where grcd = ? and "
                                "code = ? and standard = ? and ilja >= ? and ilja < ?")
                            .arg(kM3Sum),
                        {grcd, code, standard, from, before});
    q.next();
    return {fromThousandths(q.number(0)), won(q.number(1))};
}

qint64 OrderPanels::openingBalance(const QString& grcd, const QString& code) {
    return won(db_.scalar("select coalesce(sum(kum), 0) from r_misu where grcd = ? and code = ?",
                          {grcd, code})
                   .toDouble());
}

// The contract lines carry no product name; it comes from the products of that standard.
std::vector<ContractRow> OrderPanels::lines(const QString& grcd, const QString& code,
                                            const QString& standard) {
    Query q = db_.query(
        "select o.standard, (select max(s.kind) from r_size s where s.standard = o.standard), "
        "o.order_num, o.demand1, o.demand2, o.amount, o.cost, o.delivery, o.memo "
        "from r_hyun_order o where o.grcd = ? and o.code = ? and o.standard = ? "
        "order by o.standard, o.demand1",
        {grcd, code, standard});
    std::vector<ContractRow> out;
    while (q.next()) {
        ContractRow r;
        r.standard = q.text(0);
        r.kind = q.text(1);
        r.order_num = q.text(2);
        r.demand1 = q.text(3);
        r.demand2 = q.text(4);
        r.amount = ex(q.number(5));
        r.cost = ex(q.number(6));
        r.delivery = q.text(7);
        r.memo = q.text(8);
        out.push_back(r);
    }
    // After the lines are read: a server connection keeps one result set at a time.
    for (ContractRow& r : out) {
        const Sold s = soldBetween(grcd, code, r.standard, r.demand1, r.demand2);
        r.chul = s.m3;
        r.chulkum = s.hap;
    }
    return out;
}

GovernmentSummary OrderPanels::governmentSummary(const QString& grcd, const QString& code) {
    GovernmentSummary out;
    QStringList standards;
    {
        Query q = db_.query(
            "select distinct standard from r_hyun_order where grcd = ? and code = ? "
            "order by standard",
            {grcd, code});
        while (q.next()) standards << q.text(0);
    }
    qint64 hapSum = 0, shippedSum = 0;
    for (const QString& standard : standards) {
        const std::vector<ContractRow> ls = lines(grcd, code, standard);
        if (ls.empty()) continue;
        ContractRow r;
        r.kind = ls.front().kind;
        r.standard = standard;
        r.demand1 = ls.front().demand1;
        r.demand2 = kOpenEnd;
        for (const ContractRow& l : ls) {
            r.amount = r.amount + l.amount;
            r.chul = r.chul + l.chul;
            r.chulkum += l.chulkum;
        }
        r.cost = ls.back().cost;
        r.order_num = ls.back().order_num;
        r.michul = r.amount - r.chul;
        r.hap = r.chulkum + (r.michul * r.cost).roundHalfEven();
        hapSum += r.hap;
        shippedSum += r.chulkum;
        out.rows.push_back(r);
    }
    // Products sold to the site without a contract line.
    Query q = db_.query(
        QString("select standard, max(kind), %1, coalesce(sum(hap), 0) from r_mast "
                "where grcd = ? and code = ? and standard not in (select standard from "
                "r_hyun_order where grcd = ? and code = ?) group by standard order by standard")
            .arg(kM3Sum),
        {grcd, code, grcd, code});
    while (q.next()) {
        ContractRow r;
        r.standard = q.text(0);
        r.kind = q.text(1);
        r.chul = fromThousandths(q.number(2));
        r.chulkum = won(q.number(3));
        shippedSum += r.chulkum;
        out.rows.push_back(r);
    }
    out.amounts.contract = openingBalance(grcd, code) + hapSum;
    out.amounts.shipped = shippedSum;
    out.amounts.unshipped = hapSum - shippedSum;
    return out;
}

std::vector<ContractRow> OrderPanels::governmentDetail(const QString& grcd, const QString& code,
                                                       const QString& standard) {
    std::vector<ContractRow> out = lines(grcd, code, standard);
    Exact inForce, carry;
    for (size_t i = 0; i < out.size(); ++i) {
        ContractRow& r = out[i];
        const Exact fresh = r.amount - r.chul;
        if (i == 0) {
            r.hap = (r.amount * r.cost).roundHalfEven();
            carry = fresh;
        } else {
            // A price change is the difference on what was still to ship.
            r.hap = (r.cost == inForce ? r.amount * r.cost : (r.cost - inForce) * carry)
                        .roundHalfEven();
            carry = carry + fresh;
        }
        inForce = r.cost;
        r.michul = carry;
    }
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
