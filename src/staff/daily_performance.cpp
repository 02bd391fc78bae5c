#include "staff/daily_performance.h"

#include "core/balances.h"
#include "core/database.h"
#include "core/level_filter.h"
#include "core/session.h"

namespace mixdesk {

using money::Exact;

namespace {

Exact quantity(const QVariant& v) {
    const qint64 hundredths = (Exact::fromDouble(v.toDouble()) * Exact(100)).roundHalfEven();
    return *Exact(hundredths).dividedBy(Exact(100));
}

qint64 won(const QVariant& v) {
    return Exact::fromDouble(v.toDouble()).roundHalfEven();
}

}  // namespace

Exact performanceRate(const Exact& month, const Exact& target) {
    return (month * Exact(100)).dividedBy(target).value_or(Exact());
}

DailyPerformance DailyPerformanceService::compute(const QString& date) {
    DailyPerformance p;
    p.date = date;
    const SqlCondition level = levelCondition(session_.login_level);
    // One pass per book over the year up to D, summed per sector and part of the period: the
    // day (2), the month before it (1), the year before that (0); the periods add the parts up.
    // The public sector is never restricted by the level.
    const QString select =
        "select case when kawn_sa = ? then 1 else 0 end, "
        "case when ilja = ? then 2 when ilja >= ? then 1 else 0 end, ";
    const QString where = " where ilja >= ? and ilja <= ? and (kawn_sa = ? or (kawn_sa <> ?" +
                          level.sql + ")) group by 1, 2";
    const QVariantList params =
        QVariantList{"K", date, date.left(7) + "-01", date.left(4) + "-01-01", date, "K", "K"} +
        level.params;
    // Period code 2 (the day) counts in every period, 1 (since the month's first day) in the
    // month and the year, 0 (since the year's first day) in the year only.
    const auto periodsOf = [](qint64 part) { return part == 2 ? 0 : part == 1 ? 1 : 2; };

    Query s =
        db_.query(select + "sum(m3), sum(kum), sum(vatkum), sum(hap) from r_mast" + where, params);
    while (s.next()) {
        std::array<SalesSums, 3>& sales = s.integer(0) == 1 ? p.govSales : p.priSales;
        const SalesSums part{quantity(s.value(2)), won(s.value(3)), won(s.value(4)),
                             won(s.value(5))};
        for (int i = periodsOf(s.integer(1)); i < 3; ++i)
            sales[size_t(i)] = sales[size_t(i)] + part;
    }
    Query r = db_.query(
        select + "sum(hyun), sum(au), sum(gi), sum(hal), sum(dea), sum(lee) from r_ipkum" + where,
        params);
    while (r.next()) {
        std::array<ReceiptSums, 3>& receipts = r.integer(0) == 1 ? p.govReceipts : p.priReceipts;
        const qint64 v[] = {won(r.value(2)), won(r.value(3)), won(r.value(4)),
                            won(r.value(5)), won(r.value(6)), won(r.value(7))};
        for (int i = periodsOf(r.integer(1)); i < 3; ++i) {
            ReceiptSums& t = receipts[size_t(i)];
            t = {t.hyun + v[0], t.au + v[1], t.gi + v[2], t.hal + v[3], t.dea + v[4], t.lee + v[5]};
        }
    }
    std::tie(p.govReceivable, p.priReceivable) = receivables(balances::Span::ThroughDay, date);
    return p;
}

PerformanceExtras DailyPerformanceService::extras(const QString& date) {
    PerformanceExtras e;
    const QString month = date.left(7);
    const auto target = [&](const char* gubun) {
        return quantity(
            db_.scalar("select coalesce(sum(m3), 0) from yejung "
                       "where gubun = ? and ilja = ?",
                       {gubun, month}));
    };
    e.targetGov = target("K");
    e.targetPri = target("S");
    std::tie(e.govBroughtIn, e.priBroughtIn) = receivables(balances::Span::BeforeMonth, month);
    return e;
}

std::pair<qint64, qint64> DailyPerformanceService::receivables(balances::Span span,
                                                               const QString& period) {
    const balances::Balances b(db_, session_);
    const std::vector<balances::SiteBalance> all =
        b.allSites({span, period}, balances::Book::Sales);
    const SqlCondition level = levelCondition(session_.login_level);
    // Sites that keep their own balance, and the customer rows '000' of grouped sites; the
    // grouped sites themselves are counted through those.
    Query q = db_.query(
        "select grcd, code, kawn_sa from r_hyunjang where (misu = ? or misu = ?)" + level.sql,
        QVariantList{"H", "T"} + level.params);
    qint64 gov = 0, pri = 0;
    while (q.next()) {
        const qint64 misu = balances::findSite(all, q.text(0), q.text(1)).value_or(0);
        if (misu <= 0) continue;  // an advance received is not netted against receivables
        (q.text(2) == "K" ? gov : pri) += misu;
    }
    return {gov, pri};
}

}  // namespace mixdesk
