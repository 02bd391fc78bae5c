/*
 * Builds the manufacturing-cost statement from the sales book's material usage and the stored
 * monthly costs. First it sums the usage lines per month and per standard. Then, for each month,
 * it prices every material at that month's unit costs and adds the result to one line per standard
 * for the whole period. It also spreads the month's labour and overhead over the standards by
 * produced quantity. Months whose labour or overhead had no production to carry it are listed as
 * unspread, and the totals line is summed from the standard lines at the end.
 */
#include "costs/cost_statement.h"

#include <QDate>
#include <algorithm>
#include <map>

#include "core/dates.h"
#include "costs/cost_service.h"

namespace mixdesk {

namespace {

using money::Exact;

qint64 floorOf(const Exact& v) {
    const qint64 whole = v.wholePart();
    // wholePart cuts toward zero, so a negative value with a fraction is moved down by one: -2.5
    // gives -2, then -3.
    return v < Exact(whole) ? whole - 1 : whole;
}

QString lastDayOf(const QString& month) {
    const QDate first = dates::parseDay(month + "-01");
    // The first day of the next month minus one day gives the last day, so month lengths and leap
    // years need no rule here.
    return dates::day(first.addMonths(1).addDays(-1));
}

// The month's amount split over the standards by quantity: rounded-down shares, the rest to
// the largest quantity so that the shares add up to the amount.
void spread(qint64 amount, const std::map<QString, Exact>& quantities, const Exact& total,
            std::map<QString, CostStatementLine>& lines, qint64 CostStatementLine::*field) {
    qint64 given = 0;
    QString largest;
    for (const auto& [standard, m3] : quantities) {
        // With amount 100 and quantities A 1 and B 2 (total 3), the shares are 33 and 66, so 99 is
        // given and the remaining 1 goes to B; callers only pass a positive total.
        const qint64 share = floorOf(*(Exact(amount) * m3).dividedBy(total));
        lines[standard].*field += share;
        given += share;
        // The strict less-than keeps the first standard in map order when two quantities tie.
        if (largest.isEmpty() || quantities.at(largest) < m3) largest = standard;
    }
    lines[largest].*field += amount - given;
}

}  // namespace

qint64 CostStatementLine::unitCost() const {
    if (m3.isZero()) return 0;
    // A cost of 1000 over 3 m3 is 333.33, which rounds to 333.
    return Exact(cost()).dividedBy(m3)->roundHalfEven();
}

CostStatement costStatement(Database& db, const QString& from, const QString& to,
                            const QString& loginLevel) {
    CostStatement out;
    out.from = from;
    out.to = to;
    const std::map<QString, CostValues> costs = CostService(db).months(from, to);
    // Which cost column prices each material of the usage lines.
    std::array<size_t, kUsageMaterials.size()> costOf{};
    for (size_t k = 0; k < kUsageMaterials.size(); ++k)
        costOf[k] = size_t(costColumnIndex(kUsageMaterials[k]));
    const size_t nomu = size_t(costColumnIndex("nomu"));
    const size_t kyungbi = size_t(costColumnIndex("kyungbi"));

    // Month -> standard -> the month's quantities of that standard.
    std::map<QString, std::map<QString, CostStatementLine>> byMonth;
    // The usage covers the first day of `from` through the last day of `to`, so whole months are
    // included.
    for (const MaterialUsageLine& u : materialUsage(db, from + "-01", lastDayOf(to), loginLevel)) {
        // The first seven characters of the day give the 'yyyy-mm' month key.
        CostStatementLine& l = byMonth[u.ilja.left(7)][u.standard];
        l.standard = u.standard;
        l.m3 = l.m3 + u.m3;
        l.noMix = l.noMix || !u.hasMix;
        for (size_t k = 0; k < kUsageMaterials.size(); ++k)
            l.quantities[k] = l.quantities[k] + u.materials[k];
    }

    std::map<QString, CostStatementLine> lines;
    for (const auto& [month, standards] : byMonth) {
        const auto c = costs.find(month);
        if (c == costs.end()) out.monthsWithoutCosts << month;
        // A month without stored costs is priced at zeros, so its quantities are shown but cost
        // nothing.
        const CostValues unit = c == costs.end() ? CostValues{} : c->second;
        std::map<QString, Exact> quantities;
        Exact total;
        for (const auto& [standard, m] : standards) {
            CostStatementLine& l = lines[standard];
            l.standard = standard;
            l.m3 = l.m3 + m.m3;
            l.noMix = l.noMix || m.noMix;
            for (size_t k = 0; k < kUsageMaterials.size(); ++k) {
                l.quantities[k] = l.quantities[k] + m.quantities[k];
                // Each amount is rounded per month and per standard before it is summed, so a
                // period amount is a sum of rounded monthly amounts.
                const qint64 amount = (m.quantities[k] * unit[costOf[k]]).roundHalfEven();
                l.amounts[k] += amount;
                l.materials += amount;
            }
            quantities.emplace(standard, m.m3);
            total = total + m.m3;
        }
        const qint64 n = unit[nomu].roundHalfEven(), o = unit[kyungbi].roundHalfEven();
        // A month whose sales add up to zero m3 gives no quantity to spread by, so its labour and
        // overhead are reported as unspread.
        if (total.sign() > 0) {
            spread(n, quantities, total, lines, &CostStatementLine::nomu);
            spread(o, quantities, total, lines, &CostStatementLine::kyungbi);
        } else if (n != 0 || o != 0) {
            out.unspread.push_back({month, n, o});
        }
    }
    // Months with labour or overhead but no sales at all cannot be spread either.
    for (const auto& [month, unit] : costs) {
        // Months with sales were handled above; only stored months without any usage line are
        // checked here.
        if (byMonth.count(month)) continue;
        const qint64 n = unit[nomu].roundHalfEven(), o = unit[kyungbi].roundHalfEven();
        if (n != 0 || o != 0) out.unspread.push_back({month, n, o});
    }
    // Unspread months come from two loops, each in month order, so the combined list needs
    // sorting.
    std::sort(out.unspread.begin(), out.unspread.end(),
              [](const UnspreadMonth& a, const UnspreadMonth& b) { return a.month < b.month; });

    out.total.standard = "합계";
    for (auto& [standard, l] : lines) {
        out.total.m3 = out.total.m3 + l.m3;
        out.total.noMix = out.total.noMix || l.noMix;
        for (size_t k = 0; k < kUsageMaterials.size(); ++k) {
            out.total.quantities[k] = out.total.quantities[k] + l.quantities[k];
            out.total.amounts[k] += l.amounts[k];
        }
        out.total.materials += l.materials;
        out.total.nomu += l.nomu;
        out.total.kyungbi += l.kyungbi;
        // Each line is moved out only after it has been added to the totals; map order gives the
        // statement's order by standard.
        out.lines.push_back(std::move(l));
    }
    return out;
}

}  // namespace mixdesk
