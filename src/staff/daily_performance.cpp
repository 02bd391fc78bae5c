#include "staff/daily_performance.h"

#include "core/balances.h"
#include "core/database.h"
#include "core/session.h"
#include "reports/report_filters.h"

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

// The three periods of day D, each bounded on both ends.
std::array<QVariantList, 3> periodBounds(const QString& date) {
    return {QVariantList{date, date}, QVariantList{date.left(7) + "-01", date},
            QVariantList{date.left(4) + "-01-01", date}};
}

}  // namespace

Exact performanceRate(const Exact& month, const Exact& target) {
    return (month * Exact(100)).dividedBy(target).value_or(Exact());
}

DailyPerformance DailyPerformanceService::compute(const QString& date) {
    DailyPerformance p;
    p.date = date;
    const reports::SqlCondition level = reports::levelCondition(session_.login_level);
    const auto bounds = periodBounds(date);
    for (size_t i = 0; i < 3; ++i) {
        for (bool gov : {true, false}) {
            const QString where =
                gov ? QString("kawn_sa = ?") : QString("kawn_sa <> ?") + level.sql;
            const QVariantList params =
                QVariantList{"K"} + (gov ? QVariantList{} : level.params) + bounds[i];
            Query s = db_.query(
                "select coalesce(sum(m3), 0), coalesce(sum(kum), 0), coalesce(sum(vatkum), 0), "
                "coalesce(sum(hap), 0) from r_mast where " +
                    where + " and ilja >= ? and ilja <= ?",
                params);
            SalesSums& sales = gov ? p.govSales[i] : p.priSales[i];
            if (s.next())
                sales = {quantity(s.value(0)), won(s.value(1)), won(s.value(2)), won(s.value(3))};
            Query r = db_.query(
                "select coalesce(sum(hyun), 0), coalesce(sum(au), 0), coalesce(sum(gi), 0), "
                "coalesce(sum(hal), 0), coalesce(sum(dea), 0), coalesce(sum(lee), 0) "
                "from r_ipkum where " +
                    where + " and ilja >= ? and ilja <= ?",
                params);
            ReceiptSums& receipts = gov ? p.govReceipts[i] : p.priReceipts[i];
            if (r.next())
                receipts = {won(r.value(0)), won(r.value(1)), won(r.value(2)),
                            won(r.value(3)), won(r.value(4)), won(r.value(5))};
        }
    }
    std::tie(p.govReceivable, p.priReceivable) = receivables(int(balances::Span::ThroughDay), date);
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
    std::tie(e.govBroughtIn, e.priBroughtIn) = receivables(int(balances::Span::BeforeMonth), month);
    return e;
}

std::pair<qint64, qint64> DailyPerformanceService::receivables(int span, const QString& period) {
    const balances::Balances b(db_, session_);
    const std::vector<balances::SiteBalance> all =
        b.allSites({balances::Span(span), period}, balances::Book::Sales);
    const reports::SqlCondition level = reports::levelCondition(session_.login_level);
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
