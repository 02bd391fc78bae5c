/*
 * Reads the figures of the daily reports. For each of the sales and receipts books, one grouped
 * query over the year up to the date returns, per customer class, every column's day,
 * month-to-date and year-to-date sums. These are unpacked into ByPeriod arrays. levelShows filters
 * classes by data level, and balanceSplit sorts the sales-book balances of qualifying sites into
 * government and private receivables and prepayments.
 */
#include "books/daily_figures.h"

#include <cmath>

#include "core/balances.h"
#include "core/database.h"
#include "core/level_filter.h"
#include "core/session.h"

namespace mixdesk::daily {

namespace {

// Day, month to date and year to date in one pass: the year's rows up to the date.
QString periodSum(const QString& column) {
    // Each column yields three sums in the order day, month, year. The day and month cases take
    // one placeholder each. The year sum needs none, because the WHERE clause already limits rows
    // to the year up to the date.
    return QString(
               "coalesce(sum(case when ilja = ? then %1 end), 0), "
               "coalesce(sum(case when ilja >= ? then %1 end), 0), coalesce(sum(%1), 0)")
        .arg(column);
}

QVariantList periodParams(const QString& date, int columns) {
    QVariantList p;
    // Binds two values per column, matching periodSum's placeholders: the date itself, then the
    // first of its month (for YYYY-MM-DD, that is YYYY-MM-01).
    for (int i = 0; i < columns; ++i) p << date << date.left(7) + "-01";
    return p;
}

// Bound after all the period values, because the WHERE placeholders follow those of the select
// list. These are the first of January of the date's year and the date itself.
QVariantList yearBounds(const QString& date) {
    return {date.left(4) + "-01-01", date};
}

}  // namespace

SalesSums& SalesSums::operator+=(const SalesSums& o) {
    m3 += o.m3;
    kum += o.kum;
    vatkum += o.vatkum;
    hap += o.hap;
    return *this;
}

ReceiptSums& ReceiptSums::operator+=(const ReceiptSums& o) {
    hyun += o.hyun;
    au += o.au;
    gi += o.gi;
    hal += o.hal;
    dea += o.dea;
    return *this;
}

std::map<QString, ByPeriod<SalesSums>> salesByClass(Database& db, const QString& date) {
    const QStringList columns = {"m3", "kum", "vatkum", "hap"};
    QStringList sums;
    for (const QString& c : columns) sums << periodSum(c);
    Query q = db.query("select coalesce(kawn_sa, ''), " + sums.join(", ") +
                           " from r_mast where ilja >= ? and ilja <= ? "
                           "group by coalesce(kawn_sa, '')",
                       periodParams(date, int(columns.size())) + yearBounds(date));
    std::map<QString, ByPeriod<SalesSums>> out;
    while (q.next()) {
        // Null classes arrive as "" through coalesce, and operator[] creates a zeroed entry the
        // first time a class appears.
        ByPeriod<SalesSums>& s = out[q.text(0)];
        // Sums come grouped by column with three periods each, so column c's period p sits at
        // index 1 + 3c + p. For example, hap's year sum is at 1 + 9 + 2 = 12.
        for (int p = 0; p < 3; ++p) {
            // The quantity keeps three decimals, while amounts are rounded to whole won.
            s[size_t(p)].m3 = report::Decimal::fromDouble(q.number(1 + p), 3);
            s[size_t(p)].kum = won(q.number(4 + p));
            s[size_t(p)].vatkum = won(q.number(7 + p));
            s[size_t(p)].hap = won(q.number(10 + p));
        }
    }
    return out;
}

std::map<QString, ByPeriod<ReceiptSums>> receiptsByClass(Database& db, const QString& date) {
    const QStringList columns = {"hyun", "au", "gi", "hal", "dea"};
    QStringList sums;
    for (const QString& c : columns) sums << periodSum(c);
    Query q = db.query("select coalesce(kawn_sa, ''), " + sums.join(", ") +
                           " from r_ipkum where ilja >= ? and ilja <= ? "
                           "group by coalesce(kawn_sa, '')",
                       periodParams(date, int(columns.size())) + yearBounds(date));
    std::map<QString, ByPeriod<ReceiptSums>> out;
    while (q.next()) {
        ByPeriod<ReceiptSums>& s = out[q.text(0)];
        for (int p = 0; p < 3; ++p) {
            // Uses the same layout with five columns, so dea's year sum is at index 1 + 12 + 2 =
            // 15.
            s[size_t(p)].hyun = won(q.number(1 + p));
            s[size_t(p)].au = won(q.number(4 + p));
            s[size_t(p)].gi = won(q.number(7 + p));
            s[size_t(p)].hal = won(q.number(10 + p));
            s[size_t(p)].dea = won(q.number(13 + p));
        }
    }
    return out;
}

// Under P the class T is hidden and under R it is the only class shown, so P and R divide the data
// between them.
bool levelShows(const QString& loginLevel, const QString& kawnSa) {
    if (loginLevel == Session::kLevelP) return kawnSa != "T";
    if (loginLevel == Session::kLevelR) return kawnSa == "T";
    return true;
}

BalanceSplit balanceSplit(Database& db, const QString& firstMisuDate, const QString& loginLevel,
                          const QString& date) {
    // Every site's balance through the date is computed once on the sales book, then matched to
    // the qualifying sites below.
    const balances::Balances b(db, firstMisuDate);
    const std::vector<balances::SiteBalance> all =
        b.allSites({balances::Span::ThroughDay, date}, balances::Book::Sales);
    const SqlCondition level = levelCondition(loginLevel);
    // level.sql is appended straight after the misu test, so it must be empty or begin with its
    // own connector.
    Query q =
        db.query("select grcd, code, kawn_sa from r_hyunjang where misu in ('H', 'T')" + level.sql,
                 level.params);
    BalanceSplit s;
    while (q.next()) {
        const std::optional<qint64> misu = balances::findSite(all, q.text(0), q.text(1));
        // A site with no computed balance is skipped.
        if (!misu) continue;
        const bool gov = q.text(2) == "K";
        // A zero balance goes to the prepaid side and adds nothing, so prepaid totals are zero or
        // negative.
        if (*misu > 0)
            (gov ? s.govReceivable : s.privReceivable) += *misu;
        else
            (gov ? s.govPrepaid : s.privPrepaid) += *misu;
    }
    return s;
}

}  // namespace mixdesk::daily
