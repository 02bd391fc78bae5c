/*
 * Reads and replaces one order's transport prices per truck class. orderCarryPrices seeds a
 * std::map with every non-empty car_code class as priceless, then fills in the cont_carry prices,
 * so the result is ascending and also holds classes only the order has. saveOrderCarryPrices
 * checks that the order still exists, then deletes and reinserts its rows inside one transaction.
 */
#include "orders/order_carry.h"

#include <map>

#include "core/database.h"
#include "core/money.h"

namespace mixdesk {

std::vector<ClassPrice> orderCarryPrices(Database& db, const QString& ilja, const QString& seq) {
    std::map<QString, std::optional<qint64>> byClass;
    Query classes =
        db.query("select distinct gubun from car_code where gubun is not null and gubun <> ''");
    while (classes.next()) byClass[classes.text(0)];
    Query q =
        db.query("select gubun, danga from cont_carry where ilja = ? and seq = ?", {ilja, seq});
    while (q.next()) byClass[q.text(0)] = money::Exact::fromDouble(q.number(1)).roundHalfEven();
    std::vector<ClassPrice> out;
    for (const auto& [gubun, danga] : byClass) out.push_back({gubun, danga});
    return out;
}

bool saveOrderCarryPrices(Database& db, const QString& ilja, const QString& seq,
                          const std::vector<ClassPrice>& prices) {
    Transaction tx(db);
    // An order deleted meanwhile takes its prices with it; none are written for it.
    if (!db.exists("select 1 from r_suju where ilja = ? and seq = ?", {ilja, seq})) return false;
    db.exec("delete from cont_carry where ilja = ? and seq = ?", {ilja, seq});
    // Classes without a price are not reinserted, so clearing a field removes that class's row.
    for (const ClassPrice& p : prices)
        if (p.danga)
            db.insert(
                "cont_carry",
                {{"ilja", ilja}, {"seq", seq}, {"gubun", p.gubun}, {"danga", double(*p.danga)}});
    tx.commit();
    return true;
}

}  // namespace mixdesk
