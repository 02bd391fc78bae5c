#include "orders/order_panels.h"

#include "core/database.h"
#include "core/money.h"

namespace mixdesk {

namespace {

using money::Exact;

Exact ex(double v) {
    return Exact::fromDouble(v);
}

constexpr const char* kOpenEnd = "9999-12-31";

}  // namespace

OrderPanels::Sold OrderPanels::soldBetween(const QString& grcd, const QString& code,
                                           const QString& standard, const QString& from,
                                           const QString& before) {
    Query q = db_.query(
        "select coalesce(sum(m3), 0), coalesce(sum(hap), 0) from r_mast where grcd = ? and "
        "code = ? and standard = ? and ilja >= ? and ilja < ?",
        {grcd, code, standard, from, before});
    q.next();
    return {q.number(0), q.number(1)};
}

double OrderPanels::openingBalance(const QString& grcd, const QString& code) {
    return db_
        .scalar("select coalesce(sum(kum), 0) from r_misu where grcd = ? and code = ?",
                {grcd, code})
        .toDouble();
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
        r.amount = q.number(5);
        r.cost = q.number(6);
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
    Exact hapSum, shippedSum;
    for (const QString& standard : standards) {
        const std::vector<ContractRow> ls = lines(grcd, code, standard);
        if (ls.empty()) continue;
        ContractRow r;
        r.kind = ls.front().kind;
        r.standard = standard;
        r.demand1 = ls.front().demand1;
        r.demand2 = kOpenEnd;
        Exact amount, chul, chulkum;
        for (const ContractRow& l : ls) {
            amount = amount + ex(l.amount);
            chul = chul + ex(l.chul);
            chulkum = chulkum + ex(l.chulkum);
        }
        r.cost = ls.back().cost;
        r.order_num = ls.back().order_num;
        const Exact michul = amount - chul;
        const Exact hap = chulkum + michul * ex(r.cost);
        r.amount = amount.toDouble();
        r.chul = chul.toDouble();
        r.chulkum = chulkum.toDouble();
        r.michul = michul.toDouble();
        r.hap = hap.toDouble();
        hapSum = hapSum + hap;
        shippedSum = shippedSum + chulkum;
        out.rows.push_back(r);
    }
    // Products sold to the site without a contract line.
    Query q = db_.query(
        "select standard, max(kind), coalesce(sum(m3), 0), coalesce(sum(hap), 0) from r_mast "
        "where grcd = ? and code = ? and standard not in (select standard from r_hyun_order "
        "where grcd = ? and code = ?) group by standard order by standard",
        {grcd, code, grcd, code});
    while (q.next()) {
        ContractRow r;
        r.standard = q.text(0);
        r.kind = q.text(1);
        r.chul = q.number(2);
        r.chulkum = q.number(3);
        shippedSum = shippedSum + ex(r.chulkum);
        out.rows.push_back(r);
    }
    out.amounts.contract = (ex(openingBalance(grcd, code)) + hapSum).toDouble();
    out.amounts.shipped = shippedSum.toDouble();
    out.amounts.unshipped = (hapSum - shippedSum).toDouble();
    return out;
}

std::vector<ContractRow> OrderPanels::governmentDetail(const QString& grcd, const QString& code,
                                                       const QString& standard) {
    std::vector<ContractRow> out = lines(grcd, code, standard);
    Exact inForce, carry;
    for (size_t i = 0; i < out.size(); ++i) {
        ContractRow& r = out[i];
        const Exact cost = ex(r.cost);
        const Exact fresh = ex(r.amount) - ex(r.chul);
        if (i == 0) {
            r.hap = (ex(r.amount) * cost).toDouble();
            carry = fresh;
            inForce = cost;
        } else {
            // A price change is the difference on what was still to ship.
            r.hap = cost == inForce ? (ex(r.amount) * cost).toDouble()
                                    : ((cost - inForce) * carry).toDouble();
            inForce = cost;
            carry = carry + fresh;
        }
        r.michul = carry.toDouble();
    }
    return out;
}

ContractAmounts OrderPanels::contractAmounts(const QString& grcd, const QString& code,
                                             bool withOpeningBalance) {
    ContractAmounts a;
    a.shipped = db_.scalar("select coalesce(sum(hap), 0) from r_mast where grcd = ? and code = ?",
                           {grcd, code})
                    .toDouble();
    Exact contract = withOpeningBalance ? ex(openingBalance(grcd, code)) : Exact();
    Query q = db_.query("select amount, cost from r_hyun_order where grcd = ? and code = ?",
                        {grcd, code});
    while (q.next()) contract = contract + ex(q.number(0)) * ex(q.number(1));
    a.contract = contract.toDouble();
    a.unshipped = (contract - ex(a.shipped)).toDouble();
    return a;
}

std::vector<ProductSales> OrderPanels::privateSummary(const QString& grcd, const QString& code) {
    Query q = db_.query(
        "select remi_code, standard, kind, coalesce(sum(m3), 0), coalesce(sum(kum), 0), "
        "coalesce(sum(vatkum), 0), coalesce(sum(hap), 0) from r_mast where grcd = ? and code = ? "
        "group by remi_code, standard, kind order by remi_code, standard, kind",
        {grcd, code});
    std::vector<ProductSales> out;
    while (q.next())
        out.push_back(
            {q.text(0), q.text(1), q.text(2), q.number(3), q.number(4), q.number(5), q.number(6)});
    return out;
}

}  // namespace mixdesk
